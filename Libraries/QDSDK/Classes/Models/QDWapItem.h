// The item as the mobile search site and the gateway's list services describe it: the
// open-platform item plus the mobile site's own keys (picture path with a size suffix,
// item id as text, sold count, service and promotion flags, prices with rates).
//
// Archived and exported keys: pic_path, item_id, quantity, isprepay, sold, isB2c,
// ordinaryPostFee, autoPost, promotedService, auctionFlag, then QDItem's.
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDItem.h"
#include "Libraries/QDSDK/Classes/Models/QDWapPromotionInfo.h"

class QDWapItem : public QDItem {
    QD_CLASS(QDWapItem, QDItem)
public:
    QDText item_id, auctionURL, quantity, sold, ratesum, shipping, spuId;
    QDText isCod, isprepay, isB2c, autoPost;
    QDText ordinaryPostFee, fastPostFee;
    QDText userId, auctionFlag, sellerLoc;
    QDText isInLimitPromotion;  // "true" while a time-limited promotion runs
    QDText promotionPrice;
    std::shared_ptr<QDWapPromotionInfo> directionalPromotion;

    // A picture on the mobile picture domain moves to its "it" host (scheme, host and
    // path kept; port, query and fragment dropped).
    const QDText& pic_path() const { return pic_path_; }
    void setPic_path(const QDText& path);
    // Without a trailing "元".
    void setPrice(const QDText& price) override;
    const QDText& priceWithRate() const { return priceWithRate_; }
    void setPriceWithRate(const QDText& price);
    // Mask of promoted services: service n is bit 1 << n.
    QDText promotedService() const;
    void setPromotedService(const QDText& mask) { promotedService_ = mask; }

    // ---- fallbacks on QDItem's properties
    // The stored id, else item_id read as a decimal number.
    std::shared_ptr<NSDecimalNumber> num_iid() const override;
    // The stored address, else pic_path without its 10-character size suffix.
    QDText pic_url() const override;
    // The stored fee, else the express fee.
    QDText post_fee() const override;
    // The stored list, else the services of the promotedService mask, "1,2" for "6".
    QDText promoted_service() const override;

    // "<province> <city>" of an address record, or the location text.
    std::string locationString() const;
    bool isLimitPromotionAuction() const { return QDDataItem::isTrue(isInLimitPromotion); }
    // priceWithRate / price during a limit promotion, else 1.
    double limitPromotionRate() const;
    // The item's price range at the limit rate, joined by "~".
    std::string limitPromotionPriceRange() const;

    Class classForKey(std::string_view propertyName) const override;
    const std::vector<std::string>* keys() const override;

private:
    QDText pic_path_, priceWithRate_, promotedService_;
};
