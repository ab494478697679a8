// The shop search screens on a real window: the split screen at the root of a
// navigation stack, the result list against the loopback gateway (every search
// recorded), the shop-kind panel unfolded from the icon column, and the clicks read
// back from the usage-tracking files.
#include "SearchScreenTestSupport.h"

#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Views/QDTitleTableItem.h"
#include "Libraries/QDXScreens/Search/QDShopListSplitViewController.h"
#include "Libraries/QDXScreens/Search/QDShopSplitViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopListIconViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopListViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopSearchCategoryViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopSearchItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/UserTrack/TrackedRecords.h"

using namespace search_test;

namespace {

constexpr const char* kShopSearchScreensMethod = "com.quenda.search.api.getShopList";
constexpr const char* kShopSearchScreensPage = "Page_SearchShopList";

// Builds a gateway answer holding count shops and announcing total in "num". Shop i gets id "100"
// followed by i, uid "u" followed by i and nick "掌柜" followed by i. For example, count 2 gives ids
// "1000" and "1001", uid "u1" and nick "掌柜1" for the second row. The third test expects exactly
// those values after tapping row 1.
std::string shopSearchScreensPage(size_t count, size_t total) {
    std::string list;
    // A comma goes before every entry except the first, which keeps the list a valid JSON array.
    // When count is 0 the list is empty.
    for (size_t i = 0; i < count; ++i)
        list += (i ? "," : "") + std::string(R"({"id":"100)") + std::to_string(i) + R"(","uid":"u)" + std::to_string(i) +
                R"(","nick":"掌柜)" + std::to_string(i) + R"(","title":"小店","rateSum":"7"})";
    return gatewayAnswer(R"({"num":")" + std::to_string(total) + R"(","list":[)" + list + "]}");
}

}  // namespace

namespace {

// Puts a QDShopListSplitViewController at the root of a navigation stack on the test window, and
// reads back the searches sent, the list's state and the recorded clicks.
class ShopSearchScreens : public SearchScreenTest {
protected:
    std::shared_ptr<QDNavigationController> stack;
    std::shared_ptr<QDShopListSplitViewController> split;
    // Used as the stack's delegate to record each transition style. Tests clear it before the step
    // they check.
    std::shared_ptr<TransitionStyleRecorder> styles = std::make_shared<TransitionStyleRecorder>();

    // The page map is registered before any screen appears, so the clicks are recorded under the
    // list's page name. One page of three shops, announcing three, is queued for the first search
    // of each test.
    void SetUp() override {
        SearchScreenTest::SetUp();
        QDUserTrack::registerClassNameToPageMap(
            Value::dictionary({{"QDShopListSplitViewController", Value("SearchShopList")}}));
        serveInTurn(kShopSearchScreensMethod, {shopSearchScreensPage(3, 3)});
    }
    // The global orientation root is cleared first, then the screens are released, then the base
    // teardown runs.
    void TearDown() override {
        QDOrientation::setRootViewController(nullptr);
        split.reset();
        stack.reset();
        SearchScreenTest::TearDown();
    }

    // As the main screen does it: the keyword first, then the screen on the window.
    void show(std::shared_ptr<QDShopListSplitViewController> screen, std::optional<std::string> keyword = {}) {
        // The screen is kept in split so that list(), openPanel() and the tests can reach it.
        split = std::move(screen);
        // With no keyword, as in the query URL test, the screen keeps whatever its initializer
        // configured.
        if (keyword) split->setKeyword(keyword);
        stack = QDNavigationController::initWithRootViewController(split);
        stack->setDelegate(styles);
        // Both the orientation root and the window's root point at the same stack.
        QDOrientation::setRootViewController(stack);
        window->setRootViewController(stack);
        window->layoutIfNeeded();
        // Time is advanced after layout so the appearance work, and with it the first search, can
        // run.
        advance(1);
    }

    std::shared_ptr<QDXShopListViewController> list() { return split->shopListViewController(); }

    // The "data" of every shop search sent, in order.
    std::vector<Value> searches() {
        // Only requests whose "api" item is the shop search method count. Each one's "data" item
        // is parsed as JSON, in the order the server recorded them.
        std::vector<Value> out;
        for (const auto& request : server.requests())
            if (request.queryItem("api") == kShopSearchScreensMethod) out.push_back(json(request.queryItem("data")));
        return out;
    }

