#include "QDOrderSubmitModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"
#include "Libraries/QDSDK/Classes/VOX.h"

QD_IMPLEMENT_CLASS(QDOrderSubmitModel)

QDOrderSubmitModel::QDOrderSubmitModel(std::shared_ptr<QDOrderConfirmModel> confirmModel)
    : confirmModel_(std::move(confirmModel)) {}

QDOrderSubmitModel::~QDOrderSubmitModel() { QDRequestModelSupport::detachRequest(request_); }

std::optional<Dictionary> QDOrderSubmitModel::orderFields() const {
    if (!confirmModel_ || !confirmModel_->createTradeData()) return std::nullopt;
    const auto& form = *confirmModel_->createTradeData();
    Dictionary fields;
    auto merge = [&](const Dictionary& more) {
        for (const auto& [key, value] : more) fields.set(key, value);
    };
    if (form.hidden().isDictionary()) merge(*form.hidden().dictionaryPtr());
    if (auto& postage = confirmModel_->selectedPostage(); postage && postage->shipping)
        fields.set("shipping", Value(*postage->shipping));
    if (auto& entry = confirmModel_->selectedAddressAndPostage(); entry && entry->address && entry->address->deliverId)
        fields.set("addressId", Value(*entry->address->deliverId));
    fields.set("ttid", Value(VOX::wapTTID()));
    auto addNodes = [&](const QDCreateTradeNodes& nodes) {
        for (const auto& node : nodes)
            if (node)
                if (auto submitted = node->dictionaryNeedToSubmit()) merge(*submitted);
    };
    addNodes(form.promInfo);
    addNodes(form.virtualInfo);
    addNodes(form.payInfo);
    if (form.extInfo) {
        addNodes(form.extInfo->ext);
        const auto& code = form.extInfo->checkCodeValue();
        if (form.extInfo->checkCode && code && !code->empty()) fields.set("checkCode", Value(*code));
    }
    if (auto& info = confirmModel_->createTradeInfo())
        for (const auto& [key, value] : info->extraProperties()) fields.set(key, Value(value));
    return fields;
}

void QDOrderSubmitModel::confirmBuy() {
    QDRequestModelSupport::detachRequest(request_);
    request_.reset();
    auto fields = orderFields();
    if (!fields) {
        didFailLoadWithError(NSError::errorWithDomainCodeUserInfo(kRequestErrorDomain, 0));
        return;
    }
    helpPay_ = fields->contains("helpPay");
    request_ = KAPIRequest::requestWithMethod(kMethod);
    request_->setUsePOST(true);
    for (const auto& [key, value] : *fields) request_->addParam(value, key);
    request_->setDelegate(self<QDOrderSubmitModel>());
    setVOXRequestSelectors(request_);
    request_->sendRequest();
}

void QDOrderSubmitModel::keepAnswer(const std::shared_ptr<NSObject>& request) {
    if (request_ && request == request_) createOrderResult_ = request_->responseJSON();
}

void QDOrderSubmitModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    keepAnswer(request);
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDOrderSubmitModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    keepAnswer(request);
    QDSDKRequestModel::requestDidLoadFailed(request);
}
