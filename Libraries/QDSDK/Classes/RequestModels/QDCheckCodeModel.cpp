/*
 * Builds a fresh trade-buy request from the stored order data on each reload and keeps the
 * check-code URL from its answer; loadMore from the table framework just reloads.
 */
#include "QDCheckCodeModel.h"

#include "QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDCheckCodeModel)

QDCheckCodeModel::QDCheckCodeModel(CreateOrderData createOrderData) : createOrderData_(std::move(createOrderData)) {}

QDCheckCodeModel::~QDCheckCodeModel() { QDRequestModelSupport::detachRequest(request_); }

void QDCheckCodeModel::reloadCheckCode() {
    // The old request loses its delegate first, so a late answer cannot overwrite the new URL.
    QDRequestModelSupport::detachRequest(request_);
    request_ = std::make_shared<KAPIQueryTradeBuyRequest>();
    auto& order = createOrderData_;
    // An unset address or group-buy key is left off the request, while item, SKU and quantity are
    // always set.
    if (order.selectedAddressId) request_->setAddress(order.selectedAddressId);
    if (order.swarmKey) request_->setTgKey(order.swarmKey);
    request_->setIncludeDeliver("false");
    request_->setIncludeCheckCode("true");
    request_->setItemId(order.itemId);
    request_->setSkuId(order.skuId);
    request_->setQuantity(std::to_string(order.quantity));
    QDRequestModelSupport::send(*this, request_);
}

void QDCheckCodeModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (request_) checkCodeUrl_ = request_->responseJSON()["extInfo"]["checkCode"].asString();
    QDSDKRequestModel::requestDidFinishLoad(request);
}
