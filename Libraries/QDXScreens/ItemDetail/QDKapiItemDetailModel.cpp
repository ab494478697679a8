/*
 * Loads one item's detail through a KAPIItemDetailRequest and turns the answer into records and
 * display texts. loadMore starts the request and marks the status loading. requestDidFinishLoad
 * checks the answer with itemDetailAnswerIsReadable, then either parses it in
 * itemDetailRequestDidSucceed or routes it to requestDidLoadFailed. Parsing fills the records and
 * runs processSpu, processSku and processPromotion before the base class is told. The SPU rows,
 * price range and promotion price are cached by those steps, while the other derived values are
 * recomputed from the records on each call.
 */
#include "QDKapiItemDetailModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIItemDetailRequest.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Storage/Configuration.h"

// These names are registered read-only, so they can be read by name but not set through the
// registry.
QD_REGISTER_CLASS(QDKapiItemDetailModel, b) {
    b.readonlyProperty("itemId", &QDKapiItemDetailModel::itemId);
    b.readonlyProperty("loadStatus", &QDKapiItemDetailModel::loadStatus);
    b.readonlyProperty("itemPriceRange", &QDKapiItemDetailModel::itemPriceRange);
    b.readonlyProperty("promotionPrice", &QDKapiItemDetailModel::promotionPrice);
    b.readonlyProperty("spuNames", &QDKapiItemDetailModel::spuNames);
    b.readonlyProperty("spuValues", &QDKapiItemDetailModel::spuValues);
}

namespace {

constexpr const char* kYen = "¥";
constexpr const char* kDefaultMarketplaceTimeZone = "Asia/Shanghai";
constexpr const char* kDefaultItemWebURL = "https://item.quenda.example";

// Converts whole fen to yuan before formatting: 1999 fen becomes "¥" followed by
// moneyString(19.99).
std::string yen(double fen) { return kYen + QDDataItem::moneyString(fen / 100.0); }

// Accepts any value that reads as text and passes isDecimalAmount with the flag true, which is the
// price check; the id check below passes false instead.
bool itemDetailAmount(const Value& value) {
    const QDText text = QDDataItem::textOf(value);
    return text && QDDataItem::isDecimalAmount(*text, true);
}

// An answer the page can show: an item with the id it opens (a whole number), a title and a
// price that came as texts, the price an amount, its sale state, and, for an item sold by
// SKUs, each SKU's price an amount. Without one of them the answer is damaged, never an item
// titled "0" for ¥0.00, a range from ¥0.00 or an item off sale; what may be missing (pictures,
// delivery, promotions, SKUs of an item that lists none) keeps its default.
bool itemDetailAnswerIsReadable(const Value& data) {
    const Value item = data["item"];
    const Value title = item["title"], price = item["price"], status = item["itemStatus"];
    // Title, price and status must be JSON strings themselves, not just values convertible to
    // text, and a missing or non-dictionary "item" fails here.
    if (!item.isDictionary() || !title.isString() || !price.isString() || !status.isString()) return false;
    if (title.stringPtr()->empty() || status.stringPtr()->empty() || !itemDetailAmount(price)) return false;
    // The id goes through textOf, so it need not be a JSON string, but it must pass the stricter
    // isDecimalAmount(…, false).
    const QDText id = QDDataItem::textOf(item["itemNumId"]);
    if (!id || !QDDataItem::isDecimalAmount(*id, false)) return false;
    // Only an item whose "sku" flag reads true has its SKU list checked; any other item is already
    // readable at this point.
    if (!QDDataItem::isTrue(QDDataItem::textOf(item["sku"]))) return true;
    const Value sku = data["sku"];
    const Value skus = sku["skus"];
    // "sku" and "skus" may each be absent, but if present they must be a dictionary and an array;
    // an absent list passes with nothing checked.
    if ((!sku.isNil() && !sku.isDictionary()) || (!skus.isNil() && !skus.isArray())) return false;
    // One entry that is not a dictionary, or whose price is not an amount, fails the whole answer.
    if (auto& list = skus.arrayPtr())
        for (const Value& entry : *list)
            if (!entry.isDictionary() || !itemDetailAmount(entry["price"])) return false;
    return true;
}

// The one formatter of seckill start times, in the marketplace's zone.
NSDateFormatter& seckillFormatter() {
    // The formatter is built once and kept; zoneName remembers which configured name its zone was
    // set from.
    static std::shared_ptr<NSDateFormatter> formatter;
    static std::string zoneName;
    if (!formatter) {
        formatter = std::make_shared<NSDateFormatter>();
        formatter->setDateFormat("yyyy-MM-dd HH:mm:ss");
    }
    // The configuration is read on every call, so a changed zone takes effect on the next
    // countdown.
    std::string configured = Configuration::stringForKeyPath("itemDetail.marketplaceTimeZone", kDefaultMarketplaceTimeZone);
    if (configured != zoneName || !formatter->timeZone()) {
        auto zone = NSTimeZone::timeZoneWithName(configured);
        // An unknown zone name falls back to a fixed UTC+8 offset; the name is still recorded, so
        // the lookup is not retried until the configuration changes.
        formatter->setTimeZone(zone ? zone : NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600));
        zoneName = configured;
    }
    return *formatter;
}

}  // namespace

