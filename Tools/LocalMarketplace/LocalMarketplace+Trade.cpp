// Buying answers: the cart, the order form and order creation, bought trades, logistics,
// addresses, rating, voz-up and the small system methods.
#include <algorithm>
#include <array>

#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;
using Answer = LocalMarketplace::Answer;
using Call = LocalMarketplace::Call;

namespace {

// The upper bound for one cart or order line. choose and updateCart refuse quantities above it,
// while addCart caps a merged cart line at this value instead of refusing it.
constexpr int64_t kMaxQuantity = 999;

// Only entry 0 is read here: it is the status that every new trade and each of its sub-orders
// start with. The later statuses appear as literals in the methods below.
const char* const kTradeStatuses[] = {"WAIT_BUYER_PAY", "WAIT_SELLER_SEND_GOODS", "WAIT_BUYER_CONFIRM_GOODS",
                                      "TRADE_FINISHED", "TRADE_CLOSED"};
// The ship delay (in seconds) is set when a trade is created, from the shop's shipsAfterMinutes.
// The ship due time is set at payment. tradesBought strips both keys before listing trades.
constexpr const char* kTradeShipDelayKey = MarketplaceMethods::kShipDelayKey;
constexpr const char* kTradeShipDueKey = MarketplaceMethods::kShipDueKey;
// A line of a group-buy order: the price of a piece under the group buy (fen).
constexpr const char* kGroupBuyPriceKey = "groupBuyPrice";

// The signed-in user's id as text. Every cart, trade, address and insurance record in this file is
// stored under this owner and checked against it. Callers test call.user for nil before relying on
// it.
std::string ownerOf(const Call& call) { return textOf(call.user["userId"]); }

// The SKU of an item by id, or nil.
Value skuOf(const Value& item, const std::string& skuId) {
    // A linear search where the first SKU whose skuId text matches wins. An item without a "skus"
    // list yields nil for any id.
    for (const Value& sku : listOf(item["skus"]))
        if (textOf(sku["skuId"]) == skuId) return sku;
    return Value();
}

// What one piece costs, in fen: the SKU's price, the promotion's, or the item's.
int64_t unitPrice(const Value& item, const Value& sku) {
    // The promotion takes precedence even over a chosen SKU, so every SKU of a promoted item costs
    // the same. For example, a promotion price of 1990 with a SKU price of 2590 gives 1990.
    // Without a promotion, the SKU price is used, then the item's own price.
    if (item["promotion"].isDictionary()) return integerOf(item["promotion"]["price"]);
    if (!sku.isNil()) return integerOf(sku["price"]);
    return integerOf(item["price"]);
}

// The delivery modes of a one-item order: the shop's post fee by express, EMS dearer (fen).
struct BuyNowPostage {
    // desc is the label the form shows. shipping is the code the client sends back as "shipping"
    // in createTradeOrder. extraFen is added to the item's postFee.
    const char* desc;
    const char* shipping;
    int64_t extraFen;
};
// Example: an item postFee of 800 offers express at yuan(800) with code "1" and EMS at yuan(1800)
// with code "3". These codes and surcharges are separate from the cart's modes "1"/"7" and their
// +1500 EMS fee.
constexpr BuyNowPostage kBuyNowPostages[] = {{"快递", "1", 0}, {"EMS", "3", 1000}};

// A service the order form offers with a switch, off at first; switched on, the trade carries the
// freight insurance, which is paid as an order of its own beside it (its number "Y" and the trade's id).
constexpr const char* kReturnInsuranceName = "退货运费险(1.00元)";
// The same key names the form's check button and the call-data field that createTradeOrder reads.
// Only the text "1" switches the insurance on.
constexpr const char* kReturnInsuranceKey = "returnPostInsurance";
// The insurance price in fen, 100, which yuan() shows as the 1.00 in the name. It is stored as
// "fen" in the insurance record.
constexpr int64_t kReturnInsuranceFen = 100;
// The store kind of the insurance records. Each is keyed by "Y" followed by the trade id, and a
// paid flag starts at false.
constexpr const char* kInsuranceKind = "insurance";
constexpr const char* kInsuranceTitle = "退货运费险";

// A buyer without any address is told so before an order can be built: the cart confirmation
// reads the code, the order form the detail (it offers "新建收货地址" for it).
LocalMarketplace::Answer noAddressYet() {
    // The code is "ADDRESS_EMPTY", not the "ERRCODE_ADDRESS_EMPTY" that order creation returns
    // when no address is chosen. Both subCode and subMessage carry "NO_ADDRESS".
    auto answer = LocalMarketplace::Answer::fail("ADDRESS_EMPTY", "您还没有收货地址，请先新建收货地址");
    answer.subCode = "NO_ADDRESS";
    answer.subMessage = "NO_ADDRESS";
    return answer;
}

}  // namespace

// Fills the choice; a refusal when the item is unknown, its SKU missing or the quantity out of range.
Answer MarketplaceMethods::choose(const LocalMarketplace& market, const Value& data, std::string itemId, Choice& out) {
    // out is filled step by step, so after a refusal it is only partly set. Callers read it only
    // when the returned code is empty.
    out.itemId = std::move(itemId);
    out.item = market.itemOf(out.itemId);
    // A nil item means market.itemOf found no item with this id; nothing else in out is filled
    // then.
    if (out.item.isNil()) return Answer::fail("ERRCODE_ITEM_NOT_EXIST", "宝贝不存在");
    out.skuId = textOf(data["skuId"]);
    out.sku = skuOf(out.item, out.skuId);
    // A SKU is required only when the item lists any. An item without SKUs keeps a nil sku, and
    // prices then fall back to the item's own price.
    if (!listOf(out.item["skus"]).empty() && out.sku.isNil()) return Answer::fail("ERRCODE_NEED_SKU", "请选择宝贝规格");
    // The quantity defaults to 1 when absent, and the valid range is 1 to 999. For example, 0 or
    // 1000 is refused.
    out.quantity = integerOf(data["quantity"], 1);
    if (out.quantity <= 0 || out.quantity > kMaxQuantity) return Answer::fail("ERRCODE_QUANTITY_INVALID", "购买数量不正确");
    // Success is an ok Answer with nil data; callers only test whether code is empty.
    return Answer::ok(Value());
}

// Checks every line of every shop group in order and returns the first refusal; if none, it
// returns an ok Answer. Each item is looked up afresh by its id, and the last argument passed to
// stockRefusal is false, as at order time, whereas cart edits pass true.
Answer MarketplaceMethods::linesStockRefusal(const LocalMarketplace& market,
                                             const std::vector<std::pair<std::string, std::vector<Value>>>& groups) {
    for (const auto& [shopId, lines] : groups)
        for (const Value& line : lines) {
            Answer lack = stockRefusal(market, market.itemOf(textOf(line["itemId"])), textOf(line["skuId"]),
                                       integerOf(line["quantity"], 1), false);
            if (!lack.code.empty()) return lack;
        }
    return Answer::ok(Value());
}

// ---------------------------------------------------------------- system

Answer MarketplaceMethods::timestamp(LocalMarketplace&, const Call&) {
    // now() is scaled by 1000, truncated and sent as text. For example, a now() of 12.5 gives
    // "12500".
    return Answer::ok(Value::dictionary({{"t", Value(std::to_string(int64_t(now() * 1000)))}}));
}

Answer MarketplaceMethods::deviceId(LocalMarketplace&, const Call&) {
    // A fresh random 20-character hex text on each call. Nothing is stored, so two calls return
    // different ids.
    return Answer::ok(Value::dictionary({{"deviceId", Value(LocalMarketplace::randomHex(20))}}));
}

Answer MarketplaceMethods::accepted(LocalMarketplace&, const Call&) {
    // Ignores the call entirely and always answers with result "true".
    return Answer::ok(Value::dictionary({{"result", Value("true")}}));
}

Answer MarketplaceMethods::userInfo(LocalMarketplace& market, const Call& call) {
    // A call without a signed-in user gets sessionExpired before anything is read.
    if (call.user.isNil()) return sessionExpired();
    // The trade counts the main screen's badges show, as the bought-trade lists count them.
    shipDueTrades(market, ownerOf(call));
    // The counts are keyed by status text. A status with no trades reads as 0, because map
    // operator[] inserts a zero on first use.
    std::map<std::string, int64_t> counts;
    for (auto& trade : market.store_->records("trade", ownerOf(call))) ++counts[textOf(trade.body["status"])];
    auto count = [&](const char* status) { return Value(std::to_string(counts[status])); };
    // TRADE_CLOSED is not shown, and refuandBiz is always "0".
    Value trade = Value::dictionary({{"toPayBiz", count("WAIT_BUYER_PAY")},
                                     {"hasPaid", count("WAIT_SELLER_SEND_GOODS")},
                                     {"toConfirmBiz", count("WAIT_BUYER_CONFIRM_GOODS")},
                                     {"successBiz", count("TRADE_FINISHED")},
                                     {"refuandBiz", Value("0")}});
    return Answer::ok(Value::dictionary({{"nick", call.user["nick"]},
                                         {"userNumId", call.user["userId"]},
                                         {"userId", call.user["userId"]},
                                         {"user", Value::dictionary({{"nick", call.user["nick"]},
                                                                     {"user_id", call.user["userId"]}})},
                                         {"trade", trade}}));
}

