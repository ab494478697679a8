// The group-buying list models against a loopback server playing the open platform:
// city pages, the two-step nationwide and category lists, the all-items model and the
// join request.
#include "SwarmTestSupport.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmAllSwarmModel.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmCateItemsModel.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmItemForCityModel.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmItemIdsofPageNoModel.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmJoinGroupForItemModel.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Runtime/JSON.h"

using namespace swarm_test;

namespace {

// Drives the group-buying models against a loopback server that answers open-platform methods by
// name, then checks what they load, the events they report to a Recorder delegate and the forms
// they send. The fixture's route helpers answer id lists page by page, item details for a comma
// list of ids, and city pages of chosen sizes; each test installs them before its first load. The
// load helper calls loadMore once, then waits for the recorder's next end event and for the model
// to go idle, so each call stands for one page or one batch. A test turns a failing method into a
// served one by answering it again.
constexpr const char* kItemIds = "quenda.bee.itemids.get";
constexpr const char* kCatItemIds = "quenda.bee.catitemids.get";
constexpr const char* kItems = "quenda.bee.items.get";
constexpr const char* kCityItems = "quenda.bee.cityitems.get";

// The join screen: records the requests its selectors receive.
class JoinScreen : public NSObject {
    QD_CLASS(JoinScreen, NSObject)
public:
    // Filled in call order; the tests read the first entry's request to check the response or
    // error that reached the screen.
    std::vector<std::shared_ptr<VOXRequest>> finished, failed;
    void joinGroupSuccess(std::shared_ptr<VOXRequest> r) { finished.push_back(r); }
    void joinGroupFailed(std::shared_ptr<VOXRequest> r) { failed.push_back(r); }
};

// Maps items to their id text, with "-" for an item without an id, so lists compare as plain
// strings and a missing id shows as a mismatch.
std::vector<std::string> itemIdsOf(const std::vector<std::shared_ptr<QDSwarmItem>>& items) {
    std::vector<std::string> ids;
    for (auto& item : items) ids.push_back(item->item_id ? item->item_id->stringValue() : "-");
    return ids;
}

class SwarmModels : public SwarmServerTest {
protected:
    // Delegate shared by the fixture's models: its log holds event names such as "finish" and
    // "fail", and its errors hold the errors reported; load() watches it to know when a load
    // ended.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    // Ids served page by page (the page size read from the request).
    void serveIds(const std::string& method, std::vector<std::string> ids) {
        answer(method, [method, ids](const Form& form) {
            // The page size is read from the request, so the same route serves nationwide pages of
            // 24 and category pages of 6.
            size_t size = std::stoul(form.at("page_size")), page = std::stoul(form.at("page_no"));
            std::vector<std::string> slice;
            // Example: 30 ids, page_size 24 and page_no 1 give indices 24 to 29, the ids "25" to
            // "30"; a page past the end gives an empty slice.
            for (size_t i = page * size; i < std::min(ids.size(), (page + 1) * size); ++i) slice.push_back(ids[i]);
            return openPlatformAnswer(method, idsPayload(slice));
        });
    }

    // Items for the asked ids, leaving out the missing ones.
    void serveItems(std::set<std::string> missing = {}) {
        answer(kItems, [missing](const Form& form) {
            std::vector<std::string> ids;
            // The ids arrive as one comma-separated field; leaving out the missing ones gives an
            // answer with fewer items than were asked.
            for (auto& id : NSString::componentsSeparatedByString(form.at("ids"), ","))
                if (!missing.count(id)) ids.push_back(id);
            return openPlatformAnswer(kItems, itemsPayload(ids));
        });
    }

    // City pages of the given sizes (then empty pages); item ids from 1000 on.
    void serveCityPages(std::vector<size_t> sizes) {
        answer(kCityItems, [sizes](const Form& form) {
            size_t page = std::stoul(form.at("page_no"));
            // Pages past the list of sizes come back empty.
            size_t count = page < sizes.size() ? sizes[page] : 0;
            std::vector<std::string> ids;
            // Ids step by six per page, the page size the city model sends, so pages follow on:
            // page 0 of six gives 1000 to 1005, page 1 of four gives 1006 to 1009.
            for (size_t i = 0; i < count; ++i) ids.push_back(std::to_string(1000 + page * 6 + i));
            return openPlatformAnswer(kCityItems, itemsPayload(ids));
        });
    }

