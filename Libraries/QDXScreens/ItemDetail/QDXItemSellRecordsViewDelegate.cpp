/*
 * Sizes and watches the rows of the deal-records table. A row's height comes from the object the
 * data source gives for it. Each cell about to show is passed to QDXLoadingTextRow, which requests
 * the next page when the loading row appears.
 */
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordsViewDelegate.h"

#include "Libraries/QDSDK/Classes/Models/QDAuctionDetailItem.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordsViewDatasource.h"
#include "Libraries/QDXScreens/ItemDetail/QDXLoadingTextRow.h"

QD_IMPLEMENT_CLASS(QDXItemSellRecordsViewDelegate)

double QDXItemSellRecordsViewDelegate::tableViewHeightForRowAtIndexPath(UITableView* tableView,
                                                                       const NSIndexPath& indexPath) {
    // The height falls back to 50 when the table's source is another class, or when the row's
    // object is not a QDSellRecordItem, such as the loading row.
    auto* source = dynamic_cast<QDXItemSellRecordsViewDatasource*>(tableView->dataSource());
    auto record = source ? std::dynamic_pointer_cast<QDSellRecordItem>(
                               source->tableViewObjectForRowAtIndexPath(tableView, indexPath))
                         : nullptr;
    if (!record) return kOtherRowHeight;
    // The cell is measured at the table's current width with a 9999 height limit, so in practice
    // the height is not capped.
    return QDXItemSellRecordCell::sizeWithSellRecordItemConstrainedToSize(
               record, CGSizeMake(tableView->bounds().size.width, kMeasureHeight))
        .height;
}

void QDXItemSellRecordsViewDelegate::tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView,
                                                                              UITableViewCell* cell,
                                                                              const NSIndexPath& indexPath) {
    // The base handling runs first, then the loading-row check.
    TableViewDelegate::tableViewWillDisplayCellForRowAtIndexPath(tableView, cell, indexPath);
    QDXLoadingTextRow::loadNextPageWhenShown(tableView, cell);
}