Answer MarketplaceMethods::checkLogin(LocalMarketplace&, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    // Echoes the session's nick and userId; nothing is read from the store.
    return Answer::ok(Value::dictionary({{"nick", call.user["nick"]}, {"userId", call.user["userId"]}}));
}

// ---------------------------------------------------------------- cart

Value MarketplaceMethods::cartEntry(const LocalMarketplace& market, const Value& line) {
    // The item and SKU are looked up from the line's ids. Both callers pass only lines whose item
    // still exists.
    Value item = market.itemOf(textOf(line["itemId"]));
    Value sku = skuOf(item, textOf(line["skuId"]));
    std::string itemId = textOf(line["itemId"]);
    std::string skuText = textOf(sku["properties"]);
    // Money in fen, as the cart reads it: "promPrice" for the line (all its units), "oldPrice" for one unit.
    int64_t quantity = std::max<int64_t>(1, integerOf(line["quantity"], 1));
    // An entry without SKU properties carries no "skuInfo" at all: an empty one would read as one
    // nameless, empty property and show as a blank tag.
    Value display = Value::dictionary({{"pic", Value(market.pictureURL(itemId, 0))}, {"title", item["title"]}});
    // Set only when the SKU has properties; an item without SKUs gets none.
    if (!skuText.empty()) display.setObjectForKey(Value(skuText), "skuInfo");
    display.setObjectForKey(Value(std::to_string(unitPrice(item, sku) * quantity)), "promPrice");
    display.setObjectForKey(Value(textOf(line["quantity"])), "quantity");
    // oldPrice is the SKU or item price of one piece and ignores any promotion. So under a
    // promotion, promPrice divided by quantity is lower than oldPrice.
    return Value::dictionary(
        {{"cartItemDisplayPart", display},
         {"cartItemHiddenPart", Value::dictionary({{"oldPrice", Value(std::to_string(integerOf(sku.isNil() ? item["price"] : sku["price"])))},
                                                    {"cartId", line["cartId"]},
                                                    {"skuId", Value(textOf(line["skuId"]))},
                                                    {"itemId", Value(itemId)}})},
         {"cartItemHiddenData", Value::dictionary({{"attributes", Value::dictionary({{"cartId", line["cartId"]}})}})}});
}

// The seller block that the cart and confirmation both show per shop: the type is fixed at "0",
// and the id and name come from the shop's sellerId and sellerNick.
Value MarketplaceMethods::sellerConfig(const Value& shop) {
    return Value::dictionary({{"type", Value("0")}, {"id", shop["sellerId"]}, {"name", shop["sellerNick"]}});
}

Answer MarketplaceMethods::addCart(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    Choice choice;
    // The item id comes from itemNumId when that is non-empty, else from itemId.
    Answer refusal = choose(market, call.data,
                            textOf(call.data["itemNumId"]).empty() ? textOf(call.data["itemId"]) : textOf(call.data["itemNumId"]),
                            choice);
    if (!refusal.code.empty()) return refusal;
    // Group-buy items (those with a "swarm" dictionary) can only be bought through the order form,
    // never through the cart.
    if (choice.item["swarm"].isDictionary()) return Answer::fail("ERRCODE_NOT_SUPPORT_CART", "团购宝贝不能加入购物车");
    const std::string& itemId = choice.itemId;
    const std::string& skuId = choice.skuId;
    int64_t quantity = choice.quantity;
    std::string owner = ownerOf(call);
    // The same item and SKU already in the cart merges into that line instead of adding a second
    // one.
    for (auto& line : market.store_->records("cart", owner)) {
        if (textOf(line.body["itemId"]) != itemId || textOf(line.body["skuId"]) != skuId) continue;
        // The line takes the pieces added: together no more than is left.
        const int64_t together = std::min(kMaxQuantity, integerOf(line.body["quantity"]) + quantity);
        if (Answer lack = stockRefusal(market, choice.item, skuId, together, true); !lack.code.empty()) return lack;
        Value body = line.body;
        body.setObjectForKey(Value(together), "quantity");
        if (!market.store_->put("cart", line.id, owner, body)) return internalError();
        return Answer::ok(Value::dictionary({{"cartId", Value(line.id)}}));
    }
    // A new line is checked for just its own quantity.
    if (Answer lack = stockRefusal(market, choice.item, skuId, quantity, true); !lack.code.empty()) return lack;
    // Cart ids are offset from the store counter: a nextNumber of 7 gives "100007".
    std::string cartId = std::to_string(100000 + market.store_->nextNumber("cart"));
    Value line = Value::dictionary({{"cartId", Value(cartId)},
                                    {"itemId", Value(itemId)},
                                    {"skuId", Value(skuId)},
                                    {"quantity", Value(quantity)}});
    if (!market.store_->put("cart", cartId, owner, line)) return internalError();
    return Answer::ok(Value::dictionary({{"cartId", Value(cartId)}}));
}

// Builds one group per shop, in the order each shop first appears among the user's lines.
Answer MarketplaceMethods::cartList(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    std::map<std::string, Value> groups;  // by shop id
    std::vector<std::string> order;
    for (auto& line : market.store_->records("cart", ownerOf(call))) {
        Value item = market.itemOf(textOf(line.body["itemId"]));
        // Lines whose item no longer exists are skipped silently; invalidList is always empty.
        if (item.isNil()) continue;
        std::string shopId = textOf(item["shopId"]);
        if (!groups.count(shopId)) {
            groups[shopId] = Value::dictionary({{"cartConfig", sellerConfig(market.shopOf(shopId))}, {"cartList", Value::array()}});
            order.push_back(shopId);
        }
        groups[shopId]["cartList"].addObject(cartEntry(market, line.body));
    }
    Value valid = Value::array();
    for (auto& shopId : order) valid.addObject(groups[shopId]);
    return Answer::ok(Value::dictionary(
        {{"CartList", Value::dictionary({{"validList", valid}, {"invalidList", Value::array()}})}}));
}

// Counts cart lines, not pieces: two lines of 3 pieces each give "2". Lines whose item is gone are
// counted too.
Answer MarketplaceMethods::cartQuantity(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    return Answer::ok(Value::dictionary(
        {{"quantity", Value(std::to_string(market.store_->records("cart", ownerOf(call)).size()))}}));
}

Answer MarketplaceMethods::updateCart(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    auto line = market.store_->record("cart", textOf(call.data["cartId"]));
    if (!line || line->owner != ownerOf(call)) return Answer::fail("ERRCODE_CART_NOT_EXIST", "购物车中没有该宝贝");
    // An absent quantity defaults to -1, so it is refused rather than read as 1.
    int64_t quantity = integerOf(call.data["quantity"], -1);
    if (quantity <= 0 || quantity > kMaxQuantity) return Answer::fail("ERRCODE_QUANTITY_INVALID", "购买数量不正确");
    // Unlike addCart, this sets the line's quantity outright, so stock is checked against the new
    // value.
    if (Answer lack = stockRefusal(market, market.itemOf(textOf(line->body["itemId"])), textOf(line->body["skuId"]),
                                   quantity, true);
        !lack.code.empty())
        return lack;
    Value body = line->body;
    body.setObjectForKey(Value(quantity), "quantity");
    if (!market.store_->put("cart", line->id, line->owner, body)) return internalError();
    return Answer::ok(Value::dictionary({{"cartId", Value(line->id)}, {"quantity", Value(std::to_string(quantity))}}));
}

Answer MarketplaceMethods::deleteCart(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    // A single cartId wins; otherwise cartIds is read as a comma-separated list.
    std::string ids = textOf(call.data["cartId"]).empty() ? textOf(call.data["cartIds"]) : textOf(call.data["cartId"]);
    for (auto& id : splitList(ids, ",")) {
        auto line = market.store_->record("cart", id);
        // Ids that are unknown or belong to another user are skipped. The answer is "true" either
        // way.
        if (line && line->owner == ownerOf(call)) (void)market.store_->remove("cart", id);
    }
    return Answer::ok(Value::dictionary({{"result", Value("true")}}));
}

