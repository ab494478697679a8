// The order form of one item before buying ("kapi.trade.queryTradeBuy"): the delivery
// address ("default" unless the caller chooses one), whether to include the delivery
// options and a check code, the quantity ("1"), the SKU and the purchase's tgKey.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

class KAPIQueryTradeBuyRequest : public KAPIRequest {
    QD_CLASS(KAPIQueryTradeBuyRequest, KAPIRequest)
public:
    static constexpr const char* kMethod = "kapi.trade.queryTradeBuy";

    KAPIQueryTradeBuyRequest();

    // itemId, address, includeCheckCode, includeDeliver, quantity, skuId, tgKey.
    std::vector<std::string> requestParamNames() const override;

    const QDText& itemId() const { return itemId_; }
    void setItemId(QDText value) { itemId_ = std::move(value); }
    const QDText& address() const { return address_; }
    void setAddress(QDText value) { address_ = std::move(value); }
    const QDText& includeCheckCode() const { return includeCheckCode_; }
    void setIncludeCheckCode(QDText value) { includeCheckCode_ = std::move(value); }
    const QDText& includeDeliver() const { return includeDeliver_; }
    void setIncludeDeliver(QDText value) { includeDeliver_ = std::move(value); }
    const QDText& quantity() const { return quantity_; }
    void setQuantity(QDText value) { quantity_ = std::move(value); }
    const QDText& skuId() const { return skuId_; }
    void setSkuId(QDText value) { skuId_ = std::move(value); }
    const QDText& tgKey() const { return tgKey_; }
    void setTgKey(QDText value) { tgKey_ = std::move(value); }

private:
    QDText itemId_;
    QDText address_ = std::string("default");
    QDText includeCheckCode_;
    QDText includeDeliver_ = std::string("false");
    QDText quantity_ = std::string("1");
    QDText skuId_;
    QDText tgKey_;
};
