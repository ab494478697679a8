// The base of the older paged item lists: the items loaded so far in page order, a
// finished flag, a reload flag and a list of items handed to picture preloading (with
// the droppable queue that preloading would use). Subclasses send their page in
// loadMoreData() and append the page's items in requestDidFinishLoad().
//
// A failed page reaches the delegates with the request's error (the base's rule); the
// items loaded before stay.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/DroppableNetworkQueue.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"

class QDItemListModel : public QDSDKRequestModel {
    QD_CLASS(QDItemListModel, QDSDKRequestModel)
public:
    using Items = std::vector<std::shared_ptr<QDModel>>;
    static constexpr int32_t kPreloadQueueLength = 10;

    QDItemListModel();
    ~QDItemListModel() override;

    bool isDataLoading() const { return isLoading(); }
    const Items& currentItemList() const { return itemList_; }
    const Items& itemList() const { return itemList_; }
    // Stores the items and tells the delegates that loading finished.
    void setItemList(Items items);
    bool isDataLoadFinished() const { return isDataLoadFinished_; }
    void setIsDataLoadFinished(bool value) { isDataLoadFinished_ = value; }
    bool isReloading() const { return isReloading_; }
    void setIsReloading(bool value) { isReloading_ = value; }

    // Sends the next page (nothing here).
    virtual void loadMoreData() {}
    // resetData, then loadMoreData.
    virtual void reloadData();
    // Empties the list; not finished.
    virtual void resetData();

    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;

    // ---- preloading
    const std::shared_ptr<DroppableNetworkQueue>& preLoadingImageQueue() const { return preLoadingImageQueue_; }
    const Items& preloadingItems() const { return preloadingItems_; }
    // Cancels the queue's operations and empties the preloading list.
    void clearPreloadItems();
    // Hands the items at from … to − 1 that exist to preloading, stopping at the first
    // one already handed over. The list mode is not used.
    void preLoadDataFromToForListMode(int64_t from, int64_t to, int32_t listMode);

protected:
    // The items of a page answer ("items") appended; the first page sets totalCount from
    // "total_results"; a short page ends the list, a full one moves pageNo on.
    void appendPage(const Value& answer, int32_t& pageNo, uint32_t pageSize);

private:
    Items itemList_;
    bool isDataLoadFinished_ = false;
    bool isReloading_ = false;
    std::shared_ptr<DroppableNetworkQueue> preLoadingImageQueue_;
    Items preloadingItems_;
};
