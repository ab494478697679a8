/*
 * Supplies the deal-records table's rows from a QDItemSellRecordModel made on first use. The row
 * count is the loaded records plus one trailing loading row while the model reports more data.
 * Each row's object comes from QDXLoadingTextRow::objectAtRow, choosing between a record and the
 * single loadingRow_ object, and the cell class follows the object's type.
 */
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordsViewDatasource.h"

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDUI/Views/LoadingPromptTableViewCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemSellRecordModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXLoadingTextRow.h"

QD_IMPLEMENT_CLASS(QDXItemSellRecordsViewDatasource)

QDXItemSellRecordsViewDatasource::QDXItemSellRecordsViewDatasource(std::shared_ptr<QDWapItem> item)
    : item_(std::move(item)), loadingRow_(std::make_shared<QDXLoadingTextRow>()) {}

const std::shared_ptr<QDItemSellRecordModel>& QDXItemSellRecordsViewDatasource::sellRecordModel() {
    // The model is created on the first request, whether from model() or a table call, so it uses
    // whatever item the constructor received.
    if (!sellRecordModel_) sellRecordModel_ = std::make_shared<QDItemSellRecordModel>(item_);
    return sellRecordModel_;
}

std::shared_ptr<Model> QDXItemSellRecordsViewDatasource::model() { return sellRecordModel(); }

int64_t QDXItemSellRecordsViewDatasource::tableViewNumberOfRowsInSection(UITableView*, int64_t) {
    const auto& model = sellRecordModel();
    // 15 records with more data to come give 16 rows, the last being the loading row.
    return int64_t(model->sellRecordList().size()) + (model->hasMoreData() ? 1 : 0);
}

std::shared_ptr<NSObject> QDXItemSellRecordsViewDatasource::tableViewObjectForRowAtIndexPath(UITableView*,
                                                                                            const NSIndexPath& indexPath) {
    // The row index picks between the record list and loadingRow_.
    return QDXLoadingTextRow::objectAtRow(sellRecordModel()->sellRecordList(), indexPath.row(), loadingRow_);
}

Class QDXItemSellRecordsViewDatasource::tableViewCellClassForObject(UITableView*, const std::shared_ptr<NSObject>& object) {
    // The loading-row object gets the loading prompt cell; every other object is drawn as a record
    // cell.
    if (std::dynamic_pointer_cast<QDXLoadingTextRow>(object)) return LoadingPromptTableViewCell::staticClass();
    return QDXItemSellRecordCell::staticClass();
}
