/*
 * Loads deal records page by page over plain HTTP rather than through a gateway request. loadMore
 * builds the next page's signed address, starts one HTTPRequest and holds it in request_. The
 * finish and failure handlers ignore every request but that one, clear request_, and then report
 * through the base. cancel and the destructor clear the request's delegates and cancel it.
 */
#include "Libraries/QDXScreens/ItemDetail/QDItemSellRecordModel.h"

#include <cmath>

#include "Libraries/QDSDK/Classes/NSString+QueryString.h"
#include "Libraries/QDSDK/Classes/Models/QDUser.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"

QD_IMPLEMENT_CLASS(QDItemSellRecordModel)

namespace {

// Only the start of ret[0] is compared, so any text beginning with this prefix passes.
constexpr const char* kSellRecordSuccessPrefix = "SUCCESS";
// An endPage holding exactly this text means further pages exist.
constexpr const char* kSellRecordMorePages = "false";

void detachSellRecordRequest(const std::shared_ptr<HTTPRequest>& request) {
    if (request) request->clearDelegatesAndCancel();
}

}  // namespace

QDItemSellRecordModel::QDItemSellRecordModel(std::shared_ptr<QDItem> item) : item_(std::move(item)) {}

QDItemSellRecordModel::~QDItemSellRecordModel() { detachSellRecordRequest(request_); }

std::string QDItemSellRecordModel::itemId() const {
    // Without an item or its number the id is empty, and the address is still built with it.
    auto number = item_ ? item_->num_iid() : nullptr;
    return number ? number->stringValue() : std::string();
}

std::string QDItemSellRecordModel::sellerId() const {
    auto number = item_ && item_->sellerInfo ? item_->sellerInfo->user_id : nullptr;
    return number ? number->stringValue() : std::string();
}

std::string QDItemSellRecordModel::signature(const std::string& itemId, const std::string& salt,
                                             const std::string& sellerId) {
    return Digest::md5Hex(itemId + salt + sellerId);
}

std::string QDItemSellRecordModel::nextPageURL() const {
    const std::string item = itemId(), seller = sellerId();
    const std::string sbn = signature(item, Configuration::stringForKeyPath(kSaltKeyPath), seller);
    // The timestamp is rounded down to whole seconds: 100.9 gives 100.
    const auto ends = int64_t(std::floor(VOX::timestamp().timeIntervalSince1970));
    using QueryString::stringForHttpRequest;
    // item, seller and sbn go through stringForHttpRequest; the other values are digits or fixed
    // letters.
    return Configuration::stringForKeyPath(kBaseURLKeyPath) + kPath +
           "?bid_page=" + std::to_string(currentPage() + 1) + "&page_size=" + std::to_string(kPageSize) +
           "&item_type=b&ends=" + std::to_string(ends) + "&starts=" + kStarts +
           "&item_id=" + stringForHttpRequest(item) + "&seller_num_id=" + stringForHttpRequest(seller) +
           "&wap=y&sbn=" + stringForHttpRequest(sbn);
}

// hasMoreData_ is left as it was, so it keeps the last page's answer until a new page arrives.
void QDItemSellRecordModel::reset() {
    QDSDKRequestModel::reset();
    sellRecordList_.clear();
    setCurrentPage(0);
    setTotalCount(0);
}

void QDItemSellRecordModel::loadMore(unsigned, bool) {
    // Either the base's loading flag or a held request blocks a second send.
    if (isLoading() || request_) return;
    auto request = HTTPRequest::requestWithURL(NSURL::URLWithString(nextPageURL()));
    request->addRequestHeaderValue(kReferHeader, Configuration::stringForKeyPath(kReferKeyPath));
    request->setMaxResponseDataLength(kMaxPageBytes);
    request->setDelegate(weakSelf<NSObject>());
    setVOXRequestSelectors(request);
    request_ = request;
    request->startAsynchronous();
}

void QDItemSellRecordModel::cancel() {
    // request_ is emptied first, so a late report from the dropped request fails the identity
    // check in both handlers.
    auto request = std::move(request_);
    // When the base holds its own loading request, its cancel does the work; otherwise the HTTP
    // request is detached and the cancel is reported here.
    if (loadingRequest()) {
        QDSDKRequestModel::cancel();
    } else if (request) {
        detachSellRecordRequest(request);
        didCancelLoad();
    }
}

void QDItemSellRecordModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // A stale or foreign request is ignored entirely, including the base's report.
    if (request != request_) return;
    request_.reset();
    auto http = std::dynamic_pointer_cast<HTTPRequest>(request);
    auto body = http ? http->responseString() : std::nullopt;
    Value answer;
    if (body)
        if (auto page = JSON::parse(*body)) answer = *page;
    const Value ret = answer["ret"];
    const auto first = ret.isArray() ? ret[0].asString() : std::nullopt;
    // An empty body, bad JSON, a "ret" that is not an array, or a first entry that is missing or
    // lacks the prefix all count as failure; the page counter stays, so the next load asks for the
    // same page.
    if (!first || first->rfind(kSellRecordSuccessPrefix, 0) != 0) {
        QDSDKRequestModel::requestDidLoadFailed(request);
        return;
    }
    setCurrentPage(currentPage() + 1);
    RecordList records = QDModel::modelArrayWithJSON<QDSellRecordItem>(answer["data"]["list"]);
    const auto endPage = answer["data"]["endPage"].asString();
    // A page without records ends the list, whatever it says: asking on would bring none.
    hasMoreData_ = endPage && *endPage == kSellRecordMorePages && !records.empty();
    sellRecordList_.insert(sellRecordList_.end(), records.begin(), records.end());
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDItemSellRecordModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    if (request != request_) return;
    request_.reset();
    QDSDKRequestModel::requestDidLoadFailed(request);
}
