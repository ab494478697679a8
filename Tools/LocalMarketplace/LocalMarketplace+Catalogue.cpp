// Catalogue answers: items, shops, categories, search, favourites and group buying.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>

#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;
using Answer = LocalMarketplace::Answer;
using Call = LocalMarketplace::Call;

namespace {

// The page size used when a caller asks for none, or for one outside 1 to kMaxPageSize.
constexpr int64_t kDefaultPageSize = 20;
// Sizes above this are not clamped to it; they fall back to kDefaultPageSize instead.
constexpr int64_t kMaxPageSize = 100;

// The page of a list: page numbers from 1, sizes from 1 to kMaxPageSize.
std::vector<Value> pageOf(const std::vector<Value>& all, int64_t page, int64_t size) {
    // An out-of-range size is replaced, not limited. For example, 500 or 0 both become 20.
    if (size <= 0 || size > kMaxPageSize) size = kDefaultPageSize;
    if (page <= 0) page = 1;
    std::vector<Value> out;
    // This rejects pages starting well past the end. With 45 values and size 20, page 3 starts at
    // 40 and gives 5 values, while page 4 gives none. A page starting exactly at the end passes
    // this test and comes back empty from the loop.
    if ((page - 1) > int64_t(all.size()) / size) return out;
    // Copies at most size values, starting at (page - 1) * size.
    for (size_t i = size_t((page - 1) * size); i < all.size() && out.size() < size_t(size); ++i) out.push_back(all[i]);
    return out;
}

// Wraps a vector of values into one array Value for an answer.
Value arrayOf(std::vector<Value> values) { return Value(Array(std::move(values))); }

// The size suffix of a list picture, which the client cuts off to name the picture itself.
constexpr const char* kListPictureSuffix = "_80x80.jpg";

// A group buy runs from a day ago to seven days ahead, in milliseconds since 1970.
int64_t swarmStart() { return int64_t(now() - 86400) * 1000; }
// Both ends are taken from the clock at each call, so a group buy's window moves with the present.
// The start and end are read separately.
int64_t swarmEnd() { return int64_t(now() + 7 * 86400) * 1000; }

// A buyer's rate of an item, the n-th of its rates (newest first): of every ten, eight
// are good ("1"), one neutral ("0") and one bad ("-1").
const char* itemRateType(int64_t n) { return n % 10 < 8 ? "1" : n % 10 == 8 ? "0" : "-1"; }

// A buyer's rate sent without words.
constexpr const char* kRateWithoutWords = "此用户没有填写评价。";

// A seller's rates: this many for each of its items, typed by itemRateType in turn.
constexpr int kSellerRatesPerItem = 2;

// The share of a seller's rates that are good, as the shop's card shows it ("87.50%"); none without rates.
std::optional<std::string> sellerGoodPercent(int64_t items) {
    // Each of a seller's items stands for kSellerRatesPerItem rates.
    const int64_t rates = items * kSellerRatesPerItem;
    // With no items there are no rates, so shopInfo leaves "sellerGoodPercent" out of the card.
    if (rates <= 0) return std::nullopt;
    int64_t good = 0;
    // Counts the good rates among positions 0 to rates - 1. For example, 8 items give 16 rates;
    // positions 0–7 and 10–15 are good, 14 in all, which gives "87.50%".
    for (int64_t n = 0; n < rates; ++n) good += std::string(itemRateType(n)) == "1";
    char text[32];
    // Two decimals and a literal percent sign. The buffer holds any value from 0 to 100.
    std::snprintf(text, sizeof text, "%.2f%%", 100.0 * double(good) / double(rates));
    return std::string(text);
}

// How many of an item's count rates are of a type ("" all).
int64_t itemRateCount(int64_t count, const std::string& type) {
    // There are eight good rates per full ten, plus up to eight of the rest. For example, count 19
    // gives 16 good, 2 neutral (positions 8 and 18) and 1 bad (position 9), 19 in all.
    if (type == "1") return count / 10 * 8 + std::min<int64_t>(count % 10, 8);
    // A neutral rate takes position 8 of each ten, so a remainder of 9 adds one more.
    if (type == "0") return count / 10 + (count % 10 > 8 ? 1 : 0);
    // A bad rate takes position 9 of each ten, so only full tens hold one.
    if (type == "-1") return count / 10;
    return count;
}

// The position among all rates of the k-th rate of a type ("" all).
int64_t itemRateIndex(int64_t k, const std::string& type) {
    // This inverts itemRateCount's layout. The k-th good rate skips positions 8 and 9 of each ten;
    // for example, k = 9 gives 11, and itemRateType(11) is "1".
    if (type == "1") return k / 8 * 10 + k % 8;
    // Neutral rates sit at 8, 18, 28 and so on.
    if (type == "0") return k * 10 + 8;
    // Bad rates sit at 9, 19, 29 and so on.
    if (type == "-1") return k * 10 + 9;
    // With no type, the k-th rate is simply position k.
    return k;
}

}  // namespace

// ---------------------------------------------------------------- catalogue helpers

Value LocalMarketplace::itemOf(const std::string& itemId) const {
    // An unknown id gives a nil Value, which every caller tests with isNil.
    auto it = items_.find(itemId);
    return it == items_.end() ? Value() : it->second;
}

Value LocalMarketplace::shopOf(const std::string& shopId) const {
    auto it = shops_.find(shopId);
    return it == shops_.end() ? Value() : it->second;
}

// Matches the text given against either the seller's id or its nick. The first match in shops_'s
// iteration order wins, and no match gives a nil Value.
Value LocalMarketplace::shopOfSeller(const std::string& sellerId) const {
    for (auto& [id, shop] : shops_)
        if (textOf(shop["sellerId"]) == sellerId || textOf(shop["sellerNick"]) == sellerId) return shop;
    return Value();
}

std::string LocalMarketplace::pictureURL(const std::string& itemId, int index) const {
    // For example, item "123" at index 0 gives the picture origin followed by "/pic/123_0.jpg".
    return origin(Host::Pictures) + "/pic/" + itemId + "_" + std::to_string(index) + ".jpg";
}

// A short picture path ("i<digit>/<name>"), which the application completes with the
// picture host pattern and "/tps/".
std::string LocalMarketplace::shortPicturePath(const std::string& itemId, int index) const {
    // The digit after "i" is the id's last character, so the id must not be empty. For example,
    // "123" at index 0 gives "i3/123_0.jpg".
    return "i" + itemId.substr(itemId.size() - 1) + "/" + itemId + "_" + std::to_string(index) + ".jpg";
}

