/*
 * Shows a settings item in subtitle style with the caption as the small, subdued title and the
 * value text below it, wrapped without a line limit; the row height is measured from the same
 * fonts so the whole value fits.
 */
#include "Platform/TableFramework/Cells/TableSettingsItemCell.h"

#include <algorithm>

#include "Platform/TableFramework/Items/TableSettingsItem.h"
#include "Platform/TableFramework/Style/DefaultStyleSheet.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(TableSettingsItemCell)

TableSettingsItemCell::TableSettingsItemCell() : TableLinkedItemCell(UITableViewCellStyleSubtitle) {
    auto sheet = DefaultStyleSheet::current();
    textLabel()->setFont(sheet->tableTitleFont());
    textLabel()->setTextColor(sheet->tableSubTextColor());
    if (detailTextLabel()) {
        detailTextLabel()->setFont(sheet->tableFont());
        detailTextLabel()->setTextColor(sheet->textColor());
        // Unlimited lines here match the unlimited height heightOfText is asked for below.
        detailTextLabel()->setNumberOfLines(0);
    }
}

void TableSettingsItemCell::setObject(std::shared_ptr<NSObject> object) {
    TableLinkedItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableSettingsItem>(object);
    if (!item) return;
    textLabel()->setText(item->caption());
    if (detailTextLabel()) detailTextLabel()->setText(item->text());
}

double TableSettingsItemCell::tableViewRowHeightForObject(UITableView* tableView,
                                                          const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<TableSettingsItem>(object);
    if (!item) return TableLinkedItemCell::tableViewRowHeightForObject(tableView, object);
    auto sheet = DefaultStyleSheet::current();
    const double width = contentWidthForTableView(tableView);
    // One title line plus the wrapped value: a 15-point title line and two 18-point value lines
    // give 51, so the row is 71 with its margins; short values still get the default 44.
    const double h = sheet->tableTitleFont()->lineHeight() + heightOfText(item->text(), *sheet->tableFont(), width);
    return std::max(kDefaultRowHeight, h + 2 * kMargin);
}
