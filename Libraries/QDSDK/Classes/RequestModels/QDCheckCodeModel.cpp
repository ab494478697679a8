#include "QDCheckCodeModel.h"

#include "QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDCheckCodeModel)

namespace {

std::optional<std::string> textProperty(const std::shared_ptr<NSObject>& object, std::string_view key) {
    return object ? object->valueForKey(key).asString() : std::nullopt;
}

}  // namespace

QDCheckCodeModel::QDCheckCodeModel(std::shared_ptr<NSObject> createOrderData)
    : createOrderData_(std::move(createOrderData)) {}

QDCheckCodeModel::~QDCheckCodeModel() { QDRequestModelSupport::detachRequest(request_); }

void QDCheckCodeModel::reloadCheckCode() {
    QDRequestModelSupport::detachRequest(request_);
    request_ = std::make_shared<KAPIQueryTradeBuyRequest>();
    auto address = textProperty(createOrderData_, "selectedAddressId");
    if (address && !address->empty()) request_->setAddress(address);
    Value extra = createOrderData_ ? createOrderData_->valueForKey("extraProperties") : Value();
    if (auto swarmKey = extra["swarmKey"].asString()) request_->setTgKey(swarmKey);
    request_->setIncludeDeliver("false");
    request_->setIncludeCheckCode("true");
    request_->setItemId(textProperty(createOrderData_, "itemId"));
    request_->setSkuId(textProperty(createOrderData_, "skuId"));
    int32_t quantity = createOrderData_ ? createOrderData_->valueForKey("quantity").intValue() : 0;
    request_->setQuantity(std::to_string(quantity));
    request_->setDelegate(self<QDCheckCodeModel>());
    setVOXRequestSelectors(request_);
    request_->sendRequest();
}

void QDCheckCodeModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (request_) checkCodeUrl_ = request_->responseJSON()["extInfo"]["checkCode"].asString();
    QDSDKRequestModel::requestDidFinishLoad(request);
}
