// The gateway's and the open platform's methods of the local marketplace (internal
// header): one function each, reached through LocalMarketplace's method tables.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Tools/LocalMarketplace/LocalMarketplace.h"

struct MarketplaceLogin {
    using Answer = LocalMarketplace::Answer;
    using Call = LocalMarketplace::Call;
    static Value userNamed(const LocalMarketplace& market, const std::string& name);
    static Answer openSession(LocalMarketplace& market, const Value& user);
    static bool voxTokenMatches(const LocalMarketplace& market, const Call& call, const std::string& name);
    static Answer appToken(LocalMarketplace& market, const Call& call);
    static Answer login(LocalMarketplace& market, const Call& call);
    static Answer autoLogin(LocalMarketplace& market, const Call& call);
};

struct MarketplaceMethods {
    using Answer = LocalMarketplace::Answer;
    using Call = LocalMarketplace::Call;

    // shared refusals and helpers
    static Answer sessionExpired();
    static Answer internalError();

    // system
    static Answer timestamp(LocalMarketplace&, const Call&);
    static Answer deviceId(LocalMarketplace&, const Call&);
    static Answer accepted(LocalMarketplace&, const Call&);
    static Answer userInfo(LocalMarketplace&, const Call&);
    static Answer checkLogin(LocalMarketplace&, const Call&);
    static Answer messagingToken(LocalMarketplace&, const Call&);

    // catalogue (+Catalogue.cpp)
    static Answer itemDetail(LocalMarketplace&, const Call&);
    static Answer itemRates(LocalMarketplace&, const Call&);
    static std::vector<Value> keptItemRates(const LocalMarketplace&, const std::string& itemId);
    static Answer shopInfo(LocalMarketplace&, const Call&);
    static Answer sellerRates(LocalMarketplace&, const Call&);
    static Answer shopList(LocalMarketplace&, const Call&);
    static Answer shopItems(LocalMarketplace&, const Call&);
    static Answer categories(LocalMarketplace&, const Call&);
    static Answer addFavourite(LocalMarketplace&, const Call&);
    static Answer deleteFavourite(LocalMarketplace&, const Call&);
    static Answer favourites(LocalMarketplace&, const Call&);
    static Answer checkCollect(LocalMarketplace&, const Call&);
    static Answer userGet(LocalMarketplace&, const Call&);  // +Profiles.cpp
    // A credit level's lowest score, as readers that take a score grade it; a demo user's buyer level.
    static int64_t creditScoreOfLevel(int64_t level);
    static int64_t buyerLevelOf(const std::string& userId);
    static Answer itemsSearch(LocalMarketplace&, const Call&);
    static Answer itemGet(LocalMarketplace&, const Call&);
    static Value swarmItem(const LocalMarketplace&, const Value& item);
    // Group-buy items of a category ("" any) and a city ("" nationwide, "*" any).
    static std::vector<Value> swarmItems(const LocalMarketplace&, const std::string& cid, const std::string& city);
    static Answer swarmIds(LocalMarketplace&, const Call&);
    static Answer swarmItemsForIds(LocalMarketplace&, const Call&);
    static Answer swarmCityItems(LocalMarketplace&, const Call&);
    static Answer swarmTodayItems(LocalMarketplace&, const Call&);
    static Answer swarmCities(LocalMarketplace&, const Call&);
    static Answer swarmJoin(LocalMarketplace&, const Call&);  // +GroupBuy.cpp

