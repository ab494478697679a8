// The shop pages' answers: a shop's information with its detailed seller ratings, one
// rating a buyer gave, and one node of a shop's own category tree.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDKapiShopDSRScore : public QDModel {
    QD_CLASS(QDKapiShopDSRScore, QDModel)
public:
    // Scores as decimal texts (not above 0: no one has rated) and their distance from
    // the shop's peers in percent ("mg", "sg", "cg").
    QDText merchandisScore, mg, serviceScore, sg, consignmentScore, cg;
    QDText sellerGoodPercent;
};

// The JSON key "id" fills shopId.
class QDKapiShopInfo : public QDModel {
    QD_CLASS(QDKapiShopInfo, QDModel)
public:
    QDText shopId, title, isMall, nick, wapIcon, rankType, rankNum, prov, city, phone, phoneExt, collectorCount;
    QDText picUrl;
    std::shared_ptr<QDKapiShopDSRScore> shopDSRScore;
    QDText starts, rateSum, sellerId, produceCount;

    const KeyMap* keyMapDictionary() const override;
    Class classForKey(std::string_view propertyName) const override;
};

// The JSON key "id" fills rateId.
class QDShopRateItem : public QDModel {
    QD_CLASS(QDShopRateItem, QDModel)
public:
    QDText rateId;
    QDText rateResult;  // "1" good, "0" neutral, "-1" bad
    QDText rateContent, rateDate, reply, displayUserNumId, displayUserNick, displayRatePic;
    QDText auctionNumId, auctionTitle, auctionPrice, auctionSku;
    QDText dispalyRateLevel1, dispalyRateLevel2;

    const KeyMap* keyMapDictionary() const override;
};

// The JSON key "id" fills catId; sub-categories are of the same class, to any depth.
class QDShopCategory : public QDModel {
    QD_CLASS(QDShopCategory, QDModel)
public:
    QDText catId, imagePath, name;
    std::vector<std::shared_ptr<QDShopCategory>> subCats;

    const KeyMap* keyMapDictionary() const override;
    Class classForKey(std::string_view propertyName) const override;
};
