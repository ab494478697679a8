/*
 * Registers itemNumId and skuId as properties of the promotion request. The two-argument
 * constructor delegates to the default one, so the base is built with kMethod before both texts
 * are stored.
 */
#include "KAPITradeAllPromotionRequest.h"

QD_REGISTER_CLASS(KAPITradeAllPromotionRequest, b) {
    b.property("itemNumId", &KAPITradeAllPromotionRequest::itemNumId, &KAPITradeAllPromotionRequest::setItemNumId);
    b.property("skuId", &KAPITradeAllPromotionRequest::skuId, &KAPITradeAllPromotionRequest::setSkuId);
}

KAPITradeAllPromotionRequest::KAPITradeAllPromotionRequest() : KAPIRequest(kMethod) {}

KAPITradeAllPromotionRequest::KAPITradeAllPromotionRequest(QDText itemNumId, QDText skuId) : KAPITradeAllPromotionRequest() {
    itemNumId_ = std::move(itemNumId);
    skuId_ = std::move(skuId);
}

std::vector<std::string> KAPITradeAllPromotionRequest::requestParamNames() const { return {"itemNumId", "skuId"}; }
