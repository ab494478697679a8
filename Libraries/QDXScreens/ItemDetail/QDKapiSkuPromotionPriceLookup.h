// The price line of the SKU panels (the buy panel and the add-to-cart panel): while the
// item's price is a range, a chosen SKU shows its own price and, when the item is under
// a promotion, the promotion price of that SKU, asked of the gateway once per SKU
// ("kapi.trade.promotion.getAllPromotion", version "2.0", "itemNumId" and "skuId") and
// kept for the panel's life. An answer fades in ("animateText", 0.5 s ease-in) only when
// its SKU is still the chosen one; otherwise it only fills the cache. A failed look-up
// is ignored. A single price never changes.
//
//   lookup = QDKapiSkuPromotionPriceLookup::initWithItemDetail(model);
//   lookup->setPriceLabel(priceLabel);
//   lookup->setSkuSelectionControl(skuControl);
//   lookup->skuChanged();   // on every value-changed event of the SKU control
#pragma once

#include <map>
#include <optional>
#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

class QDKapiItemDetailModel;
class QDKapiSkuSelectionControl;
class UILabel;

class QDKapiSkuPromotionPriceLookup : public NSObject {
    QD_CLASS(QDKapiSkuPromotionPriceLookup, NSObject)
public:
    static constexpr const char* kAnimationName = "animateText";
    static constexpr double kFadeSeconds = 0.5;
    static constexpr const char* kRequestVersion = "2.0";
    static constexpr const char* kPriceFormatPrefix = "¥";

    QDKapiSkuPromotionPriceLookup() = default;
    static std::shared_ptr<QDKapiSkuPromotionPriceLookup> initWithItemDetail(std::shared_ptr<QDKapiItemDetailModel> model);

    // Neither is retained.
    void setPriceLabel(const std::shared_ptr<UILabel>& label) { priceLabel_ = label; }
    void setSkuSelectionControl(const std::shared_ptr<QDKapiSkuSelectionControl>& control) { skuControl_ = control; }

    // The promotion price, else the price range; nil when the item has neither.
    std::optional<std::string> shownItemPrice() const;
    // Shows the price of the current choice (see above).
    void skuChanged();
    void getPromotionForSelectedSku();
    void allPromotionRequestDidSucceed(const std::shared_ptr<NSObject>& request);
    void allPromotionRequestDidFailed(const std::shared_ptr<NSObject>& request) {}

    // skuId -> promotion price in yuan, as fetched so far.
    const std::map<std::string, std::string>& skuPromotionPriceMap() const { return skuPromotionPriceMap_; }

private:
    std::shared_ptr<QDKapiItemDetailModel> itemDetailModel_;
    std::weak_ptr<UILabel> priceLabel_;
    std::weak_ptr<QDKapiSkuSelectionControl> skuControl_;
    std::map<std::string, std::string> skuPromotionPriceMap_;
};
