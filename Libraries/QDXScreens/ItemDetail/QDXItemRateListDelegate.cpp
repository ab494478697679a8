/*
 * Supplies the rates tab's row heights and passes displayed cells on for paging. A rate row's
 * height comes from the rate cell's static measure at the table's width, and every other row gets
 * a fixed height.
 */
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateListDelegate.h"

#include "Libraries/QDXScreens/ItemDetail/QDKapiItemRate.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateListDataSource.h"
#include "Libraries/QDXScreens/ItemDetail/QDXLoadingTextRow.h"

QD_IMPLEMENT_CLASS(QDXItemRateListDelegate)

double QDXItemRateListDelegate::tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {
    auto* source = dynamic_cast<QDXItemRateListDataSource*>(tableView->dataSource());
    auto rate = source ? std::dynamic_pointer_cast<QDKapiItemRate>(source->tableViewObjectForRowAtIndexPath(tableView, indexPath))
                       : nullptr;
    // A table whose data source is not a QDXItemRateListDataSource, or a row whose object is not a
    // rate, such as the loading row, takes kOtherRowHeight.
    if (!rate) return kOtherRowHeight;
    return QDXItemRateCell::sizeWithItemRateConstrainedToSize(
               rate, CGSizeMake(tableView->bounds().size.width, kMeasureHeight))
        .height;
}

void QDXItemRateListDelegate::tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                                        const NSIndexPath& indexPath) {
    TableViewDelegate::tableViewWillDisplayCellForRowAtIndexPath(tableView, cell, indexPath);
    // Every displayed cell goes to QDXLoadingTextRow::loadNextPageWhenShown, after the base
    // class's handling.
    QDXLoadingTextRow::loadNextPageWhenShown(tableView, cell);
}