    // Waits until n searches went out and the list is at rest again.
    bool searched(size_t n) {
        // The model is taken once, and its loading flag and request state are polled together.
        auto model = list()->shopSearchModel();
        // The wait ends at "at least n". An unexpected extra search therefore still ends the wait,
        // and the exact check below then reports it.
        bool ok = runUntil([&] {
            return searches().size() >= n && !model->isLoading() && !model->searchRequest()->isRunning();
        });
        // Once the list is at rest, it is advanced and laid out again so the labels and sort
        // buttons show the answer.
        advance(1);
        window->layoutIfNeeded();
        list()->tableView()->layoutIfNeeded();
        // Requires exactly n searches. Calling this with an unchanged count is how the tests check
        // that an action sent nothing.
        EXPECT_EQ(searches().size(), n);
        return ok && searches().size() == n;
    }

    std::vector<std::string> clicks() {
        std::vector<std::string> out;
        // Keeps records with at least five fields, 2101 in the fourth field and this page in the
        // third. It returns the fifth field of each, in file order.
        for (const auto& record : trackedRecords(home.path())) {
            auto f = trace_test::fields(record);
            if (f.size() >= 5 && f[3] == "2101" && f[2] == kShopSearchScreensPage) out.push_back(f[4]);
        }
        return out;
    }

    // The index is checked by at(). In these tests, button 0 sends the shop_renqi sort and button
    // 1 sends ratesum.
    std::shared_ptr<UIButton> sortButton(int index) { return list()->sortBar()->buttons().at(size_t(index)); }

    // Taps the first row of the icon column and waits for the panel to unfold. Returns null if the
    // row has no cell, the tap fails, or the extra view is not the category panel.
    std::shared_ptr<QDXShopSearchCategoryViewController> openPanel() {
        auto cell = split->iconColumn()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0));
        if (!cell || !UITouchInjector::tap(cell)) return nullptr;
        advance(2);
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<QDXShopSearchCategoryViewController>(split->iconDetailController()->extraViewController());
    }

    bool tapRow(const std::shared_ptr<QDTableViewController>& screen, int64_t row) {
        auto table = screen->tableView();
        // Layout runs first so the requested row has a cell to tap.
        table->layoutIfNeeded();
        auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0));
        if (!cell || !UITouchInjector::tap(cell)) return false;
        advance(2);
        return true;
    }
};

}  // namespace

TEST_F(ShopSearchScreens, SortButtonsReloadOnlyOnAChangeAndANewKeywordStartsOver) {
    show(QDShopListSplitViewController::init(), "茶叶");
    ASSERT_TRUE(searched(1));
    EXPECT_EQ(searches()[0]["q"].stringValue(), "茶叶");
    // A fresh keyword searches with the shop_renqi sort and the "all" kind.
    EXPECT_EQ(searches()[0]["sort"].stringValue(), "shop_renqi");
    EXPECT_EQ(searches()[0]["type"].stringValue(), "all");
    EXPECT_EQ(list()->titleLabel()->text(), "茶叶");
    // The count comes from the announced "num" of the queued page, here 3.
    EXPECT_EQ(list()->countLabel()->text(), "共3个店铺");
    EXPECT_TRUE(sortButton(0)->isSelected());

    // Each step names the button tapped, the sort expected to go out (empty when the tap should
    // send nothing), and the click recorded.
    const struct {
        int button;
        std::string sort;  // empty: nothing is sent
        const char* click;
    } steps[] = {
        {0, "", "Page_SearchShopList_Button-ShopPopulate"},
        {1, "ratesum", "Page_SearchShopList_Button-ShopCredit"},
        {1, "", "Page_SearchShopList_Button-ShopCredit"},
        {0, "shop_renqi", "Page_SearchShopList_Button-ShopPopulate"},
    };
    // The search sent when the screen first appeared.
    size_t sent = 1;
    std::vector<std::string> expectedClicks;
    for (const auto& step : steps) {
        ASSERT_TRUE(UITouchInjector::tap(sortButton(step.button)));
        // Tapping the already chosen button sends nothing, so only steps with a sort raise the
        // count.
        if (!step.sort.empty()) ++sent;
        expectedClicks.push_back(step.click);
        ASSERT_TRUE(searched(sent)) << step.button << " " << step.sort;
        if (!step.sort.empty()) {
            EXPECT_EQ(searches().back()["sort"].stringValue(), step.sort);
            // Every change of sort asks for the first page again.
            EXPECT_EQ(searches().back()["currentPage"].stringValue(), "1");
        }
        // After each tap, exactly one of the two buttons is selected: the one tapped.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(sortButton(i)->isSelected(), i == step.button) << step.sort << " " << i;
    }
    // Every tap is recorded, including the two that sent no search, so four clicks are expected in
    // step order.
    EXPECT_EQ(clicks(), expectedClicks);

    // Credit and the name kind, then a new keyword: back to popularity and all shops.
    ASSERT_TRUE(UITouchInjector::tap(sortButton(1)));
    ASSERT_TRUE(searched(++sent));
    // Choosing the name kind through the filter callback sends one more search.
    list()->finishFilterWithFrom(Value::dictionary({{"shopCat", "name"}}), nullptr);
    ASSERT_TRUE(searched(++sent));
    split->setKeyword(std::string("茶叶"));
    EXPECT_TRUE(searched(sent)) << "the same keyword keeps the list";
    // A different keyword searches again and resets the sort and the kind to their defaults.
    split->setKeyword(std::string("茶具"));
    ASSERT_TRUE(searched(++sent));
    EXPECT_EQ(searches().back()["q"].stringValue(), "茶具");
    EXPECT_EQ(searches().back()["sort"].stringValue(), "shop_renqi");
    EXPECT_EQ(searches().back()["type"].stringValue(), "all");
    EXPECT_TRUE(sortButton(0)->isSelected());
    EXPECT_FALSE(sortButton(1)->isSelected());
}

