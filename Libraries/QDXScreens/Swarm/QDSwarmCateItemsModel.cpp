/*
 * Lists one category's group buys through a paging queue made of a category id model and a details
 * model. The id model is made only for a non-empty category. queueModel builds the queue from
 * whatever itemsIdsForCatModel returns at its first call.
 */
#include "QDSwarmCateItemsModel.h"

#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"

QD_IMPLEMENT_CLASS(QDSwarmCateItemsModel)

QDSwarmCateItemsModel::QDSwarmCateItemsModel(std::optional<std::string> category) { setCategory(std::move(category)); }

void QDSwarmCateItemsModel::setCategory(std::optional<std::string> category) {
    category_ = std::move(category);
    // Calling itemsIdsForCatModel here makes the id model on the first non-empty category, so
    // later calls reach that same model with a new type.
    if (auto ids = itemsIdsForCatModel()) ids->setType(category_);
}

std::shared_ptr<QDSwarmItemsIdsForCatModel> QDSwarmCateItemsModel::itemsIdsForCatModel() {
    if (!itemsIdsForCatModel_ && category_ && !category_->empty())
        itemsIdsForCatModel_ = std::make_shared<QDSwarmItemsIdsForCatModel>();
    return itemsIdsForCatModel_;
}

std::shared_ptr<QDSwarmItemsForIdsModel> QDSwarmCateItemsModel::itemsForIdsModel() {
    if (!itemsForIdsModel_) itemsForIdsModel_ = std::make_shared<QDSwarmItemsForIdsModel>();
    return itemsForIdsModel_;
}

std::shared_ptr<QDQueueModel> QDSwarmCateItemsModel::queueModel() {
    if (!queueModel_) queueModel_ = makePagingQueue(itemsIdsForCatModel(), itemsForIdsModel());
    return queueModel_;
}

void QDSwarmCateItemsModel::loadMore(unsigned, bool more) {
    auto queue = queueModel();
    if (queue->isLoading()) return;
    if (isLoadingFinished()) didFinishLoad();
    queue->loadMore(URLRequestCachePolicyDefault, more);
}

std::vector<std::shared_ptr<QDSwarmItem>> QDSwarmCateItemsModel::allSwarmCateItems() const {
    return itemsForIdsModel_ ? itemsForIdsModel_->itemDetail() : std::vector<std::shared_ptr<QDSwarmItem>>();
}

bool QDSwarmCateItemsModel::isLoadingFinished() const {
    return itemsIdsForCatModel_ && itemsIdsForCatModel_->isLoadFinished() && itemsForIdsModel_ &&
           itemsForIdsModel_->isLoadFinished();
}

std::vector<std::shared_ptr<Model>> QDSwarmCateItemsModel::members() const {
    // Before queueModel is first called there is nothing to follow.
    if (!queueModel_) return {};
    return {queueModel_};
}
