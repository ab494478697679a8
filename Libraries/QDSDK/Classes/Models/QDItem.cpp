/*
 * Registers QDItem's properties for JSON filling and computes the item's derived data: cleaned
 * titles, a fallback picture, price ranges over SKUs, postage modes, the property-value map, SKU
 * property lists and detail links. setup and classForKey steer the generic parsing. propValuesMap
 * and skuPropsList build lazily into mutable caches, and skuPropsList reads propValuesMap. No
 * setter clears those caches, so they keep the props_name, property_alias and SKUs present at
 * their first successful call.
 */
#include "QDItem.h"

#include <algorithm>
#include <unordered_set>

#include "Libraries/QDSDK/Classes/Models/QDAuctionDetailItem.h"
#include "Libraries/QDSDK/Classes/Models/QDItemPromotion.h"
#include "Libraries/QDSDK/Classes/Models/QDLocation.h"
#include "Libraries/QDSDK/Classes/Models/QDPostage.h"
#include "Libraries/QDSDK/Classes/Models/QDUser.h"
#include "Platform/Foundation/NSString.h"

QD_REGISTER_CLASS(QDItem, b) {
    // Fields listed here are plain storage. The entries below register a getter and a setter, so
    // JSON filling goes through their rules, such as title cleaning.
    QD_FOR_EACH(QD_PROPERTY_ENTRY_, QDItem, iid, detail_url, nick, type, cid, seller_cids, props, input_pids,
                input_str, desc, num, valid_thru, list_time, delist_time, stuff_status, location, reservePrice,
                express_fee, ems_fee, has_discount, has_invoice, has_warranty, has_showcase, auto_repost,
                freight_payer, modified, increment, approve_status, postage_id, product_id, auction_point,
                property_alias, item_imgs, prop_imgs, outer_id, is_virtual, is_quenda, is_ex, is_timing,
                one_station, videos, is_3D, score, volume, second_kill, auto_fill, props_name, ssid, sellerInfo,
                extraProperties, auctionMoreDetail)
    b.property("num_iid", &QDItem::num_iid, &QDItem::setNum_iid);
    b.property("title", &QDItem::title, &QDItem::setTitle);
    b.property("pic_url", &QDItem::pic_url, &QDItem::setPic_url);
    b.property("price", &QDItem::price, &QDItem::setPrice);
    b.property("post_fee", &QDItem::post_fee, &QDItem::setPost_fee);
    b.property("promoted_service", &QDItem::promoted_service, &QDItem::setPromoted_service);
    b.property("skus", &QDItem::skus, &QDItem::setSkus);
    b.property("selectedSku", &QDItem::selectedSku, &QDItem::setSelectedSku);
    // Registered read-only, so a "postage" key in the JSON is never assigned.
    b.readonlyProperty("postage", &QDItem::postage);
    // Filling through the setter hands each parsed promotion this item.
    b.property("itemPromotion", &QDItem::itemPromotion, &QDItem::setItemPromotion);
}

namespace {

// The categories whose items are sold as electronic vouchers.
const std::unordered_set<uint32_t>& voucherCategories() {
    static const std::unordered_set<uint32_t> ids{
        50021709, 50021708, 50021707, 50021706, 50021705, 50021703, 50021702, 50021701, 50020293, 50020292, 50020286,
        50020282, 50020267, 50020264, 50020209, 50020208, 50020204, 50020201, 50020194, 50020144, 50020143, 50020122,
        50020056, 50020054, 50020049, 50020047, 50019832, 50019821, 50019789, 50019787, 50019263, 50019666, 50018255,
        50019679, 50019678, 50019676, 50019675, 50019673, 50019671, 50019669, 50019668, 50019508, 50018627, 50019490,
        50019489, 50019294, 50018296, 50019266, 50019268, 50019267, 50019265, 50019264, 50018254};
    return ids;
}

// The property name goes to name, and the value name goes to prop_name.
std::shared_ptr<QDPropValue> makePropValue(int32_t pid, int32_t vid, QDText name, QDText valueName) {
    auto value = QDModel::model<QDPropValue>();
    value->pid = pid;
    value->vid = vid;
    value->name = std::move(name);
    value->prop_name = std::move(valueName);
    return value;
}

// A nil text gives no parts.
std::vector<std::string> parts(const QDText& text) {
    if (!text) return {};
    return NSString::componentsSeparatedByString(*text, ";");
}

}  // namespace

// ---------------------------------------------------------------- properties

void QDItem::setNum_iid(const Value& value) {
    // A decimal object is kept as the same shared object.
    if (auto decimal = value.objectAs<NSDecimalNumber>()) {
        num_iid_ = decimal;
    } else if (value.isNumber() || value.isString()) {
        // For example, 12345 or "12345" is read as a decimal number.
        num_iid_ = NSDecimalNumber::decimalNumberWithValue(value);
    } else {
        num_iid_ = nullptr;
    }
}