    // One load:more: until the model has reported and nothing of it is loading any more (a
    // queue may report that it finished before it starts the batch of a last id page).
    template <class M>
    bool load(M& model) {
        return untilNextEnd(*recorder, [&] { model.loadMore(URLRequestCachePolicyDefault, true); }) &&
               runUntil([&] { return !model.isLoading(); });
    }
};

}  // namespace

// Registers the two handlers under selector names, so the join model can call them by the names
// passed to setActionFinishedSelector and setActionFailedSelector.
QD_REGISTER_CLASS(JoinScreen, b) {
    b.selector("joinGroupSuccess:", &JoinScreen::joinGroupSuccess);
    b.selector("joinGroupFailed:", &JoinScreen::joinGroupFailed);
}

// ------------------------------------------------------------------ one city

TEST_F(SwarmModels, CityPagesOfSixAndFourFinishTheList) {
    // Two pages: six items, then four, the short page that ends the list.
    serveCityPages({6, 4});
    auto model = std::make_shared<QDSwarmItemForCityModel>();
    model->addDelegate(recorder);
    model->setRequestCity("杭州");

    ASSERT_TRUE(load(*model));
    // One load is one page of six.
    EXPECT_EQ(model->items().size(), 6u);
    EXPECT_FALSE(model->isloadingFinished());
    ASSERT_TRUE(load(*model));
    EXPECT_EQ(model->items().size(), 10u);
    EXPECT_TRUE(model->isloadingFinished());
    EXPECT_EQ(itemIdsOf(model->items()).front(), "1000");
    EXPECT_EQ(itemIdsOf(model->items()).back(), "1009");

    // Each request carries its page number counting from 0, a page size of 6, the city and the
    // item fields.
    auto forms = sent(kCityItems);
    ASSERT_EQ(forms.size(), 2u);
    for (size_t i = 0; i < forms.size(); ++i) {
        EXPECT_EQ(forms[i]["page_no"], std::to_string(i));
        EXPECT_EQ(forms[i]["page_size"], "6");
        EXPECT_EQ(forms[i]["city"], "杭州");
        EXPECT_EQ(forms[i]["fields"], QDSwarmItem::kRequestFields);
    }

    // A finished list only gives the finish callback.
    size_t finishes = recorder->count("finish");
    // No waiting here: the finish callback is expected at once, and settle() then shows that no
    // third page was asked.
    model->loadMore(URLRequestCachePolicyDefault, true);
    EXPECT_EQ(recorder->count("finish"), finishes + 1);
    EXPECT_FALSE(model->isLoading());
    settle();
    EXPECT_EQ(sent(kCityItems).size(), 2u);

    // A late answer for a page already appended is dropped.
    auto late = VOXRequest::requestWithMethod(kCityItems);
    late->addParam(Value("0"), "page_no");
    late->setResponseJSON(JSON::parse(itemsPayload({"7", "8", "9", "10", "11", "12"})).value());
    model->requestDidFinishLoad(late);
    EXPECT_EQ(model->items().size(), 10u);
}

TEST_F(SwarmModels, CityLoadWhileLoadingSendsNothing) {
    auto gate = std::make_shared<TestGate>();
    // Every answer is held back by the gate, so the first load is still in flight when the second
    // loadMore comes.
    server.route("/router/rest", [gate](const TestHTTPRequest&) {
        return TestHTTPResponse::json(openPlatformAnswer(kCityItems, itemsPayload(idRange(1, 6)))).waitFor(gate);
    });
    auto model = std::make_shared<QDSwarmItemForCityModel>();
    model->addDelegate(recorder);
    model->setRequestCity("杭州");
    model->loadMore(URLRequestCachePolicyDefault, true);
    EXPECT_TRUE(model->isLoading());  // from the send on, before the request's start report
    model->loadMore(URLRequestCachePolicyDefault, true);
    // The first request is at the server before the gate lets its answer go.
    ASSERT_TRUE(server.waitForRequestCount(1));
    gate->open();
    ASSERT_TRUE(runUntil([&] { return recorder->ends() == 1; }));
    settle();
    // The second loadMore sent nothing: one request in all, and six items.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(model->items().size(), 6u);
}

