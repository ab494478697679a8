/*
 * Registers the confirm-order properties, joins cart ids and reads the answer. cartIds is
 * read-only and rebuilt from cartItems each time it is read, so callers choose the ids by setting
 * cartItems. cartItems is registered but is not among the parameter names.
 */
#include "KAPIBuildConfirmOrderInfoRequest.h"

#include "Libraries/QDSDK/Classes/QDModel.h"

QD_REGISTER_CLASS(KAPIBuildConfirmOrderInfoRequest, b) {
    b.property("divisionCode", &KAPIBuildConfirmOrderInfoRequest::divisionCode,
               &KAPIBuildConfirmOrderInfoRequest::setDivisionCode);
    b.property("cartType", &KAPIBuildConfirmOrderInfoRequest::cartType, &KAPIBuildConfirmOrderInfoRequest::setCartType);
    b.readonlyProperty("cartIds", &KAPIBuildConfirmOrderInfoRequest::cartIds);
    b.property("cartItems", &KAPIBuildConfirmOrderInfoRequest::cartItems,
               &KAPIBuildConfirmOrderInfoRequest::setCartItems);
}

KAPIBuildConfirmOrderInfoRequest::KAPIBuildConfirmOrderInfoRequest() : KAPIRequest(kMethod) {}

std::vector<std::string> KAPIBuildConfirmOrderInfoRequest::requestParamNames() const {
    // cartItems is left out here; only its joined ids travel, as "cartIds".
    return {"divisionCode", "cartType", "cartIds"};
}

std::string KAPIBuildConfirmOrderInfoRequest::joinedCartIds(const std::vector<std::shared_ptr<QDCartItem>>& lines) {
    std::string out;
    bool first = true;
    for (auto& line : lines) {
        // A comma goes before every entry except the first, and a null line still adds an empty
        // entry. For example, [line "11", null, line "12"] gives "11,,12", and an empty vector
        // gives "".
        if (!first) out += ',';
        first = false;
        if (line) out += QDDataItem::textOrEmpty(line->cartId);
    }
    return out;
}

std::shared_ptr<KAPIBuildConfirmOrderInfoResult> KAPIBuildConfirmOrderInfoRequest::buildConfirmOrderInfoResult() const {
    auto result = std::make_shared<KAPIBuildConfirmOrderInfoResult>();
    // The whole object is kept beside the two parts taken from it, so callers can still read its
    // other keys.
    Value info = responseJSON()["confirmOrderInfo"];
    result->confirmOrderInfo = info;
    result->orderInfoString = info["orderInfoString"].asString();
    // Each element of "orderInfoListApi" becomes one QDCartOrderItem, the type
    // KAPICreateCartOrderRequest takes as cartItems.
    result->cartOrderItems = QDModel::modelArrayWithJSON<QDCartOrderItem>(info["orderInfoListApi"]);
    return result;
}
