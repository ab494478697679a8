// The shop models (categories, information, ratings, items, collect check) against
// the loopback gateway.
#include <set>

#include "SearchTestSupport.h"

#include "Libraries/QDXScreens/Search/QDKapiShopItemListModel.h"
#include "Libraries/QDXScreens/Search/QDShopCateModel.h"
#include "Libraries/QDXScreens/Search/QDShopCollectionCheckModel.h"
#include "Libraries/QDXScreens/Search/QDShopInfoModel.h"
#include "Libraries/QDXScreens/Search/QDShopRateModel.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIShopRateRequest.h"

using namespace search_test;

namespace {

// The gateway method of the shop item list; it is used both to queue answers and to check the
// "api" query item sent.
constexpr const char* kShopItems = "com.quenda.search.api.getShopItemList";

// A rating page of count ratings numbered from first.
std::string ratePage(size_t first, size_t count, const std::string& total, const std::string& isMall = "false") {
    // The ratings are numbered "r<first+i>", so ratePage(10, 10, "25") yields r10 to r19 with
    // total "25" and isMall "false", all as strings.
    std::string rates;
    for (size_t i = 0; i < count; ++i)
        rates += (i ? "," : "") + std::string(R"({"id":"r)") + std::to_string(first + i) + R"(","rateContent":"好"})";
    return gatewayAnswer(R"({"rateList":[)" + rates + R"(],"totalResults":")" + total + R"(","isMall":")" + isMall + "\"}");
}

// A page of the shop's items, count items numbered from first.
std::string itemPage(size_t first, size_t count, const std::string& total, const std::string& extra = "") {
    // The auction ids run from first to first + count − 1. extra is spliced right after the array,
    // so it must begin with a comma.
    std::string items;
    for (size_t i = 0; i < count; ++i)
        items += (i ? "," : "") + std::string(R"({"auctionId":")") + std::to_string(first + i) + R"(","title":"t"})";
    return gatewayAnswer(R"({"totalResults":")" + total + R"(","itemsArray":[)" + items + "]" + extra + "}");
}

class ShopModels : public SearchModelsTest {
protected:
    template <class M>
    bool loadModel(const std::shared_ptr<M>& model, const std::function<std::shared_ptr<VOXRequest>()>& request) {
        // The wait ends only once the model's request exists and has stopped, which covers a
        // failed answer as well as a good one.
        return load([&] { model->loadMore(URLRequestCachePolicyDefault, true); },
                    [&] { return request() && !request()->isRunning(); });
    }

    // The n-th request the server saw, counted from 0; at() throws when fewer requests arrived.
    std::string sent(size_t n, const std::string& name) { return server.requests().at(n).queryItem(name); }
};

}  // namespace

TEST_F(ShopModels, CategoriesAndInformationSendTheirIdentifiers) {
    // Logging in first puts the session's "sid" into every expected request data below.
    logIn();
    // A three-level tree: 上衣 holds T恤, which holds 短袖.
    serveInTurn(QDShopCateModel::kMethod,
                {gatewayAnswer(R"({"cats":[{"id":"1","name":"上衣","subCats":[{"id":"11","name":"T恤",
                    "subCats":[{"id":"111","name":"短袖"}]}]},{"id":"2","name":"裤子"}]})")});
    serveInTurn(QDShopInfoModel::kMethod, {gatewayAnswer(R"({"id":"555","title":"小店","isMall":"true",
                    "shopDSRScore":{"merchandisScore":"4.8"}})")});

    auto cats = std::make_shared<QDShopCateModel>(std::string("880"));
    cats->addDelegate(events);
    ASSERT_TRUE(loadModel(cats, [&] { return cats->shopCatRequest(); }));
    ASSERT_EQ(cats->shopCatArray().size(), 2u);
    auto& top = cats->shopCatArray()[0];
    EXPECT_EQ(top->catId, std::optional<std::string>("1"));
    ASSERT_EQ(top->subCats.size(), 1u);
    ASSERT_EQ(top->subCats[0]->subCats.size(), 1u);
    EXPECT_EQ(top->subCats[0]->subCats[0]->name, std::optional<std::string>("短袖"));

    // Each case changes a fresh info model's identifiers and gives the exact data sent. An emptied
    // seller id and an empty shop id both leave their keys out, as the "nick only" case shows.
    struct Case {
        std::string name;
        std::function<void(QDShopInfoModel&)> identify;
        Value data;
    } cases[] = {
        {"seller id", [](QDShopInfoModel&) {}, json(R"({"sellerId":"880","sid":"sid-77"})")},
        {"nick only",
         [](QDShopInfoModel& m) {
             m.setSellerId(std::nullopt);
             m.setShopId(std::string());
             m.setSellerNick(std::string("店主"));
         },
         json(R"({"userNick":"店主","sid":"sid-77"})")},
        {"all three",
         [](QDShopInfoModel& m) {
             m.setShopId(std::string("555"));
             m.setSellerNick(std::string("店主"));
         },
         json(R"({"sellerId":"880","shopId":"555","userNick":"店主","sid":"sid-77"})")},
    };
    // Counting starts at 1 because request 0 was the category load.
    size_t n = 1;
    for (auto& c : cases) {
        auto info = std::make_shared<QDShopInfoModel>(std::string("880"));
        info->addDelegate(events);
        c.identify(*info);
        ASSERT_TRUE(loadModel(info, [&] { return info->shopInfoRequest(); })) << c.name;
        EXPECT_EQ(sent(n, "api"), QDShopInfoModel::kMethod) << c.name;
        EXPECT_EQ(sent(n, "v"), "1.0") << c.name;
        EXPECT_EQ(sentData(n), c.data) << c.name;
        ASSERT_TRUE(info->shopInfo()) << c.name;
        EXPECT_EQ(info->shopInfo()->shopId, std::optional<std::string>("555"));
        ASSERT_TRUE(info->shopInfo()->shopDSRScore);
        ++n;
    }
    // Request 0, the category load, carried only the seller id and sid.
    EXPECT_EQ(sent(0, "api"), QDShopCateModel::kMethod);
    EXPECT_EQ(sent(0, "v"), "1.0");
    EXPECT_EQ(sentData(0), json(R"({"sellerId":"880","sid":"sid-77"})"));

    // The category request is built once: a later load sends it again unchanged, and a
    // failure keeps the tree.
    serveInTurn(QDShopCateModel::kMethod, {gatewayAnswer("{}", "FAIL_BIZ::busy")});
    // Changing the seller id after the first load does not reach the request: the data sent below
    // still says "880".
    cats->setSellerId(std::string("other"));
    ASSERT_TRUE(loadModel(cats, [&] { return cats->shopCatRequest(); }));
    // The queued failure code ends the load as "fail", and the tree from the first load is kept.
    EXPECT_EQ(events->log.back(), "fail");
    EXPECT_EQ(sentData(n)["sellerId"], Value("880"));
    EXPECT_EQ(cats->shopCatArray().size(), 2u);
}