TEST_F(SwarmModels, CityErrorFifteenEndsTheListOtherErrorsAskAgain) {
    struct Case {
        std::string code;
        bool finished;
    };
    // Error "15" is expected to end the list; error "7" leaves it open, so the next load asks page
    // 0 again.
    for (const Case& c : {Case{"15", true}, Case{"7", false}}) {
        // Each case gets a fresh model and recorder, and the route is answered again for it.
        answer(kCityItems, [c](const Form&) { return errorAnswer(c.code); });
        auto model = std::make_shared<QDSwarmItemForCityModel>();
        auto events = std::make_shared<Recorder>();
        model->addDelegate(events);
        model->setRequestCity("上海");
        ASSERT_TRUE(untilNextEnd(*events, [&] { model->loadMore(URLRequestCachePolicyDefault, true); })) << c.code;
        EXPECT_EQ(events->log.back(), "fail") << c.code;
        // The reported error is expected to be a QDErrorResponse carrying the platform's error
        // code as text.
        auto error = std::dynamic_pointer_cast<QDErrorResponse>(events->errors.at(0));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(model->isloadingFinished(), c.finished) << c.code;
        EXPECT_TRUE(model->items().empty());

        size_t before = sent(kCityItems).size();
        // Pages are served now, to see whether the list asks again.
        serveCityPages({3});
        model->loadMore(URLRequestCachePolicyDefault, true);
        // An ended list goes idle at once without a request; an open one asks from page 0 and gets
        // the three items.
        if (c.finished) {
            EXPECT_FALSE(model->isLoading()) << c.code;
        } else {
            ASSERT_TRUE(runUntil([&] { return !model->isLoading(); }));
            EXPECT_EQ(sent(kCityItems).at(before)["page_no"], "0");
            EXPECT_EQ(model->items().size(), 3u);
        }
        settle();
    }
}

TEST_F(SwarmModels, CityWithoutNameFinishesWithoutRequestAndANewCityDropsTheOldAnswer) {
    auto model = std::make_shared<QDSwarmItemForCityModel>();
    model->addDelegate(recorder);
    // An absent city and an empty one are both expected to count as no city.
    for (std::optional<std::string> city : {std::optional<std::string>(), std::optional<std::string>("")}) {
        model->setRequestCity(city);
        model->loadMore(URLRequestCachePolicyDefault, true);
        EXPECT_TRUE(model->isloadingFinished());
        EXPECT_TRUE(model->isLoaded());  // a list screen shows it as it stands, empty
        // loadItemsforCity without a city also gives a finish callback, so the two calls per city
        // make the four counted below.
        model->loadItemsforCity(city);
    }
    EXPECT_EQ(recorder->count("finish"), 4u);
    settle();
    EXPECT_EQ(server.requestCount(), 0u);

    // A city chosen while the last one's page is on its way starts afresh.
    auto gate = std::make_shared<TestGate>();
    answer(kCityItems, [gate](const Form& form) {
        // Holds the 杭州 answer until the gate opens; the other city is answered at once with two
        // items.
        if (form.at("city") == "杭州") gate->wait([] { return false; });
        return openPlatformAnswer(kCityItems, itemsPayload(idRange(1, form.at("city") == "杭州" ? 6 : 2)));
    });
    model->setRequestCity("杭州");
    model->loadMore(URLRequestCachePolicyDefault, true);
    ASSERT_TRUE(server.waitForRequestCount(1));
    // Choosing a city during a load stops the model loading at once.
    model->setRequestCity("上海");
    EXPECT_FALSE(model->isLoading());
    // The held 杭州 answer of six items now arrives but is expected to be dropped: only the two
    // items for 上海 remain.
    gate->open();
    ASSERT_TRUE(load(*model));
    settle();
    EXPECT_EQ(itemIdsOf(model->items()), idRange(1, 2));
    EXPECT_EQ(model->requestCity(), "上海");
    EXPECT_EQ(sentValues(kCityItems, "city"), (std::vector<std::string>{"杭州", "上海"}));
}

