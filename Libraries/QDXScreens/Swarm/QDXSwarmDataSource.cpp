/*
 * Serves the group-buying list's table from one of three models, each made on first use, picked by
 * the kind. modelOfTye, detailArrayForType and isModelLoadingFinished all dispatch on the kind in
 * the same way. Items are cut into rows of kItemsPerRow, and while the current model has not
 * finished, one more row carrying loadingRow_ follows them. setBeesDataType and setLocationCity
 * reset the models they affect, so the next load starts over.
 */
#include "QDXSwarmDataSource.h"

#include <algorithm>

#include "Libraries/QDUI/Views/LoadingPromptTableViewCell.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/TableFramework/Items/TableTextItem.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "QDXSwarmCell.h"
#include "QDXSwarmListRow.h"

QD_IMPLEMENT_CLASS(QDXSwarmDataSource)

QDXSwarmDataSource::QDXSwarmDataSource() : loadingRow_(TableTextItem::itemWithText(kLoadingRowText)) {}

std::shared_ptr<QDXSwarmDataSource> QDXSwarmDataSource::initWithBeesType(std::optional<std::string> kind) {
    auto dataSource = std::make_shared<QDXSwarmDataSource>();
    dataSource->setBeesDataType(std::move(kind));
    return dataSource;
}

void QDXSwarmDataSource::setBeesDataType(std::optional<std::string> kind) {
    // The same kind, including no kind twice, returns here and resets nothing.
    if (kind == beesDataType_) return;
    beesDataType_ = std::move(kind);
    // A category model serves one category: another id gets a model of its own, so
    // that no item of the old category shows in the new list.
    if (swarmCateModel_ && beesDataType_ && !isKind(beesDataType_, kAllItemsType) &&
        !isKind(beesDataType_, kCityItemsType) && swarmCateModel_->category() != beesDataType_)
        swarmCateModel_.reset();
    // The model the new kind selects is made if needed and reset; with no kind nothing is reset.
    if (auto model = modelOfTye(beesDataType_)) model->reset();
}

void QDXSwarmDataSource::setLocationCity(std::optional<std::string> city) {
    if (city == locationCity_) return;
    locationCity_ = std::move(city);
    auto cityModel = cityItemModel();
    // The city model is reset and re-targeted, while the all-items model below only takes the new
    // city and is not reset here.
    cityModel->reset();
    cityModel->setRequestCity(locationCity_);
    swarmAllSwarmModel()->setCity(locationCity_);
}

std::shared_ptr<QDSwarmItemForCityModel> QDXSwarmDataSource::cityItemModel() {
    if (!cityItemModel_) {
        cityItemModel_ = std::make_shared<QDSwarmItemForCityModel>();
        // An empty city string counts as no city and is not passed on.
        if (locationCity_ && !locationCity_->empty()) cityItemModel_->setRequestCity(locationCity_);
    }
    return cityItemModel_;
}

std::shared_ptr<QDSwarmAllSwarmModel> QDXSwarmDataSource::swarmAllSwarmModel() {
    if (!swarmAllSwarmModel_) {
        swarmAllSwarmModel_ = std::make_shared<QDSwarmAllSwarmModel>();
        if (locationCity_ && !locationCity_->empty()) swarmAllSwarmModel_->setCity(locationCity_);
    }
    return swarmAllSwarmModel_;
}

std::shared_ptr<QDSwarmCateItemsModel> QDXSwarmDataSource::swarmCateModel() {
    // The model is built with the kind as its category id; with no kind it stays nil.
    if (!swarmCateModel_ && beesDataType_) swarmCateModel_ = std::make_shared<QDSwarmCateItemsModel>(beesDataType_);
    return swarmCateModel_;
}

std::shared_ptr<Model> QDXSwarmDataSource::modelOfTye(const std::optional<std::string>& kind) {
    if (isKind(kind, kAllItemsType)) return swarmAllSwarmModel();
    if (isKind(kind, kCityItemsType)) return cityItemModel();
    // Any kind other than "100" or "200", for example "300", selects the category model.
    return kind ? swarmCateModel() : nullptr;
}

std::shared_ptr<Model> QDXSwarmDataSource::model() {
    if (auto model = modelOfTye(beesDataType_)) return model;
    // With no kind, the base class's model stands in.
    return TableViewDataSource::model();
}

QDXSwarmDataSource::Items QDXSwarmDataSource::detailArrayForType(const std::optional<std::string>& kind) {
    if (isKind(kind, kAllItemsType)) return swarmAllSwarmModel()->allSwarmItems();
    if (isKind(kind, kCityItemsType)) return cityItemModel()->items();
    if (auto category = kind ? swarmCateModel() : nullptr) return category->allSwarmCateItems();
    return {};
}

QDXSwarmDataSource::Items QDXSwarmDataSource::itemsOfCurrentSWARMType() { return detailArrayForType(beesDataType_); }

bool QDXSwarmDataSource::isModelLoadingFinished() {
    if (isKind(beesDataType_, kAllItemsType)) return swarmAllSwarmModel()->isLoadingFinished();
    if (isKind(beesDataType_, kCityItemsType)) return cityItemModel()->isloadingFinished();
    auto category = swarmCateModel();
    return category && category->isLoadingFinished();
}

std::optional<QDXSwarmDataSource::Items> QDXSwarmDataSource::swarmItemsAtIndex(int64_t row) {
    Items items = itemsOfCurrentSWARMType();
    // With 7 items, row 2 starts at 6 < 7 and holds only item 6, while row 3 starts at 9 ≥ 7 and
    // gives nil.
    if (row < 0 || size_t(row) * kItemsPerRow >= items.size()) return std::nullopt;
    const size_t first = size_t(row) * kItemsPerRow;
    const size_t end = std::min(items.size(), first + kItemsPerRow);
    return Items(items.begin() + first, items.begin() + end);
}

int64_t QDXSwarmDataSource::tableViewNumberOfRowsInSection(UITableView*, int64_t section) {
    if (section != 0) return 0;
    const size_t items = itemsOfCurrentSWARMType().size();
    // This rounds up: 7 items make 3 rows, and an unfinished model adds the loading row for 4.
    const size_t groups = (items + kItemsPerRow - 1) / kItemsPerRow;
    return int64_t(groups) + (isModelLoadingFinished() ? 0 : 1);
}

std::shared_ptr<NSObject> QDXSwarmDataSource::tableViewObjectForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    if (indexPath.section() != 0) return nullptr;
    if (auto items = swarmItemsAtIndex(indexPath.row())) return QDXSwarmListRow::rowWithObjects(*items);
    // Any row past the last group, which is the loading row, gets the shared text item.
    return loadingRow_;
}

Class QDXSwarmDataSource::tableViewCellClassForObject(UITableView*, const std::shared_ptr<NSObject>& object) {
    // Anything other than a list row, nil included, is drawn as the loading prompt.
    if (object && object->isKindOf<QDXSwarmListRow>()) return QDXSwarmCell::staticClass();
    return LoadingPromptTableViewCell::staticClass();
}

std::shared_ptr<UIImage> QDXSwarmDataSource::imageForEmpty() { return URLImageResponse::cachedImageForURL(kEmptyImageURL); }

std::string QDXSwarmDataSource::titleForEmpty() { return NSLocalizedString(kEmptyTitle); }
