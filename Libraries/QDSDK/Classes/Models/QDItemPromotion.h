// The promotions an item is under, by kind, and the answers for the whole set: which
// price promotion is in force (a group buy before a directional promotion before a
// limit promotion; gift promotions never), its id, price range, postage and buying limit.
//
// Fill the set, then hand it its item (QDItem::setItemPromotion does): promotions added
// later do not receive the item.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDItemPromotionBase.h"

class QDItemPromotion : public QDModel {
    QD_CLASS(QDItemPromotion, QDModel)
public:
    std::shared_ptr<QDItemLimitPromotion> limit_prom;
    std::shared_ptr<QDItemDirectionalPromotion> fix_prom;
    std::vector<std::shared_ptr<QDItemManjiusongPromotion>> mjs_prom;
    // The group-buying promotion, set by the client after a join; a "swarm_prom" object
    // in an answer is not taken.
    const std::shared_ptr<QDItemSwarmPromotion>& swarm_prom() const { return swarm_prom_; }
    void setSwarm_prom(std::shared_ptr<QDItemSwarmPromotion> promotion) { swarm_prom_ = std::move(promotion); }

    ~QDItemPromotion() override;

    QDItem* item() const { return item_.get(); }
    // Hands the item to every promotion present (nothing when it is the same item).
    void setItem(QDItem* item);
    std::shared_ptr<QDItem> itemObject() const;
    void setItemObject(const std::shared_ptr<QDItem>& item) { setItem(item.get()); }

    Class classForKey(std::string_view propertyName) const override;

    bool hasSwarmsalePromotion() const { return swarm_prom_ && swarm_prom_->hasPromotion(); }
    bool hasLimitPromotion() const { return limit_prom && limit_prom->hasPromotion(); }
    bool hasDirectionalPromotion() const { return fix_prom && fix_prom->hasPromotion(); }
    bool hasManjiusongPromotion() const { return !mjs_prom.empty(); }
    bool hasPricePromotion() const;
    bool hasPromotion() const { return hasPricePromotion() || hasManjiusongPromotion(); }
    // The price promotion in force, or nullptr.
    std::shared_ptr<QDItemPromotionBase> effectedPricePromotion() const;
    QDText promotionId() const;
    // The promotion's range; without one in force the item's own range (not SKU-aware).
    std::vector<std::string> priceRange() const;
    std::string priceRangeString() const;
    bool isSellerPayPostage() const;
    int32_t limitBuyCount() const;

private:
    std::shared_ptr<QDItemSwarmPromotion> swarm_prom_;
    WeakRef<QDItem> item_;
};
