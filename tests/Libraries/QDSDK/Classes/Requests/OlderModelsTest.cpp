// The older request models (item lists, shop search, categories, group buys, SKU
// promotions, check codes) against the loopback server.
#include "RequestsTestSupport.h"

#include <map>
#include <mutex>

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDCategoryModel.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDCheckCodeModel.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDItemSkuPromotionModel.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDKapiSearchItemListModel.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDShopItemListModel.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDShopSearchModel.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDSwarmCategoryModel.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDSwarmRandomItemsModel.h"
#include "Platform/Storage/NSUserDefaults.h"

using namespace requests_test;

namespace {

// Shared event log for every delegate and listener in this file. It is a function-local static, so
// the fixture, the model delegates and the action listener all append to one vector, and SetUp
// clears it before each test.
std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}

// Model delegate that writes "model:start", "model:finish" or "model:fail" into events(). It also
// keeps each error object in order, so a test can inspect the code of the second failure.
struct ModelEvents : ModelDelegate {
    std::vector<std::shared_ptr<NSError>> errors;
    void modelDidStartLoad(const std::shared_ptr<Model>&) override { events().push_back("model:start"); }
    void modelDidFinishLoad(const std::shared_ptr<Model>&) override { events().push_back("model:finish"); }
    void modelDidFailLoadWithError(const std::shared_ptr<Model>&, const std::shared_ptr<NSError>& e) override {
        events().push_back("model:fail");
        errors.push_back(e);
    }
};

// The shell's user model as the shop list expects it: "quenda.user.get" for a nick
// and fields, without the user's session.
class QDUserInfoModel : public QDSDKActionModel {
    QD_CLASS(QDUserInfoModel, QDSDKActionModel)
public:
    // Unset values are sent as empty strings rather than left out of the request.
    std::optional<std::string> nick, fields;
    std::shared_ptr<VOXRequest> request;

    void loadMore(unsigned, bool) override {
        request = VOXRequest::requestWithMethod("quenda.user.get");
        request->addParam(Value(fields.value_or("")), "fields");
        request->addParam(Value(nick.value_or("")), "nick");
        // The lookup goes out without the user's session, so the shop list can resolve a seller
        // while nobody is logged in.
        request->setNeedsUserSession(false);
        // The model becomes the request's delegate and its selectors are set before sendRequest,
        // so the reply has a receiver when it arrives on the main loop.
        request->setDelegate(self());
        setVOXRequestSelectors(request);
        request->sendRequest();
    }
};

// An action delegate that records what it hears.
class ActionListener : public NSObject {
    QD_CLASS(ActionListener, NSObject)
public:
    // Bound below to the selector "finished:". The random-items test expects its entry to sit
    // between the model's start and finish.
    void finished(std::shared_ptr<NSObject>) { events().push_back("action:finished"); }
};

}  // namespace

QD_PROPERTIES(QDUserInfoModel, nick, fields)
QD_REGISTER_CLASS(ActionListener, b) { b.selector("finished:", &ActionListener::finished); }

namespace {

class OlderModels : public RequestsTest {
protected:
    // Each test gets a fresh listener, which it attaches with addDelegate.
    std::shared_ptr<ModelEvents> listener = std::make_shared<ModelEvents>();
    // The route handlers read answers while serveInTurn writes it; every access goes through this
    // mutex.
    std::mutex mutex;
    // Keyed by method name. Each vector is the queue of bodies served one after another for that
    // method.
    std::map<std::string, std::vector<std::string>> answers;  // method -> bodies served in turn

