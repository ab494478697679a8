/*
 * Registers the voz-up models' properties, renames the answers' "id" and "name" keys for
 * QDChargeItem and QDGameSectionInfo, and tells the loader to build QDFaceValue entries for
 * faceValues and QDGameSkuInfo entries for skuInfo.
 */
#include "QDChargeItem.h"

QD_PROPERTIES(QDFaceValue, faceName, faceVID)
QD_PROPERTIES(QDChargeItem, charge_id, charge_name, faceValues)
QD_PROPERTIES(QDMobileEcard, areaAndCatName, brandId, itemId, name, needZwAccount, price, rootCatId, sellerId,
              sellerNick, shopName, xid)
QD_PROPERTIES(QDGameSkuInfo, name, price, quantity, skuId)
QD_PROPERTIES(QDGameQQEcard, brandId, itemId, name, price, rootCatId, sellerId, sellerNick, shopName, xid,
              needZwAccount, skuInfo)
QD_PROPERTIES(QDGameSectionInfo, info_id, info_name)

const QDModel::KeyMap* QDChargeItem::keyMapDictionary() const {
    // The map is a function-local static built once, so the returned pointer stays valid across
    // every call.
    static const KeyMap m{{"id", "charge_id"}, {"name", "charge_name"}};
    return &m;
}

Class QDChargeItem::classForKey(std::string_view name) const {
    return name == "faceValues" ? QDFaceValue::staticClass() : nullptr;
}

Class QDGameQQEcard::classForKey(std::string_view name) const {
    return name == "skuInfo" ? QDGameSkuInfo::staticClass() : nullptr;
}

const QDModel::KeyMap* QDGameSectionInfo::keyMapDictionary() const {
    static const KeyMap m{{"id", "info_id"}, {"name", "info_name"}};
    return &m;
}
