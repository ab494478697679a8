/*
 * Registers cartId and itemNumId under the names requestParamNames() lists; the constructor only
 * passes kMethod to KAPIRequest.
 */
#include "KAPIDeleteCartItemRequest.h"

QD_REGISTER_CLASS(KAPIDeleteCartItemRequest, b) {
    b.property("cartId", &KAPIDeleteCartItemRequest::cartId, &KAPIDeleteCartItemRequest::setCartId);
    b.property("itemNumId", &KAPIDeleteCartItemRequest::itemNumId, &KAPIDeleteCartItemRequest::setItemNumId);
}

KAPIDeleteCartItemRequest::KAPIDeleteCartItemRequest() : KAPIRequest(kMethod) {}

std::vector<std::string> KAPIDeleteCartItemRequest::requestParamNames() const { return {"cartId", "itemNumId"}; }
