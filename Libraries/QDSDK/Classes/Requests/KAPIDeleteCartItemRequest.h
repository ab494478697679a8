// Removes one cart entry ("com.quenda.kapi.cart.deleteCart").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

// Holds only the two texts sent with the delete. Both start unset and neither setter checks its
// value, so the caller must set them before sending.
class KAPIDeleteCartItemRequest : public KAPIRequest {
    QD_CLASS(KAPIDeleteCartItemRequest, KAPIRequest)
public:
    static constexpr const char* kMethod = "com.quenda.kapi.cart.deleteCart";

    KAPIDeleteCartItemRequest();

    // cartId, itemNumId.
    std::vector<std::string> requestParamNames() const override;

    const QDText& cartId() const { return cartId_; }
    void setCartId(QDText value) { cartId_ = std::move(value); }
    const QDText& itemNumId() const { return itemNumId_; }
    void setItemNumId(QDText value) { itemNumId_ = std::move(value); }

private:
    QDText cartId_;
    QDText itemNumId_;
};
