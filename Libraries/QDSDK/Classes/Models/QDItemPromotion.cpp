/*
 * Chooses among an item's promotions and passes the item on to each of them. setItem pushes the
 * item pointer down to every promotion the set holds. Price queries take the first active
 * promotion, in the order swarm, fixed, limit, and fall back to the item's own range.
 */
#include "QDItemPromotion.h"

#include "Libraries/QDSDK/Classes/Models/QDItem.h"

QD_REGISTER_CLASS(QDItemPromotion, b) {
    QD_FOR_EACH(QD_PROPERTY_ENTRY_, QDItemPromotion, limit_prom, fix_prom, mjs_prom)
    b.readonlyProperty("swarm_prom", &QDItemPromotion::swarm_prom);
    // The item is exposed as a property through the weak link.
    b.property("item", &QDItemPromotion::itemObject, &QDItemPromotion::setItemObject);
}

QDItemPromotion::~QDItemPromotion() {
    // The promotions may outlive the set: they must not keep pointing at its item.
    setItem(nullptr);
}

std::shared_ptr<QDItem> QDItemPromotion::itemObject() const { return item_.lock(); }

void QDItemPromotion::setItem(QDItem* item) {
    // Calling again with the same item does nothing.
    if (item_.get() == item) return;
    item_ = item;
    if (limit_prom) limit_prom->setItem(item);
    if (fix_prom) fix_prom->setItem(item);
    for (auto& gift : mjs_prom)
        if (gift) gift->setItem(item);
    if (swarm_prom_) swarm_prom_->setItem(item);
}

Class QDItemPromotion::classForKey(std::string_view name) const {
    if (name == "limit_prom") return QDItemLimitPromotion::staticClass();
    if (name == "fix_prom") return QDItemDirectionalPromotion::staticClass();
    if (name == "mjs_prom") return QDItemManjiusongPromotion::staticClass();
    return nullptr;
}

bool QDItemPromotion::hasPricePromotion() const {
    return hasSwarmsalePromotion() || hasDirectionalPromotion() || hasLimitPromotion();
}

std::shared_ptr<QDItemPromotionBase> QDItemPromotion::effectedPricePromotion() const {
    // This order sets the priority. When both fixed and limit are active, fixed is used.
    const std::shared_ptr<QDItemPromotionBase> candidates[] = {swarm_prom_, fix_prom, limit_prom};
    for (auto& candidate : candidates)
        if (candidate && candidate->hasPromotion()) return candidate;
    return nullptr;
}

QDText QDItemPromotion::promotionId() const {
    auto p = effectedPricePromotion();
    return p ? p->promotionId() : std::nullopt;
}

std::vector<std::string> QDItemPromotion::priceRange() const {
    if (auto p = effectedPricePromotion()) return p->priceRange();
    // With no active promotion, the item's own range is used, and with no item the range is empty.
    QDItem* it = item();
    return it ? it->priceRange() : std::vector<std::string>();
}

std::string QDItemPromotion::priceRangeString() const { return QDDataItem::joined(priceRange(), "~"); }

bool QDItemPromotion::isSellerPayPostage() const {
    auto p = effectedPricePromotion();
    // False when no promotion is active.
    return p && p->isSellerPayPostage();
}

int32_t QDItemPromotion::limitBuyCount() const {
    auto p = effectedPricePromotion();
    // 0 when no promotion is active.
    return p ? p->limitBuyCount() : 0;
}
