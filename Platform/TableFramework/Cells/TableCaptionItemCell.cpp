/*
 * Fills a value-2 style cell from a TableCaptionItem: the caption in the title font and link
 * color, the text in the small font, wrapped. The row height grows with the wrapped text.
 */
#include "Platform/TableFramework/Cells/TableCaptionItemCell.h"

#include <algorithm>

#include "Platform/TableFramework/Items/TableCaptionItem.h"
#include "Platform/TableFramework/Style/DefaultStyleSheet.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(TableCaptionItemCell)

TableCaptionItemCell::TableCaptionItemCell() : TableCaptionItemCell(UITableViewCellStyleValue2) {}

TableCaptionItemCell::TableCaptionItemCell(UITableViewCellStyle style) : TableLinkedItemCell(style) {
    auto sheet = DefaultStyleSheet::current();
    textLabel()->setFont(sheet->tableTitleFont());
    textLabel()->setTextColor(sheet->linkTextColor());
    // Styles without a detail label give null here, so every use is guarded.
    if (detailTextLabel()) {
        detailTextLabel()->setFont(sheet->tableSmallFont());
        detailTextLabel()->setNumberOfLines(0);
    }
}

void TableCaptionItemCell::setObject(std::shared_ptr<NSObject> object) {
    TableLinkedItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableCaptionItem>(object);
    // Other objects keep whatever the base class set.
    if (!item) return;
    textLabel()->setText(item->caption());
    if (detailTextLabel()) detailTextLabel()->setText(item->text());
}

double TableCaptionItemCell::tableViewRowHeightForObject(UITableView* tableView,
                                                         const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<TableCaptionItem>(object);
    if (!item) return TableLinkedItemCell::tableViewRowHeightForObject(tableView, object);
    // The text wraps within the width right of the caption column. For a content width of 300,
    // that is 217 points.
    const double width = contentWidthForTableView(tableView) - kCaptionColumn;
    const double text = heightOfText(item->text(), *DefaultStyleSheet::current()->tableSmallFont(), width);
    // The row is never shorter than the default height, even for empty text.
    return std::max(kDefaultRowHeight, text + 2 * kMargin);
}
