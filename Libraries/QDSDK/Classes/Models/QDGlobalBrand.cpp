#include "QDGlobalBrand.h"

// Registers the JSON-filled properties of the brand, album and tag models. It also gives the key
// renames and element classes that their generic parsing needs. keyMapDictionary sends the JSON
// key "id" to a field with another name. classForKey makes the parser build QDLoveTagItem objects
// for the entries of a group's "tags" array.
QD_PROPERTIES(QDGlobalBrand, brandIds, features, groupId, hotBrandsTms, sort, tagChineseName, tagEnglishName, tagId,
              tagName)
QD_PROPERTIES(QDBrandInfo, brandChineseName, brandCreateTime, brandCreater, brandDesigner, brandEnglishName, brandId,
              brandLocation, brandLogo, brandOfficialWebsite, brandStory, chineseName, englishName, feature2, features,
              gmtCreate, gmtModified, nothing_id, lastModifier, secondaryLogo, status, tags)
QD_PROPERTIES(QDAlbum, catId, catName, catUserName, catTagName, sucaiURL, forestIds, q)
QD_PROPERTIES(QDLoveItem, picUrl, operateType, operateTime, publishTime, title, price, sellerNick, buyerNick, itemId,
              buyerId, sellerId, sellerStar, picHeight, picWidth, commentsNum, anoymous, buyerStar, isShared,
              hasComments)
QD_PROPERTIES(QDLoveTagItem, tagId, name)
QD_PROPERTIES(QDLoveTagGroupItem, groupName, groupCode, groupId, tags)

const QDModel::KeyMap* QDBrandInfo::keyMapDictionary() const {
    // Static, so the map is built once and the returned pointer outlives the call.
    static const KeyMap m{{"id", "nothing_id"}};
    return &m;
}

const QDModel::KeyMap* QDLoveTagItem::keyMapDictionary() const {
    static const KeyMap m{{"id", "tagId"}};
    return &m;
}

Class QDLoveTagGroupItem::classForKey(std::string_view name) const {
    // Any other key gives nullptr and is left to the default handling.
    return name == "tags" ? QDLoveTagItem::staticClass() : nullptr;
}
