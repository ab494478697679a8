// All promotions of an item's SKU over the gateway ("kapi.trade.promotion.getAllPromotion",
// envelope "v" "2.0"). The model does not read the answer: its owner reads request()'s
// responseJSON when the model finishes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"

class QDItemSkuPromotionModel : public QDSDKRequestModel {
    QD_CLASS(QDItemSkuPromotionModel, QDSDKRequestModel)
public:
    static constexpr const char* kMethod = "kapi.trade.promotion.getAllPromotion";

    QDItemSkuPromotionModel() = default;
    ~QDItemSkuPromotionModel() override;

    // A request still running from an earlier call is cancelled without a report.
    void loadItemSkuPromotion();

    const std::optional<std::string>& itemId() const { return itemId_; }
    void setItemId(std::optional<std::string> value) { itemId_ = std::move(value); }
    const std::optional<std::string>& skuId() const { return skuId_; }
    void setSkuId(std::optional<std::string> value) { skuId_ = std::move(value); }
    const std::shared_ptr<KAPIRequest>& request() const { return request_; }

private:
    std::optional<std::string> itemId_, skuId_;
    std::shared_ptr<KAPIRequest> request_;
};
