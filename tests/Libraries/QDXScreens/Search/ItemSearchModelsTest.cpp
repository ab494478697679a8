// The item search model and the category navigation model against the loopback
// search site, the sort-bar tables and the observed sort code.
#include "SearchTestSupport.h"

#include "Libraries/QDXScreens/Search/QDKAPIItemSearchModel.h"
#include "Libraries/QDXScreens/Search/QDKAPISmartNavigationModel.h"

using namespace search_test;

namespace {

// A page of the search site with count items numbered from first.
std::string searchPage(size_t first, size_t count, const std::string& total) {
    std::string items;
    // Ids run from first to first+count-1; the total string is passed through as given, so a test
    // can send any total.
    for (size_t i = 0; i < count; ++i)
        items += (i ? "," : "") + std::string(R"({"item_id":")") + std::to_string(first + i) + R"(","title":"t","price":"1"})";
    return R"({"totalResults":")" + total + R"(","itemsArray":[)" + items + "]}";
}

class ItemSearch : public SearchModelsTest {
protected:
    // A fresh model for each test, registered as a delegate in SetUp so events records start,
    // finish and fail.
    std::shared_ptr<QDKAPIItemSearchModel> model = std::make_shared<QDKAPIItemSearchModel>();

    void SetUp() override {
        SearchModelsTest::SetUp();
        // Added after the base setup, which provides events.
        model->addDelegate(events);
    }

    bool loadPage() {
        // Asks for the next page to be appended and waits until the request stops running; callers
        // assert the result.
        return load([&] { model->loadMore(URLRequestCachePolicyDefault, true); },
                    [&] { return !model->searchRequest()->isRunning(); });
    }
};

class SmartNavigation : public SearchModelsTest {
protected:
    std::shared_ptr<QDKAPISmartNavigationModel> model = std::make_shared<QDKAPISmartNavigationModel>();

    void SetUp() override {
        SearchModelsTest::SetUp();
        model->addDelegate(events);
    }

    bool loadTree() {
        // Asks with more false and waits until the request stops running.
        return load([&] { model->loadMore(URLRequestCachePolicyDefault, false); },
                    [&] { return !model->searchRequest()->isRunning(); });
    }

    static std::vector<std::string> ids(const QDKAPISmartNavigationModel::CategoryList& list) {
        std::vector<std::string> out;
        // Missing ids read as "?", so a gap shows in the comparison.
        for (auto& cat : list) out.push_back(cat->categoryId.value_or("?"));
        return out;
    }
};

}  // namespace

TEST_F(ItemSearch, AQueryWithoutKeywordOrCategorySendsNothing) {
    serveInTurn("/search.htm", {searchPage(0, 3, "3")});
    auto request = model->searchRequest();
    // Cases: an empty keyword, no keyword, and an empty keyword with an empty category; none of
    // them is a query.
    for (auto [keyword, category] : std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>>{
             {std::string(), std::nullopt}, {std::nullopt, std::nullopt}, {std::string(), std::string()}}) {
        request->setKeyword(keyword);
        request->setCategoryId(category);
        model->loadMore(URLRequestCachePolicyDefault, false);
        // Leaves time for a wrongly sent request to reach the server.
        letTimePass();
    }
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(events->log.empty());
    EXPECT_FALSE(model->isLoading());

    // A category alone is a query.
    request->setCategoryId(std::string("50010850"));
    ASSERT_TRUE(loadPage());
    // The category is sent as catmap.
    EXPECT_EQ(query(0)["catmap"], "50010850");
    EXPECT_EQ(model->itemList().size(), 3u);
}

TEST_F(ItemSearch, PagesThroughTheResultsAndKeepsTheFirstTotal) {
    // Later pages report 75, but the model keeps the first total of 61.
    serveInTurn("/search.htm", {searchPage(0, 30, "61"), searchPage(30, 30, "75"), searchPage(60, 1, "75")});
    auto request = model->searchRequest();
    request->setKeyword(std::string("连衣裙"));
    // Order 3 is sent as sort "_ratesum".
    request->setOrderBy(3);
    request->setSsid(std::string("ss-9"));
    // The page size matches the n sent with each query.
    EXPECT_EQ(model->pageSize(), 30u);
    EXPECT_FALSE(request->needsUserSession());

    struct Step {
        std::string page;
        size_t items;
        bool hasNext;
    } steps[] = {{"1", 30, true}, {"2", 60, true}, {"3", 61, false}};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(loadPage()) << i;
        auto sent = query(i);
        EXPECT_EQ(sent["page"], steps[i].page);
        EXPECT_EQ(sent["n"], "30");
        EXPECT_EQ(sent["sort"], "_ratesum");
        EXPECT_EQ(sent["q"], "连衣裙");
        EXPECT_EQ(model->itemList().size(), steps[i].items);
        EXPECT_EQ(model->currentPage(), i + 1);
        EXPECT_EQ(model->totalCount(), 61) << "only the first page sets the total";
        EXPECT_EQ(model->hasNextPage(), steps[i].hasNext) << i;
    }
    EXPECT_EQ(events->log, (std::vector<std::string>{"start", "finish", "start", "finish", "start", "finish"}));
    // The request's ssid is set on every item.
    for (auto& item : model->itemList()) EXPECT_EQ(item->ssid, std::optional<std::string>("ss-9"));
    // Index 42 holds item "42", so the pages were appended in order.
    EXPECT_EQ(model->itemList()[42]->item_id, std::optional<std::string>("42"));

