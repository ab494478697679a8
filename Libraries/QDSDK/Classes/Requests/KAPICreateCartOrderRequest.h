// Creates the orders of a cart ("com.quenda.kapi.cart.createCartOrder"). Besides
// "cartIds" (the cart ids of every seller order's lines, joined by ","), "cartType"
// ("0" by default), "payType" (never for cart type "0"), "addressId" and
// "orderInfoString", every seller order adds four entries under the prefix
// "<seller user id>:<postMode>|": "post" (the chosen post mode; "2" for cart type "1"),
// "anony" ("1"/"0"), "memo" and "seq" (the order's saleWinSeq). Every send starts from
// an empty data object, so a second send carries only its own entries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDCartItem.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

class KAPICreateCartOrderRequest : public KAPIRequest {
    QD_CLASS(KAPICreateCartOrderRequest, KAPIRequest)
public:
    static constexpr const char* kMethod = "com.quenda.kapi.cart.createCartOrder";

    KAPICreateCartOrderRequest();

    // cartIds, cartType, payType, addressId, orderInfoString.
    std::vector<std::string> requestParamNames() const override;
    // Empties the data object, then sends.
    void sendRequest() override;
    // The per-order entries, then the gateway's envelope.
    Dictionary dataForRequest() override;
    // Adds the four entries of every seller order.
    void addCartItemParams();

    const std::vector<std::shared_ptr<QDCartOrderItem>>& cartItems() const { return cartItems_; }
    void setCartItems(std::vector<std::shared_ptr<QDCartOrderItem>> value) { cartItems_ = std::move(value); }
    // The cart ids of the lines of every seller order, in order, joined by ",".
    std::string cartIds() const;
    const QDText& cartType() const { return cartType_; }
    void setCartType(QDText value) { cartType_ = std::move(value); }
    // nil for cart type "0", else the stored pay type.
    QDText payType() const;
    void setPayType(QDText value) { payType_ = std::move(value); }
    const QDText& addressId() const { return addressId_; }
    void setAddressId(QDText value) { addressId_ = std::move(value); }
    const QDText& orderInfoString() const { return orderInfoString_; }
    void setOrderInfoString(QDText value) { orderInfoString_ = std::move(value); }

private:
    std::vector<std::shared_ptr<QDCartOrderItem>> cartItems_;
    QDText cartType_ = std::string("0");
    QDText payType_;
    QDText addressId_;
    QDText orderInfoString_;
};