Answer MarketplaceMethods::cartToFavourite(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    auto line = market.store_->record("cart", textOf(call.data["cartId"]));
    if (!line || line->owner != ownerOf(call)) return Answer::fail("ERRCODE_CART_NOT_EXIST", "购物车中没有该宝贝");
    std::string itemId = textOf(line->body["itemId"]);
    Value favourite = Value::dictionary({{"id", Value(itemId)}, {"type", Value("1")}});
    // The favourite key is the owner, ":", the item id and then "1", which is the type stored in
    // the body. It is put first; the cart line is removed only after the put succeeds.
    if (!market.store_->put("favourite", line->owner + ":" + itemId + "1", line->owner, favourite) ||
        !market.store_->remove("cart", line->id))
        return internalError();
    return Answer::ok(Value::dictionary({{"result", Value("true")}}));
}

// The chosen cart lines of the user grouped by shop, in cart order.
std::vector<std::pair<std::string, std::vector<Value>>> MarketplaceMethods::cartLinesByShop(
    LocalMarketplace& market, const Call& call, const std::string& cartIds) {
    // An empty cartIds selects every line the user has.
    std::vector<std::string> wanted = splitList(cartIds, ",");
    std::vector<std::pair<std::string, std::vector<Value>>> groups;
    for (auto& line : market.store_->records("cart", ownerOf(call))) {
        // Lines come in store order, not in the order of the ids. For example, "100003,100001"
        // still yields 100001 first if it was stored first. Unknown ids are ignored.
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), line.id) == wanted.end()) continue;
        Value item = market.itemOf(textOf(line.body["itemId"]));
        if (item.isNil()) continue;
        std::string shopId = textOf(item["shopId"]);
        auto group = std::find_if(groups.begin(), groups.end(), [&](auto& g) { return g.first == shopId; });
        // A vector keeps the shops in first-seen order; each shop is found by a linear search.
        if (group == groups.end()) group = groups.insert(groups.end(), {shopId, {}});
        group->second.push_back(line.body);
    }
    return groups;
}

Answer MarketplaceMethods::buildCartOrder(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    // The address check comes before the cart, so a buyer with no address gets noAddressYet even
    // with nothing selected.
    if (market.store_->records("address", ownerOf(call)).empty()) return noAddressYet();
    std::string cartIds = textOf(call.data["cartIds"]);
    auto groups = cartLinesByShop(market, call, cartIds);
    // Also reached when every selected line's item is gone, since those lines are dropped.
    if (groups.empty()) return Answer::fail("ERRCODE_CART_EMPTY", "请选择要结算的宝贝");
    // All lines of all shops are checked before anything is built, so one short line refuses the
    // whole confirmation.
    if (Answer lack = linesStockRefusal(market, groups); !lack.code.empty()) return lack;
    Value orders = Value::array();
    for (auto& [shopId, lines] : groups) {
        Value shop = market.shopOf(shopId);
        Value entries = Value::array();
        int64_t total = 0;
        for (auto& line : lines) {
            Value item = market.itemOf(textOf(line["itemId"]));
            // A shop's total is the unit price times the quantity for each line, with the quantity
            // defaulting to 1.
            total += unitPrice(item, skuOf(item, textOf(line["skuId"]))) * integerOf(line["quantity"], 1);
            entries.addObject(cartEntry(market, line));
        }
        // In fen; the order's total is its items', the chosen post fee is added by the client.
        Value modes = cartPostModes(linesPostFee(market, lines));
        // Per shop, the answer carries its seller block, its entries, its total, the default mode
        // under the shop's post key, and both modes with the default one first.
        orders.addObject(Value::dictionary(
            {{"cartConfig", sellerConfig(shop)},
             {"cartItemManifestPartList", entries},
             {"cartOrderLevelPart", Value::dictionary(
                                        {{"cartOrderDisplayPart", Value::dictionary({{"orderTotalPrice", Value(std::to_string(total))}})},
                                         {"cartOrderHiddenData", Value::dictionary({{"attributes", Value::dictionary(
                                                                                                      {{cartPostKey(shop), modes[0]["mode"]}})}})}})},
             {"cartOrderPostPart", Value::dictionary({{"orderPostInfoPart", modes[0]}, {"orderPostInfoPartList", modes}})}}));
    }
    // cartIds is echoed back in the hidden data, so the creation call selects exactly the same
    // lines.
    return Answer::ok(Value::dictionary(
        {{"confirmOrderInfo",
          Value::dictionary({{"manifestPart", Value::dictionary({{"cartAllOrderHiddenData", Value::dictionary({{"attributes", Value::dictionary(
                                                                                                                  {{"cartIds", Value(cartIds)}})}})}})},
                             {"cartOrderManifestPartList", orders}})}}));
}

Value MarketplaceMethods::cartPostModes(int64_t postFee) {
    // Mode "1" is express at the fee; mode "7" is EMS at the fee plus 1500. Entry 0 is the default
    // that buildCartOrder presets and createCartOrder falls back to.
    return Value::array(
        {Value::dictionary({{"mode", Value("1")}, {"name", Value("快递")}, {"postFee", Value(std::to_string(postFee))}}),
         Value::dictionary({{"mode", Value("7")}, {"name", Value("EMS")}, {"postFee", Value(std::to_string(postFee + 1500))}})});
}

// Example: sellerId "88" gives "88:1|post". createCartOrder reads the chosen mode under this same
// key.
std::string MarketplaceMethods::cartPostKey(const Value& shop) { return textOf(shop["sellerId"]) + ":1|post"; }

int64_t MarketplaceMethods::linesPostFee(const LocalMarketplace& market, const std::vector<Value>& lines) {
    int64_t postFee = 0;
    // Takes the maximum over the lines; it is 0 when there are no lines.
    for (auto& line : lines) postFee = std::max(postFee, integerOf(market.itemOf(textOf(line["itemId"]))["postFee"]));
    return postFee;
}

int64_t MarketplaceMethods::sellingPrice(const Value& item) {
    // A group-buy item's page offers the group's price and no other.
    if (item["swarm"].isDictionary()) return integerOf(item["swarm"]["price"]);
    // Without a SKU, this is the promotion price, else the item price.
    return unitPrice(item, Value());
}

// ---------------------------------------------------------------- trades

