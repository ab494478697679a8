// The second step of a two-step group-buying list: the details of the ids that the
// id model before it in a queue has found, asked six at a time ("quenda.bee.items.get").
// Just before the queue starts it, it takes the ids the id model found since its last
// turn; each load asks the next six ids that have not been answered.
//
// A batch counts as answered when its request succeeds, whatever items the answer
// holds: an id for which the server sends no item is passed over, so the list always
// comes to an end. isLoadFinished: ids were taken and every one has been answered.
// Ids and details stay across a reset (only the base's counters are reset).
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDSwarmItem.h"
#include "Libraries/QDSDK/Classes/QDQueueModel.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "QDSwarmRequesting.h"

// What an id model (the first step) offers the model of the details.
class QDSwarmItemIdsPaging : public QDQueueModelPageSupport {
public:
    // Every id received so far, in order.
    virtual const std::vector<std::string>& receivedItemIds() const = 0;
    // The ids of the last page.
    virtual std::vector<std::string> lastPageIds() const = 0;

    // The ids of an id answer ("item_ids" → "number"): non-negative integers and texts of
    // decimal digits, as decimal texts; anything else is left out.
    static std::vector<std::string> itemIdsOfAnswer(const Value& answer);
};

class QDSwarmItemsForIdsModel : public QDSwarmRequesting<QDSDKActionModel>, public QDQueueModelPageSupport {
    QD_CLASS(QDSwarmItemsForIdsModel, QDSwarmRequesting<QDSDKActionModel>)
public:
    static constexpr const char* kMethod = "quenda.bee.items.get";
    static constexpr size_t kBatchSize = 6;

    // When the queue starts this model: with the queue's first model as id model, the ids
    // it has found beyond those held are appended to itemIds (all of them the first time).
    void queueWillStartLoadModel(const std::shared_ptr<QDQueueModel>& queue, const std::shared_ptr<Model>& model) override;
    // The next batch: up to six ids after those answered; nothing when itemIds is empty.
    std::vector<std::string> itemIdsTobeLoad() const;
    // Asks the details of the ids (joined by ","); such a call by itself answers no id.
    void loadItemsForIds(const std::vector<std::string>& ids);
    // Unless loading: a finished list only gives the finish callback; otherwise the next
    // batch is asked (no batch: the finish callback).
    void loadMore(unsigned cachePolicy, bool more) override;
    bool isLoadFinished() const override;

    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;

    // The ids to load (nil until the queue first starts this model).
    const std::optional<std::vector<std::string>>& itemIds() const { return itemIds_; }
    void setItemIds(std::optional<std::vector<std::string>> ids) { itemIds_ = std::move(ids); }
    // The item_id of every item received (in arrival order, "" for an item without one).
    const std::vector<std::string>& loadedItemsId() const { return loadedItemsId_; }
    // The items received, in arrival order.
    const std::vector<std::shared_ptr<QDSwarmItem>>& itemDetail() const { return itemDetail_; }
    // How many ids of itemIds have been asked and answered.
    size_t answeredIdCount() const { return answeredIdCount_; }

private:
    void sendBatch(const std::vector<std::string>& ids, std::optional<size_t> batchEnd);

    std::optional<std::vector<std::string>> itemIds_;
    std::vector<std::string> loadedItemsId_;
    std::vector<std::shared_ptr<QDSwarmItem>> itemDetail_;
    size_t answeredIdCount_ = 0;
    std::optional<size_t> batchEnd_;  // answeredIdCount_ once the batch in flight is answered
};
