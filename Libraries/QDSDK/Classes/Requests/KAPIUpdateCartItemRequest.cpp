/*
 * Registers cartId and itemNumId as read-write properties, and quantity as read-only through
 * quantityText, so the count goes out as decimal text under the "quantity" name listed by
 * requestParamNames.
 */
#include "KAPIUpdateCartItemRequest.h"

QD_REGISTER_CLASS(KAPIUpdateCartItemRequest, b) {
    b.property("cartId", &KAPIUpdateCartItemRequest::cartId, &KAPIUpdateCartItemRequest::setCartId);
    b.property("itemNumId", &KAPIUpdateCartItemRequest::itemNumId, &KAPIUpdateCartItemRequest::setItemNumId);
    b.readonlyProperty("quantity", &KAPIUpdateCartItemRequest::quantityText);
}

KAPIUpdateCartItemRequest::KAPIUpdateCartItemRequest() : KAPIRequest(kMethod) {}

std::vector<std::string> KAPIUpdateCartItemRequest::requestParamNames() const {
    return {"cartId", "itemNumId", "quantity"};
}
