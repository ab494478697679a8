/*
 * Registers the build-order answer records with the model layer and maps every nested key to the
 * class its elements are built as. The property lists name the keys read from and written to an
 * answer. Each classForKey returns nullptr for keys it does not name, so those keys keep the plain
 * value type of their property. totalPrice and totalQuantity walk one trade group down through its
 * orders to their item cells, skipping null entries at each level.
 */
#include "KAPIBuildOrderResult.h"

QD_PROPERTIES(KAPIBuildOrderResultItemInfo, sku, sPrice, tPrice, quantity, itemId, pic, skuId, shopName, maxAmount,
              title, sellerNick, extInfo)
QD_PROPERTIES(KAPIBuildOrderResutlOrderInfo, itemCell, extInfo, orderId, insureType)
QD_PROPERTIES(KAPIBuildOrderResultTradeInfo, groupTitle, groupPrice, orderGroup, extInfo, groupId)
QD_PROPERTIES(KAPIBuildOrderResultInvalidItemInfo, sku, price, quantity, reason, title, pic)
QD_PROPERTIES(KAPIBuildOrderResultInvalidGroupInfo, invalidItem, shopName, sellerName)

// The typed check code is the holder's: readable by name only.
QD_REGISTER_CLASS(KAPIBuildOrderResult, b) {
    b.property("address", &KAPIBuildOrderResult::address);
    b.property("tradeGroup", &KAPIBuildOrderResult::tradeGroup);
    // Reading goes through invalidGroupList, so a missing "invalidGroup" reads as an empty list.
    // Writing goes through setInvalidGroup, which engages the optional, so a key that is present
    // but empty stays distinguishable from an absent one.
    b.property("invalidGroup", &KAPIBuildOrderResult::invalidGroupList, &KAPIBuildOrderResult::setInvalidGroup);
    b.property("payInfo", &KAPIBuildOrderResult::payInfo);
    b.property("tradeHidden", &KAPIBuildOrderResult::tradeHidden);
    b.property("extInfo", &KAPIBuildOrderResult::extInfo);
    b.property("checkCode", &KAPIBuildOrderResult::checkCode);
    // No setter is registered, so mapping an answer never fills this value; only the holder's
    // setCheckCodeValue does.
    b.readonlyProperty("checkCodeValue", &KAPIBuildOrderResult::checkCodeValue);
}

// Null nodes add nothing, and an empty list sums to 0.
double QDCreateTradeNodesPrice(const QDCreateTradeNodes& nodes) {
    double sum = 0;
    for (const auto& node : nodes)
        if (node) sum += node->getPrice();
    return sum;
}

Class KAPIBuildOrderResultItemInfo::classForKey(std::string_view name) const {
    return name == "extInfo" ? QDCreateTradeNodeType::staticClass() : nullptr;
}

Class KAPIBuildOrderResutlOrderInfo::classForKey(std::string_view name) const {
    if (name == "itemCell") return KAPIBuildOrderResultItemInfo::staticClass();
    if (name == "extInfo") return QDCreateTradeNodeType::staticClass();
    return nullptr;
}

Class KAPIBuildOrderResultTradeInfo::classForKey(std::string_view name) const {
    if (name == "orderGroup") return KAPIBuildOrderResutlOrderInfo::staticClass();
    if (name == "extInfo") return QDCreateTradeNodeType::staticClass();
    return nullptr;
}

double KAPIBuildOrderResultTradeInfo::totalPrice() const {
    // Example: group nodes priced 2, one order without nodes, and two item cells with tPrice
    // "10.5" and "3" and no nodes give 2 + 10.5 + 3 = 15.5.
    double total = QDCreateTradeNodesPrice(extInfo);
    for (const auto& order : orderGroup) {
        if (!order) continue;
        total += QDCreateTradeNodesPrice(order->extInfo);
        for (const auto& item : order->itemCell) {
            if (!item) continue;
            total += QDCreateTradeNodesPrice(item->extInfo);
            total += QDDataItem::doubleOf(item->tPrice);
        }
    }
    return total;
}

// Null orders and null item cells are skipped. Each quantity text is converted by
// QDDataItem::intOf before it is added.
int64_t KAPIBuildOrderResultTradeInfo::totalQuantity() const {
    int64_t total = 0;
    for (const auto& order : orderGroup)
        if (order)
            for (const auto& item : order->itemCell)
                if (item) total += QDDataItem::intOf(item->quantity);
    return total;
}

Class KAPIBuildOrderResultInvalidGroupInfo::classForKey(std::string_view name) const {
    return name == "invalidItem" ? KAPIBuildOrderResultInvalidItemInfo::staticClass() : nullptr;
}

Class KAPIBuildOrderResult::classForKey(std::string_view name) const {
    if (name == "address") return QDShippingAddress::staticClass();
    if (name == "tradeGroup") return KAPIBuildOrderResultTradeInfo::staticClass();
    if (name == "invalidGroup") return KAPIBuildOrderResultInvalidGroupInfo::staticClass();
    // Both lists hold order-form nodes, so they share the node class.
    if (name == "payInfo" || name == "extInfo") return QDCreateTradeNodeType::staticClass();
    return nullptr;
}
