/*
 * Fetches item details for the ids that an id model earlier in the same queue has collected.
 * queueWillStartLoadModel copies the new ids in, and loadMore sends the next batch and records
 * where it would end. The answer handler advances answeredIdCount to that end only for the pending
 * request, so a failed batch is asked again.
 */
#include "QDSwarmItemsForIdsModel.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDSwarmItemsForIdsModel)

std::vector<std::string> QDSwarmItemIdsPaging::itemIdsOfAnswer(const Value& answer) {
    std::vector<std::string> ids;
    Value numbers = answer["item_ids"]["number"];
    if (!numbers.isArray()) return ids;
    for (const Value& number : *numbers.arrayPtr()) {
        // Integers are rendered with description and anything else through stringValue. Only
        // non-empty all-digit texts are kept, so [12, "34", "a1", -5] gives "12" and "34".
        bool integral = number.kind() == Value::Kind::Int || number.kind() == Value::Kind::UInt;
        std::string text = integral ? number.description() : number.stringValue();
        if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            ids.push_back(std::move(text));
    }
    return ids;
}

void QDSwarmItemsForIdsModel::queueWillStartLoadModel(const std::shared_ptr<QDQueueModel>& queue,
                                                      const std::shared_ptr<Model>& model) {
    if (model.get() != this || !queue || queue->models().empty()) return;
    auto* idModel = dynamic_cast<QDSwarmItemIdsPaging*>(queue->models().front().get());
    if (!idModel) return;
    const auto& received = idModel->receivedItemIds();
    if (!itemIds_) itemIds_.emplace();
    // Copies by count and treats the id model's list as only growing: with 24 held and 48
    // received, ids 24 to 47 are appended.
    if (itemIds_->size() < received.size()) itemIds_->insert(itemIds_->end(), received.begin() + itemIds_->size(), received.end());
}

std::vector<std::string> QDSwarmItemsForIdsModel::itemIdsTobeLoad() const {
    if (!itemIds_ || answeredIdCount_ >= itemIds_->size()) return {};
    // Example: 20 ids with 18 answered gives the last two.
    size_t end = std::min(itemIds_->size(), answeredIdCount_ + kBatchSize);
    return std::vector<std::string>(itemIds_->begin() + answeredIdCount_, itemIds_->begin() + end);
}

void QDSwarmItemsForIdsModel::loadItemsForIds(const std::vector<std::string>& ids) { sendBatch(ids, std::nullopt); }

void QDSwarmItemsForIdsModel::sendBatch(const std::vector<std::string>& ids, std::optional<size_t> batchEnd) {
    std::string joined;
    // Example: ids 12 and 34 are sent as "12,34".
    for (const auto& id : ids) joined += (joined.empty() ? "" : ",") + id;
    auto request = openPlatformRequest(kMethod);
    request->addParam(Value(QDSwarmItem::kRequestFields), "fields");
    request->addParam(Value(joined), "ids");
    batchEnd_ = batchEnd;
    send(request);
}

void QDSwarmItemsForIdsModel::loadMore(unsigned, bool) {
    if (isLoading()) return;
    if (isLoadFinished()) {
        didFinishLoad();
        return;
    }
    auto batch = itemIdsTobeLoad();
    // Reached only when itemIds_ has not been taken yet, because a held list that is not finished
    // always has ids left.
    if (batch.empty()) {
        didFinishLoad();
        return;
    }
    sendBatch(batch, answeredIdCount_ + batch.size());
}

bool QDSwarmItemsForIdsModel::isLoadFinished() const {
    return itemIds_ && answeredIdCount_ >= itemIds_->size();
}

void QDSwarmItemsForIdsModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    auto items = QDModel::modelArrayWithJSON<QDSwarmItem>(QDRequestModelSupport::responseJSONOf(request)["item_list"]["item_data"]);
    for (auto& item : items) {
        loadedItemsId_.push_back(item->item_id ? item->item_id->stringValue() : std::string());
        itemDetail_.push_back(item);
    }
    // std::max keeps the count from going backwards. An answer to any other request still adds its
    // items but answers no ids.
    if (batchEnd_ && request == pendingRequest()) answeredIdCount_ = std::max(answeredIdCount_, *batchEnd_);
    batchEnd_.reset();
    super::requestDidFinishLoad(request);
}

void QDSwarmItemsForIdsModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    if (request == pendingRequest()) batchEnd_.reset();
    super::requestDidLoadFailed(request);
}