// ------------------------------------------------------------------ today's two-step list

TEST_F(SwarmModels, ThirtyIdsOfTodayLoadInBatchesOfSix) {
    // Thirty ids, asked 24 to a page, and their details in batches of six.
    serveIds(kItemIds, idRange(1, 30));
    serveItems();
    auto all = std::make_shared<QDSwarmAllSwarmModel>();
    all->addDelegate(recorder);

    // First load: id page 0 with ids 1 to 24, then the first batch, items 1 to 6.
    ASSERT_TRUE(load(*all));
    EXPECT_EQ(all->idOfPageModel()->lastPageIds(), idRange(1, 24));
    EXPECT_EQ(all->itemForIdsModel()->itemIds(), idRange(1, 24));
    // Batches 7 to 12, 13 to 18 and 19 to 24; the item model has then loaded every id it holds,
    // yet the whole list is not finished.
    for (int batch = 2; batch <= 4; ++batch) ASSERT_TRUE(load(*all));
    EXPECT_TRUE(all->itemForIdsModel()->isLoadFinished());
    EXPECT_FALSE(all->isLoadingFinished());

    ASSERT_TRUE(load(*all));  // the second id page (6 ids), then the last batch
    EXPECT_EQ(all->itemForIdsModel()->itemIds(), idRange(1, 30));
    EXPECT_EQ(all->idOfPageModel()->lastPageIds(), idRange(25, 30));
    EXPECT_TRUE(all->queueModel()->isLoadFinished());
    EXPECT_TRUE(all->isLoadingFinished());
    EXPECT_EQ(itemIdsOf(all->allSwarmItems()), idRange(1, 30));
    EXPECT_EQ(all->itemForIdsModel()->loadedItemsId(), idRange(1, 30));

    // Five batches in order, none larger than six ids.
    EXPECT_EQ(sentValues(kItems, "ids"),
              (std::vector<std::string>{"1,2,3,4,5,6", "7,8,9,10,11,12", "13,14,15,16,17,18", "19,20,21,22,23,24",
                                        "25,26,27,28,29,30"}));
    for (auto& fields : sentValues(kItems, "fields")) EXPECT_EQ(fields, QDSwarmItem::kRequestFields);
    // Id pages carry the terminal type, the platform id and a page size of 24.
    for (auto& form : sent(kItemIds)) {
        EXPECT_EQ(form["terminal_type"], "IPHONE");
        EXPECT_EQ(form["platform_id"], "1001");
        EXPECT_EQ(form["page_size"], "24");
    }
    EXPECT_EQ(sentValues(kItemIds, "page_no"), (std::vector<std::string>{"0", "1"}));

    // Without a city nothing follows the last batch: no request, no callback.
    size_t requests = server.requestCount(), events = recorder->log.size();
    all->loadMore(URLRequestCachePolicyDefault, true);
    EXPECT_FALSE(all->isLoading());
    settle();
    EXPECT_EQ(server.requestCount(), requests);
    EXPECT_EQ(recorder->log.size(), events);
    // No city was set, so the model holds no city model.
    EXPECT_EQ(all->cityItemModel(), nullptr);
}