TEST_F(ShopSearchScreens, TheKindPanelChecksTheRequestsKindAndReloadsOnlyOnAChange) {
    show(QDShopListSplitViewController::init(), "茶叶");
    ASSERT_TRUE(searched(1));

    auto panel = openPanel();
    ASSERT_TRUE(panel);
    // The panel opened from the first icon row shows the kinds for the current search.
    EXPECT_EQ(panel->titleLabel()->text(), "分 类");
    auto source = panel->shopSearchCatDataSource();
    // Three rows, in the order all, name, tag. That order matches row indices 0 to 2 below.
    ASSERT_EQ(source->items().size(), 3u);
    // The name and tag rows quote the current keyword in their titles.
    EXPECT_EQ(panel->nameShopItem()->title(), "店铺名称'茶叶'");
    EXPECT_EQ(panel->tagShopItem()->title(), "销售宝贝'茶叶'");
    EXPECT_TRUE(panel->allShopItem()->checked());
    // The panel is closed without animation so the next openPanel() starts from a closed column.
    split->iconDetailController()->dismissExtraViewControllerAnimated(false);
    advance(1);

    // (row tapped, kind sent or "" for none, then the row checked in a new panel)
    const struct {
        int64_t row;
        std::string sent;
    } steps[] = {{1, "name"}, {1, ""}, {2, "tag"}, {0, "all"}, {0, ""}};
    size_t sent = 1;
    for (const auto& step : steps) {
        auto shown = openPanel();
        ASSERT_TRUE(shown) << step.row;
        // Each open builds a fresh panel, so the check after reopening reflects the screen's
        // state, not a panel kept alive.
        EXPECT_NE(shown, panel) << "a new panel every time";
        panel = shown;
        ASSERT_TRUE(tapRow(panel, step.row)) << step.row;
        EXPECT_FALSE(split->iconDetailController()->extraViewController()) << "the panel closes in every case";
        if (!step.sent.empty()) ++sent;
        ASSERT_TRUE(searched(sent)) << step.row;
        // When nothing was sent, the type is compared with itself, so only steps that sent a kind
        // are checked.
        EXPECT_EQ(searches().back()["type"].stringValue(), step.sent.empty() ? searches().back()["type"].stringValue() : step.sent);
        auto again = openPanel();
        ASSERT_TRUE(again);
        // In the reopened panel, exactly the tapped row is checked.
        const QDTitleTableItem* rows[] = {again->allShopItem().get(), again->nameShopItem().get(), again->tagShopItem().get()};
        for (int64_t i = 0; i < 3; ++i) EXPECT_EQ(rows[i]->checked(), i == step.row) << step.row << " " << i;
        split->iconDetailController()->dismissExtraViewControllerAnimated(false);
        advance(1);
    }

    // An unknown kind leaves every row unchecked; the same keyword keeps the titles.
    auto loose = std::make_shared<QDXShopSearchCategoryViewController>();
    // A kind that matches none of the three rows leaves all of them unchecked.
    loose->setSelectedType(std::string("mall"));
    EXPECT_FALSE(loose->allShopItem()->checked() || loose->nameShopItem()->checked() || loose->tagShopItem()->checked());
}