void QDItem::setTitle(const QDText& title) {
    if (!title) {
        title_.reset();
        return;
    }
    // For example, "<span class=H>Case</span> &mdash; red" becomes "Case — red".
    std::string t = NSString::stringByReplacingOccurrencesOfString(*title, "<span class=H>", "");
    t = NSString::stringByReplacingOccurrencesOfString(t, "</span>", "");
    t = NSString::stringByReplacingOccurrencesOfString(t, "&mdash;", "—");
    t = NSString::stringByReplacingOccurrencesOfString(t, "&amp;", " ");
    title_ = std::move(t);
}

QDText QDItem::pic_url() const {
    if (pic_url_) return pic_url_;
    // A null first image gives nil.
    if (!item_imgs.empty() && item_imgs.front()) return item_imgs.front()->url;
    return std::nullopt;
}

void QDItem::setSkus(std::vector<std::shared_ptr<QDSku>> skus) {
    skus_ = std::move(skus);
    // A SKU chosen from the old list does not belong to the new one.
    selectedSku_.reset();
}

void QDItem::setPostage(std::shared_ptr<QDPostage> postage) { postage_ = std::move(postage); }

void QDItem::setItemPromotion(std::shared_ptr<QDItemPromotion> promotion) {
    itemPromotion_ = std::move(promotion);
    // The promotion receives this item as a raw pointer.
    if (itemPromotion_) itemPromotion_->setItem(this);
}

std::shared_ptr<QDLocation> QDItem::locationItem() const { return location.objectAs<QDLocation>(); }

// ---------------------------------------------------------------- hooks

void QDItem::setup() {
    // Resets the lists and the volume marker before the answer's keys are applied.
    skus_.clear();
    item_imgs.clear();
    volume = 4294967295u;
}

Class QDItem::classForKey(std::string_view name) const {
    if (name == "location") return QDLocation::staticClass();
    if (name == "skus") return QDSku::staticClass();
    if (name == "item_imgs") return QDItemImg::staticClass();
    return nullptr;
}

const std::vector<std::string>* QDItem::keys() const {
    // Static, so the returned pointer stays valid.
    static const std::vector<std::string> k{"pic_url", "num_iid", "title", "nick", "price", "type"};
    return &k;
}

// ---------------------------------------------------------------- operations

QDText QDItem::stuffStatusTitle() const {
    // Both nil and "" give nil.
    if (QDDataItem::isEmpty(stuff_status)) return std::nullopt;
    if (*stuff_status == "new") return "全新";
    if (*stuff_status == "unused") return "闲置";
    return "二手";
}