// An item as the search lists give it: its price, struck through, and the price its page
// sells it at ("promotionPrice") where that is another.
Value LocalMarketplace::wapItem(const Value& item) const {
    // The listed price is the item's own; the selling price is the one the item page uses. Both
    // are integers that yuan() renders.
    std::string id = textOf(item["itemId"]);
    Value shop = shopOf(textOf(item["shopId"]));
    // A single name holds the listed price and the selling price of one item.
    const int64_t listed = integerOf(item["price"]), selling = MarketplaceMethods::sellingPrice(item);
    // A group buy's price is the one in force, not the item's own promotion.
    const bool limitPromotion = item["promotion"].isDictionary() && !item["swarm"].isDictionary();
    // The three post-fee fields all carry the same value. The stock is what piecesLeft gives for
    // the item as a whole, with no SKU.
    Value out = Value::dictionary({{"item_id", Value(id)},
                                   {"num_iid", Value(id)},
                                   {"title", item["title"]},
                                   {"price", Value(yuan(listed))},
                                   {"pic_path", Value(pictureURL(id, 0) + kListPictureSuffix)},
                                   {"nick", shop["sellerNick"]},
                                   {"userId", shop["sellerId"]},
                                   {"sold", Value(textOf(item["soldCount"]))},
                                   {"quantity", Value(std::to_string(MarketplaceMethods::piecesLeft(*this, item, "")))},
                                   {"ratesum", Value(textOf(shop["creditLevel"]))},
                                   {"sellerLoc", shop["location"]},
                                   {"location", shop["location"]},
                                   {"ordinaryPostFee", Value(yuan(integerOf(item["postFee"])))},
                                   {"post_fee", Value(yuan(integerOf(item["postFee"])))},
                                   {"fastPostFee", Value(yuan(integerOf(item["postFee"])))},
                                   {"auctionURL", Value(origin(Host::Web) + "/item.htm?id=" + id)},
                                   {"isInLimitPromotion", Value(limitPromotion ? "true" : "false")}});
    // "promotionPrice" appears only when the two prices differ. An item listed at 10000 selling at
    // 8000 carries both; an item selling at its listed price carries only "price".
    if (selling != listed) out.setObjectForKey(Value(yuan(selling)), "promotionPrice");
    return out;
}

// Filters the catalogue items in catalogue order, then sorts when the sort name is known. An
// unknown or empty sort name keeps catalogue order.
std::vector<Value> LocalMarketplace::searchItems(const std::string& keyword, const std::string& cid,
                                                 const std::string& shopOrNick, const std::string& sort,
                                                 const SearchFilters& filters) const {
    // The items that pass every filter, collected in catalogue order before any sort.
    std::vector<Value> found;
    for (const Value& item : listOf(catalogue_["items"])) {
        // An empty cid means any category; otherwise the category must match exactly.
        if (!cid.empty() && textOf(item["cid"]) != cid) continue;
        // Filtered and sorted by the price the list shows: the one the item's page sells at.
        int64_t price = MarketplaceMethods::sellingPrice(item);
        // Free shipping keeps only items whose post fee is zero.
        if (filters.freeShipping && integerOf(item["postFee"]) != 0) continue;
        // The bounds are whole units, and stored prices are in hundredths. A lowest price of 50
        // drops items selling below 5000.
        if (filters.lowestPrice > 0 && price < filters.lowestPrice * 100) continue;
        // A zero or negative bound means no limit on that side.
        if (filters.highestPrice > 0 && price > filters.highestPrice * 100) continue;
        // The city text only needs to appear somewhere in the shop's location string.
        if (!filters.location.empty() &&
            textOf(shopOf(textOf(item["shopId"]))["location"]).find(filters.location) == std::string::npos)
            continue;
        // A non-empty value must equal the item's shop id, the shop's seller nick or the seller id
        // exactly.
        if (!shopOrNick.empty()) {
            Value shop = shopOf(textOf(item["shopId"]));
            if (textOf(item["shopId"]) != shopOrNick && textOf(shop["sellerNick"]) != shopOrNick &&
                textOf(shop["sellerId"]) != shopOrNick)
                continue;
        }
        // The keyword is a plain substring test against the title, or against the name of the
        // item's category.
        if (!keyword.empty()) {
            std::string title = textOf(item["title"]);
            std::string category;
            // If several categories share the cid, the last one's name is used.
            for (const Value& c : listOf(catalogue_["categories"]))
                if (textOf(c["cid"]) == textOf(item["cid"])) category = textOf(c["name"]);
            // An item matching neither its title nor its category name is dropped.
            if (title.find(keyword) == std::string::npos && category.find(keyword) == std::string::npos) continue;
        }
        // Only items that passed every filter reach this point.
        found.push_back(item);
    }
    // Sorting is stable, so items with equal keys keep their catalogue order.
    auto by = [&](const std::function<int64_t(const Value&)>& key, bool ascending) {
        std::stable_sort(found.begin(), found.end(), [&](const Value& a, const Value& b) {
            // Both sides are read through the same key function before comparing.
            int64_t x = key(a), y = key(b);
            // Ascending or descending decides which side must be smaller.
            return ascending ? x < y : x > y;
        });
    };
    // Builds a key that reads an integer field of an item by name.
    auto field = [](const char* key) { return [key](const Value& item) { return integerOf(item[key]); }; };
    // The search site's and the open platform's sort names.
    if (sort == "bid" || sort == "price:asc") by(MarketplaceMethods::sellingPrice, true);
    else if (sort == "_bid" || sort == "price:desc") by(MarketplaceMethods::sellingPrice, false);
    else if (sort == "_sale" || sort == "hotsell" || sort == "volume") by(field("soldCount"), false);
    else if (sort == "_ratesum" || sort == "seller_credit") by(field("rateCount"), false);
    // The full result is returned; each caller pages it.
    return found;
}

// ---------------------------------------------------------------- methods