TEST_F(ShopSearchScreens, AnEmptyResultHidesTheSortBarAndAShopRowOpensItsShop) {
    // The first search gets the empty answer; the keyword change then gets the two-shop page.
    serveInTurn(kShopSearchScreensMethod, {gatewayAnswer(R"({"num":"0","list":[]})"), shopSearchScreensPage(2, 2)});
    show(QDShopListSplitViewController::init(), "没有");
    ASSERT_TRUE(searched(1));
    EXPECT_EQ(list()->countLabel()->text(), "共0个店铺");
    // With no results the sort bar is hidden, and it comes back once shops are found.
    EXPECT_TRUE(list()->sortBar()->isHidden());

    split->setKeyword(std::string("茶"));
    ASSERT_TRUE(searched(2));
    EXPECT_EQ(list()->countLabel()->text(), "共2个店铺");
    EXPECT_FALSE(list()->sortBar()->isHidden());
    // With results, the count label sits to the right of the title label.
    EXPECT_GT(list()->countLabel()->frame().origin.x, list()->titleLabel()->frame().origin.x);

    // Row 1 is the second shop of the page: id "1001", uid "u1", nick "掌柜1".
    ASSERT_TRUE(tapRow(list(), 1));
    advance(1);
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    auto shop = std::dynamic_pointer_cast<QDShopSplitViewController>(stack->viewControllers().back());
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->sellerId(), std::optional<std::string>("u1"));
    EXPECT_EQ(shop->shopId(), std::optional<std::string>("1001"));
    EXPECT_EQ(shop->sellerNick(), std::optional<std::string>("掌柜1"));
    // The shop screen is pushed with a slide to the left.
    EXPECT_EQ(styles->styles.back(), QDTransitionStyleSlideLeft);

    // The swipe to the right on the results goes back: here a pop, as the stack is deeper.
    stack->popViewControllerWithTransitionStyle(QDTransitionStyleNone);
    advance(1);
    // A plain screen is pushed so the stack is two deep, which makes the back action a pop.
    stack->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), QDTransitionStyleNone);
    advance(1);
    styles->styles.clear();
    split->backAction(nullptr);
    advance(1);
    EXPECT_EQ(styles->styles, std::vector<QDTransitionStyle>{QDTransitionStyleSlideRight});
}

TEST_F(ShopSearchScreens, AQueryURLConfiguresTheSearchAndIsReachableByName) {
    // The query URL carries q, sort, type and title. The test expects them decoded to the keyword
    // 茶 and the title 好茶.
    Value args[] = {Value("quenda://shopsearch?q=%E8%8C%B6&sort=ratesum&type=tag&title=%E5%A5%BD%E8%8C%B6")};
    // The screen is created by class name through its query URL initializer, constrained to a
    // UIViewController subclass.
    auto made = NSObjectCreateByNameWithInitializer("QDShopListSplitViewController", "initWithQueryUrl:", args,
                                                    UIViewController::staticClass());
    auto screen = std::dynamic_pointer_cast<QDShopListSplitViewController>(made);
    ASSERT_TRUE(screen);
    // No keyword is passed, so the values from the URL stay in force.
    show(screen);
    ASSERT_TRUE(searched(1));
    EXPECT_EQ(searches()[0]["q"].stringValue(), "茶");
    EXPECT_EQ(searches()[0]["sort"].stringValue(), "ratesum");
    EXPECT_EQ(searches()[0]["type"].stringValue(), "tag");
    EXPECT_EQ(list()->titleLabel()->text(), "好茶");
    // The ratesum sort from the URL selects button 1 instead of the default.
    EXPECT_TRUE(sortButton(1)->isSelected());
    EXPECT_FALSE(sortButton(0)->isSelected());
    auto panel = openPanel();
    ASSERT_TRUE(panel);
    // The panel takes its checked kind and the quoted keyword from the URL's values.
    EXPECT_TRUE(panel->tagShopItem()->checked());
    EXPECT_EQ(panel->nameShopItem()->title(), "店铺名称'茶'");
}

TEST_F(ShopSearchScreens, TheScreensAsTheyLook) {
    // A real text measurer is used for the saved pictures. The fixed-metric one is put back at the
    // end.
    TextMeasurer::setShared(std::make_shared<PangoTextMeasurer>());
    show(QDShopListSplitViewController::init(), "茶叶");
    ASSERT_TRUE(searched(1));
    RenderedView results(*stack->view());
    results.save("ShopSearchScreens_results");
    // The chosen sort button stands out from the other on its selected picture.
    auto bar = list()->sortBar();
    // Two points relative to the bar, converted into the stack view's coordinates: the first on
    // the chosen button and the second on the other.
    const CGPoint chosen = bar->convertPointToView(CGPointMake(5, 16), stack->view().get());
    const CGPoint other = bar->convertPointToView(CGPointMake(74, 16), stack->view().get());
    EXPECT_NE(results.at(chosen.x, chosen.y), results.at(other.x, other.y));
    ASSERT_TRUE(openPanel());
    RenderedView(*stack->view()).save("ShopSearchScreens_kinds");
    // Puts the fixed-metric measurer back for the tests that follow.
    TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
}