    // Reset clears the items, page, total and loaded state.
    model->reset();
    EXPECT_TRUE(model->itemList().empty());
    EXPECT_EQ(model->currentPage(), 0u);
    EXPECT_EQ(model->totalCount(), 0);
    EXPECT_FALSE(model->hasNextPage());
    EXPECT_FALSE(model->isLoaded());

    // After the reset the next query starts again at page 1 and sets a new total.
    serveInTurn("/search.htm", {searchPage(0, 2, "2")});
    ASSERT_TRUE(loadPage());
    // The fourth request overall is the first after the reset.
    EXPECT_EQ(query(3)["page"], "1");
    EXPECT_EQ(model->totalCount(), 2);
}

TEST_F(ItemSearch, AFailedPageIsAskedForAgain) {
    // The second answer is not JSON, so that load fails.
    serveInTurn("/search.htm", {searchPage(0, 30, "100"), "not json", searchPage(30, 30, "100")});
    model->searchRequest()->setKeyword(std::string("shoes"));
    ASSERT_TRUE(loadPage());
    // The failed load leaves the items at 30 and the page at 1, and keeps the total.
    ASSERT_TRUE(loadPage());
    EXPECT_EQ(events->log.back(), "fail");
    ASSERT_EQ(events->errors.size(), 1u);
    EXPECT_EQ(model->itemList().size(), 30u);
    EXPECT_EQ(model->currentPage(), 1u);
    EXPECT_EQ(model->totalCount(), 100);

    ASSERT_TRUE(loadPage());
    EXPECT_EQ(query(1)["page"], "2");
    // The retry asks for page 2 again.
    EXPECT_EQ(query(2)["page"], "2");
    EXPECT_EQ(model->itemList().size(), 60u);
    EXPECT_EQ(model->currentPage(), 2u);
}

