// How the item-detail home reads the list model that opened it, class by class in the
// order it tests them: favourites, item search and shop items from the loopback gateway
// and search site, the single-id list, the cart's valid entries, the bought trades'
// orders, the page kit's models, group buying from the loopback open platform (its items
// converted, priced in double), any other model; and the extra information of a URL.
#include "ItemDetailHomeTestSupport.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDPageKit/QDPagePaginationDataModel.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDSDK/Classes/Models/QDTrade.h"
#include "Libraries/QDXScreens/Account/QDTradeHistoryModel.h"
#include "Libraries/QDXScreens/Cart/NewCartItem.h"
#include "Libraries/QDXScreens/Cart/QDCartModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailDataListModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailListPaging.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailLoadMoreIndicator.h"
#include "Libraries/QDXScreens/Search/QDFavoriteItemListModel.h"
#include "Libraries/QDXScreens/Search/QDKapiShopItemListModel.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmAllSwarmModel.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmCateItemsModel.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmItemForCityModel.h"
#include "Platform/Foundation/NSDecimalNumber.h"

using namespace itemdetail_home_test;

namespace {

// Each test builds a home with initWithDataModelCurrentDataIndex over a model filled by hand or
// loaded from the loopback server, then compares a Reading; homes that are shown make the
// recording item page of ItemDetailHomeTest.
class ItemDetailListModels : public ItemDetailHomeTest {
protected:
    using Home = QDXItemDetailHomeController;

