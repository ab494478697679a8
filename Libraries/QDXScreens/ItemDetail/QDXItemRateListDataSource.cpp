/*
 * Supplies the rates tab's rows from one lazily made rate list model: the rates it holds, plus the
 * shared loading row at the end while more can come. reloadWithRateType only replaces the model's
 * request params for the chosen kind of rate.
 */
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateListDataSource.h"

#include "Libraries/QDUI/Views/LoadingPromptTableViewCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemRateListModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXLoadingTextRow.h"

QD_IMPLEMENT_CLASS(QDXItemRateListDataSource)

QDXItemRateListDataSource::QDXItemRateListDataSource(QDText itemId)
    : itemId_(std::move(itemId)), loadingRow_(std::make_shared<QDXLoadingTextRow>()) {}

const std::shared_ptr<QDItemRateListModel>& QDXItemRateListDataSource::itemRateListModel() {
    if (!itemRateListModel_) itemRateListModel_ = std::make_shared<QDItemRateListModel>(itemId_);
    return itemRateListModel_;
}

std::shared_ptr<Model> QDXItemRateListDataSource::model() { return itemRateListModel(); }

void QDXItemRateListDataSource::reloadWithRateType(int rateType) {
    // Index 0 maps to no parameter, so "all rates" sets an empty params dictionary instead of a
    // rateType value.
    static const char* const kWireRateTypes[] = {nullptr, "1", "0", "-1"};
    if (rateType < 0 || rateType > 3) return;
    Dictionary params;
    if (const char* wire = kWireRateTypes[rateType]) params.set("rateType", Value(wire));
    itemRateListModel()->setParams(params);
}

bool QDXItemRateListDataSource::showsLoadingRow() {
    const auto& model = itemRateListModel();
    // A page that brought nothing ends the list even when the total says otherwise:
    // asking on would only bring more empty pages.
    return int64_t(model->itemRates().size()) != model->totalCount() && !model->lastPageWasEmpty();
}

int64_t QDXItemRateListDataSource::tableViewNumberOfRowsInSection(UITableView*, int64_t) {
    // Example: 20 rates loaded of a total of 45, with the last page not empty, give 21 rows. At 45
    // of 45 the count is exactly 45.
    return int64_t(itemRateListModel()->itemRates().size()) + (showsLoadingRow() ? 1 : 0);
}

std::shared_ptr<NSObject> QDXItemRateListDataSource::tableViewObjectForRowAtIndexPath(UITableView*,
                                                                                     const NSIndexPath& indexPath) {
    return QDXLoadingTextRow::objectAtRow(itemRateListModel()->itemRates(), indexPath.row(), loadingRow_);
}

Class QDXItemRateListDataSource::tableViewCellClassForObject(UITableView*, const std::shared_ptr<NSObject>& object) {
    // Only the loading row object gets the loading prompt cell. Every other object, rate or not,
    // uses the rate cell.
    if (std::dynamic_pointer_cast<QDXLoadingTextRow>(object)) return LoadingPromptTableViewCell::staticClass();
    return QDXItemRateCell::staticClass();
}