    void SetUp() override {
        RequestsTest::SetUp();
        events().clear();
        // Points the web base URL at the loopback server, so models built on it reach the routes
        // below. One test overrides this again to reach a dead port.
        Configuration::setOverride("hosts.mainWebBaseURL", Value("http://127.0.0.1:" + std::to_string(server.port())));
        // Serves the next queued body for a method. The last body is never removed, so it repeats
        // for every later call. A method with nothing queued gets a FAIL_NO_ANSWER ret. Example:
        // with the queue {A, B}, the calls get A, then B, then B again.
        auto serve = [this](const std::string& method) {
            std::lock_guard<std::mutex> lock(mutex);
            auto& queue = answers[method];
            if (queue.empty()) return TestHTTPResponse::json(R"({"ret":["FAIL_NO_ANSWER::none"]})");
            std::string body = queue.front();
            // A single remaining body is kept in place. This lets one queued answer cover any
            // number of retries.
            if (queue.size() > 1) queue.erase(queue.begin());
            return TestHTTPResponse::json(body);
        };
        // For the /rest/api3.do gateway path, the method name comes from the "api" query item.
        server.route("/rest/api3.do", [serve](const TestHTTPRequest& r) { return serve(r.queryItem("api")); });
        // For /router/rest, the method comes from the "method" form field when it is set,
        // otherwise from the "method" query item. This covers both POST and GET calls.
        server.route("/router/rest", [serve](const TestHTTPRequest& r) {
            auto method = r.formItems()["method"];
            return serve(method.empty() ? r.queryItem("method") : method);
        });
        // Page routes carry no method name, so they use the fixed queue keys "search" and
        // "swarmcates".
        server.route("/search.htm", [serve](const TestHTTPRequest&) { return serve("search"); });
        server.route(QDSwarmCategoryModel::kPath, [serve](const TestHTTPRequest&) { return serve("swarmcates"); });
    }

    // Replaces any earlier queue for the method instead of appending to it.
    void serveInTurn(const std::string& method, std::vector<std::string> bodies) {
        std::lock_guard<std::mutex> lock(mutex);
        answers[method] = std::move(bodies);
    }

    // Starts a load and runs the main loop until the model has finished or failed.
    template <class F>
    bool load(F&& start) {
        // Only events logged after this mark count. Without it, a finish from an earlier load
        // would end the wait at once.
        size_t mark = events().size();
        start();
        // The result of runUntil is returned so callers can ASSERT that the load ended and did not
        // time out.
        return runUntil([&] {
            for (size_t i = mark; i < events().size(); ++i)
                if (events()[i] == "model:finish" || events()[i] == "model:fail") return true;
            return false;
        });
    }

