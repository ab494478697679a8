/*
 * Loads the valid and invalid cart groups and removes deleted entries locally by cartId. Each load
 * clears both lists before sending, so they stay empty until an answer arrives.
 */
#include "QDCartModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_PROPERTIES(QDCartModel, validCartItemList, invalidCartItemList)

void QDCartModel::loadMore(unsigned, bool) {
    if (QDRequestModelSupport::isBusy(*this, request_)) return;
    // Only reached when no request is running, so a busy model keeps its lists.
    reset();
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, kMethod, "2.0");
    request_->sendRequest();
}

void QDCartModel::reset() {
    QDSDKActionModel::reset();
    validCartItemList.clear();
    invalidCartItemList.clear();
}

void QDCartModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    const Value cart = QDRequestModelSupport::responseJSONOf(request)["CartList"];
    invalidCartItemList = QDModel::modelArrayWithJSON<NewCartSellerItem>(cart["invalidList"]);
    validCartItemList = QDModel::modelArrayWithJSON<NewCartSellerItem>(cart["validList"]);
    QDSDKActionModel::requestDidFinishLoad(request);
}

namespace {

bool removeFrom(std::vector<std::shared_ptr<NewCartSellerItem>>& groups, const std::shared_ptr<NewCartItem>& entry) {
    for (auto group = groups.begin(); group != groups.end(); ++group) {
        if (!*group) continue;
        auto& entries = (*group)->items;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            // Null entries are skipped, and entries match by cartId rather than by object.
            if (!*it || (*it)->cartId != entry->cartId) continue;
            entries.erase(it);
            // Returning right after the erases means the invalidated iterators are never used
            // again; a group left empty is removed from its list as well.
            if (entries.empty()) groups.erase(group);
            return true;
        }
    }
    return false;
}

}  // namespace

void QDCartModel::deleteItem(const std::shared_ptr<NewCartItem>& entry) {
    if (!entry) return;
    // The invalid groups are searched only when no valid group held the entry.
    if (!removeFrom(validCartItemList, entry)) removeFrom(invalidCartItemList, entry);
}