TEST_F(ShopModels, RatingsPageEachTypeOnItsOwn) {
    const std::string method = KAPIShopRateRequest::kMethod;
    auto model = std::make_shared<QDShopRateModel>(std::string("880"));
    model->addDelegate(events);
    auto request = [&] { return std::static_pointer_cast<VOXRequest>(model->request()); };
    // Before any load the type is "2", with no list and no next page.
    EXPECT_EQ(model->currentRateType(), "2");
    EXPECT_FALSE(model->currentRateList());
    EXPECT_FALSE(model->hasNextPage());

    serveInTurn(method, {ratePage(0, 10, "25", "true")});
    ASSERT_TRUE(loadModel(model, request));
    EXPECT_EQ(sent(0, "api"), method);
    EXPECT_EQ(sent(0, "v"), "1.0");
    // Page 1 of 10 ratings, with rateResult taken from the current type and requireMall "true".
    EXPECT_EQ(sentData(0),
              json(R"({"sellerId":"880","pageNo":"1","pageSize":"10","rateResult":"2","requireMall":"true"})"));
    EXPECT_TRUE(model->isMall());
    // 10 of 25 loaded, so there is a next page.
    EXPECT_TRUE(model->hasNextPage());

    // Page 2 appends to the same type's list, and isMall follows the latest answer, which says
    // "false".
    serveInTurn(method, {ratePage(10, 10, "25")});
    ASSERT_TRUE(loadModel(model, request));
    EXPECT_EQ(sentData(1)["pageNo"], Value("2"));
    EXPECT_EQ(model->currentRateList()->size(), 20u);
    EXPECT_FALSE(model->isMall());

    // Another type starts at its own first page.
    model->setCurrentRateType("-1");
    EXPECT_FALSE(model->currentRateList());
    EXPECT_FALSE(model->hasNextPage());
    serveInTurn(method, {ratePage(100, 3, "3")});
    ASSERT_TRUE(loadModel(model, request));
    EXPECT_EQ(sentData(2)["pageNo"], Value("1"));
    EXPECT_EQ(sentData(2)["rateResult"], Value("-1"));
    EXPECT_EQ(model->currentRateList()->size(), 3u);
    // 3 of a total of 3, so this type has no next page.
    EXPECT_FALSE(model->hasNextPage());

    // Back on a loaded type: its list at once, and the third load asks for page 3.
    model->setCurrentRateType("2");
    ASSERT_TRUE(model->currentRateList());
    EXPECT_EQ(model->currentRateList()->size(), 20u);
    EXPECT_EQ(model->currentRateList()->at(19)->rateId, std::optional<std::string>("r19"));
    EXPECT_TRUE(model->hasNextPage());
    serveInTurn(method, {ratePage(20, 5, "25")});
    ASSERT_TRUE(loadModel(model, request));
    EXPECT_EQ(sentData(3)["pageNo"], Value("3"));
    EXPECT_EQ(model->currentRateList()->size(), 25u);
    EXPECT_FALSE(model->hasNextPage());
    // Four requests in all: switching types sends nothing by itself.
    EXPECT_EQ(server.requestCount(), 4u);
}