    // Builds a search answer with count items whose ids run from 0 to count-1. totalResults is a
    // string and defaults to "45".
    static std::string searchPage(size_t count, const std::string& total = "45") {
        std::string items;
        for (size_t i = 0; i < count; ++i)
            items += (i ? "," : "") + std::string(R"({"item_id":")") + std::to_string(i) + R"(","title":"t","price":"1"})";
        return R"({"totalResults":")" + total + R"(","itemsArray":[)" + items + "]}";
    }

    // Builds a shop answer wrapped in a SUCCESS ret, with totalResults fixed at "30" and auction
    // ids starting at 100.
    static std::string shopPage(size_t count) {
        std::string items;
        for (size_t i = 0; i < count; ++i) items += (i ? "," : "") + std::string(R"({"auctionId":")") + std::to_string(100 + i) + "\"}";
        return R"({"ret":["SUCCESS::ok"],"data":{"totalResults":"30","itemsArray":[)" + items + "]}}";
    }
};

// ------------------------------------------------------------------ item lists

TEST_F(OlderModels, SearchListPagesUntilAShortPage) {
    // The first loadMoreData has neither a keyword nor a category, so nothing is sent and the
    // model is not left loading.
    auto model = std::make_shared<QDKapiSearchItemListModel>();
    model->addDelegate(listener);
    model->loadMoreData();  // neither keyword nor category: nothing is sent
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(server.requestCount(), 0u);

    // The page size is 21. The full first page of 21 means more may follow, and the 20-item second
    // page is short, so it ends the list.
    serveInTurn("search", {searchPage(21), searchPage(20)});
    model->searchRequest()->setKeyword("鞋");
    model->searchRequest()->setSsid("ss-1");
    ASSERT_TRUE(load([&] { model->loadMoreData(); }));
    EXPECT_EQ(server.lastRequest().queryItem("page"), "1");
    EXPECT_EQ(server.lastRequest().queryItem("n"), "21");
    // After page 1, pageNo names the next page to ask for.
    EXPECT_EQ(model->pageNo(), 2);
    EXPECT_EQ(model->totalCount(), 45);
    EXPECT_FALSE(model->isDataLoadFinished());
    ASSERT_EQ(model->itemList().size(), 21u);
    auto first = std::dynamic_pointer_cast<QDWapItem>(model->itemList()[0]);
    ASSERT_TRUE(first);
    // Every parsed item is stamped with the request's ssid.
    EXPECT_EQ(first->ssid, std::optional<std::string>("ss-1"));

    ASSERT_TRUE(load([&] { model->loadMore(URLRequestCachePolicyDefault, true); }));
    EXPECT_EQ(server.lastRequest().queryItem("page"), "2");
    EXPECT_EQ(model->itemList().size(), 41u);
    EXPECT_TRUE(model->isDataLoadFinished());
    // A short page marks the list finished, and pageNo stays at 2 instead of advancing.
    EXPECT_EQ(model->pageNo(), 2);
    // Each load produced exactly one start and one finish.
    EXPECT_EQ(events(), (std::vector<std::string>{"model:start", "model:finish", "model:start", "model:finish"}));

    // A reset starts over; a category alone, or forceLoadData, is enough to load.
    model->resetData();
    EXPECT_TRUE(model->itemList().empty());
    // After a reset, -1 marks the total as unknown.
    EXPECT_EQ(model->totalCount(), -1);
    model->searchRequest()->setKeyword("");
    // With the keyword now empty and no category set, forceLoadData alone lets the load go out.
    model->setForceLoadData(true);
    ASSERT_TRUE(load([&] {
        model->reloadData();
        // isReloading is checked inside start, before the main loop runs. It holds only while the
        // reload is in flight.
        EXPECT_TRUE(model->isReloading());
    }));
    EXPECT_FALSE(model->isReloading());
    EXPECT_EQ(server.lastRequest().queryItem("page"), "1");
}

TEST_F(OlderModels, SearchParamsAndSortButtons) {
    auto model = std::make_shared<QDKapiSearchItemListModel>();
    // Of the two params, only "from" reaches the request; "n2" is absent afterwards.
    model->setSearchParams(Value::dictionary({{"from", "home"}, {"n2", 3}}));
    EXPECT_EQ(model->searchRequest()->params().get("from"), Value("home"));
    EXPECT_FALSE(model->searchRequest()->params().contains("n2"));

    // Each row gives an order set on both models and the expected quick-order types. Order 1 turns
    // the third normal entry into "2", and order 2 does the same in the setting list. Order 4
    // matches order 0. The shop list uses "5" where the search list uses "3".
    struct Case {
        int32_t order;
        std::vector<std::string> search, searchSetting, shop, shopSetting;
    } cases[] = {
        {0, {"0", "3", "1", "4"}, {"0", "3", "1", "4"}, {"0", "5", "1", "4"}, {"0", "5", "1", "4"}},
        {1, {"0", "3", "2", "4"}, {"0", "3", "1", "4"}, {"0", "5", "2", "4"}, {"0", "5", "1", "4"}},
        {2, {"0", "3", "1", "4"}, {"0", "3", "2", "4"}, {"0", "5", "1", "4"}, {"0", "5", "2", "4"}},
        {4, {"0", "3", "1", "4"}, {"0", "3", "1", "4"}, {"0", "5", "1", "4"}, {"0", "5", "1", "4"}},
    };
    auto shop = std::make_shared<QDShopItemListModel>();
    for (auto& c : cases) {
        SCOPED_TRACE(c.order);
        model->searchRequest()->setOrderBy(c.order);
        shop->searchRequest()->setOrderBy(c.order);
        EXPECT_EQ(model->quickOrderTypes(), c.search);
        EXPECT_EQ(model->quickOrderTypesForSetting(), c.searchSetting);
        EXPECT_EQ(shop->quickOrderTypes(), c.shop);
        EXPECT_EQ(shop->quickOrderTypesForSetting(), c.shopSetting);
    }
}

TEST_F(OlderModels, PreloadingTakesEachItemOnce) {
    auto model = std::make_shared<QDKapiSearchItemListModel>();
    // Ten items, so that ranges running past the end and backwards can be tried.
    QDItemListModel::Items items;
    for (int i = 0; i < 10; ++i) items.push_back(QDModel::model<QDWapItem>());
    model->setItemList(items);
    // A range whose end (3) lies before its start (5) hands over nothing.
    model->preLoadDataFromToForListMode(5, 3, 0);
    EXPECT_TRUE(model->preloadingItems().empty());
    // The range 8 to 12 is clipped at the list's end, so only items 8 and 9 are handed over.
    model->preLoadDataFromToForListMode(8, 12, 0);
    EXPECT_EQ(model->preloadingItems(), (QDItemListModel::Items{items[8], items[9]}));
    model->preLoadDataFromToForListMode(6, 10, 0);  // stops at item 8, already handed over
    // Newly taken items are appended after the earlier ones, giving the order 8, 9, 6, 7.
    EXPECT_EQ(model->preloadingItems(), (QDItemListModel::Items{items[8], items[9], items[6], items[7]}));
    model->clearPreloadItems();
    EXPECT_TRUE(model->preloadingItems().empty());
    // The image queue allows ten operations at a time.
    EXPECT_EQ(model->preLoadingImageQueue()->maxQueuedOperationCount(), 10);
}

TEST_F(OlderModels, ShopListAsksForTheSellerOnceThenLoadsPages) {
    // The seller lookup is queued once; a second lookup would repeat this same body.
    serveInTurn("quenda.user.get", {R"({"user_get_response":{"user":{"user_id":880,"nick":"shop"}}})"});
    // The pages are served in turn: a full page, a busy error, then a short page of three.
    serveInTurn("com.quenda.search.api.getShopItemList",
                {shopPage(21), R"({"ret":["ERR_BUSY::busy"],"data":{}})", shopPage(3)});
    auto model = std::make_shared<QDShopItemListModel>();
    model->addDelegate(listener);
    model->setShopOwner("shop");
    model->loadMoreData();
    // The test waits on the item count here, because the first load covers two requests: the
    // seller lookup, then page 1.
    ASSERT_TRUE(runUntil([&] { return model->itemList().size() == 21 && !model->isLoading(); }));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    auto userForm = requests[0].formItems();
    EXPECT_EQ(userForm["nick"], "shop");
    // The lookup asks for the user_id field only.
    EXPECT_EQ(userForm["fields"], "user_id");
    EXPECT_EQ(model->shopOwnerUserId(), std::optional<std::string>("880"));
    // The page request carries the looked-up uid as "880", page 1 of size 21, an empty category
    // and query, and sort "_coefp".
    EXPECT_EQ(json(requests[1].queryItem("data")), json(R"({"currentPage":"1","pageSize":"21","uid":"880","catId":"","q":"","sort":"_coefp"})"));
    EXPECT_EQ(model->pageNo(), 2);
    // totalCount is read from the page's totalResults string "30".
    EXPECT_EQ(model->totalCount(), 30);

    // A failed page is asked for again under the same number.
    ASSERT_TRUE(load([&] { model->loadMoreData(); }));
    EXPECT_EQ(events().back(), "model:fail");
    // The busy answer fails the load without advancing pageNo, so the retry asks for page 2 again.
    EXPECT_EQ(model->pageNo(), 2);
    ASSERT_TRUE(load([&] { model->loadMoreData(); }));
    EXPECT_EQ(json(server.lastRequest().queryItem("data"))["currentPage"], Value("2"));
    EXPECT_EQ(model->itemList().size(), 24u);
    EXPECT_TRUE(model->isDataLoadFinished());
    // Four requests in all: one seller lookup and three page requests, 21 + 3 = 24 items.
    EXPECT_EQ(server.requestCount(), 4u);  // the seller was looked up once
}

TEST_F(OlderModels, ShopListWithoutASellerIdFails) {
    // This user answer has a nick but no user_id.
    serveInTurn("quenda.user.get", {R"({"user_get_response":{"user":{"nick":"shop"}}})"});
    auto model = std::make_shared<QDShopItemListModel>();
    model->addDelegate(listener);
    model->setShopOwner("shop");
    model->loadMoreData();
    ASSERT_TRUE(runUntil([&] { return !events().empty() && events().back() == "model:fail"; }));
    EXPECT_FALSE(model->shopOwnerUserId());
    // After the failure, the model does not keep retrying the lookup by itself.
    EXPECT_EQ(server.requestCount(), 1u);  // not asked again and again

    // For the second try, the gateway answers with an error_response of code 15.
    serveInTurn("quenda.user.get", {R"({"error_response":{"code":15,"msg":"no such user"}})"});
    model->loadMoreData();
    ASSERT_TRUE(runUntil([&] { return listener->errors.size() == 2; }));
    auto error = std::dynamic_pointer_cast<QDErrorResponse>(listener->errors[1]);
    ASSERT_TRUE(error);
    // The numeric error code arrives on the QDErrorResponse as the string "15".
    EXPECT_EQ(error->code(), std::optional<std::string>("15"));
}

TEST_F(OlderModels, ShopSearchRequest) {
    // logIn sets up the session whose sid appears in gateway data in the tests below.
    logIn();
    serveInTurn("com.quenda.search.api.getShopList", {R"({"ret":["SUCCESS::ok"],"data":{"shops":[]}})"});
    auto model = std::make_shared<QDShopSearchModel>();
    model->addDelegate(listener);
    model->setKeyWord("茶");
    model->setType("mall");
    model->setCurrentPage(3);
    ASSERT_TRUE(load([&] { model->loadShopList(); }));
    // Keyword, type and page come from the setters. The model adds pageSize "10" and sort "coefp"
    // itself.
    EXPECT_EQ(lastGatewayData(), json(R"({"pageSize":"10","sort":"coefp","currentPage":"3","type":"mall","q":"茶"})"));
    // responseJSON holds only the data object of the gateway answer, without ret.
    EXPECT_EQ(model->searchRequest()->responseJSON(), json(R"({"shops":[]})"));
    EXPECT_EQ(events().back(), "model:finish");
}

// ------------------------------------------------------------------ catalogue and group buys

TEST_F(OlderModels, CategoryBrowserFollowsTheServersIndex) {
    // Three answers in turn: a page with bottom "false" and nextIndex "20", a busy error, then the
    // last page with bottom "true".
    serveInTurn(QDCategoryModel::kMethod,
                {R"({"ret":["SUCCESS::ok"],"data":{"categoryData":{"bottom":"false","nextIndex":"20","catList":[{"catId":"1"},{"catId":"2"}]}}})",
                 R"({"ret":["ERR_BUSY::busy"],"data":{}})",
                 R"({"ret":["SUCCESS::ok"],"data":{"categoryData":{"bottom":"true","nextIndex":"23","catList":[{"catId":"3"}]}}})"});
    auto model = std::make_shared<QDCategoryModel>();
    model->addDelegate(listener);
    ASSERT_TRUE(load([&] {
        model->loadCategoryForCatId("16");
        model->loadCategoryForCatId("16");  // still loading: ignored
    }));
    // The first request starts at index 0 with a page size of 20. The second, ignored call sent
    // nothing further.
    EXPECT_EQ(lastGatewayData(), json(R"({"catId":"16","nextIndex":"0","pageSize":"20"})"));
    EXPECT_TRUE(model->loadDataSuccess());
    EXPECT_FALSE(model->loadFinished());
    // pageIndex takes the server's nextIndex, "20", as a number.
    EXPECT_EQ(model->pageIndex(), 20);

    // A failure lets a later load try again from the same index.
    ASSERT_TRUE(load([&] { model->loadCategoryForCatId("16"); }));
    EXPECT_TRUE(model->loadDataFailed());
    EXPECT_FALSE(model->loadFinished());
    ASSERT_TRUE(load([&] { model->loadCategoryForCatId("16"); }));
    // The retry after the failure still asks from index 20.
    EXPECT_EQ(json(server.lastRequest().queryItem("data"))["nextIndex"], Value("20"));
    EXPECT_TRUE(model->loadFinished());
    // catList entries accumulate across pages: 2 + 1 = 3.
    ASSERT_EQ(model->catArray().size(), 3u);
    EXPECT_EQ(model->catArray()[2]->catId, std::optional<std::string>("3"));
    size_t sent = server.requestCount();
    model->loadCategoryForCatId("16");  // the bottom was reached
    // Once the bottom is reached, a further load sends nothing and logs no event, as the full
    // event list below shows.
    EXPECT_EQ(server.requestCount(), sent);
    EXPECT_EQ(events(), (std::vector<std::string>{"model:start", "model:finish", "model:start", "model:fail",
                                                  "model:start", "model:finish"}));
}

TEST_F(OlderModels, GroupBuyCategoriesAreKeptForFourteenDays) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    // The cache holds five entries; the fallback test shows that two are not enough to skip a
    // download.
    Value five = Value::array({Value::dictionary({{"title", "所有"}}), Value::dictionary({{"title", "b"}}),
                               Value::dictionary({{"title", "c"}}), Value::dictionary({{"title", "d"}}),
                               Value::dictionary({{"title", "e"}})});
    // A timestamp 13 days old is still within the 14-day limit.
    double now = NSDateNow().timeIntervalSince1970;
    defaults->setObjectForKey(Value::dictionary({{"swarmCats", five}, {"timeStamp", Value(Date{now - 13 * 86400})}}),
                              QDSwarmCategoryModel::kCacheKey);
    auto model = std::make_shared<QDSwarmCategoryModel>();
    model->addDelegate(listener);
    model->loadSwarmsalleCats();
    EXPECT_EQ(model->swarmCats(), five);
    // A cache hit reports a finish with no start and sends no request.
    EXPECT_EQ(events(), std::vector<std::string>{"model:finish"});
    EXPECT_EQ(server.requestCount(), 0u);