QDKapiItemDetailModel::QDKapiItemDetailModel(std::string itemId) : itemId_(std::move(itemId)) {}

// lock() gives null once the request is gone; otherwise the running request is detached so it
// never calls back into this destroyed model.
QDKapiItemDetailModel::~QDKapiItemDetailModel() { QDRequestModelSupport::detachRequest(sentRequest_.lock()); }

// ---------------------------------------------------------------- loading

void QDKapiItemDetailModel::loadMore(unsigned, bool) {
    // Either a request the base class tracks or the status set by startLoadData blocks a second
    // load; the cache policy and the more flag are not used.
    if (isLoading() || loadStatus_ == kLoading) return;
    startLoadData();
}

void QDKapiItemDetailModel::startLoadData() {
    auto request = std::make_shared<KAPIItemDetailRequest>();
    request->setV("2.0");
    request->setItemNumId(itemId_);
    QDRequestModelSupport::send(*this, request);
    // Held weakly, so the model does not keep the request alive; the reference exists only so the
    // destructor can detach it.
    sentRequest_ = request;
    loadStatus_ = kLoading;
}

void QDKapiItemDetailModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    Value data = QDRequestModelSupport::responseJSONOf(request);
    if (!data.isDictionary() || !itemDetailAnswerIsReadable(data)) {
        // An answer without its detail object, or with an item that has no readable title
        // and price, is a failed load, not an empty item.
        requestDidLoadFailed(request);
        return;
    }
    // The records are parsed before the base call, which tells delegates the load finished, so
    // they read the new records and not the old ones.
    itemDetailRequestDidSucceed(data);
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDKapiItemDetailModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    // The status becomes kFailed before the base class reports the failure.
    itemDetailRequestDidFailed();
    QDSDKRequestModel::requestDidLoadFailed(request);
}