// A new trade of one shop's lines, waiting for payment; its cart lines are gone.
Value MarketplaceMethods::createTrade(LocalMarketplace& market, const Call& call, const std::string& shopId,
                                      const std::vector<Value>& lines, const std::string& addressId,
                                      std::optional<int64_t> chosenPostFee, bool byEMS) {
    Value shop = market.shopOf(shopId);
    // Trade ids are offset from the store counter: a nextNumber of 5 gives "3000000005".
    std::string tid = std::to_string(3000000000LL + market.store_->nextNumber("trade"));
    Value orders = Value::array();
    int64_t total = 0;
    // Both callers in this file pass a fee. The fallback is the dearest item postFee among the
    // lines.
    const int64_t postFee = chosenPostFee.value_or(linesPostFee(market, lines));
    int index = 0;
    std::string title, pic;
    for (auto& line : lines) {
        Value item = market.itemOf(textOf(line["itemId"]));
        Value sku = skuOf(item, textOf(line["skuId"]));
        int64_t quantity = integerOf(line["quantity"], 1);
        // A group-buy price recorded on the line overrides unitPrice for that line.
        int64_t price = line[kGroupBuyPriceKey].isNil() ? unitPrice(item, sku) : integerOf(line[kGroupBuyPriceKey]);
        total += price * quantity;
        std::string itemId = textOf(item["itemId"]);
        // The trade's title and picture come from its first line's item.
        if (title.empty()) {
            title = textOf(item["title"]);
            pic = market.pictureURL(itemId, 0);
        }
        // Sub-order ids append a 1-based index to the trade id: the second line of "3000000005"
        // becomes "30000000052".
        orders.addObject(Value::dictionary({{"oid", Value(tid + std::to_string(++index))},
                                            {"num_iid", Value(itemId)},
                                            {"iid", Value(itemId)},
                                            {"sku_id", Value(textOf(line["skuId"]))},
                                            {"sku_properties_name", Value(textOf(sku["properties"]))},
                                            {"title", item["title"]},
                                            {"price", Value(yuan(price))},
                                            {"num", Value(quantity)},
                                            {"pic_path", Value(market.pictureURL(itemId, 0))},
                                            {"total_fee", Value(yuan(price * quantity))},
                                            {"payment", Value(yuan(price * quantity))},
                                            {"seller_nick", shop["sellerNick"]},
                                            {"status", Value(kTradeStatuses[0])}}));
    }
    // The same stamp is used for both created and modified.
    std::string created = localTime(now());
    // Unpaid, it holds its pieces until then: a group buy's half an hour, as its page says.
    bool groupBuy = false;
    // One group-priced line is enough to give the whole trade the group-buy pay window.
    for (auto& line : lines) groupBuy = groupBuy || !line[kGroupBuyPriceKey].isNil();
    // An absolute deadline in now() seconds. advanceTrade removes it on payment, and tradesBought
    // hides it.
    const int64_t payBy = int64_t(now()) + (groupBuy ? kGroupBuyPaySeconds : kPaySeconds);
    Value trade = Value::dictionary({{"tid", Value(tid)},
                                     {"sid", Value(tid)},  // the id as text, which the rating asks with
                                     {"status", Value(kTradeStatuses[0])},
                                     {"seller_nick", shop["sellerNick"]},
                                     {"buyer_nick", call.user["nick"]},
                                     {"title", Value(title)},
                                     {"pic_path", Value(pic)},
                                     {"num", Value(int64_t(lines.size()))},
                                     {"price", Value(yuan(total))},
                                     {"total_fee", Value(yuan(total))},
                                     {"post_fee", Value(yuan(postFee))},
                                     {"shipping_type", Value(byEMS ? "ems" : postFee == 0 ? "free" : "express")},
                                     {"payment", Value(yuan(total + postFee))},
                                     {"created", Value(created)},
                                     {"modified", Value(created)},
                                     {"coinwell_no", Value("P" + tid)},
                                     {"addressId", Value(addressId)},
                                     {"buyer_rate", Value(false)},
                                     {kPayByKey, Value(payBy)},
                                     {"orders", Value::dictionary({{"order", orders}})}});
    // Example: 30 minutes stores 1800 seconds. Zero or absent means the seller ships as soon as
    // the trade is paid.
    if (int64_t minutes = integerOf(shop["shipsAfterMinutes"]); minutes > 0)
        trade.setObjectForKey(Value(minutes * 60), kTradeShipDelayKey);
    // The receiver: the buyer's address the order went to.
    if (auto address = market.store_->record("address", addressId); address && address->owner == ownerOf(call)) {
        const Value& to = address->body;
        for (auto [key, from] : {std::pair<const char*, const char*>{"receiver_name", "fullName"},
                                 {"receiver_mobile", "mobile"},
                                 {"receiver_zip", "post"},
                                 {"receiver_state", "province"},
                                 {"receiver_city", "city"},
                                 {"receiver_district", "area"},
                                 {"receiver_address", "addressDetail"}})
            trade.setObjectForKey(Value(textOf(to[from])), key);
    }
    (void)market.store_->put("trade", tid, ownerOf(call), trade);
    // Removes each line by its cartId. A buy-now line carries no cartId.
    for (auto& line : lines) (void)market.store_->remove("cart", textOf(line["cartId"]));
    // Returned as built, including the internal keys that tradesBought strips.
    return trade;
}

Answer MarketplaceMethods::createCartOrder(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    // A buyer without any address is told so, as the build tells him.
    if (market.store_->records("address", ownerOf(call)).empty()) return noAddressYet();
    std::string addressId = textOf(call.data["addressId"]);
    // A buyer with addresses who chose none gets this refusal with the ERRCODE_ prefix.
    if (addressId.empty()) return Answer::fail("ERRCODE_ADDRESS_EMPTY", "请选择收货地址");
    // What is left is checked and taken at once, by one order at a time.
    std::lock_guard stock(market.stockMutex_);
    auto groups = cartLinesByShop(market, call, textOf(call.data["cartIds"]));
    if (groups.empty()) return Answer::fail("ERRCODE_CART_EMPTY", "请选择要结算的宝贝");
    if (Answer lack = linesStockRefusal(market, groups); !lack.code.empty()) return lack;
    // Each order's delivery as chosen on the confirmation, among those its build offered.
    std::vector<int64_t> postFees;
    std::vector<bool> byEMS;
    for (auto& [shopId, lines] : groups) {
        Value modes = cartPostModes(linesPostFee(market, lines));
        Value chosen = call.data[cartPostKey(market.shopOf(shopId))];
        // No choice sent means the first offered mode, express. A value that is sent must equal an
        // offered mode, "1" or "7".
        Value mode = chosen.isNil() ? modes[0] : Value();
        for (const Value& offered : listOf(modes))
            if (!chosen.isNil() && textOf(offered["mode"]) == textOf(chosen)) mode = offered;
        // Every shop's mode is resolved before any trade is created, so a bad mode for a later
        // shop leaves no trades for the earlier ones.
        if (mode.isNil()) return Answer::fail("ERRCODE_POST_MODE_INVALID", "请选择运送方式");
        postFees.push_back(integerOf(mode["postFee"]));
        // EMS is recognised by its name, which also sets the trade's shipping_type.
        byEMS.push_back(textOf(mode["name"]) == "EMS");
    }
    std::string tids, payIds;
    size_t order = 0;
    for (auto& [shopId, lines] : groups) {
        Value trade = createTrade(market, call, shopId, lines, addressId, postFees[order], byEMS[order]);
        ++order;
        // Ids are joined by commas in shop order. For example, "3000000001,3000000002" with pay
        // numbers "P3000000001,P3000000002".
        tids += (tids.empty() ? "" : ",") + textOf(trade["tid"]);
        payIds += (payIds.empty() ? "" : ",") + textOf(trade["coinwell_no"]);
    }
    return Answer::ok(Value::dictionary(
        {{"orderIds", Value::dictionary({{"coinwellOrderIds", Value(payIds)}, {"bizOrderIds", Value(tids)}})}}));
}

// The order form of one item (typed nodes; the hidden values come back with the order).
Answer MarketplaceMethods::queryTradeBuy(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    Choice choice;
    Answer refusal = choose(market, call.data, textOf(call.data["itemId"]), choice);
    if (!refusal.code.empty()) return refusal;
    // The form is refused up front when the chosen quantity cannot be had, using the same flag as
    // order time.
    refusal = stockRefusal(market, choice.item, choice.skuId, choice.quantity, false);
    if (!refusal.code.empty()) return refusal;
    const std::string& itemId = choice.itemId;
    const std::string& skuId = choice.skuId;
    const Value& item = choice.item;
    const Value& sku = choice.sku;
    int64_t quantity = choice.quantity;
    Value shop = market.shopOf(textOf(item["shopId"]));
    // A joined group buy's key ("tgKey") prices the form at the group buy's price.
    std::optional<int64_t> groupPrice;
    // A refusal about the key is returned as is. groupPrice is set only when the key gives a
    // price.
    refusal = groupBuyPrice(market, call, choice, textOf(call.data["tgKey"]), false, groupPrice);
    if (!refusal.code.empty()) return refusal;
    // The post fee is the item's own; each postage option adds its surcharge on top.
    int64_t price = groupPrice.value_or(unitPrice(item, sku)), postFee = integerOf(item["postFee"]);

    // The client writes each option as "desc:price元".
    Value postage = Value::array();
    // Every address offers the same two options, for example express yuan(800) and EMS yuan(1800)
    // for a postFee of 800.
    for (const auto& mode : kBuyNowPostages)
        postage.addObject(Value::dictionary({{"desc", Value(mode.desc)},
                                             {"price", Value(yuan(postFee + mode.extraFen))},
                                             {"shipping", Value(mode.shipping)}}));
    // The address in use comes first, as the form takes the first: the one the buyer chose on the
    // form ("address"), else the default one.
    auto addresses = market.store_->records("address", ownerOf(call));
    const std::string chosen = textOf(call.data["address"]);
    // A chosen id is used only when it is non-empty and matches one of the buyer's addresses.
    // Otherwise the address with status "1" is used. Otherwise the order is left as stored.
    auto inUse = std::find_if(addresses.begin(), addresses.end(), [&](auto& a) { return !chosen.empty() && a.id == chosen; });
    if (inUse == addresses.end())
        inUse = std::find_if(addresses.begin(), addresses.end(), [](auto& a) { return textOf(a.body["status"]) == "1"; });
    // Moves the found address to the front and keeps the others in order: with c chosen, [a,b,c]
    // becomes [c,a,b].
    if (inUse != addresses.end()) std::rotate(addresses.begin(), inUse, inUse + 1);
    Value deliverList = Value::array();
    for (auto& address : addresses)
        deliverList.addObject(Value::dictionary({{"address", address.body}, {"postage", postage}}));
    // Refused only after the list is built, when the buyer has no address at all.
    if (deliverList.count() == 0) return noAddressYet();
    // A radio choice cell; checked is the text "checked" or empty.
    auto cell = [](const char* name, const char* value, bool checked) {
        return Value::dictionary({{"type", Value("cell")},
                                  {"name", Value(name)},
                                  {"value", Value(value)},
                                  {"feature", Value::dictionary({{"checked", Value(checked ? "checked" : "")}})}});
    };
    Value promInfo = Value::array();
    // Under a group buy the item's own promotion is not the one in force.
    if (item["promotion"].isDictionary() && !groupPrice)
        promInfo.addObject(Value::dictionary({{"type", Value("label")},
                                              {"name", item["promotion"]["name"]},
                                              {"key", Value("promotion")},
                                              {"value", item["promotion"]["detail"]}}));
    // The insurance switch is always offered. Its value "1" is what createTradeOrder tests for.
    promInfo.addObject(Value::dictionary(
        {{"type", Value("checkButton")},
         {"name", Value(kReturnInsuranceName)},
         {"key", Value(kReturnInsuranceKey)},
         {"value", Value("1")},
         {"feature", Value::dictionary({{"type", Value("checkButton")}, {"price", Value(yuan(kReturnInsuranceFen))}})}}));
    Value form = Value::dictionary(
        {{"needAddress", Value("true")},
         {"itemInfo", Value::dictionary({{"picUrl", Value(market.pictureURL(itemId, 0))},
                                         {"price", Value(yuan(integerOf(sku.isNil() ? item["price"] : sku["price"]) * quantity))},
                                         {"promPrice", Value(yuan(price * quantity))},
                                         {"title", item["title"]},
                                         {"skuDesc", Value(textOf(sku["properties"]))},
                                         {"quantity", Value(std::to_string(quantity))},
                                         {"sellerNick", shop["sellerNick"]}})},
         {"deliverList", deliverList},
         {"promInfo", promInfo},
         {"payInfo", Value::array({Value::dictionary({{"type", Value("radio")},
                                                      {"name", Value("付款方式")},
                                                      {"key", Value("payType")},
                                                      {"cell", Value::array({cell("网上支付", "1", true)})}})})},
         {"virtualInfo", Value::array()},
         {"extInfo", Value::dictionary({{"ext", Value::array({Value::dictionary(
                                                     {{"type", Value("input")},
                                                      {"name", Value("给卖家留言")},
                                                      {"key", Value("memo")},
                                                      {"value", Value("")},
                                                      {"placeholder", Value("选填，可告诉卖家您的特殊要求")},
                                                      {"validator", Value::array({Value::dictionary(
                                                                        {{"type", Value("length")},
                                                                         {"max", Value("200")},
                                                                         {"msg", Value("留言不能超过200字")}})})}})})}})},
         {"hidden", Value::dictionary({{"itemId", Value(itemId)},
                                       {"skuId", Value(skuId)},
                                       {"quantity", Value(std::to_string(quantity))},
                                       {"buyerId", call.user["userId"]}})}});
    // The order form is the answer's data itself; the older build-order method wraps it with its kind.
    if (call.method == "kapi.trade.buildOrder")
        return Answer::ok(Value::dictionary({{"iType", Value("0")}, {"realData", form}}));
    return Answer::ok(form);
}

