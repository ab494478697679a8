/*
 * Factories that fill a QDCreateTradeInfo for the two kinds of purchase: a buy-now request for one
 * item, and a purchase of cart lines. Each one records its kind in buyNow.
 */
#include "QDCreateTradeInfo.h"

QD_IMPLEMENT_CLASS(QDCreateTradeInfo)

std::shared_ptr<QDCreateTradeInfo>
QDCreateTradeInfo::initWithAuctionIdAndQuantityAndSelectedSkuIdAndServiceIdAndActivityIdAndtgKeyAndExtraProperty(
    QDText itemId, int32_t quantity, QDText skuId, QDText serviceId, QDText activityId, QDText tgKey,
    ExtraProperties extraProperties) {
    auto info = std::make_shared<QDCreateTradeInfo>();
    info->itemId_ = std::move(itemId);
    info->skuId_ = std::move(skuId);
    info->quantity_ = quantity;
    info->serviceId_ = std::move(serviceId);
    info->activityId_ = std::move(activityId);
    info->extraProperties_ = std::move(extraProperties);
    info->tgKey_ = std::move(tgKey);
    // Fields that are not passed (selectedAddressId, imageUrl, skuArray, cartIds) keep their
    // defaults. buyNow is always the text "true" here.
    info->buyNow_ = "true";
    return info;
}

std::shared_ptr<QDCreateTradeInfo> QDCreateTradeInfo::initWithAuctionIdAndSelectedSkuId(QDText itemId, QDText skuId) {
    // Delegates with quantity 1 and no service, activity or group-buying key. The extra pairs
    // start empty.
    return initWithAuctionIdAndQuantityAndSelectedSkuIdAndServiceIdAndActivityIdAndtgKeyAndExtraProperty(
        std::move(itemId), 1, std::move(skuId), std::nullopt, std::nullopt, std::nullopt, {});
}

std::shared_ptr<QDCreateTradeInfo> QDCreateTradeInfo::initWithCartIds(QDText cartIds) {
    auto info = std::make_shared<QDCreateTradeInfo>();
    info->cartIds_ = std::move(cartIds);
    // A cart purchase leaves itemId, skuId and the other item fields unset, and quantity stays at
    // 0.
    info->buyNow_ = "false";
    return info;
}
