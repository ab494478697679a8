// Group buying: an item that many buyers buy together at an activity price for a
// limited time, a named group of such items, and the result of joining a group buy.
// Prices are cents.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Foundation/NSDecimalNumber.h"

class QDItemPromotion;

class QDSwarmItem : public QDModel {
    QD_CLASS(QDSwarmItem, QDModel)
public:
    // The "fields" every open-platform request for group-buying items asks for.
    static constexpr const char* kRequestFields =
        "category_id,item_url,child_category,parent_category,original_price,activity_price,discount,pay_postage,"
        "current_stock,exist_hold_stock,sold_count,is_lock,item_guarantee,item_id,item_status,long_name,pic_url,"
        "online_end_time,online_start_time,seller_id,seller_nick,pic_wide_url";

    int32_t platform_id = 0, category_id = 0, child_category = 0, parent_category = 0;
    int32_t original_price = 0, activity_price = 0;  // cents
    QDText discount;
    QDText pay_postage;  // "true" when the seller pays the postage
    int32_t current_stock = 0;
    bool exist_hold_stock = false;
    int32_t sold_count = 0;
    QDText is_lock, item_desc, item_guarantee;
    std::shared_ptr<NSDecimalNumber> item_id;
    QDText item_status, item_url, long_name;
    QDText pic_url;  // short path on the picture hosts
    QDText pic_url_from_ic;
    QDText pic_wide_url;  // short path of the wide picture
    std::shared_ptr<NSDecimalNumber> online_end_time, online_start_time;
    int32_t seller_credit = 0;
    uint32_t seller_id = 0;
    QDText seller_nick, shop_type, short_name;

    // The picture on its numbered host ("0" and the path's second character, "03" for a
    // shorter path), under "/tps/"; nil without a picture.
    QDText fullPicUrl() const;
    // The wide picture's; the normal picture's when the answer gave none.
    QDText fullWidePicUrl() const;
    // "WAIT_FOR_START" 1, "AVAIL_BUY" 2, "EXIST_HOLDER" 3, "NO_STOCK" 4, "OUT_OF_TIME" 5, else 0.
    int32_t itemStatus() const;
    // The status's title; "" for any other status.
    std::string itemStatusTitle() const;

    static QDText fullUrlForShortPath(const QDText& shortPath);
};

class QDSwarmGroup : public QDModel {
    QD_CLASS(QDSwarmGroup, QDModel)
public:
    uint32_t group_id = 0;
    QDText group_name, group_start_time, group_end_time;
    int32_t platform_id = 0;
    QDText bee_view;
    std::vector<std::shared_ptr<QDSwarmItem>> item_list;

    Class classForKey(std::string_view propertyName) const override;
    // The items stand under "item_list"."item_data"; without them the list is empty.
    void setFromDictionary(const Value& dictionary) override;
};

class QDSwarmJoinResult : public QDModel {
    QD_CLASS(QDSwarmJoinResult, QDModel)
public:
    QDText key;  // percent-escaped
    QDText message;
    QDText result_code;  // "SUCCESS_APPLY" when the buyer joined
    QDText url;

    // A promotion set whose group-buying promotion carries the unescaped key; its item
    // and group-buying item are left for the caller.
    std::shared_ptr<QDItemPromotion> itemPromotionObject() const;
};