Answer MarketplaceMethods::itemDetail(LocalMarketplace& market, const Call& call) {
    // The item's id is read from the call's "itemNumId".
    std::string id = textOf(call.data["itemNumId"]);
    // The item's and its SKUs' quantities are what is left of them.
    Value item = withStock(market, market.itemOf(id));
    // An unknown id answers with the detail failure, with no partial data.
    if (item.isNil()) return Answer::fail("ERRCODE_QUERY_DETAIL_FAIL", "宝贝不存在");
    // The shop is looked up by the item's shopId for its location and seller.
    Value shop = market.shopOf(textOf(item["shopId"]));
    // The picture list is filled below, one URL per picture.
    Value pictures = Value::array();
    // A missing pictureCount counts as 1, and zero or less still gives one picture URL.
    for (int i = 0; i < std::max<int64_t>(1, integerOf(item["pictureCount"], 1)); ++i)
        pictures.addObject(Value(market.pictureURL(id, i)));

    // SKUs: each "name:value;name:value" text becomes property ids and a path.
    Value skuProps = Value::array(), skus = Value::array();
    // For each property position: the name first seen there, and its distinct values in first-seen
    // order. A later SKU with another name at the same position reuses the first name.
    std::vector<std::pair<std::string, std::vector<std::string>>> props;
    // Each SKU adds its values to props and gets a path built from their indexes.
    for (const Value& sku : listOf(item["skus"])) {
        // The path is built up part by part for this SKU only.
        std::string ppath;
        // Counts the properties this SKU has so far; only well-formed pairs advance it.
        size_t propIndex = 0;
        // Each "name:value" pair is read in turn.
        for (auto& pair : splitList(textOf(sku["properties"]), ";")) {
            auto colon = pair.find(':');
            // A pair without a colon is skipped and does not advance the position.
            if (colon == std::string::npos) continue;
            // The name is the text before the first colon; the value is everything after it.
            std::string name = pair.substr(0, colon), value = pair.substr(colon + 1);
            // The first SKU to reach a position defines that position's name.
            if (propIndex >= props.size()) props.push_back({name, {}});
            // The value list of the current position.
            auto& values = props[propIndex].second;
            // Looks for this value among those already seen at this position.
            auto at = std::find(values.begin(), values.end(), value);
            // A new value is appended, so its index is the order it was first seen in.
            if (at == values.end()) at = values.insert(values.end(), value);
            // Parts are separated by ";".
            if (!ppath.empty()) ppath += ";";
            // Each part is "position:position followed by value index". For example,
            // "color:red;size:L" then "color:blue;size:L" give "1:10;2:20" and "1:11;2:20".
            ppath += std::to_string(propIndex + 1) + ":" + std::to_string(propIndex + 1) + std::to_string(at - values.begin());
            // Moves on to the next position for the next valid pair.
            ++propIndex;
        }
        // Each SKU's price and quantity are given as text, along with the path just built.
        skus.addObject(Value::dictionary({{"skuId", sku["skuId"]},
                                          {"price", Value(textOf(sku["price"]))},
                                          {"quantity", Value(textOf(sku["quantity"]))},
                                          {"ppath", Value(ppath)}}));
    }
    // The value ids follow the same scheme as the paths above, so each path part names one entry
    // here.
    for (size_t p = 0; p < props.size(); ++p) {
        // The values of one property position.
        Value values = Value::array();
        // Each value's id is its position number followed by its index.
        for (size_t v = 0; v < props[p].second.size(); ++v)
            values.addObject(Value::dictionary({{"valueId", Value(std::to_string(p + 1) + std::to_string(v))},
                                                {"name", Value(props[p].second[v])}}));
        // One entry per position: its number as the id, its name and its values.
        skuProps.addObject(Value::dictionary(
            {{"propId", Value(std::to_string(p + 1))}, {"propName", Value(props[p].first)}, {"values", values}}));
    }
    // The item's own properties, separate from the SKU ones.
    Value spu = Value::array();
    // Each catalogue property is a [name, value] pair and becomes a property with a single value.
    for (const Value& pair : listOf(item["properties"]))
        spu.addObject(Value::dictionary(
            {{"propName", pair[0]}, {"values", Value::array({Value::dictionary({{"name", pair[1]}})})}}));

    // 收藏人气: how many buyers keep the item among their favourites.
    int64_t favouredBy = 0;
    // Counts item favourites ("1") for this id across every owner's records.
    for (auto& record : market.store_->records("favourite"))
        if (textOf(record.body["type"]) == "1" && textOf(record.body["id"]) == id) ++favouredBy;

    // The post fee decides the delivery type and title.
    int64_t postFee = integerOf(item["postFee"]);
    // evaluateCount adds the kept buyer rates to the catalogue's rateCount. A group-buy item
    // cannot go into the cart. A zero post fee gives delivery type "0".
    Value data = Value::dictionary(
        {{"item", Value::dictionary({{"itemNumId", Value(id)},
                                     {"title", item["title"]},
                                     {"price", Value(textOf(item["price"]))},
                                     {"itemStatus", Value("正常")},
                                     {"stuffStatus", Value("全新")},
                                     {"location", shop["location"]},
                                     {"picsPath", pictures},
                                     {"totalSoldQuantity", Value(textOf(item["soldCount"]))},
                                     {"evaluateCount", Value(std::to_string(integerOf(item["rateCount"]) +
                                                                            int64_t(keptItemRates(market, id).size())))},
                                     {"sku", Value(listOf(item["skus"]).empty() ? "false" : "true")},
                                     {"quantity", Value(textOf(item["quantity"]))},
                                     {"favcount", Value(std::to_string(favouredBy))},
                                     {"tag", Value::dictionary({{"value", Value("0")}, {"params", Value::dictionary()}})}})},
         {"trade", Value::dictionary({{"tag", Value("0")},
                                      {"cartSupport", Value(item["swarm"].isDictionary() ? "false" : "true")},
                                      {"buySupport", Value("true")},
                                      {"url", Value(market.origin(LocalMarketplace::Host::Web) + "/item.htm?id=" + id)}})},
         {"delivery", Value::dictionary({{"deliveryFeeType", Value(postFee ? "1" : "0")},
                                         {"title", Value(postFee ? "快递" : "卖家承担运费")},
                                         {"destination", Value("杭州")},
                                         {"deliveryFees", Value::array({Value::dictionary(
                                                              {{"title", Value("快递: " + yuan(postFee) + "元")}})})}})},
         {"sku", Value::dictionary({{"props", skuProps}, {"skus", skus}})},
         {"props", spu},
         {"guarantees", Value::array({Value::dictionary({{"title", Value("七天退换")}}),
                                      Value::dictionary({{"title", Value("正品保障")}})})},
         {"seller", Value::dictionary({{"userNumId", shop["sellerId"]},
                                       {"nick", shop["sellerNick"]},
                                       {"type", Value("C")},
                                       {"credit", Value::dictionary({{"level", shop["creditLevel"]}})}})}});
    // Carries one entry built from the item's promotion, or an empty array when it has none.
    if (item["promotion"].isDictionary())
        data.setObjectForKey(Value::array({Value::dictionary({{"name", item["promotion"]["name"]},
                                                              {"price", Value(yuan(integerOf(item["promotion"]["price"])))},
                                                              {"description", item["promotion"]["detail"]}})}),
                             "promotion");
    else
        data.setObjectForKey(Value::array(), "promotion");
    // Only group-buy items get "swarmItemInfo". Its window is computed from the clock at each
    // call.
    if (Value swarm = item["swarm"]; swarm.isDictionary())
        data.setObjectForKey(Value::dictionary({{"activityPrice", Value(textOf(swarm["price"]))},
                                                {"discount", Value("6.0")},
                                                {"groupId", swarm["groupId"]},
                                                {"soldCount", Value(textOf(item["soldCount"]))},
                                                {"limitNum", Value(textOf(swarm["limit"]))},
                                                {"onlineStartTime", Value(std::to_string(swarmStart()))},
                                                {"onlineEndTime", Value(std::to_string(swarmEnd()))},
                                                {"swarmItemStatus", swarm["status"]}}),
                             "swarmItemInfo");
    // The full detail is returned as one answer.
    return Answer::ok(data);
}

