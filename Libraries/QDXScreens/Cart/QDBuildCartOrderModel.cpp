/*
 * Sends the build-order request and reads the per-seller orders from its answer. When a queue asks
 * to load this model, the address comes from the queue's first model, and the cart ids are joined
 * into one comma-separated text.
 */
#include "QDBuildCartOrderModel.h"

#include "QDAddressModel.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_PROPERTIES(QDBuildCartOrderModel, cartAllOrderHiddenAttributes, cartOrderItems, addressId, itemIds)

void QDBuildCartOrderModel::buildOrderWithCartItemIdsAddressIdCartType(const QDText& cartIds, const QDText& address,
                                                                      const QDText& cartType) {
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, kMethod, "2.0");
    request_->addParam(Value(QDDataItem::textOrEmpty(cartIds)), "cartIds");
    request_->addParam(Value(QDDataItem::textOrEmpty(address)), "addressId");
    request_->addParam(Value(QDDataItem::textOrEmpty(cartType)), "cartType");
    request_->sendRequest();
}

bool QDBuildCartOrderModel::queueLoadModel(const std::shared_ptr<QDQueueModel>& queue,
                                           const std::shared_ptr<Model>& model) {
    // Only a load of this very model, from a queue with at least one model, is handled here.
    if (!queue || model.get() != this || queue->models().empty()) return false;
    auto addresses = std::dynamic_pointer_cast<QDAddressModel>(queue->models().front());
    if (!addresses) return false;
    auto selected = addresses->selectedAddress();
    // With no selected address, addressId becomes nil and goes out as empty text.
    addressId = selected ? selected->deliverId : std::nullopt;
    // For example, itemIds {"11","12"} become cartIds "11,12"; cartType is left nil and so is sent
    // empty.
    buildOrderWithCartItemIdsAddressIdCartType(QDDataItem::joined(itemIds, ","), addressId, std::nullopt);
    return true;
}

void QDBuildCartOrderModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    const Value info = QDRequestModelSupport::responseJSONOf(request)["confirmOrderInfo"];
    cartAllOrderHiddenAttributes = info["manifestPart"]["cartAllOrderHiddenData"]["attributes"];
    cartOrderItems = QDModel::modelArrayWithJSON<NewCartOrderItem>(info["cartOrderManifestPartList"]);
    QDSDKRequestModel::requestDidFinishLoad(request);
}