    // What the home reads of a model.
    struct Reading {
        size_t items;
        // What the home answers for the horizontal list: one more than items while it offers a
        // loading column (21 favourites give 22), equal to items when not, and 0 for a single id
        // or a model it does not page over.
        unsigned columns;
        bool more;
    };
    // The scroll view is passed as nullptr, so the column count must come from the home and its
    // model alone.
    static Reading read(const std::shared_ptr<Home>& home) {
        return {home->dataItems().size(), home->numberOfColumnsInHorizontalScrollView(nullptr),
                QDXItemDetailListPaging::hasMore(home->dataModel().get())};
    }
    // A data item is either a plain string id (the single-id list) or a QDWapItem; anything else,
    // or an item without an id, reads as "?".
    static std::string idOf(const Value& item) {
        if (item.isString()) return item.stringValue();
        auto wap = item.objectAs<QDWapItem>();
        return wap && wap->item_id ? *wap->item_id : "?";
    }
    // The fixture's events delegate is added before loading so that load can wait on it; loading
    // ends when the paging helper says the model no longer loads, and callers assert the result.
    template <class M>
    bool loadOnce(const std::shared_ptr<M>& model) {
        model->addDelegate(events);
        return load([&] { model->loadMore(URLRequestCachePolicyDefault, true); },
                    [&] { return !QDXItemDetailListPaging::isLoading(model.get()); });
    }
    // The item's own price is 999.00 and productPrice differs, so the cart test can tell which
    // price the home copies (it expects productPrice).
    static std::shared_ptr<NewCartItem> cartEntry(const std::string& id, const std::string& price) {
        auto entry = std::make_shared<NewCartItem>();
        entry->item = std::make_shared<QDWapItem>();
        entry->item->item_id = id;
        entry->item->setPrice(std::string("999.00"));
        entry->productPrice = price;
        return entry;
    }
    // Each id becomes one order with title "订单"+id, that id as num_iid, price id+".00" and a
    // picture path, fields the trades test then finds on the converted QDWapItem.
    static std::shared_ptr<QDTrade> trade(const std::vector<std::string>& ids) {
        auto trade = std::make_shared<QDTrade>();
        for (const auto& id : ids) {
            auto order = std::make_shared<QDOrder>();
            order->title = "订单" + id;
            order->num_iid = NSDecimalNumber::decimalNumberWithString(id);
            order->price = id + ".00";
            order->pic_path = "http://img.test/" + id + ".jpg";
            trade->orders.push_back(order);
        }
        return trade;
    }
};

// Each list loads fewer items than its total (21 of 30, 30 of 61, 24 of 50), so each home should
// offer one column more than it has items.
TEST_F(ItemDetailListModels, FavouritesSearchAndShopItemsPageOverTheirOwnLists) {
    logIn();
    serveInTurn(QDFavoriteItemListModel::kMethod,
                {gatewayAnswer(R"({"total_results":"30","collects":[)" + [] {
                     std::string entries;
                     for (int i = 0; i < 21; ++i)
                         entries += (i ? "," : "") + std::string(R"({"collectInfoId":"c)") + std::to_string(i) +
                                    R"(","itemNumId":")" + std::to_string(i) + R"(","title":"t"})";
                     return entries;
                 }() + "]}")});
    auto favourites = std::make_shared<QDFavoriteItemListModel>("1");
    ASSERT_TRUE(loadOnce(favourites));
    ASSERT_EQ(favourites->favoriteItemList().size(), 21u);

    auto search = loadedSearch(30, "61");

    auto shop = std::make_shared<QDKapiShopItemListModel>(std::string("880"));
    // Made before the shop list has loaded anything, so it offers no columns at all.
    auto unanswered = Home::initWithDataModelCurrentDataIndex(shop, 0);
    EXPECT_EQ(read(unanswered).columns, 0u) << "a shop list answers no next page before its first page";
    std::string items;
    for (int i = 0; i < 24; ++i) items += (i ? "," : "") + std::string(R"({"auctionId":")") + std::to_string(i) + R"(","title":"t"})";
    serveInTurn("com.quenda.search.api.getShopItemList",
                {gatewayAnswer(R"({"totalResults":"50","itemsArray":[)" + items + "]}")});
    ASSERT_TRUE(loadOnce(shop));

    struct Row {
        const char* name;
        std::shared_ptr<Model> model;
        Reading expected;
    } rows[] = {
        {"favourites, not finished", favourites, {21, 22, true}},
        {"item search, a next page", search, {30, 31, true}},
        {"shop items, a next page", shop, {24, 25, true}},
    };
    for (const auto& row : rows) {
        auto home = Home::initWithDataModelCurrentDataIndex(row.model, 0);
        const Reading got = read(home);
        EXPECT_EQ(got.items, row.expected.items) << row.name;
        EXPECT_EQ(got.columns, row.expected.columns) << row.name;
        EXPECT_EQ(got.more, row.expected.more) << row.name;
        // The first item must arrive as a QDWapItem whatever record the model holds (collects,
        // search items, shop auctions).
        EXPECT_TRUE(home->dataItems().front().objectAs<QDWapItem>()) << row.name;
        EXPECT_TRUE(row.model->hasDelegate(home.get())) << "the home follows its model: " << row.name;
    }
    // A finished favourites list offers no loading column.
    favourites->setIsFinishLoadFav(true);
    // Once finished, 21 favourites give exactly 21 columns and no loading column.
    EXPECT_EQ(read(Home::initWithDataModelCurrentDataIndex(favourites, 0)).columns, 21u);
}