// An item's rates, newest first, a page at a time ("pageNo", "pageSize"), of one type
// when "rateType" names one ("1" good, "0" neutral, "-1" bad), with the counts of each: the
// buyers' rates kept by doRate, then the catalogue's.
Answer MarketplaceMethods::itemRates(LocalMarketplace& market, const Call& call) {
    // "auctionNumId" is preferred; "itemNumId" is read only when it is empty.
    std::string id = textOf(call.data["auctionNumId"]).empty() ? textOf(call.data["itemNumId"])
                                                                : textOf(call.data["auctionNumId"]);
    // The rates belong to a catalogue item, so the item must exist.
    Value item = market.itemOf(id);
    // An unknown id fails the same way itemDetail does.
    if (item.isNil()) return Answer::fail("ERRCODE_QUERY_DETAIL_FAIL", "宝贝不存在");
    // Texts for each catalogue rate type; each rate picks one by its position.
    static const std::map<std::string, std::vector<const char*>> kTexts = {
        {"1", {"质量很好，和描述一致。", "物流很快，包装仔细。", "性价比高，会回购。", "做工精细，很喜欢。"}},
        {"0", {"一般般，和想的有点差距。"}},
        {"-1", {"发货太慢，不太满意。"}}};
    // The rate type asked for, if any.
    std::string type = textOf(call.data["rateType"]);
    // Any other value, including none, lists every type.
    if (type != "1" && type != "0" && type != "-1") type.clear();
    // The kept rates are read once and used for both the counts and the page.
    const std::vector<Value> kept = keptItemRates(market, id);
    // Counts kept rates of one type, or all of them for "".
    auto keptCount = [&](const std::string& of) {
        return int64_t(std::count_if(kept.begin(), kept.end(), [&](const Value& rate) {
            return of.empty() || textOf(rate["rateType"]) == of;
        }));
    };
    // A type's count is its kept rates plus the catalogue rates of that type.
    auto countOf = [&](const std::string& of) { return keptCount(of) + itemRateCount(integerOf(item["rateCount"]), of); };
    // The total of the type asked for decides paging and the empty case.
    const int64_t count = countOf(type);
    // No rate of the type at all: the gateway's own answer for it, which the rate list shows
    // as its "暂无…" line.
    if (count == 0) return Answer::fail("NO_RATES", "暂无评价");
    // Defaults are page 1 and 20 rates, with the same range rules as pageOf.
    int64_t size = integerOf(call.data["pageSize"], 20), page = integerOf(call.data["pageNo"], 1);
    // A size out of range falls back to kDefaultPageSize.
    if (size <= 0 || size > kMaxPageSize) size = kDefaultPageSize;
    // A page below 1 becomes page 1.
    if (page <= 0) page = 1;
    // The kept rates of the type asked for, in their newest-first order.
    std::vector<Value> keptOfType;
    for (const Value& rate : kept)
        if (type.empty() || textOf(rate["rateType"]) == type) keptOfType.push_back(rate);
    // The rates of the requested page are added here.
    Value rates = Value::array();
    // Walks the page's positions in the filtered list. Kept rates come first, then catalogue
    // rates. For example, with 3 kept good rates and type "1", positions 0–2 are kept rates, and
    // position 3 maps to itemRateIndex(0, "1") = 0.
    for (int64_t k = (page - 1) * size; k < count && k < page * size; ++k) {
        // Positions inside the kept rates take them directly.
        if (k < int64_t(keptOfType.size())) {
            rates.addObject(keptOfType[size_t(k)]);
            continue;
        }
        // Positions past the kept rates become indexes among the catalogue's rates of that type.
        int64_t n = itemRateIndex(k - int64_t(keptOfType.size()), type);
        // The rate's type is read back from its position, so it matches the filter.
        std::string rateType = itemRateType(n);
        // The texts for that type; one is picked by the position.
        const auto& texts = kTexts.at(rateType);
        // The buyer nick is built from the id's last three characters and the rate's position,
        // counted from 1.
        std::string buyer = "买家" + id.substr(id.size() - 3) + "_" + std::to_string(n + 1);
        // The id is itemId mod 100000 times 1000 plus n. For example, itemId 1234567 gives
        // 34567000 + n. The date is 7n + 5 hours ago, so later positions are older.
        rates.addObject(Value::dictionary({{"id", Value(std::to_string(integerOf(item["itemId"]) % 100000 * 1000 + n))},
                                           {"auctionNumId", Value(id)},
                                           {"auctionTitle", item["title"]},
                                           {"userNick", Value(buyer)},
                                           {"userStar", Value(std::to_string(1 + n % 12))},
                                           {"rateType", Value(rateType)},
                                           {"feedback", Value(texts[size_t(n) % texts.size()])},
                                           {"feedbackDate", Value(localTime(now() - 3600.0 * double(7 * n + 5)))}}));
    }
    // totalPage rounds up: 45 rates of size 20 give 3. The three type counts are always of all
    // rates, whatever type was asked.
    return Answer::ok(Value::dictionary({{"total", Value(std::to_string(count))},
                                         {"totalPage", Value(std::to_string((count + size - 1) / size))},
                                         {"feedGoodCount", Value(std::to_string(countOf("1")))},
                                         {"feedNormalCount", Value(std::to_string(countOf("0")))},
                                         {"feedBadCount", Value(std::to_string(countOf("-1")))},
                                         {"rateList", rates}}));
}

// The rates buyers gave an item (doRate), newest first, as the rate list reads them. An
// anonymous rater shows as the first and last characters of the nick around "***".
std::vector<Value> MarketplaceMethods::keptItemRates(const LocalMarketplace& market, const std::string& itemId) {
    // Keeps the nick's first and last whole UTF-8 characters by skipping continuation bytes. For
    // example, "abc" gives "a***c", "a" gives "a***" and "" gives "***".
    auto masked = [](const std::string& nick) {
        // The first character ends after its lead byte and any continuation bytes.
        auto firstEnd = nick.empty() ? 0 : size_t(1);
        while (firstEnd < nick.size() && (static_cast<unsigned char>(nick[firstEnd]) & 0xC0) == 0x80) ++firstEnd;
        // The last character starts at the final lead byte after the first one.
        auto lastStart = nick.empty() ? 0 : nick.size() - 1;
        while (lastStart > firstEnd && (static_cast<unsigned char>(nick[lastStart]) & 0xC0) == 0x80) --lastStart;
        // With no character left after the first, only the first shows.
        return nick.substr(0, firstEnd) + "***" + (lastStart >= firstEnd ? nick.substr(lastStart) : std::string());
    };
    // The item is read once for its title.
    Value item = market.itemOf(itemId);
    // Rates of this item are collected in the store's order.
    std::vector<Value> rates;
    // Every kept rate is read, and those of other items are skipped.
    for (const auto& record : market.store_->records("rate")) {
        // The kept body of one rate.
        const Value& kept = record.body;
        // Only rates of this item are kept.
        if (textOf(kept["itemId"]) != itemId) continue;
        // The anonymous flag decides whether the id and nick are hidden.
        const bool anonymous = kept["anonymous"].boolValue();
        // The buyer's words, if any.
        std::string feedback = textOf(kept["feedback"]);
        // A rate sent without words shows a fixed line instead of an empty one.
        if (feedback.empty()) feedback = kRateWithoutWords;
        // An anonymous rate hides its userId and masks the nick. The star level is still taken
        // from the real userId.
        rates.push_back(Value::dictionary({{"id", Value(record.id)},
                                           {"auctionNumId", Value(itemId)},
                                           {"auctionTitle", item["title"]},
                                           {"userId", Value(anonymous ? std::string() : textOf(kept["userId"]))},
                                           {"userNick", Value(anonymous ? masked(textOf(kept["nick"])) : textOf(kept["nick"]))},
                                           {"userStar", Value(std::to_string(buyerLevelOf(textOf(kept["userId"]))))},
                                           {"annoy", Value(anonymous ? "1" : "0")},
                                           {"rateType", kept["rateType"]},
                                           {"feedback", Value(feedback)},
                                           {"feedbackDate", kept["date"]},
                                           {"skuMap", kept["skuMap"]}}));
    }
    // Reversed, so the last record the store returned comes first.
    std::reverse(rates.begin(), rates.end());
    // Returned in display order.
    return rates;
}

