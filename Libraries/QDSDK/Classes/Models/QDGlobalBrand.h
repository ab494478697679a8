// Brand and album pages: a tag of the brand page, a brand's description, an album of a
// category, a shared favourite entry, and named groups of tags.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Foundation/NSDecimalNumber.h"

class QDGlobalBrand : public QDModel {
    QD_CLASS(QDGlobalBrand, QDModel)
public:
    QDText brandIds, features, groupId, hotBrandsTms, sort;
    QDText tagChineseName;  // the button text
    QDText tagEnglishName;
    std::shared_ptr<NSDecimalNumber> tagId;
    QDText tagName;
};

// The JSON key "id" fills nothing_id.
class QDBrandInfo : public QDModel {
    QD_CLASS(QDBrandInfo, QDModel)
public:
    QDText brandChineseName, brandCreateTime, brandCreater, brandDesigner, brandEnglishName;
    std::shared_ptr<NSDecimalNumber> brandId;
    QDText brandLocation, brandLogo, brandOfficialWebsite, brandStory, chineseName, englishName, feature2, features;
    QDText gmtCreate, gmtModified;
    std::shared_ptr<NSDecimalNumber> nothing_id;
    QDText lastModifier, secondaryLogo;
    std::shared_ptr<NSDecimalNumber> status;
    QDText tags;

    const KeyMap* keyMapDictionary() const override;
};

class QDAlbum : public QDModel {
    QD_CLASS(QDAlbum, QDModel)
public:
    QDText catId, catName, catUserName, catTagName, sucaiURL, forestIds, q;
};

class QDLoveItem : public QDModel {
    QD_CLASS(QDLoveItem, QDModel)
public:
    QDText picUrl, operateType, operateTime, publishTime, title, price, sellerNick, buyerNick;
    std::shared_ptr<NSDecimalNumber> itemId, buyerId, sellerId;
    int32_t sellerStar = 0, picHeight = 0, picWidth = 0, commentsNum = 0, anoymous = 0, buyerStar = 0;
    bool isShared = false, hasComments = false;
};

// The JSON key "id" fills tagId.
class QDLoveTagItem : public QDModel {
    QD_CLASS(QDLoveTagItem, QDModel)
public:
    int32_t tagId = 0;
    QDText name;

    const KeyMap* keyMapDictionary() const override;
};

class QDLoveTagGroupItem : public QDModel {
    QD_CLASS(QDLoveTagGroupItem, QDModel)
public:
    QDText groupName, groupCode;
    int32_t groupId = 0;
    std::vector<std::shared_ptr<QDLoveTagItem>> tags;

    Class classForKey(std::string_view propertyName) const override;
};
