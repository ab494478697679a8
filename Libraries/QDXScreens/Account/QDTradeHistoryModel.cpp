/*
 * Fetches the buyer's bought trades page by page. loadMore builds and sends one request with the
 * fields, page, page size, status and type. The finish callback folds the answer into tradeArray,
 * and the failure callback rolls the page number back. pageNoBeforeLoad_ is the state that links
 * loadMore to the failure path.
 */
#include "QDTradeHistoryModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_REGISTER_CLASS(QDTradeHistoryModel, b) {
    b.property("fields", &QDTradeHistoryModel::fields, &QDTradeHistoryModel::setFields);
    b.property("status", &QDTradeHistoryModel::status, &QDTradeHistoryModel::setStatus);
    b.property("type", &QDTradeHistoryModel::type, &QDTradeHistoryModel::setType);
    b.property("buyer_rate", &QDTradeHistoryModel::buyer_rate, &QDTradeHistoryModel::setBuyer_rate);
    b.property("pageNo", &QDTradeHistoryModel::pageNo, &QDTradeHistoryModel::setPageNo);
    b.property("pageSize", &QDTradeHistoryModel::pageSize, &QDTradeHistoryModel::setPageSize);
    b.property("totalResults", &QDTradeHistoryModel::totalResults, &QDTradeHistoryModel::setTotalResults);
    b.property("tradeArray", &QDTradeHistoryModel::tradeArray, &QDTradeHistoryModel::setTradeArray);
}

QDTradeHistoryModel::QDTradeHistoryModel() = default;

// The last request is detached when the model goes away.
QDTradeHistoryModel::~QDTradeHistoryModel() { QDRequestModelSupport::detachRequest(request_); }

bool QDTradeHistoryModel::hasNextPage() const {
    // Widened to 64 bits so the product cannot overflow: page 2 at 10 a page with 25 results gives
    // 20 < 25, so one more page remains.
    return int64_t(pageNo_) * int64_t(pageSize_) < int64_t(totalResults_);
}

void QDTradeHistoryModel::loadMore(unsigned, bool more) {
    // A load while one runs is dropped and leaves pageNo untouched.
    if (QDRequestModelSupport::isBusy(*this, request_)) return;
    // Remembered so that a failed request can put the page number back.
    pageNoBeforeLoad_ = pageNo_;
    pageNo_ = more ? pageNo_ + 1 : 1;
    request_ = VOXRequest::requestWithMethod(kMethod);
    QDRequestModelSupport::attach(*this, request_);
    request_->addParam(Value(fields_), "fields");
    request_->addParam(Value(std::to_string(pageNo_)), "page_no");
    request_->addParam(Value(std::to_string(pageSize_)), "page_size");
    request_->addParam(Value(status_), "status");
    request_->addParam(Value(type_), "type");
    request_->sendRequest();
}

void QDTradeHistoryModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    const Value json = QDRequestModelSupport::responseJSONOf(request);
    totalResults_ = json["total_results"].intValue();
    // Only a page-1 answer clears the list, so the old trades stay until the fresh ones arrive;
    // later pages append.
    if (pageNo_ == 1) tradeArray_.clear();
    TradeList page = QDModel::modelArrayWithJSON<QDTrade>(json["trades"]["trade"]);
    tradeArray_.insert(tradeArray_.end(), page.begin(), page.end());
    // The base is called last, after the total and the trades are updated.
    QDSDKActionModel::requestDidFinishLoad(request);
}

void QDTradeHistoryModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    // The page asked for never arrived: the next "more" load asks for it again.
    pageNo_ = pageNoBeforeLoad_;
    QDSDKActionModel::requestDidLoadFailed(request);
}
