/*
 * Turns the gateway's cart answers into models. QDCartItem and QDCartOrderItem first let QDModel
 * fill their declared properties, then read the gateway's own nested objects. A line builds its
 * seller, a QDWapItem and its SKU property map from "itemDOApi" and "skuDO". An order builds its
 * lines, seller and delivery modes, then picks the first mode. The fee helpers turn cent texts
 * into yuan; for example, postFee "1000" gives 10.0.
 */
#include "QDCartItem.h"

#include "Libraries/QDSDK/Classes/QDSDKUtility.h"
#include "Platform/Foundation/NSString.h"

QD_PROPERTIES(QDCartOrderPostMode, mode, name, postFee)
QD_PROPERTIES(QDCartItem, cartId, outerId, outerIdType, quantity, status, stockCount, unitPrice, skuDO, item, seller,
              skuProps)
QD_PROPERTIES(QDCartOrderItem, items, seller, postModes, freePostFee, totalFee, realAllTotalFee, saleWinSeq,
              discountFee, sellerPostFee, postMode, selectedOrderPostMode, anonymous, memo)
QD_PROPERTIES(KAPIQueryCartListSection, shopOwner, cartItems)
QD_PROPERTIES(KAPIQueryCartListResult, validItemSections, invalidItemSections)
QD_PROPERTIES(KAPIBuildConfirmOrderInfoResult, confirmOrderInfo, orderInfoString, cartOrderItems)

namespace {

std::shared_ptr<NSDecimalNumber> decimalOf(const Value& v) {
    // Values that are neither text nor number give null, so a missing userId leaves user_id null
    // rather than 0.
    if (!v.isString() && !v.isNumber()) return nullptr;
    return NSDecimalNumber::decimalNumberWithValue(v);
}

}  // namespace

// ---------------------------------------------------------------- delivery mode

std::string QDCartOrderPostMode::modeString() const {
    // Example: name "快递" with postFee "850" gives "快递 8.50 元".
    return NSString::stringWithFormat("%@ %0.2f 元", QDDataItem::textOrEmpty(name), postFeeValue());
}

// ---------------------------------------------------------------- cart line

std::shared_ptr<QDUser> QDCartItem::userFromGatewayObject(const Value& object) {
    auto user = QDModel::model<QDUser>();
    user->user_id = decimalOf(object["userId"]);
    user->nick = QDDataItem::textOf(object["nick"]);
    user->email = QDDataItem::textOf(object["email"]);
    return user;
}

void QDCartItem::setFromDictionary(const Value& dictionary) {
    QDModel::setFromDictionary(dictionary);
    // The base fill runs for any input, but the gateway-specific steps below need a dictionary.
    if (!dictionary.isDictionary()) return;
    Value itemObject = dictionary["itemDOApi"];
    // seller is always replaced by a newly built user, even when "sellerDOApi" is missing.
    seller = userFromGatewayObject(itemObject["sellerDOApi"]);

    auto wap = QDModel::model<QDWapItem>();
    wap->setNum_iid(Value(decimalOf(itemObject["itemId"])));
    if (QDText picture = QDDataItem::textOf(itemObject["pictUrl"]))
        wap->setPic_url(QDSDKUtility::fullUrlForShortAuctionPicPath(*picture));
    wap->setTitle(QDDataItem::textOf(itemObject["title"]));
    // The price comes from this line's unitPrice, which the base fill set above; for example,
    // "1999" gives itemPrice 19.99.
    wap->setPrice(itemPriceString());
    // The nick is copied from seller, so seller has to be built before this point.
    wap->nick = seller->nick;
    item = wap;

    Dictionary props;
    Value propertyList = dictionary["skuDO"]["propertyList"];
    if (auto& list = propertyList.arrayPtr()) {
        for (auto& entry : *list) {
            if (!entry.isDictionary()) continue;
            // Entries without a property text are stored under the key "", which skuPropsString
            // then leaves out.
            props.set(QDDataItem::textOf(entry["propertyText"]).value_or(""),
                      Value(QDDataItem::textOf(entry["actualValueText"]).value_or("")));
        }
    }
    skuProps = Value(std::move(props));
}

std::string QDCartItem::skuPropsString() const {
    std::vector<std::string> pieces;
    if (auto& props = skuProps.dictionaryPtr())
        for (auto& [name, value] : *props)
            if (!name.empty()) pieces.push_back(name + ":" + value.stringValue());
    return QDDataItem::joined(pieces, ", ");
}

// ---------------------------------------------------------------- seller's order

void QDCartOrderItem::setFromDictionary(const Value& dictionary) {
    QDModel::setFromDictionary(dictionary);
    if (!dictionary.isDictionary()) return;
    // Clearing first keeps a second fill from appending to the lines of the earlier one.
    items.clear();
    Value lineList = dictionary["cartInfoListApi"];
    if (auto& lines = lineList.arrayPtr())
        for (auto& entry : *lines)
            if (entry.isDictionary()) items.push_back(QDModel::modelWithJSON<QDCartItem>(entry["cartDOApi"]));
    seller = QDCartItem::userFromGatewayObject(dictionary["sellerDOApi"]);
    postModes = QDModel::modelArrayWithJSON<QDCartOrderPostMode>(dictionary["orderPostInfoListApi"]);
    // The first mode is chosen by default; with no modes the code "0" is chosen, which matches a
    // mode only if one has that code.
    selectedOrderPostMode = postModes.empty() ? QDText("0") : postModes.front()->mode;
}

std::shared_ptr<QDCartOrderPostMode> QDCartOrderItem::selectedPostMode() const {
    for (auto& mode : postModes)
        if (mode && selectedOrderPostMode && mode->mode == selectedOrderPostMode) return mode;
    return nullptr;
}

double QDCartOrderItem::totalPostFee() const {
    if (isFreeShipping()) return 0;
    auto mode = selectedPostMode();
    return mode ? mode->postFeeValue() : 0;
}

double QDCartOrderItem::totalFeeWithPost() const {
    // Example: realAllTotalFee "5000" with a chosen mode whose postFee is "850" gives 50.0 + 8.5 =
    // 58.5.
    return QDDataItem::doubleOf(realAllTotalFee) / 100.0 + totalPostFee();
}

QDText QDCartOrderItem::selectedPostModeString() const {
    if (isFreeShipping()) return "免运费";
    auto mode = selectedPostMode();
    return mode ? QDText(mode->modeString()) : std::nullopt;
}