TEST_F(ShopModels, RatingFailuresAndSwitchesDuringALoad) {
    const std::string method = KAPIShopRateRequest::kMethod;
    auto model = std::make_shared<QDShopRateModel>(std::string("880"));
    model->addDelegate(events);
    auto request = [&] { return std::static_pointer_cast<VOXRequest>(model->request()); };

    // A failed page leaves every type's list, page and total as they were.
    serveInTurn(method, {ratePage(0, 10, "30"), gatewayAnswer("{}", "NO_RATES::none")});
    ASSERT_TRUE(loadModel(model, request));
    // The failed page 2 leaves type "2" at page "1", total "30" and 10 ratings.
    ASSERT_TRUE(loadModel(model, request));
    EXPECT_EQ(events->log.back(), "fail");
    EXPECT_EQ(model->currentRateList()->size(), 10u);
    EXPECT_EQ(model->loadedPageForType("2"), "1");
    EXPECT_EQ(model->totalForType("2"), Value("30"));
    model->setCurrentRateType("1");
    ASSERT_TRUE(loadModel(model, request));
    // Type "1" starts at page 1, and after this load it still has no list, no loaded page and no
    // total.
    EXPECT_EQ(sentData(2)["pageNo"], Value("1"));
    EXPECT_FALSE(model->currentRateList());
    EXPECT_EQ(model->loadedPageForType("1"), "");
    EXPECT_TRUE(model->totalForType("1").isNil());

    // The answer belongs to the type that was asked for, even after a switch.
    auto gate = serveHeld(method, ratePage(50, 4, "4"));
    model->loadMore(URLRequestCachePolicyDefault, true);
    model->setCurrentRateType("0");
    // Only one request is sent, because the second loadMore comes while the first page is still
    // loading.
    model->loadMore(URLRequestCachePolicyDefault, true);  // dropped: a page is under way
    gate->open();
    ASSERT_TRUE(runUntil([&] { return events->log.back() == "finish" && !model->request()->isRunning(); }));
    EXPECT_EQ(server.requestCount(), 4u);
    // The answer belongs to type "1", which was current when it was asked for: type "0" stays
    // empty, and switching to "1" shows its 4 ratings.
    EXPECT_FALSE(model->currentRateList());
    model->setCurrentRateType("1");
    ASSERT_TRUE(model->currentRateList());
    EXPECT_EQ(model->currentRateList()->size(), 4u);

    // A total of 10 ends after one page, 11 does not.
    for (auto [total, next] : std::vector<std::pair<std::string, bool>>{{"10", false}, {"11", true}}) {
        auto fresh = std::make_shared<QDShopRateModel>(std::string("880"));
        fresh->addDelegate(events);
        serveInTurn(method, {ratePage(0, 10, total)});
        ASSERT_TRUE(loadModel(fresh, [&] { return std::static_pointer_cast<VOXRequest>(fresh->request()); }));
        EXPECT_EQ(fresh->hasNextPage(), next) << total;
    }
}

