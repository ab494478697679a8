/*
 * Sends the trace search with the trade id and seller nick. When the request finishes, decodes the
 * answer into the result, its step list and the last step, then passes the finish on to the base
 * action model.
 */
#include "QDTraceModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_REGISTER_CLASS(QDTraceModel, b) {
    b.property("tradeId", &QDTraceModel::tradeId, &QDTraceModel::setTradeId);
    b.property("sellerNick", &QDTraceModel::sellerNick, &QDTraceModel::setSellerNick);
    b.property("traceResult", &QDTraceModel::traceResult, &QDTraceModel::setTraceResult);
    b.property("stepInfo", &QDTraceModel::stepInfo, &QDTraceModel::setStepInfo);
    b.property("lastStepInfo", &QDTraceModel::lastStepInfo, &QDTraceModel::setLastStepInfo);
}

// Detaches the request so a pending one is no longer tied to this model once it is destroyed.
QDTraceModel::~QDTraceModel() { QDRequestModelSupport::detachRequest(request_); }

void QDTraceModel::loadMore(unsigned, bool) {
    // While a request is busy, a second load returns without sending.
    if (QDRequestModelSupport::isBusy(*this, request_)) return;
    request_ = VOXRequest::requestWithMethod(kMethod);
    QDRequestModelSupport::attach(*this, request_);
    request_->addParam(Value(tradeId_), "tid");
    request_->addParam(Value(sellerNick_), "seller_nick");
    request_->sendRequest();
}

void QDTraceModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    traceResult_ = QDModel::modelWithJSON<QDLogisticsTraceSearchResult>(QDRequestModelSupport::responseJSONOf(request));
    stepInfo_ = traceResult_->trace_list();
    // An empty step list gives a null lastStepInfo.
    lastStepInfo_ = stepInfo_.empty() ? nullptr : stepInfo_.back();
    // The base call comes last so the three fields are already set when it runs.
    QDSDKActionModel::requestDidFinishLoad(request);
}
