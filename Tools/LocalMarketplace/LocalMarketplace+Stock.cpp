// Stock: what is left of each SKU (or of an item without SKUs) is the catalogue's pieces less
// those of every trade, of any buyer, that is not closed. A trade waiting for payment holds its
// pieces until it is paid (then they are sold) or closed at its pay-by time (then they are given
// back); the catalogue itself never changes.
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;
using Answer = LocalMarketplace::Answer;

namespace {

// Only these two statuses change what a trade takes; any other status counts as taken and not
// held.
constexpr const char* kWaitingForPayment = "WAIT_BUYER_PAY";
constexpr const char* kClosed = "TRADE_CLOSED";

std::string stockKey(const std::string& itemId, const std::string& skuId) { return itemId + "/" + skuId; }

// Whether a trade waiting for payment has passed its pay-by time (it no longer holds anything).
bool overdue(const Value& trade, double clock) {
    // A missing or zero pay-by time never makes a trade overdue; a time equal to the clock does.
    const int64_t payBy = integerOf(trade[MarketplaceMethods::kPayByKey]);
    return payBy > 0 && double(payBy) <= clock;
}

}  // namespace

// Example: a trade with 3 pieces paid and a trade waiting with 2 pieces, not overdue, give taken 5
// and held 2 under the same key.
MarketplaceMethods::StockTally MarketplaceMethods::stockTally(const LocalMarketplace& market) {
    StockTally tally;
    const double clock = now();
    for (const auto& trade : market.store_->records("trade")) {
        const std::string status = textOf(trade.body["status"]);
        // Closed trades and overdue waiting trades take nothing, whether or not closeOverdueTrades
        // has stored them as closed yet.
        if (status == kClosed) continue;
        const bool waiting = status == kWaitingForPayment;
        if (waiting && overdue(trade.body, clock)) continue;
        for (const Value& order : listOf(trade.body["orders"]["order"])) {
            // A negative piece count counts as 0.
            const int64_t pieces = std::max<int64_t>(0, integerOf(order["num"]));
            // The key is "item/sku"; a line without a SKU uses an empty sku, as in "123/".
            auto& taken = tally[stockKey(textOf(order["num_iid"]), textOf(order["sku_id"]))];
            taken.taken += pieces;
            if (waiting) taken.held += pieces;
        }
    }
    return tally;
}

int64_t MarketplaceMethods::piecesLeft(const StockTally& tally, const Value& item, const std::string& skuId) {
    const std::string itemId = textOf(item["itemId"]);
    const Value& skus = item["skus"];
    auto leftOf = [&](const Value& pieces, const std::string& sku) {
        auto taken = tally.find(stockKey(itemId, sku));
        // Catalogue pieces less those taken, never below 0: 10 in the catalogue and 5 taken leave
        // 5.
        return std::max<int64_t>(0, integerOf(pieces) - (taken == tally.end() ? 0 : taken->second.taken));
    };
    // An item without SKUs uses its own quantity under the empty-sku key.
    if (listOf(skus).empty()) return leftOf(item["quantity"], "");
    int64_t left = 0;
    for (const Value& sku : listOf(skus)) {
        const std::string id = textOf(sku["skuId"]);
        // An empty skuId sums every SKU; an unknown skuId falls out of the loop and gives 0.
        if (skuId.empty()) left += leftOf(sku["quantity"], id);
        else if (id == skuId) return leftOf(sku["quantity"], id);
    }
    return left;
}

int64_t MarketplaceMethods::piecesLeft(const LocalMarketplace& market, const Value& item, const std::string& skuId) {
    return piecesLeft(stockTally(market), item, skuId);
}

int64_t MarketplaceMethods::piecesHeld(const StockTally& tally, const Value& item) {
    // The slash keeps item 12 from matching the keys of item 123.
    const std::string prefix = textOf(item["itemId"]) + "/";
    int64_t held = 0;
    for (const auto& [key, taken] : tally)
        if (key.compare(0, prefix.size(), prefix) == 0) held += taken.held;
    return held;
}

Value MarketplaceMethods::withStock(const LocalMarketplace& market, const Value& item) {
    if (item.isNil()) return item;
    // One tally serves the item and all its SKUs, so their quantities agree.
    const StockTally tally = stockTally(market);
    Value out = item.deepCopy();
    // The copy's SKUs are its own containers: each takes what is left of it.
    const Value skus = out["skus"];
    for (size_t i = 0; i < skus.count(); ++i) {
        Value sku = skus[i];
        sku.setObjectForKey(Value(piecesLeft(tally, item, textOf(sku["skuId"]))), "quantity");
    }
    out.setObjectForKey(Value(piecesLeft(tally, item, "")), "quantity");
    return out;
}

Answer MarketplaceMethods::stockRefusal(const LocalMarketplace& market, const Value& item, const std::string& skuId,
                                        int64_t quantity, bool cart) {
    const int64_t left = piecesLeft(market, item, skuId);
    // Enough pieces: success with a nil value.
    if (quantity <= left) return Answer::ok(Value());
    // The cart's screens read the code from the message and say it in their own words.
    if (cart) return Answer::fail("FAIL_BIZ", kCartQuantityLack);
    std::string what = textOf(item["title"]);
    for (const Value& sku : listOf(item["skus"]))
        if (textOf(sku["skuId"]) == skuId) {
            std::string values;
            // Properties "a:x;b:y" give "x/y". A pair without ':' is kept whole, since npos + 1
            // wraps to 0.
            for (const std::string& pair : splitList(textOf(sku["properties"]), ";"))
                values += (values.empty() ? "" : "/") + pair.substr(pair.find(':') + 1);
            if (!values.empty()) what += "（" + values + "）";
        }
    // Names the pieces left when some remain, otherwise says the item is sold out.
    return Answer::fail("ERRCODE_QUANTITY_LACK", left > 0 ? "库存不足，" + what + "仅剩" + std::to_string(left) + "件"
                                                          : "库存不足，" + what + "已售完");
}

std::string MarketplaceMethods::tradeStatusNow(const Value& trade) {
    const std::string status = textOf(trade["status"]);
    // Reports an overdue waiting trade as closed without storing anything.
    return status == kWaitingForPayment && overdue(trade, now()) ? kClosed : status;
}

void MarketplaceMethods::closeOverdueTrades(LocalMarketplace& market, const std::string& owner) {
    const double clock = now();
    for (auto& trade : market.store_->records("trade", owner)) {
        if (textOf(trade.body["status"]) != kWaitingForPayment || !overdue(trade.body, clock)) continue;
        Value body = trade.body;
        // The closing time is the pay-by time, not now.
        const std::string closed = localTime(double(integerOf(body[kPayByKey])));
        body.setObjectForKey(Value(kClosed), "status");
        body.setObjectForKey(Value(closed), "modified");
        body.setObjectForKey(Value(closed), "end_time");
        Value orders = Value::array();
        for (const Value& order : listOf(body["orders"]["order"])) {
            Value closedOrder = order.deepCopy();
            closedOrder.setObjectForKey(Value(kClosed), "status");
            orders.addObject(closedOrder);
        }
        body.setObjectForKey(Value::dictionary({{"order", orders}}), "orders");
        // The pay-by time is dropped once the trade is stored as closed.
        body.removeObjectForKey(kPayByKey);
        (void)market.store_->put("trade", trade.id, trade.owner, body);
    }
}