// Only validCartItemList counts, flattened seller by seller (1, 2, then 3); the invalid seller's
// entry 99 never appears, and columns equal items.
TEST_F(ItemDetailListModels, ACartPagesOverItsValidEntriesAndNeverOffersMore) {
    auto cart = std::make_shared<QDCartModel>();
    auto first = std::make_shared<NewCartSellerItem>();
    first->items = {cartEntry("1", "10.00"), cartEntry("2", "20.50")};
    auto second = std::make_shared<NewCartSellerItem>();
    second->items = {cartEntry("3", "3.00")};
    auto invalid = std::make_shared<NewCartSellerItem>();
    invalid->items = {cartEntry("99", "1.00")};
    cart->validCartItemList = {first, second};
    cart->invalidCartItemList = {invalid};

    // Index 2 opens on the third valid entry, entry "3".
    auto home = Home::initWithDataModelCurrentDataIndex(cart, 2);
    const Reading got = read(home);
    EXPECT_EQ(got.items, 3u);
    EXPECT_EQ(got.columns, 3u);
    EXPECT_FALSE(got.more);
    const std::vector<Value> items = home->dataItems();
    std::vector<std::string> ids, prices;
    for (const auto& item : items) {
        ids.push_back(idOf(item));
        prices.push_back(item.objectAs<QDWapItem>()->price().value_or("?"));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(prices, (std::vector<std::string>{"10.00", "20.50", "3.00"})) << "the entries' productPrice";

    // Pulled past its last entry the cart shows no sign and asks nothing.
    show(home);
    // The cart offers no more, so a 120-point pull past its last entry must neither show the
    // load-more indicator nor send a request.
    expectNoSignWhenPulled(home);
}

// The orders of every trade are flattened in order; more is judged by pageNo × 10 against
// totalResults, as the test's own messages reckon it.
TEST_F(ItemDetailListModels, BoughtTradesPageOverTheOrdersOfEveryTrade) {
    auto trades = std::make_shared<QDTradeHistoryModel>();
    trades->setTradeArray({trade({"11", "12"}), trade({"21"})});
    trades->setPageNo(1);
    trades->setTotalResults(25);
    auto home = Home::initWithDataModelCurrentDataIndex(trades, 1);
    Reading got = read(home);
    EXPECT_EQ(got.items, 3u);
    // Three orders plus one loading column give 4.
    EXPECT_EQ(got.columns, 4u) << "1 × 10 < 25: a loading column";
    EXPECT_TRUE(got.more);
    auto second = home->dataItems()[1].objectAs<QDWapItem>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->item_id, QDText("12"));
    EXPECT_EQ(second->title(), QDText("订单12"));
    EXPECT_EQ(second->price(), QDText("12.00"));
    EXPECT_EQ(second->pic_url(), QDText("http://img.test/12.jpg"));

    // A finished load builds the list again from the trades.
    trades->setTradeArray({trade({"11", "12"}), trade({"21"}), trade({"31", "32"})});
    trades->setPageNo(3);
    // Called directly, with no server: the home rebuilds its items from all three trades, 2 + 1 +
    // 2 = 5 orders.
    home->modelDidFinishLoad(trades);
    got = read(home);
    EXPECT_EQ(got.items, 5u);
    EXPECT_EQ(got.columns, 5u) << "3 × 10 ≥ 25: no more";
    EXPECT_EQ(idOf(home->dataItems()[4]), "32");
    // The list model built straight from the trades flattens to the same five orders.
    EXPECT_EQ(QDXItemDetailDataListModel::dataListModelWithTradeHistoryModel(*trades)->itemList().size(), 5u);
}

// A pagination model takes its total from the page table; a plain page model offers exactly its
// items.
TEST_F(ItemDetailListModels, PageModelsPageOverTheirItemObjects) {
    auto table = std::make_shared<QDPageTable>();
    table->setPaginationDataLoaded(true);
    table->setCurrentPage(1);
    table->setPageSize(20);
    table->setTotalCount(40);
    // The table says page 1 of size 20 out of 40, with 20 objects loaded.
    auto pagination = QDPagePaginationDataModel::initWithPageTableDataExpirationAge(table, 0);
    std::vector<std::shared_ptr<NSObject>> objects;
    for (int i = 0; i < 20; ++i) {
        auto item = std::make_shared<QDWapItem>();
        item->item_id = std::to_string(i);
        objects.push_back(item);
    }
    pagination->setItemObjectList(objects);
    auto page = std::make_shared<QDPageModel>();
    page->setItemObjectList({objects[0], objects[1], objects[2]});

    struct Row {
        const char* name;
        std::shared_ptr<Model> model;
        Reading expected;
    } rows[] = {
        {"pagination: the table's total and a loading column", pagination, {20, 41, true}},
        {"page: its items", page, {3, 3, false}},
    };
    for (const auto& row : rows) {
        const Reading got = read(Home::initWithDataModelCurrentDataIndex(row.model, 0));
        EXPECT_EQ(got.items, row.expected.items) << row.name;
        EXPECT_EQ(got.columns, row.expected.columns) << row.name;
        EXPECT_EQ(got.more, row.expected.more) << row.name;
    }
    // Page 2 of 20 reaches the total of 40, so the count becomes the total with no loading column.
    table->setCurrentPage(2);
    EXPECT_EQ(read(Home::initWithDataModelCurrentDataIndex(pagination, 0)).columns, 40u) << "all pages loaded";
}