void QDKapiItemDetailModel::itemDetailRequestDidSucceed(const Value& data) {
    // A key that is missing or not a dictionary sets the record to null, so a reload never keeps a
    // record from an earlier answer.
    auto record = [&]<class T>(const char* key, std::shared_ptr<T>& into) {
        Value json = data[key];
        into = json.isDictionary() ? QDModel::modelWithJSON<T>(json) : nullptr;
    };
    // A list that is missing or not an array becomes nullopt, which is distinct from an empty
    // list.
    auto list = [&]<class T>(const char* key, std::optional<std::vector<std::shared_ptr<T>>>& into) {
        Value json = data[key];
        if (json.isArray()) into = QDModel::modelArrayWithJSON<T>(json);
        else into.reset();
    };
    record("item", item);
    record("trade", trade);
    record("delivery", delivery);
    record("sku", skuInfo);
    record("swarmItemInfo", swarmItemInfo);
    list("promotion", promotion);
    list("props", props);
    list("guarantees", guarantees);

    // The seller is built by hand from "seller": uid is the text of "userNumId", and user_id is
    // the decimal parsed from it, or null when uid is missing.
    Value sellerJSON = data["seller"];
    auto user = QDModel::model<QDUser>();
    user->uid = QDDataItem::textOf(sellerJSON["userNumId"]);
    user->user_id = user->uid ? NSDecimalNumber::decimalNumberWithString(*user->uid) : nullptr;
    user->nick = QDDataItem::textOf(sellerJSON["nick"]);
    user->type = QDDataItem::textOf(sellerJSON["type"]);
    user->seller_credit = QDModel::model<QDUserCredit>();
    user->seller_credit->level = sellerJSON["credit"]["level"].intValue();
    seller = user;

    // These steps read item, skuInfo, swarmItemInfo and promotion, so they must run after the
    // records above are set.
    processSpu();
    processSku();
    processPromotion();
    loadStatus_ = kLoaded;
}

// ---------------------------------------------------------------- processing

void QDKapiItemDetailModel::processSpu() {
    // Each property that has a name adds one row, so names and values stay the same length and
    // aligned by index. A value's alias wins over its name, and values with neither are skipped;
    // alias "深红" and name "蓝" give "深红, 蓝".
    std::vector<std::string> names, values;
    if (props) {
        for (const auto& property : *props) {
            if (!property) continue;
            std::vector<std::string> texts;
            for (const auto& value : property->values()) {
                if (!value) continue;
                if (!QDDataItem::isEmpty(value->valueAlias)) texts.push_back(*value->valueAlias);
                else if (!QDDataItem::isEmpty(value->name)) texts.push_back(*value->name);
            }
            if (!property->propName) continue;
            names.push_back(*property->propName);
            values.push_back(QDDataItem::joined(texts, ", "));
        }
    }
    spuNames_ = std::move(names);
    spuValues_ = std::move(values);
}

// For a SKU item the range runs from the cheapest to the dearest SKU. A null SKU counts as 0, and
// an empty list gives 0 for both ends.
void QDKapiItemDetailModel::processSku() {
    if (isSkuItem()) {
        double minimum = 0, maximum = 0;
        bool first = true;
        if (skuInfo) {
            for (const auto& sku : skuInfo->skus) {
                double price = sku ? QDDataItem::doubleOf(sku->price) : 0;
                // The first price seeds both ends, so the initial 0 cannot pull the minimum down.
                if (first) minimum = maximum = price, first = false;
                minimum = std::min(minimum, price);
                maximum = std::max(maximum, price);
            }
        }
        itemPriceRange_ = yen(minimum);
        // Prices 1500 and 2990 give yen(1500) + "~" + moneyString(29.90); the upper end carries no
        // "¥".
        if (minimum != maximum) *itemPriceRange_ += "~" + QDDataItem::moneyString(maximum / 100.0);
    } else {
        itemPriceRange_ = yen(item ? QDDataItem::doubleOf(item->price) : 0);
    }
}

void QDKapiItemDetailModel::processPromotion() {
    // Precedence is the external promotion, then the group-buy activity price in fen, then the
    // first promotion entry that has a price.
    if (externalPromotion_) {
        auto swarm = externalPromotion_->swarm_prom();
        // priceRangeString is already text, so only "¥" is prepended; without a swarm promotion
        // the result is "¥" alone.
        promotionPrice_ = kYen + (swarm ? swarm->priceRangeString() : std::string());
    } else if (swarmItemInfo && swarmItemInfo->activityPrice) {
        promotionPrice_ = yen(QDDataItem::doubleOf(swarmItemInfo->activityPrice));
    } else if (promotion) {
        for (const auto& entry : *promotion) {
            if (entry && !QDDataItem::isEmpty(entry->price())) {
                // A promotion's price is already yuan text with "元" removed, so it gets no fen
                // conversion.
                promotionPrice_ = kYen + *entry->price();
                break;
            }
        }
    }
    // Hyphens become "~" so a range such as "10-20" reads "10~20", like itemPriceRange.
    if (promotionPrice_) promotionPrice_ = NSString::stringByReplacingOccurrencesOfString(*promotionPrice_, "-", "~");
}

