/*
 * Implements each promotion kind's answers from its own fields and, where it has none, from the
 * item it refers to. The item is registered as an "item" property whose getter and setter convert
 * between a shared pointer and the weak reference. The limit kind scales the item's SKU-aware
 * range, the directional kind reads its attributes or its price, and the group buy reads its
 * group-buying item's cents.
 */
#include "QDItemPromotionBase.h"

#include "Libraries/QDSDK/Classes/Models/QDItem.h"
#include "Libraries/QDSDK/Classes/Models/QDSwarmItem.h"
#include "Platform/Foundation/NSString.h"

QD_REGISTER_CLASS(QDItemPromotionBase, b) {
    b.property("item", &QDItemPromotionBase::itemObject, &QDItemPromotionBase::setItemObject);
}
QD_PROPERTIES(QDItemLimitPromotion, idValue, limitQantity, lpc, limitPromotionPrice, remainingTime, isInlimitPromotion,
              lpp)
QD_PROPERTIES(QDItemDirectionalPromotion, promId, policyId, promPrice, attributes)
QD_PROPERTIES(QDItemManjiusongPromotion, mjsGiftUrl, mjsInfo)
QD_PROPERTIES(QDItemSwarmPromotion, swarmKey, swarmItem)

// ---------------------------------------------------------------- base

void QDItemPromotionBase::setItem(QDItem* item) { item_ = item; }

// Locks the weak reference, so this is nullptr once the item has been released.
std::shared_ptr<QDItem> QDItemPromotionBase::itemObject() const { return item_.lock(); }

std::vector<std::string> QDItemPromotionBase::priceRange() const {
    QDItem* it = item();
    return it ? it->priceRangeWithSku() : std::vector<std::string>();
}

// Joins the entries with "~": {"10", "20"} gives "10~20", and a single entry stands alone.
std::string QDItemPromotionBase::priceRangeString() const { return QDDataItem::joined(priceRange(), "~"); }

// ---------------------------------------------------------------- limit

bool QDItemLimitPromotion::hasPromotion() const {
    // Both conditions are needed: an id without isInlimitPromotion true is no promotion, and
    // neither is the flag without an id.
    return idValue.has_value() && QDDataItem::isTrue(isInlimitPromotion);
}

// Example: lpp "850" gives 0.85.
double QDItemLimitPromotion::limitPromotionRate() const { return QDDataItem::intOf(lpp) / 1000.0; }

int32_t QDItemLimitPromotion::limitBuyCount() const {
    return QDDataItem::isEmpty(lpc) ? 0 : QDDataItem::intOf(lpc);
}

std::vector<std::string> QDItemLimitPromotion::pricesAtRate(const std::vector<std::string>& prices, double rate) {
    // The comparison is exact: only a rate of exactly 1.0 returns the texts untouched, and any
    // other rate reformats every entry.
    if (rate == 1.0) return prices;
    std::vector<std::string> out;
    out.reserve(prices.size());
    // Each entry's leading number is multiplied by the rate, so "100" at 0.85 becomes "85.00".
    for (auto& p : prices) out.push_back(QDDataItem::moneyString(rate * text::leadingDouble(p)));
    return out;
}

std::vector<std::string> QDItemLimitPromotion::priceRange() const {
    return pricesAtRate(QDItemPromotionBase::priceRange(), limitPromotionRate());
}

// ---------------------------------------------------------------- directional

const std::map<std::string, std::string>& QDItemDirectionalPromotion::attributesDict() const {
    // The attributes are parsed once into the mutable cache and nothing here clears it, so later
    // changes to attributes are not seen.
    if (!attributesDict_) attributesDict_ = QDDataItem::parseAttributes(attributes);
    return *attributesDict_;
}

std::vector<std::string> QDItemDirectionalPromotion::priceRange() const {
    const auto& attributes = attributesDict();
    auto range = attributes.find("price_range");
    if (range != attributes.end()) {
        auto pieces = NSString::componentsSeparatedByString(range->second, "-");
        // "10-20" yields {"10", "20"} and "10-10" collapses to {"10"}; any other number of pieces
        // is returned as split.
        if (pieces.size() == 2 && pieces[0] == pieces[1]) return {pieces[0]};
        return pieces;
    }
    // Cents become yuan: promPrice "1250" gives "12.50".
    if (!QDDataItem::isEmpty(promPrice)) return {QDDataItem::moneyString(QDDataItem::doubleOf(promPrice) / 100.0)};
    QDItem* it = item();
    if (it) {
        if (auto price = it->price()) return {*price};
    }
    return {};
}

// ---------------------------------------------------------------- group buy

std::vector<std::string> QDItemSwarmPromotion::priceRange() const {
    // Without a group-buying item the range is a single price formatted from 0 cents.
    int32_t cents = swarmItem ? swarmItem->activity_price : 0;
    return {QDDataItem::moneyString(cents / 100.0)};
}

bool QDItemSwarmPromotion::isSellerPayPostage() const {
    return swarmItem && QDDataItem::isTrue(swarmItem->pay_postage);
}