Answer MarketplaceMethods::createTradeOrder(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    Choice choice;
    // Every choice is validated again here; nothing from the form is trusted as already checked.
    Answer refusal = choose(market, call.data, textOf(call.data["itemId"]), choice);
    if (!refusal.code.empty()) return refusal;
    // deliverId wins over addressId, and either must name an address of this buyer.
    std::string addressId = textOf(call.data["deliverId"]).empty() ? textOf(call.data["addressId"]) : textOf(call.data["deliverId"]);
    auto address = market.store_->record("address", addressId);
    if (!address || address->owner != ownerOf(call)) return Answer::fail("ERRCODE_ADDRESS_EMPTY", "请选择收货地址");
    const std::string groupKey = textOf(call.data["swarmKey"]);
    // A key's check and the order it lets through are one step: a second order of the key sent
    // at the same instant waits, and then finds the first.
    std::unique_lock<std::mutex> groupBuyStep;
    // Taken only when a group key is sent. It is held until return, which covers createTrade and
    // noteGroupBuyOrder, and it is taken before the stock mutex.
    if (!groupKey.empty()) groupBuyStep = market.lockGroupBuys();
    std::optional<int64_t> groupPrice;
    refusal = groupBuyPrice(market, call, choice, groupKey, true, groupPrice);
    if (!refusal.code.empty()) return refusal;
    // The optional hook is told "checked" once a group price is confirmed, before the stock lock
    // is taken.
    if (groupPrice && market.options_.groupBuyOrderStep) market.options_.groupBuyOrderStep("checked");
    // What is left is checked and taken at once, by one order at a time.
    std::lock_guard stock(market.stockMutex_);
    refusal = stockRefusal(market, choice.item, choice.skuId, choice.quantity, false);
    if (!refusal.code.empty()) return refusal;
    Value line = Value::dictionary(
        {{"itemId", Value(choice.itemId)}, {"skuId", Value(choice.skuId)}, {"quantity", Value(choice.quantity)}});
    // Recording the price on the line makes createTrade charge it and give the trade the group-buy
    // pay window.
    if (groupPrice) line.setObjectForKey(Value(*groupPrice), kGroupBuyPriceKey);
    // The delivery the buyer chose on the form prices the post; a service switched on adds its price.
    int64_t postFee = linesPostFee(market, {line});
    bool byEMS = false;
    for (const auto& mode : kBuyNowPostages)
        if (textOf(call.data["shipping"]) == mode.shipping) {
            postFee += mode.extraFen;
            byEMS = std::string(mode.desc) == "EMS";
        }
    Value trade = createTrade(market, call, textOf(choice.item["shopId"]), {line}, addressId, postFee, byEMS);
    // Recorded against the key while the group-buy lock is still held.
    if (groupPrice) noteGroupBuyOrder(market, groupKey, trade);
    std::string tid = textOf(trade["tid"]);
    // The trade is paid with its insurance, each under its own number.
    std::string payNumbers = textOf(trade["coinwell_no"]);
    std::string cashier = "/w/trade_pay.do?coinwell_trade_no=" + payNumbers;
    // The trade is stored again with the insurance fields, and the insurance gets a record of its
    // own. The cashier becomes a batch payment of both, for example "P3000000007,Y3000000007".
    if (textOf(call.data[kReturnInsuranceKey]) == "1") {
        const std::string number = "Y" + tid;
        trade.setObjectForKey(Value(true), "has_yfx");
        trade.setObjectForKey(Value(number), "yfx_id");
        trade.setObjectForKey(Value(yuan(kReturnInsuranceFen)), "yfx_fee");
        Value insurance = Value::dictionary({{"tid", Value(tid)}, {"fen", Value(kReturnInsuranceFen)}, {"paid", Value(false)}});
        if (!market.store_->put(kInsuranceKind, number, ownerOf(call), insurance) ||
            !market.store_->put("trade", tid, ownerOf(call), trade))
            return internalError();
        payNumbers += "," + number;
        cashier = "/batch_payment.do?trade_nos=" + payNumbers;
    }
    return Answer::ok(Value::dictionary({{"bizOrderId", Value(tid)},
                                         {"coinwellOrderId", Value(payNumbers)},
                                         {"buyerNumId", call.user["userId"]},
                                         {"nextUrl", Value(market.origin(LocalMarketplace::Host::Web) + cashier +
                                                           "&s_id=" + textOf(call.user["sid"]))},
                                         {"secrityPay", Value("false")},
                                         {"time", Value(localTime(now()))},
                                         {"orderKey", Value(tid)}}));
}

std::optional<LocalMarketplace::CashierLine> LocalMarketplace::insuranceAtCashier(const std::string& number,
                                                                                 const std::string& owner) const {
    // A prefix test: only numbers beginning with "Y" can be insurance.
    if (number.rfind('Y', 0) != 0) return std::nullopt;
    auto insurance = store_->record(kInsuranceKind, number);
    // Only an unpaid insurance of this owner is offered; paid ones go through
    // paidInsuranceAtCashier.
    if (!insurance || insurance->owner != owner || insurance->body["paid"].boolValue()) return std::nullopt;
    auto trade = store_->record("trade", textOf(insurance->body["tid"]));
    // An insurance whose trade record is gone is not listed at all.
    if (!trade) return std::nullopt;
    // The insurance closes with the trade it insures, also one past its pay-by time that no reader
    // has closed yet: the cashiers list it closed and take nothing for it.
    const bool closed = MarketplaceMethods::tradeStatusNow(trade->body) == "TRADE_CLOSED";
    // The status follows the trade: closed gives TRADE_CLOSED, anything else WAIT_BUYER_PAY. The
    // amount is the fen stored on the record.
    return CashierLine{number, number, kInsuranceTitle, "", closed ? "TRADE_CLOSED" : "WAIT_BUYER_PAY",
                       textOf(trade->body["seller_nick"]), integerOf(insurance->body["fen"]), false};
}