    // buying (+Trade.cpp)
    struct Choice {
        std::string itemId, skuId;
        Value item, sku;
        int64_t quantity = 1;
    };
    static Answer choose(const LocalMarketplace&, const Value& data, std::string itemId, Choice& out);
    // What a piece of the item sells for, in fen, as its page and every listing name it: the group
    // buy's price while it has one, else its promotion's while it has one, else its price.
    static int64_t sellingPrice(const Value& item);
    // The price of one piece (fen) under the group-buy key a join handed the buyer, none without
    // a key; a refusal for a key that is not the buyer's of this item's group buy, and, when
    // ordering, while an order of it waits for payment or past its limit per buyer (+GroupBuy.cpp).
    static Answer groupBuyPrice(const LocalMarketplace&, const Call&, const Choice&, const std::string& key,
                                bool ordering, std::optional<int64_t>& price);
    // Keeps the trade among the orders of the join whose key it was made with.
    static void noteGroupBuyOrder(LocalMarketplace&, const std::string& key, const Value& trade);
    // Stock (+Stock.cpp). The pieces trades not closed took of each SKU ("<itemId>/<skuId>", the
    // SKU id empty for an item without SKUs), and of those the pieces unpaid trades hold.
    struct Taken {
        int64_t taken = 0, held = 0;
    };
    using StockTally = std::map<std::string, Taken>;
    static StockTally stockTally(const LocalMarketplace&);
    // What is left of the item's SKU, or of the item (its SKUs together) when skuId is empty.
    static int64_t piecesLeft(const StockTally&, const Value& item, const std::string& skuId);
    static int64_t piecesLeft(const LocalMarketplace&, const Value& item, const std::string& skuId);
    static int64_t piecesHeld(const StockTally&, const Value& item);
    // A copy of the catalogue's item whose "quantity" and SKUs' "quantity" are what is left.
    static Value withStock(const LocalMarketplace&, const Value& item);
    // None (code empty) when the quantity is left of the SKU (or item); else the refusal: the
    // cart's ("FAIL_BIZ" with kCartQuantityLack, which its screens put in their own words) or an
    // order's, which names the item and what is left.
    static Answer stockRefusal(const LocalMarketplace&, const Value& item, const std::string& skuId, int64_t quantity,
                               bool cart);
    static constexpr const char* kCartQuantityLack = "CART_ITEM_QUANTITY_LACK";
    // The first cart line of the groups (cartLinesByShop) that asks for more than is left, as an
    // order's refusal; none when every line's pieces are left.
    static Answer linesStockRefusal(const LocalMarketplace&,
                                    const std::vector<std::pair<std::string, std::vector<Value>>>& groups);
    // Kept in a trade waiting for payment, never answered: when it closes unpaid (seconds since
    // 1970), a group buy's after kGroupBuyPaySeconds, any other after kPaySeconds.
    static constexpr const char* kPayByKey = "_payBy";
    static constexpr int64_t kGroupBuyPaySeconds = 30 * 60;
    static constexpr int64_t kPaySeconds = 3 * 24 * 60 * 60;
    // Closes the owner's (every owner's when empty) unpaid trades whose pay-by time has passed:
    // their pieces are given back. Every reader of trades runs it first (with shipDueTrades).
    static void closeOverdueTrades(LocalMarketplace&, const std::string& owner);
    // The trade's status as of now: an unpaid one past its pay-by time is closed, whether or not
    // a reader has closed it yet (the cashiers take it so).
    static std::string tradeStatusNow(const Value& trade);
    static Value cartEntry(const LocalMarketplace&, const Value& line);
    static Value sellerConfig(const Value& shop);
    static std::vector<std::pair<std::string, std::vector<Value>>> cartLinesByShop(LocalMarketplace&, const Call&,
                                                                                   const std::string& cartIds);
    // postFee in fen: the delivery chosen for the order (the lines' own fee when none was), by
    // EMS or else by express ("free" when it costs nothing), as the trade's "shipping_type" says.
    static Value createTrade(LocalMarketplace&, const Call&, const std::string& shopId, const std::vector<Value>& lines,
                             const std::string& addressId, std::optional<int64_t> postFee = std::nullopt,
                             bool byEMS = false);
    // The deliveries a cart order of the shop offers (快递 first, then EMS), fees in fen, and
    // the order's hidden key that carries the chosen one back ("<seller id>:1|post").
    static Value cartPostModes(int64_t postFee);
    static std::string cartPostKey(const Value& shop);
    // The lines' own delivery fee in fen: the highest of their items'.
    static int64_t linesPostFee(const LocalMarketplace&, const std::vector<Value>& lines);
    // The logistics of a trade: a shipped one's waybill and steps; a trade delivered without
    // shipping (shipping_type kVirtualShipping, a top-up) has neither.
    static Value traceOf(const Value& trade);
    static constexpr const char* kVirtualShipping = "virtual";
    // Moves a trade on as the web cashier does: paid (and shipped by the demo seller at
    // once, or left waiting for a seller who ships later), or received (finished). False when
    // the trade is not in the state before.
    static bool advanceTrade(Value& body, bool received, const std::string& stamp);
    // Ships the owner's paid trades whose seller's delay has passed (the clock of now()); every
    // reader of trades runs it first.
    static void shipDueTrades(LocalMarketplace&, const std::string& owner);
    // Kept in a trade, never answered: how long its seller takes to ship once paid (seconds,
    // from the shop's "shipsAfterMinutes"), and when a paid trade ships (seconds since 1970).
    static constexpr const char* kShipDelayKey = "_shipDelaySeconds";
    static constexpr const char* kShipDueKey = "_shipDue";
    static Value rateForm(const Value& trade);
    static Answer addCart(LocalMarketplace&, const Call&);
    static Answer cartList(LocalMarketplace&, const Call&);
    static Answer cartQuantity(LocalMarketplace&, const Call&);
    static Answer updateCart(LocalMarketplace&, const Call&);
    static Answer deleteCart(LocalMarketplace&, const Call&);
    static Answer cartToFavourite(LocalMarketplace&, const Call&);
    static Answer buildCartOrder(LocalMarketplace&, const Call&);
    static Answer createCartOrder(LocalMarketplace&, const Call&);
    static Answer queryTradeBuy(LocalMarketplace&, const Call&);
    static Answer createTradeOrder(LocalMarketplace&, const Call&);
    static Answer tradesBought(LocalMarketplace&, const Call&);
    static Answer logisticsOfTrade(LocalMarketplace&, const Call&);
    static Answer shippedTrades(LocalMarketplace&, const Call&);
    static Answer addresses(LocalMarketplace&, const Call&);
    static Answer saveAddress(LocalMarketplace&, const Call&);
    static Answer deleteAddress(LocalMarketplace&, const Call&);
    static Answer defaultAddress(LocalMarketplace&, const Call&);
    static Answer divisions(LocalMarketplace&, const Call&);
    static Answer orderRateInfo(LocalMarketplace&, const Call&);
    static Answer doRate(LocalMarketplace&, const Call&);
    // messaging contacts on the gateway (+Contacts.cpp)
    static std::vector<Value> contactSellers(const LocalMarketplace&, const Value& user, const std::string& group);
    static Answer contactsLogin(LocalMarketplace&, const Call&);
    static Answer contactGroups(LocalMarketplace&, const Call&);
    static Answer contactFriends(LocalMarketplace&, const Call&);
    static Answer contactSearch(LocalMarketplace&, const Call&);
    // top-up (+TopUp.cpp)
    static Answer topUpCatalogue(LocalMarketplace&, const Call&);
    static Answer topUpPhoneCard(LocalMarketplace&, const Call&);
    static Answer topUpGameQQCard(LocalMarketplace&, const Call&);
    static Answer topUpGameServers(LocalMarketplace&, const Call&);
    static Answer chargeOrder(LocalMarketplace&, const Call&);
    static Answer tradeFullInfo(LocalMarketplace&, const Call&);
    static Answer confirmGoodsURL(LocalMarketplace&, const Call&);
};