TEST_F(ShopModels, ItemListPagesWithAnUnknownTotalAfterReset) {
    logIn();
    auto model = std::make_shared<QDKapiShopItemListModel>(std::string("880"));
    model->addDelegate(events);
    auto request = [&] { return std::static_pointer_cast<VOXRequest>(model->searchRequest()); };
    // The page size is 24 and the default quick order types are "0", "5", "1", "4".
    EXPECT_EQ(model->pageSize(), 24u);
    EXPECT_EQ(model->quickOrderTypes(), (std::vector<std::string>{"0", "5", "1", "4"}));
    EXPECT_EQ(model->quickOrderTypesForSetting(), (std::vector<std::string>{"0", "5", "1", "4"}));

    // After reset the total is −1 (unknown) and no next page is offered.
    model->reset();
    EXPECT_EQ(model->totalCount(), -1);
    EXPECT_FALSE(model->hasNextPage()) << "an unknown total has no next page";

    // Four answers in turn: 24 of 50 with shop title and id, 24 claiming a total of 99, a failure,
    // and the last 2 items.
    serveInTurn(kShopItems, {itemPage(0, 24, "50", R"(,"shopTitle":"小店","shopId":"555")"),
                             itemPage(24, 24, "99"), gatewayAnswer("{}", "FAIL_SYS::busy"),
                             itemPage(48, 2, "99")});
    ASSERT_TRUE(loadModel(model, request));
    EXPECT_EQ(sent(0, "api"), kShopItems);
    EXPECT_EQ(sent(0, "v"), "1.0");
    Value data = sentData(0);
    // Page "1" of 24 items, with the seller id sent as uid.
    EXPECT_EQ(data["currentPage"], Value("1"));
    EXPECT_EQ(data["pageSize"], Value("24"));
    EXPECT_EQ(data["uid"], Value("880"));
    EXPECT_EQ(model->itemList().size(), 24u);
    EXPECT_EQ(model->totalCount(), 50);
    EXPECT_TRUE(model->hasNextPage());
    EXPECT_EQ(model->shopTitle(), std::optional<std::string>("小店"));
    EXPECT_EQ(model->shopId(), std::optional<std::string>("555"));

    ASSERT_TRUE(loadModel(model, request));
    EXPECT_EQ(sentData(1)["currentPage"], Value("2"));
    // The second answer's 99 is ignored, so 48 of 50 still leaves a next page.
    EXPECT_EQ(model->totalCount(), 50) << "only the first page after a reset sets the total";
    EXPECT_EQ(model->shopTitle(), std::optional<std::string>("小店"));
    EXPECT_TRUE(model->hasNextPage());

    // The failure keeps the 48 items and does not advance the page, so the retry asks for page 3.
    ASSERT_TRUE(loadModel(model, request));
    EXPECT_EQ(events->log.back(), "fail");
    EXPECT_EQ(model->itemList().size(), 48u);
    ASSERT_TRUE(loadModel(model, request));
    EXPECT_EQ(sentData(3)["currentPage"], Value("3"));
    EXPECT_EQ(model->itemList().size(), 50u);
    // num_iid comes from the answer's auctionId, so the 50th item is "49".
    EXPECT_EQ(model->itemList()[49]->num_iid()->stringValue(), "49");
    EXPECT_FALSE(model->hasNextPage());

    // A new sort order: reset, unknown total until the first answer, which sets it.
    model->reset();
    EXPECT_TRUE(model->itemList().empty());
    EXPECT_EQ(model->currentPage(), 0u);
    EXPECT_FALSE(model->hasNextPage());
    EXPECT_TRUE(model->isLoaded()) << "the load times stay";
    // orderBy 1 turns the third quick type into "2" while the setting list keeps "1"; orderBy 2
    // does the reverse.
    model->searchRequest()->setOrderBy(1);
    EXPECT_EQ(model->quickOrderTypes(), (std::vector<std::string>{"0", "5", "2", "4"}));
    EXPECT_EQ(model->quickOrderTypesForSetting(), (std::vector<std::string>{"0", "5", "1", "4"}));
    model->searchRequest()->setOrderBy(2);
    EXPECT_EQ(model->quickOrderTypes(), (std::vector<std::string>{"0", "5", "1", "4"}));
    EXPECT_EQ(model->quickOrderTypesForSetting(), (std::vector<std::string>{"0", "5", "2", "4"}));
    serveInTurn(kShopItems, {itemPage(0, 7, "7")});
    ASSERT_TRUE(loadModel(model, request));
    EXPECT_EQ(sentData(4)["currentPage"], Value("1"));
    // With orderBy 2 the first page after reset sends sort "_bid".
    EXPECT_EQ(sentData(4)["sort"], Value("_bid"));
    // The first answer after reset sets the total to 7, all of which arrived, so there is no next
    // page.
    EXPECT_EQ(model->totalCount(), 7);
    EXPECT_FALSE(model->hasNextPage());
}

