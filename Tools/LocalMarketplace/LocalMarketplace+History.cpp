// Orders a user placed earlier, for walks that start from a bought, shipped or received
// order: made as the order form and the web cashier make them.
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

// Resolves the parts of one order line after prepare() succeeds. The user is looked up by nick and
// the item by id, and a miss returns error 20 or 21. The SKU is the chosen one when given,
// otherwise the item's first listed SKU, otherwise empty.
Result<LocalMarketplace::SeedLine> LocalMarketplace::seedLine(const std::string& nick, const std::string& itemId,
                                                             int64_t quantity, const std::string& chosenSku) {
    if (Status prepared = prepare(); !prepared) return prepared.error();
    Value user = MarketplaceLogin::userNamed(*this, nick);
    if (user.isNil()) return NSError::make("LocalMarketplace", 20, "no user " + nick);
    Value item = itemOf(itemId);
    if (item.isNil()) return NSError::make("LocalMarketplace", 21, "no item " + itemId);
    Value skus = item["skus"];
    // Without a chosen SKU the first entry of "skus" is taken. For example, skus [{skuId "7"},
    // {skuId "9"}] gives "7".
    std::string skuId = skus.isArray() && skus.count() ? textOf(skus[size_t(0)]["skuId"]) : std::string();
    if (!chosenSku.empty()) {
        bool known = false;
        // known becomes true at the first matching SKU and stays true. A chosen SKU that the item
        // does not list is refused with error 23 rather than replaced by the first.
        for (size_t i = 0; i < skus.count(); ++i) known = known || textOf(skus[i]["skuId"]) == chosenSku;
        if (!known) return NSError::make("LocalMarketplace", 23, "no SKU " + chosenSku + " of " + itemId);
        skuId = chosenSku;
    }
    Value line = Value::dictionary({{"itemId", Value(itemId)}, {"skuId", Value(skuId)}, {"quantity", Value(quantity)}});
    return SeedLine{std::move(user), std::move(item), std::move(line)};
}

// Makes an order a user placed earlier. It builds one piece through createTrade as that user,
// reads the kept trade back, advances it and writes it again. The result is the new trade id.
Result<std::string> LocalMarketplace::placeEarlierOrder(const std::string& nick, const std::string& itemId,
                                                        bool received, const std::string& skuId) {
    auto seed = seedLine(nick, itemId, 1, skuId);
    if (!seed) return seed.error();
    // Stock is checked before createTrade, so a sold-out item or SKU gives error 24 and leaves no
    // trade behind.
    if (MarketplaceMethods::piecesLeft(*this, seed->item, textOf(seed->line["skuId"])) < 1)
        return NSError::make("LocalMarketplace", 24, "nothing left of " + itemId);
    Call call{"", Value::dictionary(), seed->user, ""};
    Value trade = MarketplaceMethods::createTrade(*this, call, textOf(seed->item["shopId"]), {seed->line}, "");
    std::string tid = textOf(trade["tid"]);
    // The trade is read back from the store by the tid that createTrade answered. If no record is
    // kept under that tid, the result is error 22.
    auto record = store_->record("trade", tid);
    if (!record) return NSError::make("LocalMarketplace", 22, "the order was not kept");
    Value body = record->body;
    // Paid now: a seller who ships later still has it to ship, unless it was received.
    if (received) body.removeObjectForKey(MarketplaceMethods::kShipDelayKey);
    // The first advance, stamped with the current local time, is the step that pays the order. A
    // received order is advanced a second time with true.
    MarketplaceMethods::advanceTrade(body, false, localTime(now()));
    if (received) MarketplaceMethods::advanceTrade(body, true, localTime(now()));
    // The trade is written back under the owner it was kept with. A failed put returns its error
    // instead of the tid.
    if (Status kept = store_->put("trade", tid, record->owner, body); !kept) return kept.error();
    return tid;
}
