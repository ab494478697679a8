/*
 * Registers the shop-page models and adapts their JSON. A key map renames the "id" key to each
 * model's own id property, and class lookups say which nested objects are built as which model.
 */
#include "QDKapiShopInfo.h"

QD_PROPERTIES(QDKapiShopDSRScore, merchandisScore, mg, serviceScore, sg, consignmentScore, cg, sellerGoodPercent)
QD_PROPERTIES(QDKapiShopInfo, shopId, title, isMall, nick, wapIcon, rankType, rankNum, prov, city, phone, phoneExt,
              collectorCount, picUrl, shopDSRScore, starts, rateSum, sellerId, produceCount)
QD_PROPERTIES(QDShopRateItem, rateId, rateResult, rateContent, rateDate, reply, displayUserNumId, displayUserNick,
              displayRatePic, auctionNumId, auctionTitle, auctionPrice, auctionSku, dispalyRateLevel1,
              dispalyRateLevel2)
QD_PROPERTIES(QDShopCategory, catId, imagePath, name, subCats)

const QDModel::KeyMap* QDKapiShopInfo::keyMapDictionary() const {
    // Only the "id" key is renamed; every other key fills the property of the same name.
    static const KeyMap m{{"id", "shopId"}};
    return &m;
}

Class QDKapiShopInfo::classForKey(std::string_view name) const {
    // Only shopDSRScore is built as a nested model; every other key gets nullptr.
    return name == "shopDSRScore" ? QDKapiShopDSRScore::staticClass() : nullptr;
}

const QDModel::KeyMap* QDShopRateItem::keyMapDictionary() const {
    static const KeyMap m{{"id", "rateId"}};
    return &m;
}

const QDModel::KeyMap* QDShopCategory::keyMapDictionary() const {
    static const KeyMap m{{"id", "catId"}};
    return &m;
}

Class QDShopCategory::classForKey(std::string_view name) const {
    // getClass() is the class being filled, so each sub-category is built as the same class and
    // the recursion reaches any depth.
    return name == "subCats" ? getClass() : nullptr;
}
