// Puts an item into the cart ("com.quenda.kapi.cart.addCart"): quantity 1 and the
// source "wap_iphone" unless the caller changes them; no SKU is sent unless one is set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

class KAPIAddCartRequest : public KAPIRequest {
    QD_CLASS(KAPIAddCartRequest, KAPIRequest)
public:
    static constexpr const char* kMethod = "com.quenda.kapi.cart.addCart";

    KAPIAddCartRequest();

    // itemNumId, quantity, from, skuId.
    std::vector<std::string> requestParamNames() const override;

    const QDText& itemNumId() const { return itemNumId_; }
    void setItemNumId(QDText value) { itemNumId_ = std::move(value); }
    uint32_t quantity() const { return quantity_; }
    void setQuantity(uint32_t value) { quantity_ = value; }
    // Sent as its decimal text.
    std::string quantityText() const { return std::to_string(quantity_); }
    const QDText& from() const { return from_; }
    void setFrom(QDText value) { from_ = std::move(value); }
    const QDText& skuId() const { return skuId_; }
    void setSkuId(QDText value) { skuId_ = std::move(value); }

private:
    QDText itemNumId_;
    uint32_t quantity_ = 1;
    QDText from_ = std::string("wap_iphone");
    QDText skuId_;
};