TEST_F(ItemSearch, ALoadDuringALoadSendsNothing) {
    // The answer is held until the gate opens, so the first load stays running.
    auto gate = serveHeld("/search.htm", searchPage(0, 30, "90"));
    model->searchRequest()->setKeyword(std::string("bag"));
    model->loadMore(URLRequestCachePolicyDefault, true);
    // The second and third calls come before and after the model reports loading; neither of them
    // sends a request.
    model->loadMore(URLRequestCachePolicyDefault, true);  // before the start report
    ASSERT_TRUE(runUntil([&] { return model->isLoading(); }));
    model->loadMore(URLRequestCachePolicyDefault, true);  // after it
    gate->open();
    // Waits until the first load has ended and its request has stopped.
    ASSERT_TRUE(runUntil([&] { return events->ended(0) && !model->searchRequest()->isRunning(); }));
    letTimePass();
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(events->log, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(model->itemList().size(), 30u);
}

TEST_F(ItemSearch, SortButtonsFollowTheCurrentOrder) {
    using Codes = std::vector<std::string>;
    struct Case {
        int32_t order;
        // tap holds the codes the buttons would set, and marking holds the codes shown as current.
        // From the cases, the third button offers 2 when the order is 1, and reads 2 only when the
        // order is 2.
        Codes tap, marking;
    } cases[] = {
        {0, {"0", "3", "1", "4"}, {"0", "3", "1", "4"}}, {1, {"0", "3", "2", "4"}, {"0", "3", "1", "4"}},
        {2, {"0", "3", "1", "4"}, {"0", "3", "2", "4"}}, {3, {"0", "3", "1", "4"}, {"0", "3", "1", "4"}},
        {4, {"0", "3", "1", "4"}, {"0", "3", "1", "4"}},
    };
    for (auto& c : cases) {
        model->searchRequest()->setOrderBy(c.order);
        EXPECT_EQ(model->quickOrderTypes(), c.tap) << c.order;
        EXPECT_EQ(model->quickOrderTypesForSetting(), c.marking) << c.order;
    }
}

TEST_F(ItemSearch, EveryChangeOfTheSortCodeIsReportedOnce) {
    auto request = model->searchRequest();
    std::vector<std::pair<int32_t, int32_t>> seen;
    // The token is kept so this observer can be removed later.
    int token = request->addOrderByObserver([&](int32_t from, int32_t to) { seen.emplace_back(from, to); });

    request->setOrderBy(2);
    request->setOrderBy(2);  // no change
    // sort "_sale" comes in as order 4; resetParams then returns the order to 0.
    request->configureWithDictionary(json(R"({"q":"x","sort":"_sale"})"));
    request->resetParams();
    using Seen = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(seen, (Seen{{0, 2}, {2, 4}, {4, 0}}));

    // An observer that removes another while it is told: the removed one hears no more.
    int second = 0;
    int secondToken = 0;
    // This observer removes the second observer while a change is being reported.
    int firstToken = request->addOrderByObserver([&](int32_t, int32_t) { request->removeOrderByObserver(secondToken); });
    secondToken = request->addOrderByObserver([&](int32_t, int32_t) { ++second; });
    request->removeOrderByObserver(token);
    // The first observer removes the second before the second is told, so second stays 0; the
    // first observer was already removed, so seen does not grow.
    request->setOrderBy(1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(seen.size(), 3u);
    request->removeOrderByObserver(firstToken);
    // With no observers left, the order is still set.
    request->setOrderBy(3);
    EXPECT_EQ(request->orderBy(), 3);
}

TEST_F(SmartNavigation, BuildsTheListsOfEachNavigationType) {
    struct Case {
        std::string name, data;
        int32_t type;
        std::vector<std::string> list, left;
        std::map<std::string, std::vector<std::string>> children;
    } cases[] = {
        {"type 1 lists navCatList",
         R"({"navType":"1","navCatList":[{"categoryId":"11","name":"a","auctionCount":7}],
             "categoryList":[{"categoryId":"99"}],"leftCatMapCatetoryList":[{"categoryId":"98"}]})",
         1, {"11"}, {}, {}},
        {"type 3 fills both lists and, without a child map, no children",
         R"({"navType":3,"navCatList":[{"categoryId":"21"},{"categoryId":"22"}],
             "leftCatMapCatetoryList":[{"categoryId":"31"}],"categoryList":[{"categoryId":"99"}]})",
         3, {"21", "22"}, {"31"}, {}},
        {"another type lists categoryList with its children under the parents' ids",
         R"({"navType":"2","navCatList":[{"categoryId":"11"}],
             "categoryList":[{"categoryId":"41"},{"categoryId":"42"}],
             "navChidCatMap":{"41":[{"categoryId":"411"},{"categoryId":"412"}],"42":[{"categoryId":"421"}]}})",
         2, {"41", "42"}, {}, {{"41", {"411", "412"}}, {"42", {"421"}}}},
        {"an answer without data lists nothing", R"(null)", 0, {}, {}, {}},
    };
    // One keyword serves all four cases.
    model->searchRequest()->setKeyword(std::string("手机"));
    for (auto& c : cases) {
        // Each case's data is wrapped as the answer's data field.
        serveInTurn("/client/search.do", {R"({"data":)" + c.data + "}"});
        ASSERT_TRUE(loadTree()) << c.name;
        EXPECT_EQ(model->navigationType(), c.type) << c.name;
        EXPECT_EQ(ids(model->categoryList()), c.list) << c.name;
        EXPECT_EQ(ids(model->leftCategoryList()), c.left) << c.name;
        std::map<std::string, std::vector<std::string>> children;
        for (auto& [parent, list] : model->childCategoryListMap()) children[parent] = ids(list);
        EXPECT_EQ(children, c.children) << c.name;
        // navigationData is a dictionary even when the answer's data is null.
        EXPECT_TRUE(model->navigationData().isDictionary()) << c.name;
    }
    ASSERT_EQ(server.requestCount(), 4u);
    auto sent = query(0);
    EXPECT_EQ(server.requests()[0].path, "/client/search.do");
    EXPECT_EQ(sent["q"], "手机");
    // This model asks for 20 items sorted by "_coefp", unlike the item search.
    EXPECT_EQ(sent["n"], "20");
    EXPECT_EQ(sent["sort"], "_coefp");
    EXPECT_EQ(sent["page"], "1");
}

TEST_F(SmartNavigation, NoKeywordSendsNothingAndAFailureKeepsTheTree) {
    // Neither a model that was never given a keyword nor one with the keyword cleared sends
    // anything.
    model->loadMore(URLRequestCachePolicyDefault, false);
    model->searchRequest()->setKeyword(std::nullopt);
    model->loadMore(URLRequestCachePolicyDefault, false);
    letTimePass();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(events->log.empty());

    serveInTurn("/client/search.do",
                {R"({"data":{"navType":"1","navCatList":[{"categoryId":"11","name":"女装","auctionCount":"12"}]}})",
                 "{broken"});
    model->searchRequest()->setKeyword(std::string("裙"));
    ASSERT_TRUE(loadTree());
    ASSERT_EQ(model->categoryList().size(), 1u);
    EXPECT_EQ(model->categoryList()[0]->name, std::optional<std::string>("女装"));
    EXPECT_EQ(model->categoryList()[0]->auctionCount, 12);
    // The broken answer is reported as a failure but leaves the earlier list and type in place.
    ASSERT_TRUE(loadTree());
    EXPECT_EQ(events->log.back(), "fail");
    EXPECT_EQ(ids(model->categoryList()), std::vector<std::string>{"11"});
    EXPECT_EQ(model->navigationType(), 1);
}
