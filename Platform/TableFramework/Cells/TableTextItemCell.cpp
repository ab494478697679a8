/*
 * Shows a text item's text wrapped in the table font; the row height measures that text in the
 * same font and width so the label fits.
 */
#include "Platform/TableFramework/Cells/TableTextItemCell.h"

#include <algorithm>

#include "Platform/TableFramework/Items/TableTextItem.h"
#include "Platform/TableFramework/Style/DefaultStyleSheet.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(TableTextItemCell)

TableTextItemCell::TableTextItemCell() : TableTextItemCell(UITableViewCellStyleDefault) {}

TableTextItemCell::TableTextItemCell(UITableViewCellStyle style) : TableLinkedItemCell(style) {
    textLabel()->setFont(DefaultStyleSheet::current()->tableFont());
    // No line limit, matching the unlimited height measured below.
    textLabel()->setNumberOfLines(0);
}

void TableTextItemCell::setObject(std::shared_ptr<NSObject> object) {
    TableLinkedItemCell::setObject(object);
    if (auto item = std::dynamic_pointer_cast<TableTextItem>(object)) textLabel()->setText(item->text());
}

double TableTextItemCell::tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<TableTextItem>(object);
    if (!item) return TableLinkedItemCell::tableViewRowHeightForObject(tableView, object);
    // 20 points are left for the disclosure indicator the base cell shows when the item has a URL.
    const double width = contentWidthForTableView(tableView) - (item->URL().empty() ? 0 : 20);
    const double text = heightOfText(item->text(), *DefaultStyleSheet::current()->tableFont(), width);
    // Three 20-point lines make 60, so the row is 80; a single line still gets 44.
    return std::max(kDefaultRowHeight, text + 2 * kMargin);
}
