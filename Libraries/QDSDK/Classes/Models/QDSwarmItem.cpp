/*
 * Registers the group-buying item, group and join-result properties and adds their logic. Picture
 * paths become full addresses on a numbered host built from the configured pattern. Status codes
 * map through one table to a number and a title. A group's dictionary is reshaped so its items
 * parse as QDSwarmItem, and a join result turns its escaped key into a group-buying promotion.
 */
#include "QDSwarmItem.h"

#include "Libraries/QDSDK/Classes/Models/QDItemPromotion.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/Configuration.h"

QD_PROPERTIES(QDSwarmItem, platform_id, category_id, child_category, parent_category, original_price, activity_price,
              discount, pay_postage, current_stock, exist_hold_stock, sold_count, is_lock, item_desc, item_guarantee,
              item_id, item_status, item_url, long_name, pic_url, pic_url_from_ic, pic_wide_url, online_end_time,
              online_start_time, seller_credit, seller_id, seller_nick, shop_type, short_name)
QD_PROPERTIES(QDSwarmGroup, group_id, group_name, group_start_time, group_end_time, platform_id, bee_view, item_list)
QD_PROPERTIES(QDSwarmJoinResult, key, message, result_code, url)

namespace {

struct StatusEntry {
    const char* code;
    int32_t status;
    const char* title;
};
// One table serves both itemStatus and itemStatusTitle, so a new status needs only a new row here.
constexpr StatusEntry kStatuses[] = {{"WAIT_FOR_START", 1, "即将开始"},
                                     {"AVAIL_BUY", 2, "正在出售"},
                                     {"EXIST_HOLDER", 3, "还有机会"},
                                     {"NO_STOCK", 4, "卖光了"},
                                     {"OUT_OF_TIME", 5, "已结束"}};

// Linear search; a missing or unknown code gives nullptr, which the callers turn into 0 or "".
const StatusEntry* statusEntry(const QDText& code) {
    for (auto& e : kStatuses)
        if (QDDataItem::equals(code, e.code)) return &e;
    return nullptr;
}

// ASCII letters and digits only; any other char16_t value is rejected.
bool isAlphanumeric(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// ---------------------------------------------------------------- item

QDText QDSwarmItem::fullUrlForShortPath(const QDText& shortPath) {
    if (!shortPath) return std::nullopt;
    // The host number is "0" and the path's second character; a character that could
    // change the host name is not used.
    char16_t number = '3';
    // For "ab/c.jpg" the digit is 'b'; for "a" or "a/c.jpg" it stays '3'.
    if (NSString::length(*shortPath) >= 2 && isAlphanumeric(NSString::characterAtIndex(*shortPath, 1)))
        number = NSString::characterAtIndex(*shortPath, 1);
    // The configured pattern receives the single character through its format; only ASCII reaches
    // the char conversion.
    std::string host = NSString::stringWithFormat(Configuration::stringForKeyPath("serviceClient.pictureURLPattern"),
                                                  std::string(1, char(number)));
    // The short path goes under "/tps/" on that host.
    return host + "/tps/" + *shortPath;
}

QDText QDSwarmItem::fullPicUrl() const { return fullUrlForShortPath(pic_url); }

QDText QDSwarmItem::fullWidePicUrl() const {
    // Without a wide path the normal picture is used, which is itself nil without pic_url.
    if (!pic_wide_url) return fullPicUrl();
    return fullUrlForShortPath(pic_wide_url);
}

int32_t QDSwarmItem::itemStatus() const {
    auto e = statusEntry(item_status);
    return e ? e->status : 0;
}

std::string QDSwarmItem::itemStatusTitle() const {
    auto e = statusEntry(item_status);
    return e ? e->title : "";
}

// ---------------------------------------------------------------- group

Class QDSwarmGroup::classForKey(std::string_view name) const {
    return name == "item_list" ? QDSwarmItem::staticClass() : nullptr;
}

void QDSwarmGroup::setFromDictionary(const Value& dictionary) {
    if (!dictionary.isDictionary()) return;
    // The answer wraps the list as item_list.item_data; it is lifted into item_list so the generic
    // setter builds each element through classForKey.
    Value items = dictionary["item_list"]["item_data"];
    // Edited on a copy, not on the given dictionary.
    Value copy = dictionary.copy();
    // A missing or non-array value becomes an empty array, so item_list ends up empty.
    copy.setObjectForKey(items.isArray() ? items : Value::array(), "item_list");
    QDModel::setFromDictionary(copy);
}

// ---------------------------------------------------------------- join result

std::shared_ptr<QDItemPromotion> QDSwarmJoinResult::itemPromotionObject() const {
    auto promotion = QDModel::model<QDItemPromotion>();
    auto swarm = QDModel::model<QDItemSwarmPromotion>();
    // The key arrives percent-escaped; e.g. "a%2Bb" is stored as "a+b". Without a key, swarmKey is
    // left as the new model has it.
    if (key) swarm->swarmKey = NSString::stringByReplacingPercentEscapesUsingEncoding(*key, NSUTF8StringEncoding);
    promotion->setSwarm_prom(swarm);
    return promotion;
}
