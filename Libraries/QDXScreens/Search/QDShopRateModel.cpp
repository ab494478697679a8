/*
 * Runs the per-type paged rating loads through one request. The constructor sets the request's
 * page size and hooks it up. loadMore sends the request for the current type's next page.
 * requestDidFinishLoad appends the answered page to the list of the type the request carried and
 * records that type's page and total, before the base class hears of the load.
 */
#include "QDShopRateModel.h"

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDShopRateModel)

QDShopRateModel::QDShopRateModel(std::optional<std::string> sellerId)
    : sellerId_(sellerId), request_(std::make_shared<KAPIShopRateRequest>(std::move(sellerId))) {
    // The page size is sent as text; the same kPageSize drives hasNextPage.
    request_->setPageSize(std::to_string(kPageSize));
    setVOXRequestSelectors(request_);
}

QDShopRateModel::~QDShopRateModel() { QDRequestModelSupport::detachRequest(request_); }

std::optional<QDShopRateModel::RateList> QDShopRateModel::currentRateList() const {
    auto found = rateLists_.find(currentRateType_);
    if (found == rateLists_.end()) return std::nullopt;
    return found->second;
}

std::string QDShopRateModel::loadedPageForType(const std::string& type) const {
    auto found = loadedPages_.find(type);
    return found == loadedPages_.end() ? std::string() : found->second;
}

Value QDShopRateModel::totalForType(const std::string& type) const {
    auto found = totals_.find(type);
    return found == totals_.end() ? Value() : found->second;
}

bool QDShopRateModel::hasNextPage() const {
    int64_t page = text::leadingInteger(loadedPageForType(currentRateType_));
    // For example, last page "3" and total 25 give 30 < 25, so there is no next page.
    return page * int64_t(kPageSize) < totalForType(currentRateType_).integerValue();
}

void QDShopRateModel::loadMore(unsigned, bool) {
    // A load while the request is still busy is dropped, not queued.
    if (QDRequestModelSupport::isBusy(*this, request_)) return;
    int64_t next = text::leadingInteger(loadedPageForType(currentRateType_)) + 1;
    // The type travels with the request, so the answer is filed under it even if the current type
    // changes before the answer arrives.
    request_->setRateResult(currentRateType_);
    request_->setPageNo(std::to_string(next));
    request_->setDelegate(self<NSObject>());
    request_->sendRequest();
}

void QDShopRateModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (request == request_) {
        const Value& answer = request_->responseJSON();
        std::string type = request_->rateResult().value_or("");
        RateList& list = rateLists_[type];
        RateList page = QDModel::modelArrayWithJSON<QDShopRateItem>(answer["rateList"]);
        // Appends, so each answered page extends that type's list.
        list.insert(list.end(), page.begin(), page.end());
        loadedPages_[type] = request_->pageNo().value_or("");
        totals_[type] = answer["totalResults"];
        // Reflects only the latest answer, whatever its type.
        isMall_ = QDDataItem::isTrue(answer["isMall"].asString());
    }
    QDSDKRequestModel::requestDidFinishLoad(request);
}
