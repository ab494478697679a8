// All promotions of an item and, when given, its chosen SKU
// ("kapi.trade.promotion.getAllPromotion").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

// A KAPIRequest whose only state is two texts, both registered as properties in the .cpp and both
// listed by requestParamNames.
class KAPITradeAllPromotionRequest : public KAPIRequest {
    QD_CLASS(KAPITradeAllPromotionRequest, KAPIRequest)
public:
    static constexpr const char* kMethod = "kapi.trade.promotion.getAllPromotion";

    KAPITradeAllPromotionRequest();
    // Runs the default constructor first, so kMethod is set, then stores both texts unchanged.
    KAPITradeAllPromotionRequest(QDText itemNumId, QDText skuId);

    // itemNumId, skuId.
    std::vector<std::string> requestParamNames() const override;

    const QDText& itemNumId() const { return itemNumId_; }
    void setItemNumId(QDText value) { itemNumId_ = std::move(value); }
    const QDText& skuId() const { return skuId_; }
    void setSkuId(QDText value) { skuId_ = std::move(value); }

private:
    // Left unset by the default constructor until setItemNumId or key-based configuration fills
    // it.
    QDText itemNumId_;
    QDText skuId_;
};
