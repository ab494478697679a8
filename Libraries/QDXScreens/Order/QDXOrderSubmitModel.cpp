/*
 * Builds the create-order request from whatever the confirm model holds at load time and keeps the
 * parsed answer. orderFields collects the form's sources with the chosen postage, address and
 * purchase, and loadMore turns each of those pairs into one request parameter.
 * requestDidFinishLoad parses only this model's own request before handing every answer on to the
 * base. The destructor detaches any pending request.
 */
#include "QDXOrderSubmitModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDXOrderSubmitModel)

namespace Form = QDCreateTradeFormSupport;

QDXOrderSubmitModel::QDXOrderSubmitModel(std::shared_ptr<QDXOrderConfirmModel> confirmModel)
    : confirmModel_(std::move(confirmModel)) {}

QDXOrderSubmitModel::~QDXOrderSubmitModel() { QDRequestModelSupport::detachRequest(buyRequest_); }

std::optional<Dictionary> QDXOrderSubmitModel::orderFields() const {
    // A missing confirm model is treated like a missing form, so loadMore fails with code 0 rather
    // than sending an empty order.
    if (!confirmModel_ || !confirmModel_->createTradeData()) return std::nullopt;
    auto sources = Form::formOrderSources(*confirmModel_->createTradeData());
    sources.postage = confirmModel_->selectedPostage().get();
    sources.delivery = confirmModel_->selectedAddressAndPostage().get();
    sources.purchase = confirmModel_->createTradeInfo().get();
    return Form::orderFields(sources);
}

void QDXOrderSubmitModel::loadMore(unsigned, bool) {
    // The busy check comes before the reset, so a running request is never dropped or replaced.
    if (QDRequestModelSupport::isBusy(*this, buyRequest_)) return;
    QDRequestModelSupport::detachRequest(buyRequest_);
    buyRequest_.reset();
    auto fields = orderFields();
    if (!fields) {
        didFailLoadWithError(NSError::errorWithDomainCodeUserInfo(kRequestErrorDomain, 0));
        return;
    }
    buyRequest_ = KAPIRequest::requestWithMethod(kMethod);
    // addParam takes the value first and the key second.
    for (const auto& [key, value] : *fields) buyRequest_->addParam(value, key);
    QDRequestModelSupport::send(*this, buyRequest_);
}

void QDXOrderSubmitModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // A finished request that is not the current buyRequest_ skips parsing and goes straight to
    // the base.
    if (buyRequest_ && request == buyRequest_) {
        const Value& data = buyRequest_->responseJSON();
        if (!data.isDictionary()) {
            // No created orders to pay: a failure, not an empty success.
            requestDidLoadFailed(request);
            return;
        }
        // The result is replaced only on a dictionary answer, before the base is told, so it is
        // already set when the load reports success.
        createOrderResult_ = QDModel::modelWithJSON<QDCreateOrderResult>(data);
    }
    QDSDKRequestModel::requestDidFinishLoad(request);
}
