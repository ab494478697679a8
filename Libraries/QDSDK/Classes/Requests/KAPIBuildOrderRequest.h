// Builds an order ("kapi.trade.buildOrder"), either for one item bought at once
// (buyNow "true", itemId, quantity, skuId, ...) or for cart entries (cartIds, joined by
// ","). Every parameter is unset until the caller sets it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

// Holds only thirteen QDText parameters with getter and setter pairs; no value is derived or
// checked here.
class KAPIBuildOrderRequest : public KAPIRequest {
    QD_CLASS(KAPIBuildOrderRequest, KAPIRequest)
public:
    // Unlike most requests in this folder, this method name has no "com.quenda." prefix.
    static constexpr const char* kMethod = "kapi.trade.buildOrder";

    KAPIBuildOrderRequest();

    // deliveryId, cartIds, buyNow, itemId, quantity, skuId, tgKey, serviceId, activityId,
    // sellerId, pid, strPid, unionId.
    std::vector<std::string> requestParamNames() const override;

    const QDText& deliveryId() const { return deliveryId_; }
    void setDeliveryId(QDText value) { deliveryId_ = std::move(value); }
    // Must already be joined; KAPIBuildConfirmOrderInfoRequest::joinedCartIds produces text of
    // this shape.
    const QDText& cartIds() const { return cartIds_; }
    void setCartIds(QDText value) { cartIds_ = std::move(value); }
    // A text, not a bool, so the caller passes the exact text, such as "true".
    const QDText& buyNow() const { return buyNow_; }
    void setBuyNow(QDText value) { buyNow_ = std::move(value); }
    const QDText& itemId() const { return itemId_; }
    void setItemId(QDText value) { itemId_ = std::move(value); }
    // A text, unlike the numeric quantity of the add-cart and create-trade requests, so the caller
    // passes "2" rather than 2.
    const QDText& quantity() const { return quantity_; }
    void setQuantity(QDText value) { quantity_ = std::move(value); }
    const QDText& skuId() const { return skuId_; }
    void setSkuId(QDText value) { skuId_ = std::move(value); }
    const QDText& tgKey() const { return tgKey_; }
    void setTgKey(QDText value) { tgKey_ = std::move(value); }
    const QDText& serviceId() const { return serviceId_; }
    void setServiceId(QDText value) { serviceId_ = std::move(value); }
    const QDText& activityId() const { return activityId_; }
    void setActivityId(QDText value) { activityId_ = std::move(value); }
    const QDText& sellerId() const { return sellerId_; }
    void setSellerId(QDText value) { sellerId_ = std::move(value); }
    const QDText& pid() const { return pid_; }
    void setPid(QDText value) { pid_ = std::move(value); }
    const QDText& strPid() const { return strPid_; }
    void setStrPid(QDText value) { strPid_ = std::move(value); }
    const QDText& unionId() const { return unionId_; }
    void setUnionId(QDText value) { unionId_ = std::move(value); }

private:
    // Every field is default-constructed, so a parameter the caller never sets stays a QDText with
    // no value.
    QDText deliveryId_;
    QDText cartIds_;
    QDText buyNow_;
    QDText itemId_;
    QDText quantity_;
    QDText skuId_;
    QDText tgKey_;
    QDText serviceId_;
    QDText activityId_;
    QDText sellerId_;
    QDText pid_;
    QDText strPid_;
    QDText unionId_;
};
