/*
 * Pages through the nationwide item ids. It asks the page whose number is the count of ids held
 * divided by 24, and records that number as currentPageNO for lastPageIds.
 */
#include "QDSwarmItemIdsofPageNoModel.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

#include <algorithm>

QD_IMPLEMENT_CLASS(QDSwarmItemIdsofPageNoModel)

void QDSwarmItemIdsofPageNoModel::loadMore(unsigned, bool) {
    if (isLoading()) return;
    if (isFinished_) {
        didFinishLoad();
        return;
    }
    // Example: 48 ids held asks page 2.
    loadItemIdsofPageNoPageSize(uint32_t(itemsList_.size() / kPageSize), kPageSize);
}

void QDSwarmItemIdsofPageNoModel::loadItemIdsofPageNoPageSize(uint32_t pageNo, uint32_t pageSize) {
    currentPageNO_ = pageNo;
    send(idPageRequest(kMethod, pageNo, pageSize));
}

std::vector<std::string> QDSwarmItemIdsofPageNoModel::lastPageIds() const {
    size_t start = size_t(currentPageNO_) * kPageSize;
    // Example: if page 2 is asked with 48 ids held and its answer is dropped, start stays at 48,
    // so the result is empty.
    if (start >= itemsList_.size()) return {};
    return std::vector<std::string>(itemsList_.begin() + start, itemsList_.end());
}

void QDSwarmItemIdsofPageNoModel::reset() {
    super::reset();
    itemsList_.clear();
    isFinished_ = false;
}

void QDSwarmItemIdsofPageNoModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    auto ids = itemIdsOfAnswer(QDRequestModelSupport::responseJSONOf(request));
    // An empty answer appends nothing and, being short, finishes the list.
    if (!ids.empty() && std::find(itemsList_.begin(), itemsList_.end(), ids.front()) == itemsList_.end())
        itemsList_.insert(itemsList_.end(), ids.begin(), ids.end());
    if (ids.size() < kPageSize) isFinished_ = true;
    super::requestDidFinishLoad(request);
}
