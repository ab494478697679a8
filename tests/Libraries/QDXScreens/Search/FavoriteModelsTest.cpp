// The favourite list, add and delete models against the loopback gateway.
#include "SearchTestSupport.h"

#include "Libraries/QDXScreens/Search/QDFavoriteAddItemModel.h"
#include "Libraries/QDXScreens/Search/QDFavoriteDeleteItemModel.h"
#include "Libraries/QDXScreens/Search/QDFavoriteItemListModel.h"

using namespace search_test;

namespace {

// The action delegate of the add and delete models.
class FavoriteScreen : public NSObject {
    QD_CLASS(FavoriteScreen, NSObject)
public:
    // Each selector call the model makes appends one word. Tests compare the whole vector, so both
    // the order and the number of calls count.
    std::vector<std::string> heard;
    void didFinish(std::shared_ptr<VOXRequest>) { heard.push_back("finished"); }
    void didFail(std::shared_ptr<VOXRequest>) { heard.push_back("failed"); }
};

// A page of the favourites answer: count entries numbered from first.
std::string collects(size_t first, size_t count, const std::string& total) {
    // Builds count entries. The entry numbered n has collectInfoId "c" + n and itemNumId n, so
    // entry 29 carries "c29". A count of 0 gives an empty collects array.
    std::string entries;
    for (size_t i = 0; i < count; ++i) {
        std::string n = std::to_string(first + i);
        // The comma goes only before entries after the first, which keeps the JSON array valid for
        // any count.
        entries += (i ? "," : "") + std::string(R"({"collectInfoId":"c)") + n + R"(","itemNumId":")" + n + R"(","title":"t"})";
    }
    // The total is passed through as text and is independent of count. This lets a test state a
    // server total that disagrees with the entries it sends, such as 5 with none.
    return gatewayAnswer(R"({"total_results":")" + total + R"(","collects":[)" + entries + "]}");
}

class Favorites : public SearchModelsTest {
protected:
    // The one action delegate that watch gives to every add and delete model in a test.
    std::shared_ptr<FavoriteScreen> screen = std::make_shared<FavoriteScreen>();

    // Triggers loadMore and then runs until the model's request exists and has stopped. Its result
    // is whatever load reports for that wait.
    bool loadPage(const std::shared_ptr<QDFavoriteItemListModel>& model) {
        // The condition checks request() before isRunning() because loadMore may create no request
        // at all, and then the wait must not dereference null.
        return load([&] { model->loadMore(URLRequestCachePolicyDefault, true); },
                    [&] { return model->request() && !model->request()->isRunning(); });
    }

    // Wires a model to both the shared event log and the FavoriteScreen. The selector names must
    // match the strings registered with QD_REGISTER_CLASS below, or the calls would not reach
    // FavoriteScreen.
    template <class M>
    void watch(M& model) {
        model.addDelegate(events);
        model.setActionDelegate(screen);
        model.setActionFinishedSelector("didFinish:");
        model.setActionFailedSelector("didFail:");
    }
};

}  // namespace

// Binds the two selector names to FavoriteScreen's member functions.
QD_REGISTER_CLASS(FavoriteScreen, b) {
    b.selector("didFinish:", &FavoriteScreen::didFinish);
    b.selector("didFail:", &FavoriteScreen::didFail);
}

// Kinds "2", "" and "01" are each refused, even "01", which reads as 1 as a number. No request
// object is made, nothing reaches the server, and the delegate hears no event.
TEST_F(Favorites, AListOfAnUnknownKindNeverSends) {
    for (const char* kind : {"2", "", "01"}) {
        auto model = std::make_shared<QDFavoriteItemListModel>(kind);
        model->addDelegate(events);
        model->loadMore(URLRequestCachePolicyDefault, true);
        // Gives any deferred send a chance to run before the absence of a request is checked, so a
        // send made later in the run loop would still show up here.
        letTimePass();
        EXPECT_FALSE(model->request()) << kind;
    }
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(events->log.empty());
}

TEST_F(Favorites, PagesAccumulateUntilAShortPage) {
    logIn();
    // The second answer's total is "31" on purpose. After page 2 the model still reports 30, so a
    // later page does not replace the first page's total.
    serveInTurn(QDFavoriteItemListModel::kMethod, {collects(0, 21, "30"), collects(21, 9, "31")});
    auto model = std::make_shared<QDFavoriteItemListModel>("1");
    model->addDelegate(events);
    // 21 is the page length that separates a full page from a short one: 21 entries leave more to
    // load, and 9 end the list.
    EXPECT_EQ(model->pageSize(), 21u);

    ASSERT_TRUE(loadPage(model));
    auto sent = server.requests()[0];
    EXPECT_EQ(sent.queryItem("api"), QDFavoriteItemListModel::kMethod);
    EXPECT_EQ(sent.queryItem("v"), "1.0");
    // The body carries the page size and the 1-based page number as strings, the kind as type, and
    // the session id set by logIn.
    EXPECT_EQ(sentData(0), json(R"({"pageSize":"21","page":"1","type":"1","sid":"sid-77"})"));
    EXPECT_EQ(model->favoriteItemList().size(), 21u);
    EXPECT_EQ(model->currentPage(), 1u);
    EXPECT_EQ(model->totalCount(), 30);
    // A full page of 21 out of a total of 30 leaves a next page.
    EXPECT_TRUE(model->hasNextPage());
    EXPECT_FALSE(model->isFinishLoadFav());
    // Kept so this page's answer can be replayed after page 2 has arrived.
    auto firstPage = model->request();

    ASSERT_TRUE(loadPage(model));
    EXPECT_EQ(sentData(1)["page"], Value("2"));
    EXPECT_EQ(model->favoriteItemList().size(), 30u);
    EXPECT_EQ(model->favoriteItemList()[29]->collectInfoId, std::optional<std::string>("c29"));
    EXPECT_EQ(model->currentPage(), 2u);
    EXPECT_EQ(model->totalCount(), 30);
    // The 9-entry page is shorter than 21, so the list is finished. Its size is 21 + 9 = 30, which
    // matches entry 29's id above.
    EXPECT_TRUE(model->isFinishLoadFav());
    EXPECT_FALSE(model->hasNextPage());

    // Finished: nothing is sent until a reset.
    model->loadMore(URLRequestCachePolicyDefault, true);
    letTimePass();
    EXPECT_EQ(server.requestCount(), 2u);

    // The first page's answer delivered again is dropped: the list covers page 1.
    model->requestDidFinishLoad(firstPage);
    EXPECT_EQ(model->favoriteItemList().size(), 30u);
    EXPECT_EQ(model->currentPage(), 2u);

    // reset clears the list, the page, the total and the finished flag, which is why the next load
    // asks for page "1" again.
    model->reset();
    EXPECT_TRUE(model->favoriteItemList().empty());
    EXPECT_EQ(model->currentPage(), 0u);
    EXPECT_EQ(model->totalCount(), 0);
    EXPECT_FALSE(model->isFinishLoadFav());
    serveInTurn(QDFavoriteItemListModel::kMethod, {collects(0, 21, "40")});
    ASSERT_TRUE(loadPage(model));
    EXPECT_EQ(sentData(2)["page"], Value("1"));
    EXPECT_EQ(model->totalCount(), 40);
}

// A first page with no entries is short, so the list finishes at once. The total still comes from
// the server's "5", not from the entry count.
TEST_F(Favorites, AnEmptyFirstPageFinishesWithTheServersTotal) {
    serveInTurn(QDFavoriteItemListModel::kMethod, {collects(0, 0, "5")});
    auto model = std::make_shared<QDFavoriteItemListModel>("0");
    model->addDelegate(events);
    ASSERT_TRUE(loadPage(model));
    EXPECT_EQ(sentData(0)["type"], Value("0"));
    EXPECT_TRUE(model->favoriteItemList().empty());
    EXPECT_TRUE(model->isFinishLoadFav());
    EXPECT_EQ(model->totalCount(), 5);
    EXPECT_EQ(events->log.back(), "finish");
}

// The second answer carries a business error code. The failure leaves the page count at 1, so the
// retry asks for page 2 again, and the list grows to 21 + 21 = 42.
TEST_F(Favorites, AFailedPageChangesNothing) {
    serveInTurn(QDFavoriteItemListModel::kMethod,
                {collects(0, 21, "50"), gatewayAnswer("{}", "FAIL_BIZ::busy"), collects(21, 21, "50")});
    auto model = std::make_shared<QDFavoriteItemListModel>("1");
    model->addDelegate(events);
    ASSERT_TRUE(loadPage(model));
    ASSERT_TRUE(loadPage(model));
    EXPECT_EQ(events->log.back(), "fail");
    EXPECT_EQ(model->favoriteItemList().size(), 21u);
    EXPECT_EQ(model->currentPage(), 1u);
    EXPECT_FALSE(model->isFinishLoadFav());
    ASSERT_TRUE(loadPage(model));
    EXPECT_EQ(sentData(2)["page"], Value("2"));
    EXPECT_EQ(model->favoriteItemList().size(), 42u);
}

// The add body holds itemId and type, while the delete body holds infoId and type, and both are
// sent with v "*". The delete answer carries an error code, so the action delegate hears finished
// then failed, and the event log reads start/finish, then start/fail.
TEST_F(Favorites, AddAndDeleteSendTheirParameters) {
    serveInTurn(QDFavoriteAddItemModel::kMethod, {gatewayAnswer("{}")});
    serveInTurn(QDFavoriteDeleteItemModel::kMethod, {gatewayAnswer("{}", "ALREADY_COLLECTION::already")});
    auto add = std::make_shared<QDFavoriteAddItemModel>();
    auto remove = std::make_shared<QDFavoriteDeleteItemModel>();
    watch(*add);
    watch(*remove);

    // The wait reads request() without a null check, which relies on addFavoriteItemType having
    // created the request before returning.
    ASSERT_TRUE(load([&] { add->addFavoriteItemType("123456789012", "1"); }, [&] { return !add->request()->isRunning(); }));
    ASSERT_TRUE(load([&] { remove->deleteFavoriteItemType("98760", "0"); },
                     [&] { return !remove->request()->isRunning(); }));
    ASSERT_EQ(server.requestCount(), 2u);
    struct Row {
        std::string method;
        Value data;
    } rows[] = {{QDFavoriteAddItemModel::kMethod, json(R"({"itemId":"123456789012","type":"1"})")},
                {QDFavoriteDeleteItemModel::kMethod, json(R"({"infoId":"98760","type":"0"})")}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(server.requests()[i].queryItem("api"), rows[i].method);
        EXPECT_EQ(server.requests()[i].queryItem("v"), "*");
        EXPECT_EQ(sentData(i), rows[i].data) << rows[i].method;
    }
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"finished", "failed"}));
    EXPECT_EQ(events->log, (std::vector<std::string>{"start", "finish", "start", "fail"}));
}