void QDKapiItemDetailModel::setExternalPromotion(std::shared_ptr<QDItemPromotion> promotion) {
    externalPromotion_ = std::move(promotion);
    // The promotion price is recomputed at once, so readers see the new promotion without a
    // reload.
    processPromotion();
}

// ---------------------------------------------------------------- derived values

QDText QDKapiItemDetailModel::itemImageUrlPath() const {
    if (!item || item->picsPath.empty()) return std::nullopt;
    return item->picsPath.front();
}

std::string QDKapiItemDetailModel::deliveryInfo() const {
    using QDDataItem::textOrEmpty;
    // A missing delivery record counts as kind 0.
    int32_t kind = delivery ? QDDataItem::intOf(delivery->deliveryFeeType) : 0;
    // Kind 0 or 2 gives "至全国 " followed by the delivery title.
    if (kind == 0 || kind == 2) return "至全国 " + (delivery ? textOrEmpty(delivery->title) : std::string());
    std::vector<std::string> fees;
    // Any other kind implies delivery is non-null. Fees without a title are skipped: destination
    // "X" with fees "A" and "B" gives "至X A; B".
    for (const auto& fee : delivery->deliveryFees)
        if (fee && fee->title) fees.push_back(*fee->title);
    return "至" + textOrEmpty(delivery->destination) + " " + QDDataItem::joined(fees, "; ");
}

std::string QDKapiItemDetailModel::promotionInfo() const {
    // For a group-buy item the fixed notice replaces every promotion text.
    if (swarmItemInfo) return kGroupBuyNotice;
    std::vector<std::string> names, lines;
    if (promotion) {
        for (const auto& entry : *promotion) {
            if (!entry || !entry->name) continue;
            std::string detail = entry->promotionDetail();
            if (detail.empty()) continue;
            // Promotions are grouped by name in first-seen order: two "满减" entries with details
            // "a" and "b" make the single line "满减: a; b". Entries with no name or an empty detail
            // add nothing.
            auto at = std::find(names.begin(), names.end(), *entry->name);
            if (at == names.end()) {
                names.push_back(*entry->name);
                lines.push_back(*entry->name + ": " + detail);
            } else {
                lines[size_t(at - names.begin())] += "; " + detail;
            }
        }
    }
    return QDDataItem::joined(lines, "\n");
}

QDText QDKapiItemDetailModel::qenkeParams() const {
    // The "zvn" value is written through description() as it is, giving "zvn=<value>;"; without
    // the key the result is nil.
    const Value* zvn = extraProperties.isDictionary() ? extraProperties.dictionaryPtr()->find("zvn") : nullptr;
    if (!zvn) return std::nullopt;
    return "zvn=" + zvn->description() + ";";
}

std::shared_ptr<QDWapItem> QDKapiItemDetailModel::qdWapItem() const {
    auto wap = QDModel::model<QDWapItem>();
    wap->item_id = item ? item->itemNumId : std::nullopt;
    wap->setTitle(item ? item->title : std::nullopt);
    // The price is converted to yuan text with no "¥".
    wap->setPrice(QDDataItem::moneyString((item ? QDDataItem::doubleOf(item->price) : 0) / 100.0));
    wap->setPic_url(itemImageUrlPath());
    wap->detail_url = itemLinkForWeb();
    wap->desc = item ? item->title : std::nullopt;
    wap->sellerInfo = seller;
    if (item) {
        uint32_t position = 0;
        // Images are numbered 0, 1, 2 … in picsPath order.
        for (const auto& path : item->picsPath) {
            auto image = QDModel::model<QDItemImg>();
            image->url = path;
            image->position = position++;
            wap->item_imgs.push_back(image);
        }
    }
    return wap;
}

