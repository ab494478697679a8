// Group buys: joining one ("quenda.bee.group.join") and the orders made with the key a join
// hands out. A buyer's join is one record per group buy ("swarmJoin", id "<groupId>/<userId>",
// the key itself), which keeps the trades ordered with it and when each must be paid by.
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;
using Answer = LocalMarketplace::Answer;
using Call = LocalMarketplace::Call;

namespace {

constexpr const char* kSwarmJoinKind = "swarmJoin";
// An order of a group buy holds its pieces this long; the join answer of an unpaid one names
// the end ("ORDER_MADE" with milliseconds since 1970).
constexpr int64_t kSwarmHoldSeconds = MarketplaceMethods::kGroupBuyPaySeconds;

std::string swarmBuyerOf(const Call& call) { return textOf(call.user["userId"]); }
std::string swarmJoinId(const Value& item, const Call& call) {
    return textOf(item["swarm"]["groupId"]) + "/" + swarmBuyerOf(call);
}

// What the buyer's join of a group buy holds: its unpaid order's pay-by time (ms, 0 for none)
// and the pieces paid for.
struct SwarmStanding {
    int64_t unpaidPayBy = 0;
    int64_t paidPieces = 0;
};

SwarmStanding swarmStandingOf(const MarketplaceStore& store, const Value& join) {
    SwarmStanding standing;
    const Value orders = join["orders"];
    if (!orders.isDictionary()) return standing;
    for (const auto& [tid, payBy] : *orders.dictionaryPtr()) {
        auto trade = store.record("trade", tid);
        if (!trade) continue;
        const std::string status = textOf(trade->body["status"]);
        if (status == "WAIT_BUYER_PAY") standing.unpaidPayBy = std::max(standing.unpaidPayBy, integerOf(payBy));
        else if (status != "TRADE_CLOSED")
            for (const Value& order : listOf(trade->body["orders"]["order"])) standing.paidPieces += integerOf(order["num"]);
    }
    return standing;
}

Answer swarmJoinResult(const std::string& code, const std::string& key = "", const std::string& message = "") {
    return Answer::ok(Value::dictionary({{"result", Value::dictionary({{"result_code", Value(code)},
                                                                       {"key", Value(key)},
                                                                       {"message", Value(message)},
                                                                       {"url", Value("")}})}}));
}

}  // namespace

Answer MarketplaceMethods::swarmJoin(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    Value item = market.itemOf(textOf(call.data["item_id"]));
    if (!item["swarm"].isDictionary()) return Answer::fail("isv.item-not-exist", "团购宝贝不存在");
    closeOverdueTrades(market, swarmBuyerOf(call));
    if (textOf(item["swarm"]["status"]) != "AVAIL_BUY" || piecesLeft(market, item, "") < 1)
        return swarmJoinResult("NO_STOCK_WITHOUT_HOLD");
    const std::string id = swarmJoinId(item, call);
    // Read and written whole: an order of the key noted meanwhile would be lost.
    auto step = market.lockGroupBuys();
    Value join = Value::dictionary({{"itemId", item["itemId"]}, {"orders", Value::dictionary()}});
    if (auto kept = market.store_->record(kSwarmJoinKind, id)) join = kept->body;
    const SwarmStanding standing = swarmStandingOf(*market.store_, join);
    if (standing.unpaidPayBy > 0) return swarmJoinResult("ORDER_MADE", "", std::to_string(standing.unpaidPayBy));
    if (standing.paidPieces >= integerOf(item["swarm"]["limit"], 1)) return swarmJoinResult("ORDER_PAID");
    (void)market.store_->put(kSwarmJoinKind, id, swarmBuyerOf(call), join);
    // The key goes out percent-escaped, as the client reads it.
    return swarmJoinResult("SUCCESS_APPLY", textOf(item["swarm"]["groupId"]) + "%2F" + swarmBuyerOf(call));
}

Answer MarketplaceMethods::groupBuyPrice(const LocalMarketplace& market, const Call& call, const Choice& choice,
                                         const std::string& key, bool ordering, std::optional<int64_t>& price) {
    price.reset();
    if (key.empty()) return Answer::ok(Value());
    auto join = market.store_->record(kSwarmJoinKind, key);
    if (!choice.item["swarm"].isDictionary() || !join || join->owner != swarmBuyerOf(call) ||
        key != swarmJoinId(choice.item, call))
        return Answer::fail("ERRCODE_SWARM_KEY_INVALID", "团购资格已失效，请重新参团");
    if (ordering) {
        const SwarmStanding standing = swarmStandingOf(*market.store_, join->body);
        if (standing.unpaidPayBy > 0) return Answer::fail("ORDER_MADE", "您已下单，但未付款，请先付款");
        const int64_t limit = integerOf(choice.item["swarm"]["limit"], 1);
        if (standing.paidPieces + choice.quantity > limit)
            return Answer::fail("ERRCODE_SWARM_LIMIT", "团购每人限购" + std::to_string(limit) + "件");
    }
    price = integerOf(choice.item["swarm"]["price"]);
    return Answer::ok(Value());
}

std::unique_lock<std::mutex> LocalMarketplace::lockGroupBuys() {
    std::unique_lock lock(groupBuyMutex_, std::try_to_lock);
    if (lock.owns_lock()) return lock;
    if (options_.groupBuyOrderStep) options_.groupBuyOrderStep("queued");
    lock.lock();
    return lock;
}

void MarketplaceMethods::noteGroupBuyOrder(LocalMarketplace& market, const std::string& key, const Value& trade) {
    auto join = market.store_->record(kSwarmJoinKind, key);
    if (!join) return;
    Value body = join->body.deepCopy();
    if (!body["orders"].isDictionary()) body.setObjectForKey(Value::dictionary(), "orders");
    body["orders"].setObjectForKey(Value(int64_t((now() + kSwarmHoldSeconds) * 1000)), textOf(trade["tid"]));
    (void)market.store_->put(kSwarmJoinKind, key, join->owner, body);
}
