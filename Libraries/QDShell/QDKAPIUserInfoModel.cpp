/*
 * Fetches the user's five trade counts through a gateway request and exposes them as read-only
 * properties. loadMore replaces any earlier request. requestDidFinishLoad copies the counts only
 * from the current request's answer, then always passes the call on to the base class so its
 * delegates run.
 */
#include "QDKAPIUserInfoModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_REGISTER_CLASS(QDKAPIUserInfoModel, b) {
    b.readonlyProperty("hasPaid", &QDKAPIUserInfoModel::hasPaid);
    b.readonlyProperty("refuandBiz", &QDKAPIUserInfoModel::refuandBiz);
    b.readonlyProperty("successBiz", &QDKAPIUserInfoModel::successBiz);
    b.readonlyProperty("toConfirmBiz", &QDKAPIUserInfoModel::toConfirmBiz);
    b.readonlyProperty("toPayBiz", &QDKAPIUserInfoModel::toPayBiz);
}

namespace {

// A count of the answer: the integer value of the key, 0 when missing or negative.
uint32_t tradeCount(const Value& trade, const char* key) {
    int64_t count = trade[key].integerValue();
    // Example: 5 gives 5, while -3 or 2^32 give 0, so an out-of-range count never wraps into a
    // wrong small number.
    return count > 0 && count <= int64_t(UINT32_MAX) ? uint32_t(count) : 0;
}

}  // namespace

QDKAPIUserInfoModel::~QDKAPIUserInfoModel() { QDRequestModelSupport::detachRequest(request_); }

void QDKAPIUserInfoModel::loadMore(unsigned, bool) {
    // Detaching first keeps a stale request's finish from reaching this model and overwriting
    // newer counts.
    QDRequestModelSupport::detachRequest(request_);
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, kMethod);
    request_->sendRequest();
}

void QDKAPIUserInfoModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (request && request == request_) {
        Value trade = QDRequestModelSupport::responseJSONOf(request)["trade"];
        hasPaid_ = tradeCount(trade, "hasPaid");
        refuandBiz_ = tradeCount(trade, "refuandBiz");
        successBiz_ = tradeCount(trade, "successBiz");
        toConfirmBiz_ = tradeCount(trade, "toConfirmBiz");
        toPayBiz_ = tradeCount(trade, "toPayBiz");
    }
    QDSDKActionModel::requestDidFinishLoad(request);
}