// A group-buying list still loading offers 1000 columns whatever its item count.
TEST_F(ItemDetailListModels, GroupBuyingListsOfferAThousandColumnsWhileTheyLoad) {
    // The open platform answers by method name; activity_price is in fen, and only item 1001 has a
    // relative pic_url.
    openPlatform[QDSwarmItemForCityModel::kMethod] = [](const std::map<std::string, std::string>&) {
        return std::string(R"({"bee_cityitems_get_response":{"item_list":{"item_data":[)") +
               R"({"item_id":1001,"long_name":"团购一","activity_price":990,"pic_url":"ab/c.jpg"},)" +
               R"({"item_id":1002,"long_name":"团购二","activity_price":123456789},)" +
               R"({"item_id":1003,"long_name":"团购三","activity_price":2147483647},)" +
               R"({"item_id":1004,"long_name":"团购四","activity_price":7},)" +
               R"({"item_id":1005,"long_name":"团购五","activity_price":0},)" +
               R"({"item_id":1006,"long_name":"团购六","activity_price":1999}]}}})";
    };
    auto city = std::make_shared<QDSwarmItemForCityModel>();
    city->setRequestCity(std::string("杭州"));
    ASSERT_TRUE(loadOnce(city));
    ASSERT_EQ(city->items().size(), 6u);
    ASSERT_FALSE(city->isloadingFinished());

    auto home = Home::initWithDataModelCurrentDataIndex(city, 0);
    const Reading got = read(home);
    EXPECT_EQ(got.items, 6u);
    EXPECT_EQ(got.columns, 1000u);
    EXPECT_TRUE(got.more);
    std::vector<std::string> prices, titles;
    // Traced from the expected prices: 990 fen gives "9.90", 2147483647 gives "21474836.47", 7
    // gives "0.07" and 0 gives "0.00".
    for (const auto& item : home->dataItems()) {
        auto wap = item.objectAs<QDWapItem>();
        ASSERT_TRUE(wap);
        prices.push_back(wap->price().value_or("?"));
        titles.push_back(wap->title().value_or("?"));
    }
    // Whole fen in double precision: large amounts keep their cents.
    EXPECT_EQ(prices, (std::vector<std::string>{"9.90", "1234567.89", "21474836.47", "0.07", "0.00", "19.99"}));
    EXPECT_EQ(titles.front(), "团购一");
    EXPECT_EQ(idOf(home->dataItems().front()), "1001");
    // The converted picture URL equals the source item's fullPicUrl, not its relative "ab/c.jpg".
    EXPECT_EQ(home->dataItems().front().objectAs<QDWapItem>()->pic_url(), city->items().front()->fullPicUrl());
    // Two reads of the same item give different objects, so converted items must not be compared
    // by identity.
    EXPECT_NE(home->dataItems().front().objectAs<QDWapItem>(), home->dataItems().front().objectAs<QDWapItem>())
        << "converted anew on every read";

    // The other two group-buying lists, not loaded yet: a thousand columns, no items.
    for (const std::shared_ptr<Model>& model :
         {std::shared_ptr<Model>(std::make_shared<QDSwarmAllSwarmModel>()),
          std::shared_ptr<Model>(std::make_shared<QDSwarmCateItemsModel>(std::string("3")))}) {
        // Never loaded, these lists have no items yet still offer 1000 columns and more.
        const Reading other = read(Home::initWithDataModelCurrentDataIndex(model, 0));
        EXPECT_EQ(other.items, 0u) << model->className();
        EXPECT_EQ(other.columns, 1000u) << model->className();
        EXPECT_TRUE(other.more) << model->className();
    }
}