    // Fifteen days old: fetched again; three downloaded entries behind the two fixed ones.
    defaults->setObjectForKey(Value::dictionary({{"swarmCats", five}, {"timeStamp", Value(Date{now - 15 * 86400})}}),
                              QDSwarmCategoryModel::kCacheKey);
    // The download answers with a plain JSON array of three entries.
    serveInTurn("swarmcates", {R"([{"title":"美食","subtitle":"1"},{"title":"电影","subtitle":"2"},{"title":"旅游","subtitle":"3"}])"});
    ASSERT_TRUE(load([&] { model->loadSwarmsalleCats(); }));
    EXPECT_EQ(server.lastRequest().path, QDSwarmCategoryModel::kPath);
    ASSERT_EQ(model->swarmCats().count(), 5u);
    // The downloaded list is prefixed with two fixed entries that carry subtitles "100" and "200",
    // giving 2 + 3 = 5.
    EXPECT_EQ(model->swarmCats()[0], Value::dictionary({{"title", "所有"}, {"subtitle", "100"}}));
    EXPECT_EQ(model->swarmCats()[1], Value::dictionary({{"title", "城市生活"}, {"subtitle", "200"}}));
    EXPECT_EQ(model->swarmCats()[2]["title"], Value("美食"));
    Value stored = defaults->objectForKey(QDSwarmCategoryModel::kCacheKey);
    // The cache is rewritten with the combined list.
    EXPECT_EQ(stored["swarmCats"], model->swarmCats());
    EXPECT_EQ(stored["timeStamp"].dateValue().timeIntervalSince1970, now);
}

TEST_F(OlderModels, GroupBuyCategoriesFallBackToTheFixedEntries) {
    // This overrides the base URL set in SetUp, so the download fails.
    Configuration::setOverride("hosts.mainWebBaseURL", Value("http://127.0.0.1:1"));  // nothing listens there
    auto model = std::make_shared<QDSwarmCategoryModel>();
    model->addDelegate(listener);
    model->loadSwarmsalleCats();
    ASSERT_TRUE(runUntil([&] { return !listener->errors.empty(); }));
    // On failure, the fixed entries become the list and are also written to the cache.
    EXPECT_EQ(model->swarmCats(), QDSwarmCategoryModel::fixedCategories());
    Value stored = NSUserDefaults::standardUserDefaults()->objectForKey(QDSwarmCategoryModel::kCacheKey);
    EXPECT_EQ(stored["swarmCats"], QDSwarmCategoryModel::fixedCategories());
    // Two stored entries are not enough to skip the download next time.
    model->loadSwarmsalleCats();
    // A second error shows that another download was tried.
    ASSERT_TRUE(runUntil([&] { return listener->errors.size() == 2; }));
}

TEST_F(OlderModels, RandomGroupBuyItemsTellTheActionDelegateFirst) {
    // The device identifier source supplies "dev-40", which the request sends as uuid.
    QDSDKShellServices::setGlobalDeviceIdentifierSource([] { return std::optional<std::string>("dev-40"); });
    serveInTurn(QDSwarmRandomItemsModel::kMethod,
                {R"({"bee_todayitems_get_response":{"item_list":{"item_data":[{"item_id":1},{"item_id":2}]}}})"});
    auto action = std::make_shared<ActionListener>();
    auto model = std::make_shared<QDSwarmRandomItemsModel>();
    model->addDelegate(listener);
    model->setActionDelegate(action);
    model->setActionFinishedSelector("finished:");
    ASSERT_TRUE(load([&] { model->loadRandomSwarmSalleItems(); }));
    auto form = server.lastRequest().formItems();
    EXPECT_EQ(form["fields"], QDSwarmRandomItemsModel::kFields);
    // terminal_type is always "IPHONE".
    EXPECT_EQ(form["terminal_type"], "IPHONE");
    EXPECT_EQ(form["uuid"], "dev-40");
    EXPECT_EQ(model->itemArray().size(), 2u);
    // The action delegate's selector runs before the model delegates hear of the finish.
    EXPECT_EQ(events(), (std::vector<std::string>{"model:start", "action:finished", "model:finish"}));
}

TEST_F(OlderModels, SkuPromotionsAndCheckCodes) {
    logIn();
    serveInTurn(QDItemSkuPromotionModel::kMethod, {R"({"ret":["SUCCESS::ok"],"data":{"promotions":[]}})"});
    auto promotions = std::make_shared<QDItemSkuPromotionModel>();
    promotions->addDelegate(listener);
    promotions->setItemId("11");
    promotions->setSkuId("s9");
    ASSERT_TRUE(load([&] { promotions->loadItemSkuPromotion(); }));
    // The promotion call goes out with API version "2.0".
    EXPECT_EQ(server.lastRequest().queryItem("v"), "2.0");
    // The item id is sent as itemNumId, alongside the session's sid.
    EXPECT_EQ(lastGatewayData(), json(R"({"itemNumId":"11","skuId":"s9","sid":"sid-77"})"));
    EXPECT_EQ(promotions->request()->responseJSON(), json(R"({"promotions":[]})"));

    // The check code: the purchase's values, the check code asked for; the address only
    // when one was chosen. The delegates find the new address already set.
    serveInTurn("kapi.trade.queryTradeBuy",
                {R"({"ret":["SUCCESS::ok"],"data":{"extInfo":{"checkCode":"http://code/1.png"}}})",
                 R"({"ret":["SUCCESS::ok"],"data":{"extInfo":{"checkCode":"http://code/2.png"}}})"});
    QDCheckCodeModel::CreateOrderData purchase;
    purchase.itemId = "11";
    purchase.skuId = "s9";
    purchase.quantity = 2;
    purchase.swarmKey = "sk";
    // The model takes the purchase values at construction; setCreateOrderData replaces them later.
    auto model = std::make_shared<QDCheckCodeModel>(purchase);
    model->addDelegate(listener);
    struct UrlAtFinish : ModelDelegate {
        std::vector<std::optional<std::string>> urls;
        // Reads checkCodeUrl inside the finish callback. This proves the new URL is already set
        // when delegates are told.
        void modelDidFinishLoad(const std::shared_ptr<Model>& m) override {
            urls.push_back(std::dynamic_pointer_cast<QDCheckCodeModel>(m)->checkCodeUrl());
        }
    };
    auto watcher = std::make_shared<UrlAtFinish>();
    model->addDelegate(watcher);
    ASSERT_TRUE(load([&] { model->loadMore(URLRequestCachePolicyDefault, false); }));
    // With no address chosen, address is "default". swarmKey is sent as tgKey, and quantity is
    // sent as a string.
    EXPECT_EQ(lastGatewayData(), json(R"({"itemId":"11","address":"default","includeCheckCode":"true","includeDeliver":"false",)"
                                      R"("quantity":"2","skuId":"s9","tgKey":"sk","sid":"sid-77"})"));
    purchase.selectedAddressId = "a7";
    // Without swarmKey, tgKey is left out of the request entirely.
    purchase.swarmKey.reset();
    model->setCreateOrderData(purchase);
    // reloadCheckCode sends the new purchase data: address "a7" and no tgKey.
    ASSERT_TRUE(load([&] { model->reloadCheckCode(); }));
    EXPECT_EQ(lastGatewayData(), json(R"({"itemId":"11","address":"a7","includeCheckCode":"true","includeDeliver":"false",)"
                                      R"("quantity":"2","skuId":"s9","sid":"sid-77"})"));
    EXPECT_EQ(watcher->urls, (std::vector<std::optional<std::string>>{"http://code/1.png", "http://code/2.png"}));
}

}  // namespace