QDText QDKapiItemDetailModel::seckillWattingTime() const {
    if (!isSeckillItem()) return std::nullopt;
    QDText startText = item->tagParam("seckillstart");
    if (!startText) return std::nullopt;
    auto start = seckillFormatter().dateFromString(*startText);
    if (!start) return std::nullopt;
    double difference = start->timeIntervalSince1970 - VOX::timestamp().timeIntervalSince1970;
    // At least one whole second must remain; NaN fails the >= test and is rejected too.
    if (!(difference >= 1)) return std::nullopt;  // also rejects NaN
    // Clamping to 1e15 keeps the cast to int64 from overflowing.
    int64_t seconds = int64_t(std::trunc(std::min(difference, 1e15)));
    std::string text;
    // Seconds are dropped and minutes are always written. For example, 90061 seconds gives
    // "1天1小时1分钟", and 59 seconds gives "0分钟".
    if (seconds >= 86400) text += std::to_string(seconds / 86400) + "天";
    seconds %= 86400;
    if (seconds >= 3600) text += std::to_string(seconds / 3600) + "小时";
    text += std::to_string((seconds % 3600) / 60) + "分钟";
    return text;
}

std::string QDKapiItemDetailModel::itemLinkForWeb() const {
    std::string base = Configuration::stringForKeyPath("itemDetail.itemWebURL", kDefaultItemWebURL);
    // The id is percent-escaped so reserved characters cannot break the query.
    return base + "/item.htm?id=" +
           NSString::stringByAddingPercentEscapes(itemId_, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
}

bool QDKapiItemDetailModel::swarmStatusIs(std::string_view status) const {
    return swarmItemInfo && QDDataItem::equals(swarmItemInfo->swarmItemStatus, status);
}

bool QDKapiItemDetailModel::canBuy() const {
    if (!trade || !trade->isBuySupport()) return false;
    // A group-buy item is buyable only while its status is "AVAIL_BUY".
    return !swarmItemInfo || swarmStatusIs("AVAIL_BUY");
}

// A group-buy item never goes to the cart.
bool QDKapiItemDetailModel::canAddToCart() const { return trade && trade->isCartSupport() && !swarmItemInfo; }

std::string QDKapiItemDetailModel::titleForBuyButton() const {
    if (canBuy()) {
        // A buyable seckill item with no countdown left, because it has started or its start is
        // unreadable, gets the seckill wording.
        if (isSeckillItem() && !seckillWattingTime() && !swarmItemInfo) return "立即秒杀";
        if (!swarmItemInfo) return "立即购买";
        if (swarmStatusIs("AVAIL_BUY")) return "参团购买";
        return "立即购买";
    }
    // Swarm statuses are checked before the item status, so a finished group buy reads "已结束" even
    // if the item is off sale.
    if (swarmStatusIs("WAIT_FOR_START")) return "即将开始";
    if (swarmStatusIs("EXIST_HOLDER")) return "还有机会";
    if (swarmStatusIs("NO_STOCK")) return "卖光了";
    if (swarmStatusIs("OUT_OF_TIME")) return "已结束";
    // The status must equal "正常" exactly; a missing item reads as off sale.
    if (!item || !QDDataItem::equals(item->itemStatus, "正常")) return "此宝贝已下架";
    if (isSeckillItem() && seckillWattingTime()) return "秒杀即将开始";
    int32_t tradeTag = trade ? trade->tagValue() : 0;
    // When both the auction and recharge bits are set, the auction text wins.
    if (tradeTag & QDKapiItemTrade::kTagAuction) return "暂不支持手机拍卖";
    if (tradeTag & QDKapiItemTrade::kTagRecharge) return "请至充值中心购买";
    if (canAddToCart()) return "请加入购物车";
    return "暂不支持手机购买";
}