std::optional<LocalMarketplace::CashierLine> LocalMarketplace::paidInsuranceAtCashier(const std::string& number,
                                                                                     const std::string& owner) const {
    if (number.rfind('Y', 0) != 0) return std::nullopt;
    auto insurance = store_->record(kInsuranceKind, number);
    // Only an insurance already marked paid.
    if (!insurance || insurance->owner != owner || !insurance->body["paid"].boolValue()) return std::nullopt;
    auto trade = store_->record("trade", textOf(insurance->body["tid"]));
    // Unlike the unpaid lookup, a missing trade still lists the line, with an empty seller nick.
    return CashierLine{number, number, kInsuranceTitle, "", kInsurancePaid,
                       trade ? textOf(trade->body["seller_nick"]) : std::string(), integerOf(insurance->body["fen"]), false};
}

bool LocalMarketplace::payInsuranceAtCashier(const std::string& number, const std::string& owner) {
    auto line = insuranceAtCashier(number, owner);
    // Refused when there is nothing unpaid to pay or when its trade has closed.
    if (!line || line->status != "WAIT_BUYER_PAY") return false;
    // Re-reads the record that insuranceAtCashier has just found, and flips only the paid flag.
    Value body = store_->record(kInsuranceKind, number)->body;
    body.setObjectForKey(Value(true), "paid");
    // True only when the store accepted the write.
    return bool(store_->put(kInsuranceKind, number, owner, body));
}

Answer MarketplaceMethods::tradesBought(LocalMarketplace& market, const Call& call) {
    // This list answers a missing session with code "27", not with sessionExpired.
    if (call.user.isNil()) return Answer::fail("27", "Invalid session");
    std::string status = textOf(call.data["status"]);
    std::vector<Value> trades;
    // Brings due shipments and overdue closings up to date before reading, so the statuses
    // filtered on are current.
    shipDueTrades(market, ownerOf(call));
    auto records = market.store_->records("trade", ownerOf(call));
    // Walks the records from last to first, keeping those that match a non-empty status filter.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (!status.empty() && textOf(it->body["status"]) != status) continue;
        Value trade = it->body;
        // Internal bookkeeping is stripped from each copy; the stored trade keeps it.
        trade.removeObjectForKey("addressId");
        trade.removeObjectForKey(kTradeShipDelayKey);
        trade.removeObjectForKey(kTradeShipDueKey);
        trade.removeObjectForKey(kPayByKey);
        trades.push_back(trade);
    }
    // page_size defaults to 10, and anything outside 1 to 100 becomes 10. page_no is at least 1.
    // Example: page 2 of size 10 takes entries 10 to 19.
    int64_t size = integerOf(call.data["page_size"], 10), page = std::max<int64_t>(1, integerOf(call.data["page_no"], 1));
    if (size <= 0 || size > 100) size = 10;
    Value list = Value::array();
    // A page past the end yields an empty list. total_results still counts every matching trade.
    for (size_t i = size_t((page - 1) * size); i < trades.size() && list.count() < size_t(size); ++i) list.addObject(trades[i]);
    return Answer::ok(Value::dictionary({{"trades", Value::dictionary({{"trade", list}})},
                                         {"total_results", Value(int64_t(trades.size()))}}));
}

Value MarketplaceMethods::traceOf(const Value& trade) {
    // Delivered without shipping: no company, no waybill, no steps.
    if (textOf(trade["shipping_type"]) == kVirtualShipping)
        return Value::dictionary({{"tid", trade["tid"]},
                                  {"status", Value("无需物流")},
                                  {"trace_list", Value::dictionary({{"transit_step_info", Value::array()}})}});
    Value steps = Value::array();
    std::string status = textOf(trade["status"]);
    // A shipped trade gets two steps at its consign_time; a finished one adds a third at end_time.
    if (status == "WAIT_BUYER_CONFIRM_GOODS" || status == "TRADE_FINISHED") {
        steps.addObject(Value::dictionary({{"status_time", trade["consign_time"]}, {"status_desc", Value("卖家已发货，快件已揽收")}}));
        steps.addObject(Value::dictionary({{"status_time", trade["consign_time"]}, {"status_desc", Value("快件已到达转运中心")}}));
    }
    if (status == "TRADE_FINISHED")
        steps.addObject(Value::dictionary({{"status_time", trade["end_time"]}, {"status_desc", Value("已签收，感谢使用")}}));
    // The status text depends only on whether there are steps. The waybill is "QD" plus the tid.
    return Value::dictionary({{"tid", trade["tid"]},
                              {"status", Value(steps.count() ? "在途" : "未发货")},
                              {"company_name", Value("奎达快递")},
                              {"out_sid", Value("QD" + textOf(trade["tid"]))},
                              {"trace_list", Value::dictionary({{"transit_step_info", steps}})}});
}

// received=false pays a trade; received=true confirms receipt. Any other status returns false and
// leaves the body unchanged.
bool MarketplaceMethods::advanceTrade(Value& body, bool received, const std::string& stamp) {
    // Past its pay-by time an unpaid trade is closed (closeOverdueTrades), not paid.
    std::string status = tradeStatusNow(body);
    if (!received && status == "WAIT_BUYER_PAY") {
        // Once paid, the trade no longer has a deadline to be closed by.
        body.removeObjectForKey(kPayByKey);
        body.setObjectForKey(Value(stamp), "pay_time");
        if (int64_t delay = integerOf(body[kTradeShipDelayKey]); delay > 0) {
            // Paid; this seller ships after a while (shipDueTrades).
            body.setObjectForKey(Value("WAIT_SELLER_SEND_GOODS"), "status");
            // Example: a delay of 1800 makes it ship half an hour after payment, when a later
            // shipDueTrades finds it due.
            body.setObjectForKey(Value(int64_t(now()) + delay), kTradeShipDueKey);
        } else {
            // Paid; the demo seller ships at once.
            body.setObjectForKey(Value("WAIT_BUYER_CONFIRM_GOODS"), "status");
            // With no delay, the trade skips WAIT_SELLER_SEND_GOODS and is shipped at the payment
            // stamp.
            body.setObjectForKey(Value(stamp), "consign_time");
        }
    } else if (received && status == "WAIT_BUYER_CONFIRM_GOODS") {
        body.setObjectForKey(Value("TRADE_FINISHED"), "status");
        body.setObjectForKey(Value(stamp), "end_time");
        // A received trade may be rated (until it is).
        body.setObjectForKey(Value(true), "can_rate");
    } else {
        return false;
    }
    // Only a trade that actually changed gets the new modified stamp.
    body.setObjectForKey(Value(stamp), "modified");
    return true;
}

void MarketplaceMethods::shipDueTrades(LocalMarketplace& market, const std::string& owner) {
    // Closing comes first, so a trade can't be treated as due for shipping after it should have
    // been closed.
    closeOverdueTrades(market, owner);
    const double clock = now();
    for (auto& trade : market.store_->records("trade", owner)) {
        if (textOf(trade.body["status"]) != "WAIT_SELLER_SEND_GOODS") continue;
        const int64_t due = integerOf(trade.body[kTradeShipDueKey]);
        // Waits until the due time has been reached.
        if (double(due) > clock) continue;
        Value body = trade.body;
        // The consign time is the due instant, not the time of reading. Example: due at 10:30 and
        // read at 11:00 gives 10:30.
        const std::string shipped = localTime(double(due));
        body.setObjectForKey(Value("WAIT_BUYER_CONFIRM_GOODS"), "status");
        body.setObjectForKey(Value(shipped), "consign_time");
        body.setObjectForKey(Value(shipped), "modified");
        body.removeObjectForKey(kTradeShipDueKey);
        (void)market.store_->put("trade", trade.id, trade.owner, body);
    }
}

Answer MarketplaceMethods::logisticsOfTrade(LocalMarketplace& market, const Call& call) {
    // Methods whose names start with "quenda." answer a missing session with code "27", and the
    // others with sessionExpired.
    if (call.user.isNil()) return call.method.rfind("quenda.", 0) == 0 ? Answer::fail("27", "Invalid session") : sessionExpired();
    std::string tid = textOf(call.data["tid"]);
    // tid wins; orderId is the fallback.
    if (tid.empty()) tid = textOf(call.data["orderId"]);
    // Due shipments are brought up to date before the trace is read, so a trade that has just
    // shipped shows its steps.
    shipDueTrades(market, ownerOf(call));
    auto trade = market.store_->record("trade", tid);
    if (!trade || trade->owner != ownerOf(call)) return Answer::fail("ERRCODE_TRADE_NOT_EXIST", "交易不存在");
    return Answer::ok(traceOf(trade->body));
}

