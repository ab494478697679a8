/*
 * Registers the seven text parameters of the pre-purchase order query under their names. It lists
 * the same names, in the same order, as the request parameters. Unlike the rating requests, its
 * constructor adds no "v" envelope entry.
 */
#include "KAPIQueryTradeBuyRequest.h"

QD_REGISTER_CLASS(KAPIQueryTradeBuyRequest, b) {
    b.property("itemId", &KAPIQueryTradeBuyRequest::itemId, &KAPIQueryTradeBuyRequest::setItemId);
    b.property("address", &KAPIQueryTradeBuyRequest::address, &KAPIQueryTradeBuyRequest::setAddress);
    b.property("includeCheckCode", &KAPIQueryTradeBuyRequest::includeCheckCode, &KAPIQueryTradeBuyRequest::setIncludeCheckCode);
    b.property("includeDeliver", &KAPIQueryTradeBuyRequest::includeDeliver, &KAPIQueryTradeBuyRequest::setIncludeDeliver);
    b.property("quantity", &KAPIQueryTradeBuyRequest::quantity, &KAPIQueryTradeBuyRequest::setQuantity);
    b.property("skuId", &KAPIQueryTradeBuyRequest::skuId, &KAPIQueryTradeBuyRequest::setSkuId);
    b.property("tgKey", &KAPIQueryTradeBuyRequest::tgKey, &KAPIQueryTradeBuyRequest::setTgKey);
}

// Only the method name is set here; the parameter defaults come from the header's field
// initializers.
KAPIQueryTradeBuyRequest::KAPIQueryTradeBuyRequest() : KAPIRequest(kMethod) {}

std::vector<std::string> KAPIQueryTradeBuyRequest::requestParamNames() const {
    return {"itemId", "address", "includeCheckCode", "includeDeliver", "quantity", "skuId", "tgKey"};
}
