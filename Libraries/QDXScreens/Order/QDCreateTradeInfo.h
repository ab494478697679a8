// What the buyer asks to buy: one item, an optional SKU, a quantity and the extra
// key/value pairs that travel with the order; or, for a purchase from the cart, the
// cart ids. A plain value object, made and read on the main thread and never stored.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Platform/Runtime/NSObject.h"

class QDCreateTradeInfo : public NSObject {
    QD_CLASS(QDCreateTradeInfo, NSObject)
public:
    using ExtraProperties = std::map<std::string, std::string>;

    QDCreateTradeInfo() = default;

    // Sets the item, quantity, SKU, service, activity, group-buying key and extra pairs;
    // a buy-now request ("true").
    static std::shared_ptr<QDCreateTradeInfo> initWithAuctionIdAndQuantityAndSelectedSkuIdAndServiceIdAndActivityIdAndtgKeyAndExtraProperty(
        QDText itemId, int32_t quantity, QDText skuId, QDText serviceId, QDText activityId, QDText tgKey,
        ExtraProperties extraProperties);
    // The request of the buy panel: quantity 1, everything else unset.
    static std::shared_ptr<QDCreateTradeInfo> initWithAuctionIdAndSelectedSkuId(QDText itemId, QDText skuId);
    // A purchase of cart lines ("false" for buy-now); everything else unset.
    static std::shared_ptr<QDCreateTradeInfo> initWithCartIds(QDText cartIds);

    const QDText& itemId() const { return itemId_; }
    void setItemId(QDText v) { itemId_ = std::move(v); }
    // nil for an item without SKUs.
    const QDText& skuId() const { return skuId_; }
    void setSkuId(QDText v) { skuId_ = std::move(v); }
    int32_t quantity() const { return quantity_; }
    void setQuantity(int32_t v) { quantity_ = v; }
    const QDText& serviceId() const { return serviceId_; }
    void setServiceId(QDText v) { serviceId_ = std::move(v); }
    const QDText& activityId() const { return activityId_; }
    void setActivityId(QDText v) { activityId_ = std::move(v); }
    // Pairs submitted with the order: "swarmKey" (group-buying key, also sent as "tgKey"
    // when the form is loaded) and "zvn" (affiliate value) when the item has them.
    const ExtraProperties& extraProperties() const { return extraProperties_; }
    void setExtraProperties(ExtraProperties v) { extraProperties_ = std::move(v); }
    // The delivery id of the address the buyer chose on the form; nil until then.
    const QDText& selectedAddressId() const { return selectedAddressId_; }
    void setSelectedAddressId(QDText v) { selectedAddressId_ = std::move(v); }
    const QDText& tgKey() const { return tgKey_; }
    void setTgKey(QDText v) { tgKey_ = std::move(v); }
    // The item picture of the order screens' left pane ("<path>_120x120.jpg").
    const QDText& imageUrl() const { return imageUrl_; }
    void setImageUrl(QDText v) { imageUrl_ = std::move(v); }
    // Titles of the chosen SKU property values.
    const std::vector<std::string>& skuArray() const { return skuArray_; }
    void setSkuArray(std::vector<std::string> v) { skuArray_ = std::move(v); }
    const QDText& cartIds() const { return cartIds_; }
    void setCartIds(QDText v) { cartIds_ = std::move(v); }
    // "true" for buying one item at once, "false" for a purchase from cart ids.
    const QDText& buyNow() const { return buyNow_; }
    void setBuyNow(QDText v) { buyNow_ = std::move(v); }

private:
    QDText itemId_, skuId_;
    int32_t quantity_ = 0;
    QDText serviceId_, activityId_;
    ExtraProperties extraProperties_;
    QDText selectedAddressId_, tgKey_, imageUrl_;
    std::vector<std::string> skuArray_;
    QDText cartIds_, buyNow_;
};