// The shop is looked up by "shopId", then by "sellerId", then by "userNick". The first found is
// used.
Answer MarketplaceMethods::shopInfo(LocalMarketplace& market, const Call& call) {
    // The shop id given in the call, if any.
    Value shop = market.shopOf(textOf(call.data["shopId"]));
    // Falls back to a seller id.
    if (shop.isNil()) shop = market.shopOfSeller(textOf(call.data["sellerId"]));
    // Falls back to a seller nick.
    if (shop.isNil()) shop = market.shopOfSeller(textOf(call.data["userNick"]));
    // No match by any of the three fails with the shop error.
    if (shop.isNil()) return Answer::fail("ERRCODE_SHOP_NOT_EXIST", "店铺不存在");
    // The number of the shop's items, counted below.
    int64_t produce = 0;
    // Counts the items whose shopId equals the shop's.
    for (auto& [id, item] : market.items_)
        if (item["shopId"] == shop["shopId"]) ++produce;
    // The location is split into province and city.
    std::string location = textOf(shop["location"]);
    // The first space separates them.
    auto space = location.find(' ');
    // Fixed scores on every card.
    Value dsr = Value::dictionary({{"merchandisScore", Value("4.8")},
                                   {"serviceScore", Value("4.9")},
                                   {"consignmentScore", Value("4.8")}});
    // Shops without items get no good-rate share.
    if (auto good = sellerGoodPercent(produce)) dsr.setObjectForKey(Value(*good), "sellerGoodPercent");
    // Splits the location at its first space: "A B" gives "A" and "B". With no space, the whole
    // location is the province and the city is empty.
    return Answer::ok(Value::dictionary({{"id", shop["shopId"]},
                                         {"title", shop["title"]},
                                         {"isMall", Value("false")},
                                         {"nick", shop["sellerNick"]},
                                         {"sellerId", shop["sellerId"]},
                                         {"wapIcon", Value(market.origin(LocalMarketplace::Host::Pictures) + "/shop/" +
                                                           textOf(shop["shopId"]) + ".png")},
                                         {"picUrl", Value(market.origin(LocalMarketplace::Host::Pictures) + "/shop/" +
                                                          textOf(shop["shopId"]) + ".png")},
                                         {"rankType", Value("1")},
                                         {"rankNum", Value(textOf(shop["creditLevel"]))},
                                         {"prov", Value(location.substr(0, space))},
                                         {"city", Value(space == std::string::npos ? "" : location.substr(space + 1))},
                                         {"collectorCount", Value("128")},
                                         {"rateSum", Value(textOf(shop["creditLevel"]))},
                                         {"starts", Value(localTime(now() - 400 * 86400.0, 10))},
                                         {"produceCount", Value(std::to_string(produce))},
                                         {"shopDSRScore", dsr}}));
}

// The rates buyers gave a seller's items, newest first, a page at a time ("pageNo",
// "pageSize"), of one result when "rateResult" names one ("1", "0", "-1"; "2" all).
Answer MarketplaceMethods::sellerRates(LocalMarketplace& market, const Call& call) {
    // Only a known seller id is accepted.
    Value shop = market.shopOfSeller(textOf(call.data["sellerId"]));
    // An unknown seller fails with the shop error.
    if (shop.isNil()) return Answer::fail("ERRCODE_SHOP_NOT_EXIST", "店铺不存在");
    // One text per result.
    static const std::map<std::string, const char*> kTexts = {
        {"1", "好评！宝贝很满意。"}, {"0", "中规中矩，还可以。"}, {"-1", "和描述不符，不满意。"}};
    // The result filter, if any.
    std::string result = textOf(call.data["rateResult"]);
    // The generated rates, before paging.
    std::vector<Value> rates;
    // n numbers every generated rate across the shop's items, including those the filter skips.
    // Each rate's id, type, date and buyer therefore stay the same whatever filter is asked.
    int64_t n = 0;
    // Walks every item, skipping those of other shops.
    for (auto& [id, item] : market.items_) {
        // Items of other shops are skipped.
        if (item["shopId"] != shop["shopId"]) continue;
        // Each item gets kSellerRatesPerItem rates.
        for (int r = 0; r < kSellerRatesPerItem; ++r, ++n) {
            // The result comes from n, the rate's overall position.
            std::string rateResult = itemRateType(n);
            // "2", or any other value, keeps every result.
            if (result == "1" || result == "0" || result == "-1")
                if (rateResult != result) continue;
            // The rate is dated n + 2 days ago, and its buyer name and id follow n.
            rates.push_back(Value::dictionary({{"id", Value(std::to_string(800000 + n))},
                                               {"rateResult", Value(rateResult)},
                                               {"rateContent", Value(kTexts.at(rateResult))},
                                               {"rateDate", Value(localTime(now() - 86400.0 * double(n + 2)))},
                                               {"displayUserNick", Value("买家" + std::to_string(n + 1))},
                                               {"displayUserNumId", Value(std::to_string(600000 + n))},
                                               {"auctionNumId", item["itemId"]},
                                               {"auctionTitle", item["title"]},
                                               {"auctionPrice", Value(yuan(integerOf(item["price"])))}}));
        }
    }
    // The total counts every matching rate, before the page is cut.
    size_t total = rates.size();
    // Defaults are page 1 and 10 rates.
    auto page = pageOf(rates, integerOf(call.data["pageNo"], 1), integerOf(call.data["pageSize"], 10));
    // Answers with the page, the total and a fixed mall flag.
    return Answer::ok(Value::dictionary({{"rateList", arrayOf(std::move(page))},
                                         {"totalResults", Value(std::to_string(total))},
                                         {"isMall", Value("false")}}));
}