// The held answer keeps the first add running. Add "2" comes before the start event and add "3"
// after it; both are dropped, so request() stays the first one and only itemId "1" reaches the
// server.
TEST_F(Favorites, AnAddWhileOneRunsIsDropped) {
    auto gate = serveHeld(QDFavoriteAddItemModel::kMethod, gatewayAnswer("{}"));
    auto add = std::make_shared<QDFavoriteAddItemModel>();
    watch(*add);
    add->addFavoriteItemType("1", "1");
    auto first = add->request();
    add->addFavoriteItemType("2", "1");  // before the start report
    ASSERT_TRUE(runUntil([&] { return add->isLoading(); }));
    add->addFavoriteItemType("3", "0");  // after it
    EXPECT_EQ(add->request(), first);
    gate->open();
    // Waits until the event log shows the held request ended and the request itself has stopped.
    // Only then is the model free for a new add.
    ASSERT_TRUE(runUntil([&] { return events->ended(0) && !first->isRunning(); }));
    letTimePass();
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(sentData(0)["itemId"], Value("1"));
    EXPECT_EQ(screen->heard, std::vector<std::string>{"finished"});

    // Once it has ended, the next add goes out.
    serveInTurn(QDFavoriteAddItemModel::kMethod, {gatewayAnswer("{}")});
    ASSERT_TRUE(load([&] { add->addFavoriteItemType("4", "0"); }, [&] { return !add->request()->isRunning(); }));
    EXPECT_EQ(sentData(1), json(R"({"itemId":"4","type":"0"})"));
}
