/*
 * Turns a confirm model into one createOrder call. orderFields gathers the sources from whichever
 * shape the confirm model holds, and confirmBuy sends them as POST parameters. Both the finish and
 * the failure path pass through keepAnswer, which ignores answers of any request but the current
 * one.
 */
#include "QDOrderSubmitModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDOrderSubmitModel)

namespace Form = QDCreateTradeFormSupport;

QDOrderSubmitModel::QDOrderSubmitModel(std::shared_ptr<QDOrderConfirmModel> confirmModel)
    : confirmModel_(std::move(confirmModel)) {}

QDOrderSubmitModel::~QDOrderSubmitModel() { QDRequestModelSupport::detachRequest(request_); }

std::optional<Dictionary> QDOrderSubmitModel::orderFields() const {
    if (!confirmModel_) return std::nullopt;
    Form::OrderSources sources;
    // A held form is used even when a result is also set; postage, delivery and purchase come from
    // the confirm model for either shape.
    if (auto& form = confirmModel_->createTradeData()) {
        sources = Form::formOrderSources(*form);
    } else if (auto& result = confirmModel_->buildOrderResult()) {
        sources.hidden = &result->tradeHidden;
        sources.nodeLists = confirmModel_->buildOrderNodesArray();
        sources.checkCode = result->checkCode;
        sources.checkCodeValue = result->checkCodeValue();
    } else {
        return std::nullopt;
    }
    sources.postage = confirmModel_->selectedPostage().get();
    sources.delivery = confirmModel_->selectedAddressAndPostage().get();
    sources.purchase = confirmModel_->createTradeInfo().get();
    return Form::orderFields(sources);
}

void QDOrderSubmitModel::confirmBuy() {
    // The earlier request is dropped first, so a call without fields also leaves no request
    // behind.
    QDRequestModelSupport::detachRequest(request_);
    request_.reset();
    auto fields = orderFields();
    if (!fields) {
        // Reported at once through the failure path instead of sending anything.
        didFailLoadWithError(NSError::errorWithDomainCodeUserInfo(kRequestErrorDomain, 0));
        return;
    }
    // helpPay records only that the key is present, not its value: a "helpPay" field of any value
    // counts.
    helpPay_ = fields->contains("helpPay");
    request_ = KAPIRequest::requestWithMethod(kMethod);
    request_->setUsePOST(true);
    for (const auto& [key, value] : *fields) request_->addParam(value, key);
    QDRequestModelSupport::send(*this, request_);
}

void QDOrderSubmitModel::keepAnswer(const std::shared_ptr<NSObject>& request) {
    if (!request_ || request != request_) return;
    const Value& data = request_->responseJSON();
    // A non-object answer clears createOrderResult, so a failure without data does not keep the
    // previous submission's result.
    createOrderResult_ = data.isDictionary() ? QDModel::modelWithJSON<QDCreateOrderResult>(data) : nullptr;
}

void QDOrderSubmitModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (request_ && request == request_ && !request_->responseJSON().isDictionary()) {
        // No created orders to read: a failure, not an empty success.
        requestDidLoadFailed(request);
        return;
    }
    keepAnswer(request);
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDOrderSubmitModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    keepAnswer(request);
    QDSDKRequestModel::requestDidLoadFailed(request);
}