// Lists shops in shops_'s iteration order, filtered by "q", a page at a time.
Answer MarketplaceMethods::shopList(LocalMarketplace& market, const Call& call) {
    // The text to match, if any.
    std::string q = textOf(call.data["q"]);
    // The shops that match, before paging.
    std::vector<Value> shops;
    // Every shop is checked against "q".
    for (auto& [id, shop] : market.shops_) {
        // "q" may appear anywhere in the shop's title or seller nick.
        if (!q.empty() && textOf(shop["title"]).find(q) == std::string::npos &&
            textOf(shop["sellerNick"]).find(q) == std::string::npos)
            continue;
        // Tracks the categories already added for this shop.
        std::set<std::string> categories;
        // The names of the shop's categories, joined below.
        std::string keyBiz;
        // Joins, with spaces, the name of each distinct category among the shop's items, in the
        // order the items first reach it.
        for (const Value& item : listOf(market.catalogue_["items"]))
            if (textOf(item["shopId"]) == id && categories.insert(textOf(item["cid"])).second)
                for (const Value& c : listOf(market.catalogue_["categories"]))
                    if (textOf(c["cid"]) == textOf(item["cid"])) keyBiz += (keyBiz.empty() ? "" : " ") + textOf(c["name"]);
        // The seller id is given as both "sid" and "uid".
        shops.push_back(Value::dictionary({{"id", shop["shopId"]},
                                           {"sid", Value(textOf(shop["sellerId"]))},
                                           {"uid", Value(textOf(shop["sellerId"]))},
                                           {"title", shop["title"]},
                                           {"nick", shop["sellerNick"]},
                                           // The logo's path on the picture host, which the client completes.
                                           {"picUrl", Value("shop/" + id + ".png")},
                                           {"location", shop["location"]},
                                           {"isb", Value("0")},
                                           {"rateSum", Value(textOf(shop["creditLevel"]))},
                                           {"pureKeyBiz", Value(keyBiz)}}));
    }
    // "num" counts every matching shop, while "list" holds only the requested page, 10 by default.
    auto page = pageOf(shops, integerOf(call.data["currentPage"], 1), integerOf(call.data["pageSize"], 10));
    // Answers with the count and the page.
    return Answer::ok(Value::dictionary({{"num", Value(std::to_string(shops.size()))},
                                         {"list", arrayOf(std::move(page))}}));
}

// Lists one seller's items, a page at a time, with prices as the shop's page shows them.
Answer MarketplaceMethods::shopItems(LocalMarketplace& market, const Call& call) {
    // The seller named by "uid".
    std::string uid = textOf(call.data["uid"]);
    // An unknown uid leaves the shop nil, so the shop fields in the answer are nil too.
    Value shop = market.shopOfSeller(uid);
    // The uid filters by shop id, seller nick or seller id, as searchItems compares them.
    auto found = market.searchItems(textOf(call.data["q"]), textOf(call.data["catId"]), uid, textOf(call.data["sort"]));
    // The rows that pass the price bounds.
    std::vector<Value> items;
    // The price bounds asked for, in whole units.
    int64_t lowest = integerOf(call.data["startPrice"]), highest = integerOf(call.data["endPrice"]);
    // Each found item is checked against the bounds.
    for (auto& item : found) {
        // The item's listed price, for the struck-through field.
        int64_t price = integerOf(item["price"]);
        // The price the item's page sells at.
        const int64_t selling = MarketplaceMethods::sellingPrice(item);
        // The bounds are whole units against prices in hundredths, checked on the selling price. A
        // zero bound is no limit.
        if ((lowest > 0 && selling < lowest * 100) || (highest > 0 && selling > highest * 100)) continue;
        // Starts from the search-list form of the item.
        Value row = market.wapItem(item);
        // The shop rows also carry the id as "auctionId".
        row.setObjectForKey(item["itemId"], "auctionId");
        // The first picture's full URL.
        row.setObjectForKey(Value(market.pictureURL(textOf(item["itemId"]), 0)), "picUrl");
        // The shop's rows read the price their page sells at, and the item's price struck through.
        row.setObjectForKey(Value(yuan(selling)), "salePrice");
        // The listed price, shown struck through.
        row.setObjectForKey(Value(yuan(price)), "reservePrice");
        // Every row has the same auction type.
        row.setObjectForKey(Value("b"), "auctionType");
        // The row is added after the bounds test.
        items.push_back(row);
    }
    // Defaults are page 1 and 20 rows. The total counts rows after the price bounds.
    auto page = pageOf(items, integerOf(call.data["currentPage"], 1), integerOf(call.data["pageSize"], 20));
    // Answers with the total, the page and the shop's details.
    return Answer::ok(Value::dictionary({{"totalResults", Value(std::to_string(items.size()))},
                                         {"itemsArray", arrayOf(std::move(page))},
                                         {"shopTitle", shop["title"]},
                                         {"shopId", shop["shopId"]},
                                         {"user", Value::dictionary({{"user_id", shop["sellerId"]}, {"nick", shop["sellerNick"]}})}}));
}

// The categories; a shop's ("sellerId" given) only those its items are in.
Answer MarketplaceMethods::categories(LocalMarketplace& market, const Call& call) {
    // The seller id, if any.
    std::string seller = textOf(call.data["sellerId"]);
    // A seller that matches no shop leaves the shop nil, so every category is listed, as with no
    // seller.
    Value shop = seller.empty() ? Value() : market.shopOfSeller(seller);
    // The categories to answer with.
    Value list = Value::array();
    // Categories keep their catalogue order.
    for (const Value& c : listOf(market.catalogue_["categories"])) {
        // With no shop, every category counts as sold.
        bool sold = shop.isNil();
        // With a shop, a category counts once one of its items is in it.
        for (auto& [id, item] : market.items_)
            if (!sold && item["shopId"] == shop["shopId"] && item["cid"] == c["cid"]) sold = true;
        // Categories the shop does not sell in are skipped.
        if (!sold) continue;
        // The category's id and name are each given under several keys.
        list.addObject(Value::dictionary(
            {{"id", c["cid"]}, {"catId", c["cid"]}, {"catName", c["name"]}, {"cid", c["cid"]}, {"name", c["name"]}}));
    }
    // The whole list comes back as one page: the next index is 0 and the bottom flag is set.
    return Answer::ok(Value::dictionary(
        {{"categoryData", Value::dictionary({{"catList", list}, {"nextIndex", Value(0)}, {"bottom", Value(true)}})},
         {"cats", list}}));
}

// ---------------------------------------------------------------- favourites
//
// A favourite is kept under the owner, the object's id and its kind ("1" an item, "0" a
// shop); its id (the entries' "collectInfoId", what a deletion names) is the object's id
// followed by the kind digit, as the item and shop pages also make it.

namespace {

// Only "0" means a shop. Any other value, including none, means an item.
std::string favouriteKind(const Value& type) { return textOf(type) == "0" ? "0" : "1"; }

}  // namespace

// Adds a favourite, checking first that the item or shop exists.
Answer MarketplaceMethods::addFavourite(LocalMarketplace& market, const Call& call) {
    // A call without a user is refused as an expired session.
    if (call.user.isNil()) return sessionExpired();
    // The object's id, read from "itemId" for both kinds.
    std::string id = textOf(call.data["itemId"]);
    // The kind of object being added.
    std::string kind = favouriteKind(call.data["type"]);
    // Existence is checked in the catalogue of the kind asked for.
    bool exists = kind == "0" ? !market.shopOf(id).isNil() : !market.itemOf(id).isNil();
    // An empty id, or an object that does not exist, fails.
    if (id.empty() || !exists) return Answer::fail("ERRCODE_PARAM_ERROR", "收藏对象不存在");
    // The favourite belongs to the caller.
    std::string owner = textOf(call.user["userId"]);
    // Stores the object's id and kind.
    Value body = Value::dictionary({{"id", Value(id)}, {"type", Value(kind)}});
    // The key is owner, colon, id and kind digit; for example "u1:1231" for user u1 and item 123.
    // Adding the same favourite again writes the same key.
    if (!market.store_->put("favourite", owner + ":" + id + kind, owner, body)) return internalError();
    // Answers with a true result.
    return Answer::ok(Value::dictionary({{"result", Value("true")}}));
}