TEST_F(SwarmModels, AnIdPageRepeatingTheFirstIdIsDropped) {
    struct Case {
        std::vector<std::string> secondPage;
        bool finished;
    };
    // First case: a second page starting with "1" and shorter than a page; second case: page 0
    // repeated in full. Both are dropped, and only the first is expected to finish the list.
    for (const Case& c : {Case{{"1", "99"}, true}, Case{idRange(1, 24), false}}) {
        answer(kItemIds, [c](const Form& form) {
            return openPlatformAnswer(kItemIds, idsPayload(form.at("page_no") == "0" ? idRange(1, 24) : c.secondPage));
        });
        auto ids = std::make_shared<QDSwarmItemIdsofPageNoModel>();
        auto events = std::make_shared<Recorder>();
        ids->addDelegate(events);
        // Two loads: page 0, then page 1.
        ASSERT_TRUE(untilNextEnd(*events, [&] { ids->loadMore(URLRequestCachePolicyDefault, true); }));
        ASSERT_TRUE(untilNextEnd(*events, [&] { ids->loadMore(URLRequestCachePolicyDefault, true); }));
        EXPECT_EQ(ids->itemsList(), idRange(1, 24));
        // The dropped page leaves lastPageIds empty while the first page's ids stay.
        EXPECT_TRUE(ids->lastPageIds().empty());
        EXPECT_EQ(ids->isFinished(), c.finished);
        EXPECT_EQ(ids->currentPageNO(), 1u);
        settle();
    }
    // An answer of other kinds of ids keeps the integers and digit texts only.
    answer(kItemIds, [](const Form&) {
        // Integers, digit text, text with a comma, null, a negative number, other text, an object
        // and a fraction; only 5 and "6" are expected to survive.
        return openPlatformAnswer(kItemIds, R"({"item_ids":{"number":[5,"6","7,8",null,-1,"x",{"a":1},9.5]}})");
    });
    auto ids = std::make_shared<QDSwarmItemIdsofPageNoModel>();
    ids->addDelegate(recorder);
    ASSERT_TRUE(load(*ids));
    EXPECT_EQ(ids->itemsList(), (std::vector<std::string>{"5", "6"}));
    EXPECT_TRUE(ids->isFinished());
}

TEST_F(SwarmModels, ABatchAnsweredWithoutOneItemStillLetsTheListFinish) {
    // Eight ids make a first batch of six and a second of two; item 3 is left out of its batch's
    // answer.
    serveIds(kItemIds, idRange(1, 8));
    serveItems({"3"});
    auto all = std::make_shared<QDSwarmAllSwarmModel>();
    all->addDelegate(recorder);
    ASSERT_TRUE(load(*all));
    ASSERT_TRUE(load(*all));
    EXPECT_TRUE(all->isLoadingFinished());
    EXPECT_EQ(sentValues(kItems, "ids"), (std::vector<std::string>{"1,2,3,4,5,6", "7,8"}));
    // The list finishes with seven items, item 3 absent.
    EXPECT_EQ(itemIdsOf(all->allSwarmItems()), (std::vector<std::string>{"1", "2", "4", "5", "6", "7", "8"}));
    // The count is of ids asked and answered, 8, not of items received, 7.
    EXPECT_EQ(all->itemForIdsModel()->answeredIdCount(), 8u);
    size_t requests = server.requestCount();
    all->loadMore(URLRequestCachePolicyDefault, true);
    settle();
    // Finished: the next loadMore sends nothing.
    EXPECT_EQ(server.requestCount(), requests);
}

TEST_F(SwarmModels, AFailedBatchReachesTheDelegatesAndIsAskedAgain) {
    serveIds(kItemIds, idRange(1, 6));
    // Every item batch fails with error "7".
    answer(kItems, [](const Form&) { return errorAnswer("7"); });
    auto all = std::make_shared<QDSwarmAllSwarmModel>();
    all->addDelegate(recorder);
    // load() returns on the fail event; the model is then idle and holds no items.
    ASSERT_TRUE(load(*all));
    EXPECT_EQ(recorder->log.back(), "fail");
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_FALSE(all->isLoading());
    EXPECT_TRUE(all->allSwarmItems().empty());

    serveItems();
    ASSERT_TRUE(load(*all));  // the id list is complete: the id model only reports, then the batch again
    EXPECT_EQ(recorder->log.back(), "finish");
    // The id list is not asked again: only page 0 was sent, while the batch 1 to 6 went twice.
    EXPECT_EQ(sentValues(kItemIds, "page_no"), std::vector<std::string>{"0"});
    EXPECT_EQ(sentValues(kItems, "ids"), (std::vector<std::string>{"1,2,3,4,5,6", "1,2,3,4,5,6"}));
    EXPECT_TRUE(all->isLoadingFinished());
    EXPECT_EQ(itemIdsOf(all->allSwarmItems()), idRange(1, 6));
}

