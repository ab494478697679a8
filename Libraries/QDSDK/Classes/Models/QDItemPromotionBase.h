// The kinds of promotion an item can be under, each filled from its own JSON object:
// the limit promotion (a time-limited discount rate), the directional promotion (a
// promotion price or price range), the full-amount gift promotion (a gift, never a
// price) and the group-buying promotion (attached by the client after a join).
//
// Each refers to its item without owning it; the promotion set hands the item on.
// Prices: "promPrice" and a group buy's activity price are cents, the values of a
// "price_range" attribute are yuan; displayed prices are written with "%0.2f".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDItem;
class QDSwarmItem;

class QDItemPromotionBase : public QDModel {
    QD_CLASS(QDItemPromotionBase, QDModel)
public:
    // The item the promotion applies to; not owned, nullptr once the item is gone.
    QDItem* item() const { return item_.get(); }
    void setItem(QDItem* item);
    std::shared_ptr<QDItem> itemObject() const;
    void setItemObject(const std::shared_ptr<QDItem>& item) { setItem(item.get()); }

    // The neutral answers.
    virtual bool hasPromotion() const { return false; }
    // The item's SKU-aware price range.
    virtual std::vector<std::string> priceRange() const;
    std::string priceRangeString() const;
    virtual QDText promotionId() const { return std::nullopt; }
    virtual bool isSellerPayPostage() const { return false; }
    virtual int32_t limitBuyCount() const { return 0; }

private:
    WeakRef<QDItem> item_;
};

// "limit_prom": a time-limited discount of "lpp" thousandths of the price.
class QDItemLimitPromotion : public QDItemPromotionBase {
    QD_CLASS(QDItemLimitPromotion, QDItemPromotionBase)
public:
    QDText idValue;              // the promotion counts only when present
    QDText limitQantity;         // not interpreted here
    QDText lpc;                  // pieces one buyer may buy
    QDText limitPromotionPrice;  // not interpreted here
    QDText remainingTime;        // not interpreted here
    QDText isInlimitPromotion;   // "true" while it runs
    QDText lpp;                  // rate in thousandths: "850" is 85 % of the price

    bool hasPromotion() const override;
    // Every entry of the item's SKU-aware range times the rate; a rate of 1 keeps the
    // entries as they are.
    std::vector<std::string> priceRange() const override;
    QDText promotionId() const override { return idValue; }
    int32_t limitBuyCount() const override;
    // "lpp" / 1000.
    double limitPromotionRate() const;
    double limitPromotionRatio() const { return limitPromotionRate(); }

    // Prices times a rate, each "%0.2f"; a rate of exactly 1 keeps them as they are.
    static std::vector<std::string> pricesAtRate(const std::vector<std::string>& prices, double rate);
};

// "fix_prom": a promotion price in cents, or a price range given among its attributes.
class QDItemDirectionalPromotion : public QDItemPromotionBase {
    QD_CLASS(QDItemDirectionalPromotion, QDItemPromotionBase)
public:
    QDText promId;      // the promotion counts only when not empty
    QDText policyId;    // answered as the promotion id
    QDText promPrice;   // cents
    QDText attributes;  // "key:value;key:value"; "price_range" is "low-high" in yuan

    // Parsed on first use and kept.
    const std::map<std::string, std::string>& attributesDict() const;
    bool hasPromotion() const override { return !QDDataItem::isEmpty(promId); }
    // The "price_range" pieces as they stand (one when both are the same text), else
    // "promPrice" in yuan, else the item's price.
    std::vector<std::string> priceRange() const override;
    QDText promotionId() const override { return policyId; }

private:
    mutable std::optional<std::map<std::string, std::string>> attributesDict_;
};

// "mjs_prom": a gift for buying a full amount; never a price.
class QDItemManjiusongPromotion : public QDItemPromotionBase {
    QD_CLASS(QDItemManjiusongPromotion, QDItemPromotionBase)
public:
    QDText mjsGiftUrl, mjsInfo;
};

// A joined group buy: its key and the group-buying item.
class QDItemSwarmPromotion : public QDItemPromotionBase {
    QD_CLASS(QDItemSwarmPromotion, QDItemPromotionBase)
public:
    QDText swarmKey;  // already unescaped
    std::shared_ptr<QDSwarmItem> swarmItem;

    bool hasPromotion() const override { return !QDDataItem::isEmpty(swarmKey); }
    // The activity price in yuan.
    std::vector<std::string> priceRange() const override;
    bool isSellerPayPostage() const override;
};
