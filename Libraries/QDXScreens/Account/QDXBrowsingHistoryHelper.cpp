/*
 * Keeps the item and shop browsing lists in the standard user defaults. Each add method checks its
 * fields, builds a dictionary record and hands it to recordBrowsingHistory. That function reads
 * the stored array, drops the old entry with the same unique key, puts the record first, trims the
 * list and writes it back. The entry points for favourites, shops and items only turn their
 * objects' fields into text and call the two named add methods. The read methods return stored
 * values unchanged, and the counts treat anything that is not an array as zero.
 */
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryHelper.h"

#include <string>

#include "Libraries/QDSDK/Classes/Models/QDFavoriteItem.h"
#include "Libraries/QDSDK/Classes/Models/QDItem.h"
#include "Libraries/QDSDK/Classes/Models/QDShop.h"
#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/Storage/NSUserDefaults.h"

// Registers the two add methods as class selectors by name, so callers that send those selectors
// reach the static methods.
QD_REGISTER_CLASS(QDXBrowsingHistoryHelper, b) {
    b.classSelector("addAuctionItemWithNumId:price:promotionPrice:picURL:",
                    &QDXBrowsingHistoryHelper::addAuctionItemWithNumIdPricePromotionPricePicURL);
    b.classSelector("addShopItemWithSellerId:title:picURL:shopId:",
                    &QDXBrowsingHistoryHelper::addShopItemWithSellerIdTitlePicURLShopId);
}

namespace {

// The record's text under the key ("" when it has none).
std::string browsingHistoryText(const Value& record, const char* key) { return record[key].asString().value_or(""); }

// Puts the record at the front of the stored list, in place of the first entry whose
// uniqueKey text equals the record's, keeps the newest kMaxHistoryCount and writes the
// defaults at once.
void recordBrowsingHistory(const char* listKey, Dictionary record, const char* uniqueKey) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    Array list;
    if (Value stored = defaults->arrayForKey(listKey); stored.isArray()) list = *stored.arrayPtr();
    const std::string unique = record.get(uniqueKey).asString().value_or("");
    // Entries that are not dictionaries, or whose key value is not a string, never match. Only the
    // first match is removed, so duplicates already stored stay.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->isDictionary() && (*it)[uniqueKey].isString() && browsingHistoryText(*it, uniqueKey) == unique) {
            list.erase(it);
            break;
        }
    }
    // Recording a stored record again moves it to the front without growing the list. A new record
    // on a full list of 18 makes 19, and the resize drops the last, oldest entry.
    list.insert(list.begin(), Value(std::move(record)));
    if (list.size() > QDXBrowsingHistoryHelper::kMaxHistoryCount) list.resize(QDXBrowsingHistoryHelper::kMaxHistoryCount);
    defaults->setObjectForKey(Value(std::move(list)), listKey);
    // Written out at once instead of waiting for the defaults' own saving.
    defaults->synchronize();
}

QDText browsingHistoryDecimalText(const std::shared_ptr<NSDecimalNumber>& number) {
    // An absent number gives absent text, which the add methods treat as a missing required field.
    return number ? QDText(number->stringValue()) : std::nullopt;
}

size_t browsingHistoryCount(const char* listKey) {
    Value list = NSUserDefaults::standardUserDefaults()->arrayForKey(listKey);
    return list.isArray() ? list.count() : 0;
}

}  // namespace

std::shared_ptr<QDXBrowsingHistoryHelper> QDXBrowsingHistoryHelper::shareHelper() {
    // Function-local static: created on the first call and shared after that.
    static const auto helper = std::make_shared<QDXBrowsingHistoryHelper>();
    return helper;
}

void QDXBrowsingHistoryHelper::addAuctionItemWithNumIdPricePromotionPricePicURL(const QDText& numId,
                                                                                const QDText& price,
                                                                                const QDText& promotionPrice,
                                                                                const QDText& picURL) {
    if (QDDataItem::isEmpty(numId) || QDDataItem::isEmpty(price) || QDDataItem::isEmpty(picURL)) return;
    recordBrowsingHistory(kAuctionHistoryKey,
                          Dictionary{{"numId", Value(*numId)},
                                     {"price", Value(*price)},
                                     {"promotion", Value(promotionPrice.value_or(""))},
                                     {"pic", Value(*picURL)},
                                     {"type", Value(kAuctionType)}},
                          "numId");
}