// A single id gives one string item and no columns, so there is nothing to page over.
TEST_F(ItemDetailListModels, OneIdAnyOtherModelAndTheExtraInformation) {
    auto single = Home::initWithItemId("5");
    Reading got = read(single);
    EXPECT_EQ(got.items, 1u);
    EXPECT_EQ(got.columns, 0u);
    EXPECT_FALSE(got.more);
    EXPECT_EQ(idOf(single->dataItems().front()), "5");

    // A plain Model is a kind the home does not read, so after showing it no detail page exists.
    auto other = Home::initWithDataModelCurrentDataIndex(std::make_shared<Model>(), 0);
    got = read(other);
    EXPECT_EQ(got.items, 0u);
    EXPECT_EQ(got.columns, 0u);
    EXPECT_FALSE(got.more);
    show(other);
    EXPECT_TRUE(other->detailPageMap().empty()) << "nothing to show";

    // Without "_data_model" the single-id list stays.
    Value noModel = Value::dictionary({{"_current_index", Value("2")}});
    Value args[] = {noModel};
    ASSERT_TRUE(single->respondsToSelector("initialWithExtraInfo:"));
    // Without "_data_model" the string index "2" is ignored too: the index stays 0 and the
    // single-id list is kept.
    single->performSelector("initialWithExtraInfo:", args);
    EXPECT_EQ(single->dataModel(), nullptr);
    EXPECT_EQ(idOf(single->dataItems().front()), "5");
    EXPECT_EQ(single->currentPageIndex(), 0);

    // With one the home pages over it at the index.
    auto search = loadedSearch(5, "5");
    // The index is given as the string "3" and is read as the number 3.
    Value info = Value::dictionary({{"_data_model", Value(std::shared_ptr<Model>(search))}, {"_current_index", Value("3")}});
    Value infoArgs[] = {info};
    single->performSelector("initialWithExtraInfo:", infoArgs);
    EXPECT_EQ(single->dataModel(), search);
    EXPECT_EQ(single->currentPageIndex(), 3);
    // Taking the model from the extra information leaves no candidate model behind.
    EXPECT_EQ(single->candicateDataModel(), nullptr);
    EXPECT_EQ(read(single).items, 5u);
    show(single);
    ASSERT_TRUE(single->detailPageMap().count(3));
    EXPECT_EQ(std::dynamic_pointer_cast<RecordingItemPage>(single->detailPageMap().at(3))->wapItem,
              search->itemList()[3]) << "made with initWithWapItem:";

    // Made by name over a list model, as the account lists open it.
    Value byNameArgs[] = {Value(std::shared_ptr<Model>(search)), Value(4)};
    // Builds the home by class name with its list initialiser, passing the model and the number 4
    // as the index.
    auto byName = std::dynamic_pointer_cast<Home>(NSObjectCreateByNameWithInitializer(
        "QDXItemDetailHomeController", "initWithDataModel:currentDataIndex:", byNameArgs, UIViewController::staticClass()));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->currentPageIndex(), 4);
    // The class-level wrapper must give back a view controller for the same arguments.
    EXPECT_TRUE(performClassSelector(NSClassFromString("QDXItemDetailHomeController"),
                                     "wrappedDetailHomeWithDataModel:currentDataIndex:", byNameArgs)
                    .objectAs<UIViewController>());
}

}  // namespace
