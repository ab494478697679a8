/*
 * Keeps the page-ordered item list and the preloading bookkeeping. Subclasses feed pages through
 * appendPage and rely on the finish and fail overrides to clear the reload flag.
 */
#include "QDItemListModel.h"

#include <algorithm>

QD_IMPLEMENT_CLASS(QDItemListModel)

QDItemListModel::QDItemListModel() : preLoadingImageQueue_(std::make_shared<DroppableNetworkQueue>()) {
    // The preload queue holds at most kPreloadQueueLength (10) operations, and one failed picture
    // does not cancel the rest.
    preLoadingImageQueue_->setMaxQueuedOperationCount(kPreloadQueueLength);
    preLoadingImageQueue_->setShouldCancelAllRequestsOnFailure(false);
}

QDItemListModel::~QDItemListModel() { preLoadingImageQueue_->cancelAllOperations(); }

void QDItemListModel::setItemList(Items items) {
    itemList_ = std::move(items);
    didFinishLoad();
}

void QDItemListModel::reloadData() {
    resetData();
    loadMoreData();
}

void QDItemListModel::resetData() {
    itemList_.clear();
    isDataLoadFinished_ = false;
}

void QDItemListModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // The flag is cleared before the base reports, so a delegate that reloads right away is not
    // refused.
    isReloading_ = false;
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDItemListModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    isReloading_ = false;
    QDSDKRequestModel::requestDidLoadFailed(request);
}

void QDItemListModel::appendPage(const Value& answer, int32_t& pageNo, uint32_t pageSize) {
    size_t count = 0;
    Value page = answer["items"];
    if (auto& items = page.arrayPtr()) {
        for (auto& value : *items) {
            if (auto item = value.objectAs<QDModel>()) {
                itemList_.push_back(std::move(item));
                ++count;
            }
        }
    }
    if (pageNo == 1) setTotalCount(answer["total_results"].intValue());
    // With pageSize 21, a page of 21 items moves pageNo from 1 to 2, while a page of 15 (or a
    // missing "items") ends the list and keeps pageNo.
    if (count < pageSize) isDataLoadFinished_ = true;
    else ++pageNo;
}

void QDItemListModel::clearPreloadItems() {
    preLoadingImageQueue_->cancelAllOperations();
    preloadingItems_.clear();
}

void QDItemListModel::preLoadDataFromToForListMode(int64_t from, int64_t to, int32_t) {
    if (from >= to || from < 0) return;
    for (int64_t i = from; i < to && i < int64_t(itemList_.size()); ++i) {
        auto& item = itemList_[size_t(i)];
        // From 0 to 5 with item 2 already handed over, items 0 and 1 are added and items 3 and 4
        // are not.
        if (std::find(preloadingItems_.begin(), preloadingItems_.end(), item) != preloadingItems_.end()) return;
        preloadingItems_.push_back(item);
    }
}
