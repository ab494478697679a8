/*
 * Joins two group-buy sources into one feed: a paging queue over the id model and the details
 * model for the nationwide list, and a city model made only when needed. Each accessor builds its
 * member on first call, so loadMore, which calls queueModel, is what brings the nationwide members
 * into being. The const readers only look at members that already exist.
 */
#include "QDSwarmAllSwarmModel.h"

#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"

QD_IMPLEMENT_CLASS(QDSwarmAllSwarmModel)

void QDSwarmAllSwarmModel::setCity(std::optional<std::string> city) {
    city_ = std::move(city);
    // The first non-empty city creates the city model here. A later empty city still reaches the
    // existing model, which then finishes at once without a request.
    if (auto model = cityItemModel()) model->setRequestCity(city_);
}

std::shared_ptr<QDSwarmItemForCityModel> QDSwarmAllSwarmModel::cityItemModel() {
    if (!cityItemModel_ && city_ && !city_->empty()) {
        cityItemModel_ = std::make_shared<QDSwarmItemForCityModel>();
        follow(cityItemModel_);
    }
    return cityItemModel_;
}

std::shared_ptr<QDSwarmItemIdsofPageNoModel> QDSwarmAllSwarmModel::idOfPageModel() {
    if (!idOfPageModel_) idOfPageModel_ = std::make_shared<QDSwarmItemIdsofPageNoModel>();
    return idOfPageModel_;
}

std::shared_ptr<QDSwarmItemsForIdsModel> QDSwarmAllSwarmModel::itemForIdsModel() {
    if (!itemForIdsModel_) itemForIdsModel_ = std::make_shared<QDSwarmItemsForIdsModel>();
    return itemForIdsModel_;
}

std::shared_ptr<QDQueueModel> QDSwarmAllSwarmModel::queueModel() {
    if (!queueModel_) queueModel_ = makePagingQueue(idOfPageModel(), itemForIdsModel());
    return queueModel_;
}

void QDSwarmAllSwarmModel::loadMore(unsigned, bool) {
    auto queue = queueModel();
    // Reads the field rather than cityItemModel(), so no city model is made just to check whether
    // it is loading.
    if ((cityItemModel_ && cityItemModel_->isLoading()) || queue->isLoading()) return;
    if (queue->isLoadFinished()) {
        auto cityModel = cityItemModel();
        if (cityModel && !cityModel->isloadingFinished()) cityModel->loadItemsforCity(city_);
        return;
    }
    queue->loadMore(URLRequestCachePolicyDefault, true);
}

std::vector<std::shared_ptr<QDSwarmItem>> QDSwarmAllSwarmModel::allSwarmItems() const {
    std::vector<std::shared_ptr<QDSwarmItem>> items;
    if (itemForIdsModel_) items = itemForIdsModel_->itemDetail();
    if (cityItemModel_) items.insert(items.end(), cityItemModel_->items().begin(), cityItemModel_->items().end());
    return items;
}

bool QDSwarmAllSwarmModel::isLoadingFinished() const {
    bool nationwide = queueModel_ && queueModel_->isLoadFinished();
    return cityItemModel_ ? cityItemModel_->isloadingFinished() && nationwide : nationwide;
}

// Only the queue and the city model are followed; the id and details models report through the
// queue.
std::vector<std::shared_ptr<Model>> QDSwarmAllSwarmModel::members() const {
    std::vector<std::shared_ptr<Model>> all;
    if (cityItemModel_) all.push_back(cityItemModel_);
    if (queueModel_) all.push_back(queueModel_);
    return all;
}
