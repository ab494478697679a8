/*
 * Registers the five text parameters of the seller-rating request under their names. The
 * constructor adds the envelope version "v" "1.0". requestParamNames lists the same five names.
 */
#include "KAPIShopRateRequest.h"

QD_REGISTER_CLASS(KAPIShopRateRequest, b) {
    b.property("sellerId", &KAPIShopRateRequest::sellerId, &KAPIShopRateRequest::setSellerId);
    b.property("pageNo", &KAPIShopRateRequest::pageNo, &KAPIShopRateRequest::setPageNo);
    b.property("pageSize", &KAPIShopRateRequest::pageSize, &KAPIShopRateRequest::setPageSize);
    b.property("rateResult", &KAPIShopRateRequest::rateResult, &KAPIShopRateRequest::setRateResult);
    b.property("requireMall", &KAPIShopRateRequest::requireMall, &KAPIShopRateRequest::setRequireMall);
}

KAPIShopRateRequest::KAPIShopRateRequest() : KAPIRequest(kMethod) {
    addVoxParam(Value("1.0"), "v");
}

// Delegates first, so the method and "v" are in place before sellerId is stored.
KAPIShopRateRequest::KAPIShopRateRequest(QDText sellerId) : KAPIShopRateRequest() {
    sellerId_ = std::move(sellerId);
}

std::vector<std::string> KAPIShopRateRequest::requestParamNames() const {
    return {"sellerId", "pageNo", "pageSize", "rateResult", "requireMall"};
}
