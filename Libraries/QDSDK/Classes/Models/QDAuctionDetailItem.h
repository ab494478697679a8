// The further details of an item: where it may be bought, its tags (virtual item,
// seckill, mall item, voucher ...), its delivery fees, its seller and sold count; and
// one deal record of an item.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/Models/QDUser.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDItemPurchaseRuleItem : public QDModel {
    QD_CLASS(QDItemPurchaseRuleItem, QDModel)
public:
    QDText isAllowShopCart, isAllowIphone, isAllowIpad;  // flag texts
};

class QDAuctionDeliveryItem : public QDModel {
    QD_CLASS(QDAuctionDeliveryItem, QDModel)
public:
    QDText deliveryFeeType, destination, title;
    Value deliveryFees;  // entries whose "title" is their text

    // The fee titles joined by "; " (entries without a title text are left out).
    std::string deliveryFeesString() const;
};

class QDAuctionTagItem : public QDModel {
    QD_CLASS(QDAuctionTagItem, QDModel)
public:
    QDText value;  // "true" when the item carries the tag
    QDText tagName;

    bool isTrue() const { return QDDataItem::isTrue(value); }
};

class QDSecKillItem : public QDAuctionTagItem {
    QD_CLASS(QDSecKillItem, QDAuctionTagItem)
public:
    Value params;
};

// The JSON key "virtual" fills itemVirtual.
class QDAuctionTagGroup : public QDModel {
    QD_CLASS(QDAuctionTagGroup, QDModel)
public:
    std::shared_ptr<QDAuctionTagItem> itemVirtual, auction, limitPromotion, supermarket;
    std::shared_ptr<QDSecKillItem> seckillWap, seckillPc;
    std::shared_ptr<QDAuctionTagItem> lokal, regalo, directRecharge, autopost, voucher, fixPromotion, soldout;

    const KeyMap* keyMapDictionary() const override;
    Class classForKey(std::string_view propertyName) const override;
};

class QDAuctionDetailItem : public QDModel {
    QD_CLASS(QDAuctionDetailItem, QDModel)
public:
    std::shared_ptr<QDItemPurchaseRuleItem> purchaseRule;
    std::shared_ptr<QDAuctionTagGroup> itemTags;
    std::shared_ptr<QDAuctionDeliveryItem> delivery;
    std::shared_ptr<QDUser> user;  // the seller; a text user_id is read as a decimal number
    QDText itemNumId, totalSoldQuantity;

    Class classForKey(std::string_view propertyName) const override;
};

class QDSellRecordItem : public QDModel {
    QD_CLASS(QDSellRecordItem, QDModel)
public:
    QDText buyer, rank, vipImg, title;
    QDText skuInfo;  // properties separated by ";"
    QDText price, quantity, time, status;

    // skuInfo with one property per line.
    std::string foramtedSkuInfo() const;
};
