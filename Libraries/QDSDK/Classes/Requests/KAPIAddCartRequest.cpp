/*
 * Registers the properties that requestParamNames() lists. quantity is registered read-only
 * through quantityText, so a quantity of 3 is given as "3".
 */
#include "KAPIAddCartRequest.h"

QD_REGISTER_CLASS(KAPIAddCartRequest, b) {
    b.property("itemNumId", &KAPIAddCartRequest::itemNumId, &KAPIAddCartRequest::setItemNumId);
    b.readonlyProperty("quantity", &KAPIAddCartRequest::quantityText);
    b.property("from", &KAPIAddCartRequest::from, &KAPIAddCartRequest::setFrom);
    b.property("skuId", &KAPIAddCartRequest::skuId, &KAPIAddCartRequest::setSkuId);
}

KAPIAddCartRequest::KAPIAddCartRequest() : KAPIRequest(kMethod) {}

std::vector<std::string> KAPIAddCartRequest::requestParamNames() const {
    return {"itemNumId", "quantity", "from", "skuId"};
}
