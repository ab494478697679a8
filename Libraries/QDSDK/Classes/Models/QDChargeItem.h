// The voz-up answers: categories with their face values, the mobile card item for a
// number, the game and QQ card items with their kinds, and the areas of a game.
// Prices are yuan as text.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDFaceValue : public QDModel {
    QD_CLASS(QDFaceValue, QDModel)
public:
    QDText faceName;  // as shown
    QDText faceVID;
};

// The JSON keys "id" and "name" fill charge_id and charge_name.
class QDChargeItem : public QDModel {
    QD_CLASS(QDChargeItem, QDModel)
public:
    QDText charge_id, charge_name;
    std::vector<std::shared_ptr<QDFaceValue>> faceValues;  // also read from an object wrapping the list

    void setup() override { faceValues.clear(); }
    const KeyMap* keyMapDictionary() const override;
    Class classForKey(std::string_view propertyName) const override;
};

class QDMobileEcard : public QDModel {
    QD_CLASS(QDMobileEcard, QDModel)
public:
    QDText areaAndCatName, brandId, itemId, name;
    QDText needZwAccount;  // "true" when a game-network passport account is needed too
    QDText price, rootCatId, sellerId, sellerNick, shopName, xid;
};

class QDGameSkuInfo : public QDModel {
    QD_CLASS(QDGameSkuInfo, QDModel)
public:
    QDText name, price, quantity, skuId;
};

class QDGameQQEcard : public QDModel {
    QD_CLASS(QDGameQQEcard, QDModel)
public:
    QDText brandId, itemId, name, price, rootCatId, sellerId, sellerNick, shopName, xid;
    QDText needZwAccount;
    std::vector<std::shared_ptr<QDGameSkuInfo>> skuInfo;

    bool gameNeedZwAccount() const { return QDDataItem::isTrue(needZwAccount); }
    Class classForKey(std::string_view propertyName) const override;
};

// The JSON keys "id" and "name" fill info_id and info_name.
class QDGameSectionInfo : public QDModel {
    QD_CLASS(QDGameSectionInfo, QDModel)
public:
    QDText info_id, info_name;

    const KeyMap* keyMapDictionary() const override;
};
