/*
 * Registers all thirteen build-order properties, each with its getter and setter, under the same
 * names requestParamNames() lists. The constructor only passes the method name to KAPIRequest.
 * Every value is a text stored as the caller set it, and nothing here checks that the buy-now
 * fields and cartIds agree.
 */
#include "KAPIBuildOrderRequest.h"

QD_REGISTER_CLASS(KAPIBuildOrderRequest, b) {
    b.property("deliveryId", &KAPIBuildOrderRequest::deliveryId, &KAPIBuildOrderRequest::setDeliveryId);
    b.property("cartIds", &KAPIBuildOrderRequest::cartIds, &KAPIBuildOrderRequest::setCartIds);
    b.property("buyNow", &KAPIBuildOrderRequest::buyNow, &KAPIBuildOrderRequest::setBuyNow);
    b.property("itemId", &KAPIBuildOrderRequest::itemId, &KAPIBuildOrderRequest::setItemId);
    b.property("quantity", &KAPIBuildOrderRequest::quantity, &KAPIBuildOrderRequest::setQuantity);
    b.property("skuId", &KAPIBuildOrderRequest::skuId, &KAPIBuildOrderRequest::setSkuId);
    b.property("tgKey", &KAPIBuildOrderRequest::tgKey, &KAPIBuildOrderRequest::setTgKey);
    b.property("serviceId", &KAPIBuildOrderRequest::serviceId, &KAPIBuildOrderRequest::setServiceId);
    b.property("activityId", &KAPIBuildOrderRequest::activityId, &KAPIBuildOrderRequest::setActivityId);
    b.property("sellerId", &KAPIBuildOrderRequest::sellerId, &KAPIBuildOrderRequest::setSellerId);
    b.property("pid", &KAPIBuildOrderRequest::pid, &KAPIBuildOrderRequest::setPid);
    b.property("strPid", &KAPIBuildOrderRequest::strPid, &KAPIBuildOrderRequest::setStrPid);
    b.property("unionId", &KAPIBuildOrderRequest::unionId, &KAPIBuildOrderRequest::setUnionId);
}

KAPIBuildOrderRequest::KAPIBuildOrderRequest() : KAPIRequest(kMethod) {}

std::vector<std::string> KAPIBuildOrderRequest::requestParamNames() const {
    // cartIds here is a plain text that the caller joins beforehand, e.g. "11,12". The cart-order
    // requests in this folder build it from their lines instead.
    return {"deliveryId", "cartIds", "buyNow", "itemId", "quantity", "skuId", "tgKey", "serviceId", "activityId",
            "sellerId", "pid", "strPid", "unionId"};
}
