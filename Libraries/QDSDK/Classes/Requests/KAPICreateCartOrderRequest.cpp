/*
 * Builds the create-cart-order data from seller orders. cartIds flattens every order's lines and
 * joins their ids with the confirm-order helper, and payType is withheld for cart type "0".
 * sendRequest() clears the data object before the base send. dataForRequest() adds the per-order
 * entries before the base class builds its dictionary.
 */
#include "KAPICreateCartOrderRequest.h"

#include "KAPIBuildConfirmOrderInfoRequest.h"

QD_REGISTER_CLASS(KAPICreateCartOrderRequest, b) {
    b.readonlyProperty("cartIds", &KAPICreateCartOrderRequest::cartIds);
    b.property("cartType", &KAPICreateCartOrderRequest::cartType, &KAPICreateCartOrderRequest::setCartType);
    b.property("payType", &KAPICreateCartOrderRequest::payType, &KAPICreateCartOrderRequest::setPayType);
    b.property("addressId", &KAPICreateCartOrderRequest::addressId, &KAPICreateCartOrderRequest::setAddressId);
    b.property("orderInfoString", &KAPICreateCartOrderRequest::orderInfoString,
               &KAPICreateCartOrderRequest::setOrderInfoString);
    b.property("cartItems", &KAPICreateCartOrderRequest::cartItems, &KAPICreateCartOrderRequest::setCartItems);
}

KAPICreateCartOrderRequest::KAPICreateCartOrderRequest() : KAPIRequest(kMethod) {}

std::vector<std::string> KAPICreateCartOrderRequest::requestParamNames() const {
    return {"cartIds", "cartType", "payType", "addressId", "orderInfoString"};
}

std::string KAPICreateCartOrderRequest::cartIds() const {
    std::vector<std::shared_ptr<QDCartItem>> lines;
    for (auto& order : cartItems_)
        if (order) lines.insert(lines.end(), order->items.begin(), order->items.end());
    return KAPIBuildConfirmOrderInfoRequest::joinedCartIds(lines);
}

QDText KAPICreateCartOrderRequest::payType() const {
    // Only a cart type of exactly "0" withholds it. An unset cartType does not equal "0", so the
    // stored pay type is returned.
    if (cartType_ == std::optional<std::string>("0")) return std::nullopt;
    return payType_;
}

void KAPICreateCartOrderRequest::sendRequest() {
    // Clearing first stops entries added by an earlier send from staying in the data.
    data().clear();
    KAPIRequest::sendRequest();
}

void KAPICreateCartOrderRequest::addCartItemParams() {
    // Cart type "1" sends "2" as every order's post mode, whatever each order selected.
    bool forcedPost = cartType_ == std::optional<std::string>("1");
    for (auto& order : cartItems_) {
        if (!order) continue;
        std::string sellerId;
        // With no seller or no user id, the seller part is empty and the prefix starts with ":".
        if (order->seller && order->seller->user_id) sellerId = order->seller->user_id->stringValue();
        // For example, seller user id 1001 and postMode "1" give the keys "1001:1|post",
        // "1001:1|anony", "1001:1|memo" and "1001:1|seq".
        std::string prefix = sellerId + ":" + QDDataItem::textOrEmpty(order->postMode) + "|";
        addParam(forcedPost ? Value("2") : Value(QDDataItem::textOrEmpty(order->selectedOrderPostMode)), prefix + "post");
        addParam(Value(order->anonymous ? "1" : "0"), prefix + "anony");
        addParam(Value(QDDataItem::textOrEmpty(order->memo)), prefix + "memo");
        addParam(Value(QDDataItem::textOrEmpty(order->saleWinSeq)), prefix + "seq");
    }
}

Dictionary KAPICreateCartOrderRequest::dataForRequest() {
    // The per-order entries go in first so they are part of the dictionary the base class returns.
    addCartItemParams();
    return KAPIRequest::dataForRequest();
}