// Deletes the favourites named in "infoId".
Answer MarketplaceMethods::deleteFavourite(LocalMarketplace& market, const Call& call) {
    // A call without a user is refused.
    if (call.user.isNil()) return sessionExpired();
    // Only the caller's own favourites are removed.
    std::string owner = textOf(call.user["userId"]);
    // "infoId" holds comma-separated collectInfoIds. Prefixed with the owner, each is the full
    // record key.
    for (auto& infoId : splitList(textOf(call.data["infoId"]), ","))
        (void)market.store_->remove("favourite", owner + ":" + infoId);
    // The answer is always true.
    return Answer::ok(Value::dictionary({{"result", Value("true")}}));
}

// Lists the caller's favourites of one kind, a page at a time.
Answer MarketplaceMethods::favourites(LocalMarketplace& market, const Call& call) {
    // A call without a user is refused.
    if (call.user.isNil()) return sessionExpired();
    // The kind to list; anything but "0" lists items.
    std::string kind = favouriteKind(call.data["type"]);
    std::vector<Value> collects;
    // Only the caller's records are read.
    for (auto& record : market.store_->records("favourite", textOf(call.user["userId"]))) {
        // The kept object's id and kind.
        std::string id = textOf(record.body["id"]), type = textOf(record.body["type"]);
        // Favourites of the other kind are skipped.
        if (type != kind) continue;
        // The entry is built for a shop or an item below.
        Value entry;
        // The seller's credit as the favourites read it: a score, which they grade.
        auto scoreOf = [](const Value& shop) {
            // The seller's credit level is turned into a score here.
            return std::to_string(MarketplaceMethods::creditScoreOfLevel(integerOf(shop["creditLevel"])));
        };
        // Shops get a shop entry.
        if (kind == "0") {
            // The shop is looked up by the kept id.
            Value shop = market.shopOf(id);
            // A favourite whose shop is no longer in the catalogue is skipped and not counted.
            if (shop.isNil()) continue;
            // The seller's score for the shop.
            const std::string sellerScore = scoreOf(shop);
            // The shop's logo is given as a full picture URL.
            entry = Value::dictionary({{"num_iid", Value(id)},
                                       {"title", shop["title"]},
                                       {"pic_url", Value(market.origin(LocalMarketplace::Host::Pictures) + "/shop/" + id + ".png")},
                                       {"sellerSum", Value(sellerScore)},
                                       {"ownernick", shop["sellerNick"]},
                                       {"ownerNumid", Value(textOf(shop["sellerId"]))}});
        } else {
            // The item is looked up by the kept id.
            Value item = market.itemOf(id);
            // Favourites of items that are gone are skipped and not counted.
            if (item.isNil()) continue;
            // The item's shop supplies the seller's details.
            Value shop = market.shopOf(textOf(item["shopId"]));
            // The seller's score for the item's shop.
            const std::string sellerScore = scoreOf(shop);
            // Starts from the search-list form of the item.
            entry = market.wapItem(item);
            // The list shows one price: the one the item's page sells at.
            entry.setObjectForKey(Value(yuan(sellingPrice(item))), "price");
            // "price" now already holds the selling price, so the separate promotion field is
            // dropped.
            entry.removeObjectForKey("promotionPrice");
            // The favourites read the id as "itemNumId" too.
            entry.setObjectForKey(Value(id), "itemNumId");
            // The seller's nick.
            entry.setObjectForKey(shop["sellerNick"], "ownernick");
            // The seller's id as text.
            entry.setObjectForKey(Value(textOf(shop["sellerId"])), "ownerNumid");
            // The seller's score.
            entry.setObjectForKey(Value(sellerScore), "sellerSum");
        }
        // The collectInfoId is the id with the kind digit, which is what deleteFavourite expects
        // in "infoId".
        entry.setObjectForKey(Value(id + kind), "collectInfoId");
        // The entry's kind.
        entry.setObjectForKey(Value(kind), "itemType");
        // Every entry has the same collector count.
        entry.setObjectForKey(Value("128"), "collectorcount");
        // Skipped favourites never reach the list.
        collects.push_back(entry);
    }
    // The total counts only the favourites whose objects still exist, before paging.
    size_t total = collects.size();
    // Defaults are page 1 and 20 entries.
    auto page = pageOf(collects, integerOf(call.data["page"], 1), integerOf(call.data["pageSize"], 20));
    // Answers with the page and the total.
    return Answer::ok(Value::dictionary({{"collects", arrayOf(std::move(page))}, {"total_results", Value(std::to_string(total))}}));
}

// Checks one favourite of the caller.
Answer MarketplaceMethods::checkCollect(LocalMarketplace& market, const Call& call) {
    // A call without a user is refused.
    if (call.user.isNil()) return sessionExpired();
    // The object's id.
    std::string id = textOf(call.data["itemId"]);
    // Builds the same key that addFavourite writes, from owner, id and kind.
    bool collected = market.store_->record("favourite", textOf(call.user["userId"]) + ":" + id +
                                                            favouriteKind(call.data["type"])).has_value();
    // Answers with whether that record exists.
    return Answer::ok(Value::dictionary({{"isCollect", Value(collected)}}));
}

// ---------------------------------------------------------------- open platform: search and group buying

Answer MarketplaceMethods::itemsSearch(LocalMarketplace& market, const Call& call) {
    // Builds the search filters from the open platform's field names.
    LocalMarketplace::SearchFilters filters;
    // The city filter is a substring test on the shop location.
    filters.location = textOf(call.data["location.city"]);
    // Only "true" or "1" asks for free shipping.
    filters.freeShipping = textOf(call.data["post_fee"]) == "true" || textOf(call.data["post_fee"]) == "1";
    // The lower price bound, in whole units.
    filters.lowestPrice = integerOf(call.data["start_price"]);
    // The upper price bound, in whole units.
    filters.highestPrice = integerOf(call.data["end_price"]);
    // "nicks" is compared as a single whole value, the same as a shop id or seller id.
    auto found = market.searchItems(textOf(call.data["q"]), textOf(call.data["cid"]), textOf(call.data["nicks"]),
                                    textOf(call.data["order_by"]), filters);
    // The search-list form of every found item.
    std::vector<Value> items;
    // Category counts cover every found item, not just the page. The map gives them in ascending
    // cid text order.
    std::map<std::string, int64_t> counts;
    // Each found item is turned into a row and counted.
    for (auto& item : found) {
        items.push_back(market.wapItem(item));
        ++counts[textOf(item["cid"])];
    }
    // One entry per category with its count.
    Value categories = Value::array();
    for (auto& [cid, count] : counts)
        categories.addObject(Value::dictionary({{"category_id", Value(cid)}, {"count", Value(std::to_string(count))}}));
    // Defaults are page 1 and 20 items.
    auto page = pageOf(items, integerOf(call.data["page_no"], 1), integerOf(call.data["page_size"], 20));
    // "total_results" is a number here, not text.
    return Answer::ok(Value::dictionary(
        {{"total_results", Value(int64_t(items.size()))},
         {"item_search", Value::dictionary({{"items", Value::dictionary({{"item", arrayOf(std::move(page))}})},
                                            {"item_categories", Value::dictionary({{"item_category", categories}})}})}}));
}