// Lists the trace of every trade now waiting for the buyer to confirm receipt.
Answer MarketplaceMethods::shippedTrades(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    Value list = Value::array();
    shipDueTrades(market, ownerOf(call));
    for (auto& trade : market.store_->records("trade", ownerOf(call)))
        if (textOf(trade.body["status"]) == "WAIT_BUYER_CONFIRM_GOODS") list.addObject(traceOf(trade.body));
    return Answer::ok(Value::dictionary({{"logisticList", list}}));
}

// ---------------------------------------------------------------- addresses

namespace {

using DivisionList = std::vector<std::pair<std::string, std::string>>;  // code, name

// Built once on first use. The codes are text, and their trailing zeros mark the level.
const DivisionList& marketProvinces() {
    static const DivisionList provinces = {
        {"110000", "北京"}, {"310000", "上海"}, {"330000", "浙江省"}, {"440000", "广东省"}, {"530000", "云南省"}};
    return provinces;
}

// One map holds both levels: province codes map to their cities, and city codes to their
// districts.
const std::map<std::string, DivisionList>& marketChildDivisions() {
    static const std::map<std::string, DivisionList> children = {
        {"110000", {{"110100", "北京市"}}},
        {"310000", {{"310100", "上海市"}}},
        {"330000", {{"330100", "杭州市"}, {"330200", "宁波市"}}},
        {"440000", {{"440100", "广州市"}, {"440300", "深圳市"}}},
        {"530000", {{"530100", "昆明市"}}},
        {"110100", {{"110101", "东城区"}, {"110105", "朝阳区"}, {"110108", "海淀区"}}},
        {"310100", {{"310101", "黄浦区"}, {"310115", "浦东新区"}}},
        {"330100", {{"330102", "上城区"}, {"330106", "西湖区"}}},
        {"330200", {{"330203", "海曙区"}}},
        {"440100", {{"440103", "荔湾区"}, {"440106", "天河区"}}},
        {"440300", {{"440304", "福田区"}, {"440305", "南山区"}}},
        {"530100", {{"530102", "五华区"}}}};
    return children;
}

// The names of a division code's province, city and district ("" where it has none), as the
// address form sends only the code of the region chosen.
std::array<std::string, 3> divisionNames(const std::string& code) {
    std::array<std::string, 3> names;
    const DivisionList* level = &marketProvinces();
    for (auto& name : names) {
        const std::pair<std::string, std::string>* found = nullptr;
        for (auto& entry : *level) {
            // A division holds the codes that begin with its own, trailing zeros left off.
            const size_t significant = entry.first.find_last_not_of('0') + 1;
            // When several entries match, the last one in the list wins.
            if (code.size() >= significant && code.compare(0, significant, entry.first, 0, significant) == 0) found = &entry;
        }
        if (!found) break;
        name = found->second;
        auto next = marketChildDivisions().find(found->first);
        // Stops at a division without children, or when the code names this division itself:
        // "330100" yields a province and city with an empty district.
        if (next == marketChildDivisions().end() || found->first == code) break;
        level = &next->second;
    }
    // An unknown code such as "990000" matches nothing and leaves all three names empty.
    return names;
}

}  // namespace


Answer MarketplaceMethods::addresses(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    Value list = Value::array();
    // Bodies are listed as stored, in store order.
    for (auto& address : market.store_->records("address", ownerOf(call))) list.addObject(address.body);
    return Answer::ok(Value::dictionary({{"addressList", list}}));
}

Answer MarketplaceMethods::saveAddress(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    std::string id = textOf(call.data["deliverId"]);
    // An edit or a new address is decided by the method name alone.
    bool editing = call.method.find("editAddress") != std::string::npos;
    if (editing) {
        auto existing = market.store_->record("address", id);
        if (!existing || existing->owner != ownerOf(call)) return Answer::fail("ERRCODE_ADDRESS_NOT_EXIST", "收货地址不存在");
    } else {
        // New ids are offset from the store counter: a nextNumber of 3 gives "600003".
        id = std::to_string(600000 + market.store_->nextNumber("address"));
    }
    // Each of these three must be non-empty text. The other fields may be absent and are saved as
    // "".
    for (const char* required : {"fullName", "mobile", "addressDetail"})
        if (textOf(call.data[required]).empty()) return Answer::fail("ERRCODE_PARAM_MISSING", "请填写完整的收货地址");
    Value address = Value::dictionary({{"deliverId", Value(id)}, {"status", Value(editing ? "0" : "0")}});
    // Every field is copied as text, with absent ones becoming "".
    for (const char* key : {"fullName", "mobile", "post", "divisionCode", "province", "city", "area", "addressDetail"})
        address.setObjectForKey(Value(textOf(call.data[key])), key);
    // The form sends the region's code alone: its names come from the divisions.
    if (textOf(call.data["province"]).empty()) {
        auto names = divisionNames(textOf(call.data["divisionCode"]));
        address.setObjectForKey(Value(names[0]), "province");
        address.setObjectForKey(Value(names[1]), "city");
        address.setObjectForKey(Value(names[2]), "area");
    }
    // The first address a buyer saves becomes the default.
    if (market.store_->records("address", ownerOf(call)).empty()) address.setObjectForKey(Value("1"), "status");
    // Writing under an existing id replaces that address whole.
    if (!market.store_->put("address", id, ownerOf(call), address)) return internalError();
    return Answer::ok(Value::dictionary({{"deliverId", Value(id)}}));
}

Answer MarketplaceMethods::deleteAddress(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    auto existing = market.store_->record("address", textOf(call.data["deliverId"]));
    if (!existing || existing->owner != ownerOf(call)) return Answer::fail("ERRCODE_ADDRESS_NOT_EXIST", "收货地址不存在");
    (void)market.store_->remove("address", existing->id);
    return Answer::ok(Value::dictionary({{"result", Value("true")}}));
}

Answer MarketplaceMethods::defaultAddress(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    std::string chosen = textOf(call.data["deliverId"]);
    bool found = false;
    // Every address is rewritten: the chosen one gets "1" and all others get "0".
    for (auto& address : market.store_->records("address", ownerOf(call))) {
        Value body = address.body;
        found |= address.id == chosen;
        body.setObjectForKey(Value(address.id == chosen ? "1" : "0"), "status");
        (void)market.store_->put("address", address.id, address.owner, body);
    }
    // An unknown id matches none, so every address has already been written with "0" by the time
    // this refusal is returned.
    if (!found) return Answer::fail("ERRCODE_ADDRESS_NOT_EXIST", "收货地址不存在");
    return Answer::ok(Value::dictionary({{"result", Value("true")}}));
}

// The administrative divisions of the address form's picker: the provinces ("province"),
// or the cities of a province and the districts of a city ("childDivision"); a division
// without children is refused with "NO_CHILDDIVISION", as the picker expects.
Answer MarketplaceMethods::divisions(LocalMarketplace&, const Call& call) {
    const auto& provinces = marketProvinces();
    const auto& children = marketChildDivisions();
    // The level is decided by the method name alone.
    const bool child = call.method.find("getDivisionChild") != std::string::npos;
    const auto* list = &provinces;
    if (child) {
        auto it = children.find(textOf(call.data["divisionCode"]));
        // Example: "330000" lists its two cities, while a district code such as "330106" is
        // refused.
        if (it == children.end()) return Answer::fail("NO_CHILDDIVISION", "没有下级地区");
        list = &it->second;
    }
    Value out = Value::array();
    for (auto& [code, name] : *list)
        out.addObject(Value::dictionary({{"divisionCode", Value(code)}, {"divisionName", Value(name)}}));
    // The list is returned under "childDivision" or "province", as the picker reads it.
    return Answer::ok(Value::dictionary({{child ? "childDivision" : "province", out}}));
}

// ---------------------------------------------------------------- rating, voz-up

namespace {

// Returned by doRate when any required score is missing or below one star.
constexpr const char* kRateScoreMissing = "请为每一项评分打上星级后再提交";
// Returned by doRate when the trade's buyer_rate is already set.
constexpr const char* kRateDone = "该交易已评价，不能重复评价";

}  // namespace

Answer MarketplaceMethods::orderRateInfo(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    // orderId wins; tid is the fallback.
    auto trade = market.store_->record("trade", textOf(call.data["orderId"]).empty() ? textOf(call.data["tid"])
                                                                                  : textOf(call.data["orderId"]));
    if (!trade || trade->owner != ownerOf(call)) return Answer::fail("ERRCODE_TRADE_NOT_EXIST", "交易不存在");
    // Only finished trades get a form; whether the trade was already rated is left to doRate.
    if (textOf(trade->body["status"]) != "TRADE_FINISHED") return Answer::fail("ERRCODE_CANNOT_RATE", "交易完成后才能评价");
    return Answer::ok(rateForm(trade->body));
}

