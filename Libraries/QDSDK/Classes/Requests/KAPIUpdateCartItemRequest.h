// Changes the quantity of one cart entry ("com.quenda.kapi.cart.updateCartCount").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

// Holds the cart entry and item ids as texts, and the new count as an unsigned number.
class KAPIUpdateCartItemRequest : public KAPIRequest {
    QD_CLASS(KAPIUpdateCartItemRequest, KAPIRequest)
public:
    static constexpr const char* kMethod = "com.quenda.kapi.cart.updateCartCount";

    KAPIUpdateCartItemRequest();

    // cartId, itemNumId, quantity.
    std::vector<std::string> requestParamNames() const override;

    const QDText& cartId() const { return cartId_; }
    void setCartId(QDText value) { cartId_ = std::move(value); }
    const QDText& itemNumId() const { return itemNumId_; }
    void setItemNumId(QDText value) { itemNumId_ = std::move(value); }
    // quantity has no registered setter, so key-based configuration cannot change it; only
    // setQuantity can.
    uint32_t quantity() const { return quantity_; }
    void setQuantity(uint32_t value) { quantity_ = value; }
    // Sent as its decimal text.
    std::string quantityText() const { return std::to_string(quantity_); }

private:
    QDText cartId_;
    QDText itemNumId_;
    // Starts at 0, so quantityText gives "0" until setQuantity is called; for example, 3 is sent
    // as "3".
    uint32_t quantity_ = 0;
};