TEST_F(SwarmModels, NoGroupBuysTodayStillReachTheCity) {
    // An empty id page, so the nationwide part ends with no batch to send.
    serveIds(kItemIds, {});
    serveItems();
    serveCityPages({2});
    auto all = std::make_shared<QDSwarmAllSwarmModel>();
    all->addDelegate(recorder);
    all->setCity("杭州");
    // First load: the empty id page; the queue is finished, but the city part is still to come.
    ASSERT_TRUE(load(*all));
    EXPECT_TRUE(all->queueModel()->isLoadFinished());
    EXPECT_FALSE(all->isLoadingFinished());
    // Second load: the city's page of two, ids 1000 and 1001.
    ASSERT_TRUE(load(*all));
    EXPECT_TRUE(all->isLoadingFinished());
    EXPECT_EQ(itemIdsOf(all->allSwarmItems()), (std::vector<std::string>{"1000", "1001"}));
    EXPECT_TRUE(sent(kItems).empty());
}

TEST_F(SwarmModels, WithACityTheCityItemsFollowTheNationwideOnes) {
    // Eight ids nationwide and seven city items over two pages.
    serveIds(kItemIds, idRange(1, 8));
    serveItems();
    serveCityPages({6, 1});
    auto all = std::make_shared<QDSwarmAllSwarmModel>();
    all->addDelegate(recorder);
    all->setCity("北京");
    // setCity makes a city model with that city before any load.
    ASSERT_NE(all->cityItemModel(), nullptr);
    EXPECT_EQ(all->cityItemModel()->requestCity(), "北京");

    // Two loads for the nationwide batches 1 to 6 and 7 to 8; no city request goes out before
    // those end.
    ASSERT_TRUE(load(*all));
    ASSERT_TRUE(load(*all));
    EXPECT_TRUE(all->queueModel()->isLoadFinished());
    EXPECT_TRUE(sent(kCityItems).empty());
    EXPECT_FALSE(all->isLoadingFinished());
    // City page 0 of six leaves the list open; page 1 of one item finishes it.
    ASSERT_TRUE(load(*all));
    EXPECT_FALSE(all->isLoadingFinished());
    ASSERT_TRUE(load(*all));
    EXPECT_TRUE(all->isLoadingFinished());

    // Nationwide items come first, then city items 1000 to 1006.
    auto ids = itemIdsOf(all->allSwarmItems());
    std::vector<std::string> expected = idRange(1, 8);
    for (int i = 1000; i <= 1006; ++i) expected.push_back(std::to_string(i));
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(sentValues(kCityItems, "page_no"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(sentValues(kCityItems, "city"), (std::vector<std::string>{"北京", "北京"}));

    // A city failure reaches the model's delegates too.
    answer(kCityItems, [](const Form&) { return errorAnswer("7"); });
    // A new city whose answers fail: the fail reaches the recorder and the list stays open.
    all->setCity("上海");
    ASSERT_TRUE(load(*all));
    EXPECT_EQ(recorder->log.back(), "fail");
    EXPECT_FALSE(all->isLoadingFinished());
}

// ------------------------------------------------------------------ one category

TEST_F(SwarmModels, ACategoryOfFourteenIdsPagesSixSixAndTwo) {
    // Fourteen category ids, six to a page.
    serveIds(kCatItemIds, idRange(101, 114));
    serveItems();
    // The category given here reaches the id model and is sent as parent_categoryid.
    auto cate = std::make_shared<QDSwarmCateItemsModel>("50011");
    cate->addDelegate(recorder);
    ASSERT_NE(cate->itemsIdsForCatModel(), nullptr);
    EXPECT_EQ(cate->itemsIdsForCatModel()->type(), "50011");

    // Each load is one id page and its batch: 101 to 106, 107 to 112, then 113 and 114, the short
    // page that finishes.
    for (int page = 0; page < 3; ++page) {
        EXPECT_FALSE(cate->isLoadingFinished());
        ASSERT_TRUE(load(*cate));
    }
    EXPECT_EQ(cate->itemsIdsForCatModel()->result(), idRange(101, 114));
    EXPECT_EQ(cate->itemsIdsForCatModel()->lastPageIds(), idRange(113, 114));
    EXPECT_TRUE(cate->itemsIdsForCatModel()->isFinished());
    EXPECT_TRUE(cate->isLoadingFinished());
    EXPECT_EQ(itemIdsOf(cate->allSwarmCateItems()), idRange(101, 114));
    EXPECT_EQ(sentValues(kItems, "ids"),
              (std::vector<std::string>{"101,102,103,104,105,106", "107,108,109,110,111,112", "113,114"}));
    // Three id requests, pages 0 to 2, each with a page size of 6, the category, the terminal type
    // and the platform id.
    auto forms = sent(kCatItemIds);
    ASSERT_EQ(forms.size(), 3u);
    for (size_t i = 0; i < forms.size(); ++i) {
        EXPECT_EQ(forms[i]["page_no"], std::to_string(i));
        EXPECT_EQ(forms[i]["page_size"], "6");
        EXPECT_EQ(forms[i]["parent_categoryid"], "50011");
        EXPECT_EQ(forms[i]["terminal_type"], "IPHONE");
        EXPECT_EQ(forms[i]["platform_id"], "1001");
    }

    // Finished: the finish callback comes at once and nothing is asked.
    size_t requests = server.requestCount(), finishes = recorder->count("finish");
    cate->loadMore(URLRequestCachePolicyDefault, true);
    // At least one more finish callback, and no request.
    EXPECT_GT(recorder->count("finish"), finishes);
    EXPECT_FALSE(cate->isLoading());
    settle();
    EXPECT_EQ(server.requestCount(), requests);
}

TEST_F(SwarmModels, ACategoryFailurePassesOnAndTheIdsAreAskedAgain) {
    // The id request fails first.
    answer(kCatItemIds, [](const Form&) { return errorAnswer("7"); });
    auto cate = std::make_shared<QDSwarmCateItemsModel>("16");
    cate->addDelegate(recorder);
    ASSERT_TRUE(load(*cate));
    EXPECT_EQ(recorder->log.back(), "fail");
    // Once served, the next load asks page 0 again and loads the three items.
    serveIds(kCatItemIds, idRange(1, 3));
    serveItems();
    ASSERT_TRUE(load(*cate));
    EXPECT_EQ(recorder->log.back(), "finish");
    EXPECT_EQ(sentValues(kCatItemIds, "page_no"), (std::vector<std::string>{"0", "0"}));
    EXPECT_TRUE(cate->isLoadingFinished());
    EXPECT_EQ(itemIdsOf(cate->allSwarmCateItems()), idRange(1, 3));
}

// ------------------------------------------------------------------ joining

TEST_F(SwarmModels, JoiningSendsTheItemAndTheTerminalOnly) {
    // A success answer; its key text is only passed through.
    answer("quenda.bee.group.join", [](const Form&) {
        return openPlatformAnswer("quenda.bee.group.join", R"({"result":{"result_code":"SUCCESS_APPLY","key":"k%3D1"}})");
    });
    // Logged in, so the form carries a session.
    logIn();
    auto screen = std::make_shared<JoinScreen>();
    auto join = std::make_shared<QDSwarmJoinGroupForItemModel>();
    join->addDelegate(recorder);
    join->setActionDelegate(screen);
    join->setActionFinishedSelector("joinGroupSuccess:");
    join->setActionFailedSelector("joinGroupFailed:");
    // A 15-digit id, beyond 32 bits, that must reach the form digit for digit.
    auto item = QDModel::modelWithJSON<QDSwarmItem>(JSON::parse(R"({"item_id":123456789012345})").value());
    ASSERT_TRUE(untilNextEnd(*recorder, [&] { join->joinGroupForItem(item); }));
    ASSERT_EQ(screen->finished.size(), 1u);
    EXPECT_EQ(screen->finished[0]->responseJSON()["result"]["result_code"].stringValue(), "SUCCESS_APPLY");

    auto forms = sent("quenda.bee.group.join");
    ASSERT_EQ(forms.size(), 1u);
    // Removes the open-platform fields every request carries, leaving what the join itself sends.
    Form own = forms[0];
    for (const char* common : {"method", "app_key", "format", "v", "sign_method", "timestamp", "session", "sign"})
        own.erase(common);
    EXPECT_EQ(own, (Form{{"item_id", "123456789012345"}, {"terminal_type", "IPHONE"}}));

    // An item without an id sends nothing.
    join->joinGroupForItem(QDModel::modelWithJSON<QDSwarmItem>(Value::dictionary()));
    join->joinGroupForItem(nullptr);
    EXPECT_FALSE(join->isLoading());
}

// A join whose exchange fails tells its delegates the exchange's own error, the one the page's
// request carries too: its domain, code and what went wrong (it was blank, domain "" and code 0),
// beside the texts the screens read.
TEST_F(SwarmModels, AFailedJoinTellsTheExchangesError) {
    logIn();
    // Two ways the exchange fails: the server closes the connection, or it never answers.
    const struct {
        const char* name;
        TestHTTPResponse answer;
        int64_t code;
        const char* text;
    } cases[] = {
        {"the connection closed without an answer", TestHTTPResponse::closeConnection(), HTTPConnectionFailureErrorType,
         "httprequest-failed"},
        {"no answer within the time-out", TestHTTPResponse::stall(), HTTPRequestTimedOutErrorType, "httprequest-timeout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The route answers every request the same way; the last case's requests are cleared
        // first.
        server.route("/router/rest", [answer = c.answer](const TestHTTPRequest&) { return answer; });
        server.clearRequests();
        auto events = std::make_shared<Recorder>();
        auto screen = std::make_shared<JoinScreen>();
        auto join = std::make_shared<QDSwarmJoinGroupForItemModel>();
        join->addDelegate(events);
        join->setActionDelegate(screen);
        join->setActionFinishedSelector("joinGroupSuccess:");
        join->setActionFailedSelector("joinGroupFailed:");
        join->joinGroupForItem(QDModel::modelWithJSON<QDSwarmItem>(JSON::parse(R"({"item_id":123})").value()));
        ASSERT_TRUE(server.waitForRequestCount(1));
        HTTPEngine::shared().sync();  // the send's progress is stamped before the clock moves
        // Moves the clock past the default time-out, so the stalled exchange times out; the closed
        // one has already failed.
        advance(HTTPRequest::kDefaultTimeOutSeconds + 1);
        ASSERT_TRUE(runUntil([&] { return events->ends() > 0; }));
        ASSERT_EQ(events->errors.size(), 1u);
        auto error = events->errors[0];
        ASSERT_TRUE(error);
        // Expected in the HTTP request domain, with the case's code and a description that is not
        // empty.
        EXPECT_EQ(error->domain(), HTTPRequestErrorDomain);
        EXPECT_EQ(error->code(), c.code);
        EXPECT_FALSE(error->userInfo()[NSLocalizedDescriptionKey].stringValue().empty());
        // The same object is also a QDErrorResponse whose text code names the failure and which
        // counts as a network error.
        auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->code(), std::optional<std::string>(c.text));
        EXPECT_TRUE(response->isNetworkError());
        ASSERT_EQ(screen->failed.size(), 1u);
        // The screen's failed request carries that very error object.
        EXPECT_EQ(std::static_pointer_cast<NSError>(screen->failed[0]->responseError()), error);
    }
}