// The rating form of a trade as the client draws it: per sub-order the item, a five-star
// score, the result, a comment and the anonymous switch; for the trade the shop's scores.
Value MarketplaceMethods::rateForm(const Value& trade) {
    // Each score offers the numbers 1 to 5, with the same digits as text for the names.
    auto stars = [](const char* name) {
        Value values = Value::array(), names = Value::array();
        for (int64_t star = 1; star <= 5; ++star) {
            values.addObject(Value(star));
            names.addObject(Value(std::to_string(star)));
        }
        return Value::dictionary({{"type", Value("score")}, {"typeDesc", Value("打分")}, {"showName", Value(name)},
                                  {"nullable", Value("false")}, {"choiceValueEnum", values}, {"choiceNameEnum", names}});
    };
    Value subs = Value::array();
    // There is one sub-form per order, keyed by its oid; doRate matches the answers by that key.
    for (const Value& order : listOf(trade["orders"]["order"])) {
        Value item = Value::dictionary({{"auctionId", order["num_iid"]},
                                        {"auctionPicUrl", order["pic_path"]},
                                        {"auctionPrice", order["price"]},
                                        {"auctionTitle", order["title"]},
                                        {"skuInfo", order["sku_properties_name"]}});
        subs.addObject(Value::dictionary(
            {{"key", order["oid"]},
             {"auctionInfo", item},
             {"orderMerchandiseScore", stars("宝贝评分")},
             {"rateResult", Value::dictionary({{"type", Value("select")}, {"showName", Value("评价")},
                                               {"choiceValueEnum", Value::array({Value(int64_t(1)), Value(int64_t(0)), Value(int64_t(-1))})},
                                               {"choiceNameEnum", Value::array({Value("好评"), Value("中评"), Value("差评")})}})},
             {"feedback", Value::dictionary({{"type", Value("text")}, {"showName", Value("评论")}, {"maxLength", Value("500")}})},
             {"rateAnnoy", Value::dictionary({{"type", Value("checkbox")}, {"showName", Value("匿名评价")},
                                              {"checked", Value("false")}, {"disabled", Value("false")}})}}));
    }
    Value main = Value::dictionary({{"orderMerchandiseScore", stars("宝贝与描述相符")},
                                    {"serviceQualityScore", stars("卖家的服务态度")},
                                    {"saleConsignmentScore", stars("卖家的发货速度")}});
    // A trade delivered without shipping had no logistics company to rate.
    if (textOf(trade["shipping_type"]) != kVirtualShipping)
        main.setObjectForKey(stars("物流公司的服务"), "logisticsServiceScore");
    return Value::dictionary({{"orderType", Value("normal")}, {"subOrderRateInfos", subs}, {"mainOrderRateInfo", main}});
}

Answer MarketplaceMethods::doRate(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    // orderId wins; tid is the fallback.
    std::string tid = textOf(call.data["orderId"]).empty() ? textOf(call.data["tid"]) : textOf(call.data["orderId"]);
    auto trade = market.store_->record("trade", tid);
    if (!trade || trade->owner != ownerOf(call)) return Answer::fail("ERRCODE_TRADE_NOT_EXIST", "交易不存在");
    if (textOf(trade->body["status"]) != "TRADE_FINISHED") return Answer::fail("ERRCODE_CANNOT_RATE", "交易完成后才能评价");
    if (trade->body["buyer_rate"].boolValue()) return Answer::fail("ERRCODE_RATE_DONE", kRateDone);
    // Every score of the form (none may be left empty) must come with a number of stars: the
    // item's of each sub order and those of the order; the client sends only lit ones.
    auto parsed = [](const Value& text) {
        // Each part arrives as JSON text. Unparsable text becomes nil, which then fails the
        // dictionary or array check.
        auto value = JSON::parse(textOf(text));
        return value ? value.value() : Value();
    };
    const Value main = parsed(call.data["mainOrderRateInfo"]);
    const Value subs = parsed(call.data["subOrderRateInfo"]);
    // A score counts only when it is at least 1.
    auto scored = [](const Value& part, const std::string& score) { return integerOf(part[score]) >= 1; };
    bool complete = main.isDictionary() && subs.isArray();
    // The required main scores are taken from the form itself, so a virtual trade needs three and
    // any other trade four.
    const Value asked = rateForm(trade->body)["mainOrderRateInfo"];
    if (asked.isDictionary())
        for (const auto& [score, option] : *asked.dictionaryPtr()) complete = complete && scored(main, score);
    // An order without a matching sub yields nil, which is unscored and refuses the whole rating.
    auto subOf = [&](const Value& order) {
        for (const Value& sub : listOf(subs))
            if (textOf(sub["key"]) == textOf(order["oid"])) return sub;
        return Value();
    };
    for (const Value& order : listOf(trade->body["orders"]["order"]))
        complete = complete && scored(subOf(order), "orderMerchandiseScore");
    if (!complete) return Answer::fail("ERRCODE_RATE_SCORE_EMPTY", kRateScoreMissing);

    // Each item's rate is kept, to be listed among the item's rates (itemRates).
    const std::string stamp = localTime(now());
    Value orders = Value::array();
    for (const Value& order : listOf(trade->body["orders"]["order"])) {
        const Value sub = subOf(order);
        std::string result = textOf(sub["rateResult"]);
        // Any value other than 1, 0 or -1, including none, is taken as 1.
        if (result != "1" && result != "0" && result != "-1") result = "1";
        Value skuMap = Value::dictionary();
        // Properties written as "color:red;size:M" become {color: red, size: M}; parts without a
        // colon are dropped.
        for (const std::string& pair : splitList(textOf(order["sku_properties_name"]), ";"))
            if (auto colon = pair.find(':'); colon != std::string::npos)
                skuMap.setObjectForKey(Value(pair.substr(colon + 1)), pair.substr(0, colon));
        const Value rate = Value::dictionary({{"itemId", Value(textOf(order["num_iid"]))},
                                              {"tid", Value(tid)},
                                              {"userId", call.user["userId"]},
                                              {"nick", call.user["nick"]},
                                              {"anonymous", Value(textOf(sub["rateAnnoy"]) == "1")},
                                              {"rateType", Value(result)},
                                              {"feedback", Value(textOf(sub["feedback"]))},
                                              {"date", Value(stamp)},
                                              {"skuMap", skuMap}});
        // A failed write returns after the earlier orders' rates were stored, and the trade stays
        // unrated, so the form can be sent again.
        if (!market.store_->put("rate", textOf(order["oid"]), trade->owner, rate)) return internalError();
        Value rated = order;
        // Each order is marked as well as the trade itself.
        rated.setObjectForKey(Value(true), "buyer_rate");
        orders.addObject(rated);
    }
    Value body = trade->body;
    body.setObjectForKey(Value(true), "buyer_rate");
    body.setObjectForKey(Value::dictionary({{"order", orders}}), "orders");
    (void)market.store_->put("trade", tid, trade->owner, body);
    return Answer::ok(Value::dictionary({{"result", Value("true")}}));
}

// ---------------------------------------------------------------- payment pages

Answer MarketplaceMethods::tradeFullInfo(LocalMarketplace& market, const Call& call) {
    // Like tradesBought, a missing session gets code "27"; an unknown or foreign trade gets its
    // own error code.
    if (call.user.isNil()) return Answer::fail("27", "Invalid session");
    auto trade = market.store_->record("trade", textOf(call.data["tid"]));
    if (!trade || trade->owner != ownerOf(call)) return Answer::fail("isv.trade-not-exist", "交易不存在");
    Value body = trade->body;
    // Only addressId is removed; the other internal keys stay in this copy.
    body.removeObjectForKey("addressId");
    return Answer::ok(Value::dictionary({{"trade", body}}));
}

// The confirm-receipt page of a trade, for the signed-in buyer.
Answer MarketplaceMethods::confirmGoodsURL(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    // payOrderId is read as the trade id, and the page URL carries the trade's pay number and the
    // session's sid.
    auto trade = market.store_->record("trade", textOf(call.data["payOrderId"]));
    if (!trade || trade->owner != ownerOf(call)) return Answer::fail("ERRCODE_TRADE_NOT_EXIST", "交易不存在");
    return Answer::ok(Value::dictionary(
        {{"result", Value(market.origin(LocalMarketplace::Host::Web) + "/w/confirmGoods.do?coinwell_trade_no=" +
                          textOf(trade->body["coinwell_no"]) + "&s_id=" + textOf(call.user["sid"]))}}));
}