void QDXBrowsingHistoryHelper::addShopItemWithSellerIdTitlePicURLShopId(const QDText& sellerId, const QDText& title,
                                                                        const QDText& picURL, const QDText& shopId) {
    if (!sellerId || QDDataItem::isEmpty(title) || QDDataItem::isEmpty(picURL) || QDDataItem::isEmpty(shopId)) return;
    // Shops without a seller id are told apart by their shop ids.
    const char* uniqueKey = sellerId->empty() ? "shopId" : "sellerId";
    recordBrowsingHistory(kShopHistoryKey,
                          Dictionary{{"shopId", Value(*shopId)},
                                     {"sellerId", Value(*sellerId)},
                                     {"title", Value(*title)},
                                     {"pic", Value(*picURL)},
                                     {"type", Value(kShopType)}},
                          uniqueKey);
}

void QDXBrowsingHistoryHelper::addHistoryWithFavoriteItem(const std::shared_ptr<NSObject>& favoriteItem) {
    auto favorite = std::dynamic_pointer_cast<QDFavoriteItem>(favoriteItem);
    if (!favorite) return;
    // favoriteType 1 takes the item path with an empty, but present, promotion price. Any other
    // value takes the shop path.
    if (favorite->favoriteType() == 1) {
        addAuctionItemWithNumIdPricePromotionPricePicURL(browsingHistoryDecimalText(favorite->num_iid()),
                                                         favorite->price(), std::string(), favorite->pic_url());
        return;
    }
    auto shop = favorite->shopItem();
    // Without a shop item, or with one whose sid is absent, the shop id is absent and nothing is
    // recorded.
    addShopItemWithSellerIdTitlePicURLShopId(favorite->ownerNumid, favorite->title(), favorite->pic_url(),
                                             browsingHistoryDecimalText(shop ? shop->sid : nullptr));
}

void QDXBrowsingHistoryHelper::addShopItemWithShopItem(const std::shared_ptr<NSObject>& shopItem) {
    auto shop = std::dynamic_pointer_cast<QDShop>(shopItem);
    if (!shop) return;
    const QDText sid = browsingHistoryDecimalText(shop->sid);
    // The same text fills both fields. When sid is absent, the seller id is absent too, so nothing
    // is recorded.
    addShopItemWithSellerIdTitlePicURLShopId(sid, shop->title, shop->pic_path(), sid);
}

void QDXBrowsingHistoryHelper::addAuctionItemWith(const std::shared_ptr<NSObject>& item) {
    auto auction = std::dynamic_pointer_cast<QDItem>(item);
    if (!auction) return;
    addAuctionItemWithNumIdPricePromotionPricePicURL(browsingHistoryDecimalText(auction->num_iid()), auction->price(),
                                                     std::nullopt, auction->pic_url());
}

// Returned as stored, so it may be nil or a non-array. QDXBrowsingHistoryDataSource turns anything
// that is not an array into an empty list.
Value QDXBrowsingHistoryHelper::auctionArray() { return NSUserDefaults::standardUserDefaults()->arrayForKey(kAuctionHistoryKey); }

Value QDXBrowsingHistoryHelper::shopArray() { return NSUserDefaults::standardUserDefaults()->arrayForKey(kShopHistoryKey); }

size_t QDXBrowsingHistoryHelper::auctionHistoryCount() { return browsingHistoryCount(kAuctionHistoryKey); }

size_t QDXBrowsingHistoryHelper::shopHistoryCount() { return browsingHistoryCount(kShopHistoryKey); }

void QDXBrowsingHistoryHelper::clearBrowsingHistory() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    // The keys are removed rather than set to empty arrays, so the lists go back to absent and
    // both counts read zero.
    defaults->removeObjectForKey(kShopHistoryKey);
    defaults->removeObjectForKey(kAuctionHistoryKey);
    defaults->synchronize();
}