TEST_F(ShopModels, CollectCheckKeepsItsAnswerOverFailures) {
    auto model = std::make_shared<QDShopCollectionCheckModel>();
    model->addDelegate(events);
    const std::string method = QDShopCollectionCheckModel::kMethod;
    // Each step gives an answer and the collected state after it. A failure code keeps the
    // previous true, while an empty answer or text that is not JSON gives false. The string "true"
    // and the boolean true both read as collected.
    struct Step {
        std::string answer;
        bool collected;
    } steps[] = {
        {gatewayAnswer(R"({"isCollect":"true"})"), true},
        {gatewayAnswer("{}", "FAIL_BIZ::busy"), true},
        {gatewayAnswer("{}"), false},
        {"not json", false},
        {gatewayAnswer(R"({"isCollect":true})"), true},
        {gatewayAnswer(R"({"isCollect":"false"})"), false},
    };
    size_t n = 0;
    for (auto& step : steps) {
        serveInTurn(method, {step.answer});
        // The wait ends once the check's request has stopped, whatever its answer.
        ASSERT_TRUE(load([&] { model->checkoutShopIsCollected("555"); }, [&] { return !model->request()->isRunning(); }));
        EXPECT_EQ(model->isCollected(), step.collected) << step.answer;
        EXPECT_EQ(sent(n, "api"), method);
        EXPECT_EQ(sent(n, "v"), "1.0");
        // Every check sends the shop id as itemId with type "0".
        EXPECT_EQ(sentData(n), json(R"({"itemId":"555","type":"0"})"));
        ++n;
    }

    // Every check sends a request of its own, also while one runs.
    auto gate = serveHeld(method, gatewayAnswer(R"({"isCollect":"true"})"));
    model->checkoutShopIsCollected("555");
    auto first = model->request();
    model->checkoutShopIsCollected("556");
    // The second check replaced the model's request with a new one.
    EXPECT_NE(model->request(), first);
    // Both requests must reach the server before the gate opens.
    ASSERT_TRUE(server.waitForRequestCount(n + 2));
    gate->open();
    ASSERT_TRUE(runUntil([&] { return !first->isRunning() && !model->request()->isRunning(); }));
    // The two requests run side by side, so they may reach the server in either order.
    std::set<std::string> checked{sentData(n)["itemId"].stringValue(), sentData(n + 1)["itemId"].stringValue()};
    EXPECT_EQ(checked, (std::set<std::string>{"555", "556"}));
    // Both answers said "true", so the model ends collected whichever request finished last.
    EXPECT_TRUE(model->isCollected());
}
