// Builds the order confirmation of cart lines ("com.quenda.kapi.cart.buildConfirmOrderInfo"):
// "divisionCode", "cartType" ("0" by default) and "cartIds" (the lines' cart ids joined
// by ","). buildConfirmOrderInfoResult() reads the answer: the "confirmOrderInfo"
// object, its "orderInfoString" and its seller orders ("orderInfoListApi").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDCartItem.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

class KAPIBuildConfirmOrderInfoRequest : public KAPIRequest {
    QD_CLASS(KAPIBuildConfirmOrderInfoRequest, KAPIRequest)
public:
    static constexpr const char* kMethod = "com.quenda.kapi.cart.buildConfirmOrderInfo";

    KAPIBuildConfirmOrderInfoRequest();

    // divisionCode, cartType, cartIds.
    std::vector<std::string> requestParamNames() const override;

    const QDText& divisionCode() const { return divisionCode_; }
    void setDivisionCode(QDText value) { divisionCode_ = std::move(value); }
    const QDText& cartType() const { return cartType_; }
    void setCartType(QDText value) { cartType_ = std::move(value); }
    const std::vector<std::shared_ptr<QDCartItem>>& cartItems() const { return cartItems_; }
    void setCartItems(std::vector<std::shared_ptr<QDCartItem>> value) { cartItems_ = std::move(value); }
    // The cart ids of cartItems, in order, joined by ",".
    std::string cartIds() const { return joinedCartIds(cartItems_); }

    std::shared_ptr<KAPIBuildConfirmOrderInfoResult> buildConfirmOrderInfoResult() const;

    // The cart ids of the lines (a line without one adds an empty entry), joined by ",".
    static std::string joinedCartIds(const std::vector<std::shared_ptr<QDCartItem>>& lines);

private:
    QDText divisionCode_;
    QDText cartType_ = std::string("0");
    std::vector<std::shared_ptr<QDCartItem>> cartItems_;
};
