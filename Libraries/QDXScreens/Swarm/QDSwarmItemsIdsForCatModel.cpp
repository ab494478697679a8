/*
 * Loads the item ids of one parent category, six to a page, and keeps every id received in order
 * in result_. loadMore asks for the page after the ids already held. requestDidFinishLoad appends
 * each answer's ids and marks the list finished on a short page. The paging helpers in
 * QDSwarmRequesting build and send the request.
 */
#include "QDSwarmItemsIdsForCatModel.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDSwarmItemsIdsForCatModel)

void QDSwarmItemsIdsForCatModel::loadMore(unsigned, bool) {
    if (isLoading()) return;
    if (isFinished_) {
        didFinishLoad();
        return;
    }
    // The page number comes from the ids held; for example, 12 ids give page 12 / 6 = 2. With no
    // type or an empty type, nothing is sent.
    if (type_ && !type_->empty()) loadItemsIdsForCatPageNoPageSize(*type_, uint32_t(result_.size() / kPageSize), kPageSize);
}

void QDSwarmItemsIdsForCatModel::loadItemsIdsForCatPageNoPageSize(const std::string& type, uint32_t pageNo,
                                                                 uint32_t pageSize) {
    auto request = idPageRequest(kMethod, pageNo, pageSize);
    request->addParam(Value(type), "parent_categoryid");
    send(request);
}

std::vector<std::string> QDSwarmItemsIdsForCatModel::lastPageIds() const {
    if (result_.empty()) return {};
    // This rounds down to the start of the last group of six: 13 ids give 12 / 6 * 6 = 12 (one
    // id), and 12 ids give 11 / 6 * 6 = 6 (six ids).
    size_t start = (result_.size() - 1) / kPageSize * kPageSize;
    return std::vector<std::string>(result_.begin() + start, result_.end());
}

void QDSwarmItemsIdsForCatModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    auto ids = itemIdsOfAnswer(QDRequestModelSupport::responseJSONOf(request));
    result_.insert(result_.end(), ids.begin(), ids.end());
    // A page of fewer than six ids, including an empty one, ends the list.
    if (ids.size() < kPageSize) isFinished_ = true;
    super::requestDidFinishLoad(request);
}