std::vector<std::string> QDItem::priceRange() const {
    QDText p = price();
    if (skus_.empty()) {
        if (p) return {*p};
        return {};
    }
    // The item's own price seeds both bounds. With price "10" and SKU prices "8.5" and "12", the
    // result is {"8.50", "12.00"}. Without an item price, the seed is 0, so lowest becomes "0.00".
    double lowest = QDDataItem::doubleOf(p), highest = lowest;
    for (auto& sku : skus_) {
        if (!sku) continue;
        double v = QDDataItem::doubleOf(sku->price);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    std::string low = QDDataItem::moneyString(lowest), high = QDDataItem::moneyString(highest);
    // The bounds are compared after formatting, so 9.999 and 10.0 both give "10.00" and collapse
    // into one entry.
    if (low == high) return {low};
    return {low, high};
}

std::vector<std::string> QDItem::priceRangeWithSku() const {
    if (auto sku = selectedSku()) {
        // The SKU's price is returned as the raw text, without "%0.2f".
        if (sku->price) return {*sku->price};
        return {};
    }
    return priceRange();
}

std::string QDItem::priceRangeString() const { return QDDataItem::joined(priceRange(), "~"); }

std::vector<std::shared_ptr<QDPostageMode>> QDItem::postageModesForDivision(const std::string& divisionCode) const {
    // The template is used only when postage_id is non-zero and a template has been set.
    if (postage_id != 0 && postage_) return postage_->postageModesForDivision(divisionCode);
    return QDPostage::postageModesForAuction(*this);
}

const std::unordered_map<std::string, std::shared_ptr<QDPropValue>>& QDItem::propValuesMap() const {
    if (propValuesMap_) return *propValuesMap_;
    // The map is emplaced before it is filled, so every later call returns it, even the empty one
    // from the return just below.
    auto& map = propValuesMap_.emplace();
    // A props_name of "" returns with no aliases read. A nil props_name still reads property_alias
    // below.
    if (props_name && props_name->empty()) return map;
    // "pid:vid:property name:value name"; a part without a pid and a vid says nothing.
    for (auto& part : parts(props_name)) {
        auto f = NSString::componentsSeparatedByString(part, ":");
        if (f.size() < 2) continue;
        // "10:20:Colour:Black" gives pid 10, vid 20, name "Colour" and prop_name "Black".
        auto value = makePropValue(Value(f[0]).intValue(), Value(f[1]).intValue(),
                                   f.size() > 2 ? QDText(f[2]) : std::nullopt,
                                   f.size() > 3 ? QDText(f[3]) : std::nullopt);
        // The key is rebuilt from the parsed ints, so "010:20" is stored as "10:20". A later
        // duplicate replaces the earlier one.
        map[NSString::stringWithFormat("%d:%d", value->pid, value->vid)] = value;
    }
    // "pid:vid:alias": renames a value, or adds one the item's own names lack.
    if (!QDDataItem::isEmpty(property_alias)) {
        for (auto& part : parts(property_alias)) {
            auto f = NSString::componentsSeparatedByString(part, ":");
            if (f.size() < 3) continue;
            // The alias key uses the raw text, so it only matches when it is already in the
            // "%d:%d" form.
            std::string key = f[0] + ":" + f[1];
            auto found = map.find(key);
            if (found != map.end()) {
                // Only prop_name changes, in place on the value object the map shares.
                found->second->prop_name = f[2];
            } else {
                map[key] = makePropValue(Value(f[0]).intValue(), Value(f[1]).intValue(), "自定义属性", f[2]);
            }
        }
    }
    return map;
}

std::optional<std::vector<std::shared_ptr<QDPropList>>> QDItem::skuPropsList() const {
    // Only a successful build is cached.
    if (skuPropsList_) return skuPropsList_;
    const auto& values = propValuesMap();
    std::vector<std::shared_ptr<QDPropList>> lists;
    std::unordered_map<std::string, std::shared_ptr<QDPropList>> byPid;
    std::unordered_set<std::string> seen;

    // The first SKU fixes the properties and their order.
    const QDSku* first = nullptr;
    // Null SKUs are skipped when picking the first one.
    for (auto& sku : skus_)
        if (sku) {
            first = sku.get();
            break;
        }
    if (first) {
        for (auto& part : parts(first->properties)) {
            auto found = values.find(part);
            // One property of the first SKU with no defined value makes the whole answer nullopt.
            if (found == values.end()) return std::nullopt;
            auto list = QDModel::model<QDPropList>();
            list->cid = found->second->cid;
            list->pid = found->second->pid;
            list->name = found->second->name;
            lists.push_back(list);
            // Keyed by the pid as text, so the SKUs' values can find their list below.
            byPid[std::to_string(list->pid)] = list;
        }
    }
    for (auto& sku : skus_) {
        if (!sku) continue;
        for (auto& part : parts(sku->properties)) {
            // Each "pid:vid" is added once over all SKUs, in the order it first occurs.
            if (seen.count(part)) continue;
            auto found = values.find(part);
            if (found == values.end()) return std::nullopt;
            auto list = byPid.find(std::to_string(found->second->pid));
            // A value whose pid is not among the first SKU's properties is dropped.
            if (list != byPid.end()) list->second->props.push_back(found->second);
            seen.insert(part);
        }
    }
    skuPropsList_ = std::move(lists);
    return skuPropsList_;
}

bool QDItem::isTicketCodeAuction() const {
    // When a detail record exists, it decides alone, and missing tags mean false.
    if (auctionMoreDetail) {
        auto& tags = auctionMoreDetail->itemTags;
        return tags && tags->voucher && tags->voucher->isTrue();
    }
    // The category list is used only when there is no detail record.
    return voucherCategories().count(cid) > 0;
}

QDText QDItem::qenkeParams() const {
    // Only a dictionary holding "zvn" gives parameters.
    const Value* zvn = extraProperties.isDictionary() ? extraProperties.dictionaryPtr()->find("zvn") : nullptr;
    if (!zvn) return std::nullopt;
    // "%@" writes the value's description.
    return NSString::stringWithFormat("zvn=%@;", *zvn);
}

std::string QDItem::itemLinkForWeb() const {
    auto id = num_iid();
    // A missing id leaves "id=" with nothing after it.
    return QDDataItem::marketplaceURL(QDDataItem::kItemSiteHost, "/item.htm?id=" + (id ? id->stringValue() : ""));
}

std::string QDItem::itemLinkForWap() const {
    auto id = num_iid();
    return QDDataItem::marketplaceURL(QDDataItem::kMobileAuctionSiteHost,
                                      "/auction/item_detail-0db2-" + (id ? id->stringValue() : "") + ".jhtml");
}
