/*
 * Registers the item-detail models' properties and maps their nested keys to model classes, so a
 * single detail answer fills the purchase rules, tag group, delivery and seller. The tag group
 * also renames the JSON key "virtual" and builds the seckill subclass for its two seckill keys.
 * Two helpers turn raw text into display text.
 */
#include "QDAuctionDetailItem.h"

#include "Platform/Foundation/NSString.h"

QD_PROPERTIES(QDItemPurchaseRuleItem, isAllowShopCart, isAllowIphone, isAllowIpad)
QD_PROPERTIES(QDAuctionDeliveryItem, deliveryFeeType, destination, title, deliveryFees)
QD_PROPERTIES(QDAuctionTagItem, value, tagName)
QD_PROPERTIES(QDSecKillItem, params)
QD_PROPERTIES(QDAuctionTagGroup, itemVirtual, auction, limitPromotion, supermarket, seckillWap, seckillPc, lokal, regalo,
              directRecharge, autopost, voucher, fixPromotion, soldout)
QD_PROPERTIES(QDAuctionDetailItem, purchaseRule, itemTags, delivery, user, itemNumId, totalSoldQuantity)
QD_PROPERTIES(QDSellRecordItem, buyer, rank, vipImg, title, skuInfo, price, quantity, time, status)

std::string QDAuctionDeliveryItem::deliveryFeesString() const {
    std::vector<std::string> titles;
    // A deliveryFees value that is not an array gives "". Example:
    // [{"title":"A"},{},{"title":"B"}] gives "A; B".
    if (auto& fees = deliveryFees.arrayPtr())
        for (auto& fee : *fees)
            if (QDText title = QDDataItem::textOf(fee["title"])) titles.push_back(*title);
    return QDDataItem::joined(titles, "; ");
}

const QDModel::KeyMap* QDAuctionTagGroup::keyMapDictionary() const {
    static const KeyMap m{{"virtual", "itemVirtual"}};
    return &m;
}

Class QDAuctionTagGroup::classForKey(std::string_view name) const {
    // The seckill keys are checked before the generic tag list because they need the subclass that
    // also holds params.
    if (name == "seckillWap" || name == "seckillPc") return QDSecKillItem::staticClass();
    static const std::string_view kTags[] = {"itemVirtual", "auction", "limitPromotion", "supermarket",
                                             "lokal",       "regalo",  "directRecharge", "autopost",
                                             "voucher",     "fixPromotion", "soldout"};
    for (auto tag : kTags)
        if (name == tag) return QDAuctionTagItem::staticClass();
    return nullptr;
}

Class QDAuctionDetailItem::classForKey(std::string_view name) const {
    if (name == "purchaseRule") return QDItemPurchaseRuleItem::staticClass();
    if (name == "delivery") return QDAuctionDeliveryItem::staticClass();
    if (name == "user") return QDUser::staticClass();
    if (name == "itemTags") return QDAuctionTagGroup::staticClass();
    return nullptr;
}

// Example: "color:red;size:M" becomes "color:red\nsize:M", and a missing skuInfo gives "".
std::string QDSellRecordItem::foramtedSkuInfo() const {
    return NSString::stringByReplacingOccurrencesOfString(QDDataItem::textOrEmpty(skuInfo), ";", "\n");
}