// One item with the fields asked ("fields", comma-separated) of those it has: its id,
// title and the seller's description. Anyone may ask: no session is needed.
Answer MarketplaceMethods::itemGet(LocalMarketplace& market, const Call& call) {
    // The item's id.
    std::string id = textOf(call.data["num_iid"]);
    // The item is looked up in the catalogue.
    Value item = market.itemOf(id);
    // An unknown id fails with the open platform's code.
    if (item.isNil()) return Answer::fail("isv.item-not-exist", "宝贝不存在");
    // Only the fields asked for are set.
    Value out = Value::dictionary();
    // Unknown field names are ignored, and the answer holds only the fields asked for in the order
    // given. "num_iid" is a number here.
    for (const std::string& field : splitList(textOf(call.data["fields"]), ",")) {
        if (field == "num_iid") out.setObjectForKey(Value(integerOf(item["itemId"])), field);
        else if (field == "title") out.setObjectForKey(item["title"], field);
        else if (field == "desc") out.setObjectForKey(Value(market.descriptionMarkup(id, item)), field);
    }
    // The fields come back under "item".
    return Answer::ok(Value::dictionary({{"item", out}}));
}

// Builds a group-buy card for one item.
Value MarketplaceMethods::swarmItem(const LocalMarketplace& market, const Value& item) {
    // The item's group-buy settings.
    Value swarm = item["swarm"];
    // The item's shop supplies the seller's details.
    Value shop = market.shopOf(textOf(item["shopId"]));
    // The item's id, used for the pictures and the URL.
    std::string id = textOf(item["itemId"]);
    // One tally serves both the stock left and the held-stock flag.
    const StockTally stock = stockTally(market);
    return Value::dictionary({{"item_id", Value(integerOf(item["itemId"]))},
                              {"platform_id", Value(1)},
                              {"category_id", item["cid"]},
                              {"parent_category", item["cid"]},
                              {"long_name", item["title"]},
                              {"short_name", item["title"]},
                              // Struck through on the card: the price the item's page shows.
                              {"original_price", Value(textOf(item["price"]))},
                              {"activity_price", Value(textOf(swarm["price"]))},
                              {"discount", Value("6.0")},
                              {"pay_postage", Value("0")},
                              {"current_stock", Value(std::to_string(piecesLeft(stock, item, "")))},
                              {"exist_hold_stock", Value(piecesHeld(stock, item) > 0)},
                              {"sold_count", Value(textOf(item["soldCount"]))},
                              {"item_status", swarm["status"]},
                              {"pic_url", Value(market.shortPicturePath(id, 0))},
                              {"pic_wide_url", Value(market.shortPicturePath(id, 1))},
                              {"online_start_time", Value(swarmStart())},
                              {"online_end_time", Value(swarmEnd())},
                              {"seller_id", shop["sellerId"]},
                              {"seller_nick", shop["sellerNick"]},
                              {"item_url", Value(market.origin(LocalMarketplace::Host::Web) + "/item.htm?id=" + id)}});
}

std::vector<Value> MarketplaceMethods::swarmItems(const LocalMarketplace& market, const std::string& cid,
                                                  const std::string& city) {
    std::vector<Value> out;
    for (const Value& item : listOf(market.catalogue_["items"])) {
        Value swarm = item["swarm"];
        if (!swarm.isDictionary()) continue;
        if (!cid.empty() && textOf(item["cid"]) != cid) continue;
        // Only "*" skips the city test. Any other value, including "", must equal the swarm's city
        // text exactly.
        if (city != "*" && textOf(swarm["city"]) != city) continue;
        out.push_back(item);
    }
    return out;
}

// Ids of group-buy items in the asked parent category, a page at a time.
Answer MarketplaceMethods::swarmIds(LocalMarketplace& market, const Call& call) {
    // The city given is "", so only swarms whose city text is empty pass.
    auto items = swarmItems(market, textOf(call.data["parent_categoryid"]), "");
    Value ids = Value::array();
    for (auto& item : pageOf(items, integerOf(call.data["page_no"], 1), integerOf(call.data["page_size"], 20)))
        ids.addObject(Value(integerOf(item["itemId"])));
    // The total counts every matching item, before paging.
    return Answer::ok(Value::dictionary({{"item_ids", Value::dictionary({{"number", ids}})},
                                         {"total_results", Value(int64_t(items.size()))}}));
}

// Cards for the comma-separated ids asked for.
Answer MarketplaceMethods::swarmItemsForIds(LocalMarketplace& market, const Call& call) {
    Value data = Value::array();
    // The ids are read in the order given.
    for (auto& id : splitList(textOf(call.data["ids"]), ",")) {
        // An id may be unknown.
        Value item = market.itemOf(id);
        // Unknown ids and items without a group buy are skipped without an error.
        if (item["swarm"].isDictionary()) data.addObject(swarmItem(market, item));
    }
    return Answer::ok(Value::dictionary({{"item_list", Value::dictionary({{"item_data", data}})}}));
}

// Cards for the group buys of the city asked for.
Answer MarketplaceMethods::swarmCityItems(LocalMarketplace& market, const Call& call) {
    Value data = Value::array();
    // The city must match exactly.
    for (auto& item : swarmItems(market, "", textOf(call.data["city"]))) data.addObject(swarmItem(market, item));
    return Answer::ok(Value::dictionary({{"item_list", Value::dictionary({{"item_data", data}})}}));
}

// Cards for every group buy, whatever its city.
Answer MarketplaceMethods::swarmTodayItems(LocalMarketplace& market, const Call&) {
    Value data = Value::array();
    // "*" takes every city.
    for (auto& item : swarmItems(market, "", "*")) data.addObject(swarmItem(market, item));
    return Answer::ok(Value::dictionary({{"item_list", Value::dictionary({{"item_data", data}})}}));
}

// Lists the cities that have group buys.
Answer MarketplaceMethods::swarmCities(LocalMarketplace& market, const Call&) {
    // The distinct cities, in catalogue order.
    std::vector<std::string> cities;
    for (auto& item : swarmItems(market, "", "*")) {
        std::string city = textOf(item["swarm"]["city"]);
        // Cities are listed once each, in first-seen order, and empty ones are left out.
        if (!city.empty() && std::find(cities.begin(), cities.end(), city) == cities.end()) cities.push_back(city);
    }
    // The cities are returned as a plain text array.
    Value list = Value::array();
    for (auto& city : cities) list.addObject(Value(city));
    // Answers with the city list.
    return Answer::ok(Value::dictionary({{"cities", Value::dictionary({{"string", list}})}}));
}

// ---------------------------------------------------------------- shared refusals

Answer MarketplaceMethods::sessionExpired() { return Answer::fail("ERR_SID_INVALID", "SESSION过期"); }
// The answer given when a store write fails, as in addFavourite.
Answer MarketplaceMethods::internalError() { return Answer::fail("FAIL_SYS_INTERNAL_FAULT", "系统繁忙，请稍后再试"); }
