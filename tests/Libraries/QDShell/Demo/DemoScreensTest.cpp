// The developer screens against the loopback server (the demo document, the share
// address, the open platform) with the virtual clock: the demo list's rows and its
// built-in fallback, the share with its spinner and alerts, the shop information, the
// split demo, the content demo's back button and the two timing screens opened by URL.
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDShell/Demo/DemoCell.h"
#include "Libraries/QDShell/Demo/DemoContentViewController.h"
#include "Libraries/QDShell/Demo/DemoItem.h"
#include "Libraries/QDShell/Demo/DemoListViewController.h"
#include "Libraries/QDShell/Demo/DemoMainViewController.h"
#include "Libraries/QDShell/Demo/DemoShopInfoViewController.h"
#include "Libraries/QDShell/Demo/TestH5WebViewController.h"
#include "Libraries/QDShell/Demo/TestNativePageViewController.h"
#include "Libraries/QDShell/NSURL+QDXAdditions.h"
#include "Libraries/QDShell/Portal/QDXFeaturedCategoriesViewController.h"
#include "Libraries/QDShell/SmallScreensTestSupport.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/URLCache.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/TableFramework/Items/TableTextItem.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWebView.h"
#include "Support/Renderer/RenderedView.h"

using gateway_test::gatewayAnswer;

namespace {

// Fixture for the demo screens, with routes on the loopback server whose answers and statuses
// tests can change between steps.
class DemoScreens : public small_screens_test::SmallScreensTest {
protected:
    std::shared_ptr<URLCache> cache;
    std::shared_ptr<URLRequestQueue> queue;
    // The first item has a picture, a short title and a numeric id. The second has no picture, a
    // title long enough to wrap, and its id as a string.
    std::string demoDocument = R"([{"title":"短标题","pic_url":"bundle://about_logo.png","price":"9.90","num_iid":123},)"
                               R"({"title":"一个很长很长的标题，要写两行才能放下，再长一些也只显示两行","price":"1.00","num_iid":"456"}])";
    // The routes read these through this at request time, so a change takes effect on the next
    // request.
    int demoStatus = 200;
    int shareStatus = 200;

    void SetUp() override {
        SmallScreensTest::SetUp();
        cache = std::make_shared<URLCache>("DemoScreensTestURLCache");
        queue = std::make_shared<URLRequestQueue>();
        queue->setCache(cache);
        // Installed as the main request queue, so the screens' loads go through this queue and its
        // cache.
        URLRequestQueue::setMainQueue(queue);
        Configuration::setOverride("demo.listURL", Value(server.url("/demo_list.php")));
        Configuration::setOverride("demo.shareURL", Value(server.url("/share")));
        Configuration::setOverride("demo.itemPageBaseURL", Value("https://item.quenda.test"));
        server.route("/demo_list.php", [this](const TestHTTPRequest&) {
            return TestHTTPResponse::text(demoDocument, demoStatus, "application/json");
        });
        server.route("/share", [this](const TestHTTPRequest&) { return TestHTTPResponse::text("ok", shareStatus); });
        // Clears alerts recorded by earlier tests, so shownAlerts counts only this test's alerts.
        UIAlertView::resetForTesting();
    }
    void TearDown() override {
        UIAlertView::resetForTesting();
        // The main queue is cleared in teardown, so later tests do not use this fixture's queue.
        URLRequestQueue::setMainQueue(nullptr);
        SmallScreensTest::TearDown();
    }

    // Moves the virtual clock and lets the loopback answers of what it started arrive.
    void settle(double seconds = 0) {
        advance(seconds);
        // Waits until neither the request queue nor the HTTP engine has work in flight, then
        // drains the main loop.
        runUntil([this] { return queue->loadingCount() == 0 && HTTPEngine::shared().activeTransferCount() == 0; });
        main->runUntilIdle();
    }

    std::shared_ptr<DemoListViewController> showDemoList() {
        auto list = DemoListViewController::initWithNavigatorURLQuery("qd://demo_list", Value::dictionary());
        showAtRoot(QDNavigationController::initWithRootViewController(list));
        rotate(UIInterfaceOrientationLandscapeLeft);
        // The list is settled twice in 0.1 s steps before its rows are read.
        settle(0.1);
        settle(0.1);
        return list;
    }

    // Keeps only the data-source items that are demo rows, skipping items of any other type.
    static std::vector<std::shared_ptr<DemoItem>> rowsOf(DemoListViewController& list) {
        std::vector<std::shared_ptr<DemoItem>> rows;
        for (auto& item : list.demoDataSource()->items())
            if (auto row = std::dynamic_pointer_cast<DemoItem>(item)) rows.push_back(row);
        return rows;
    }

    static void tapBarItem(const std::shared_ptr<UIBarButtonItem>& item) {
        ASSERT_TRUE(item && item->target());
        // Calls the item's action on its target with the item as the argument, as a tap on the bar
        // item does.
        item->target()->performSelectorWithObject(item->action(), Value(item));
    }
};

}  // namespace

TEST_F(DemoScreens, TheListHasARowPerItemLinkingToItsPageAndFallsBackToTheBuiltInDocument) {
    auto list = showDemoList();
    auto rows = rowsOf(*list);
    ASSERT_EQ(rows.size(), 2u);
    // The numeric id 123 arrives as the text "123", so both rows build their links the same way.
    EXPECT_EQ(rows[0]->demoModel()->num_iid, "123") << "a number becomes its text";
    EXPECT_EQ(rows[0]->URL(), "https://item.quenda.test/item.htm?id=123");
    EXPECT_EQ(rows[1]->URL(), "https://item.quenda.test/item.htm?id=456");
    const double width = list->tableView()->bounds().size.width;
    // 20 + max(80, texts): the short title's texts are below 80, so the height is 20 + 80 = 100,
    // set by the picture.
    EXPECT_EQ(DemoCell::rowHeightForItemWidth(*rows[0], width), 100) << "the picture is the tallest part";
    auto cell = std::dynamic_pointer_cast<DemoCell>(
        list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(1, 0)));
    ASSERT_TRUE(cell);
    const double texts = cell->titleLabel()->frame().size.height + cell->priceLabel()->frame().size.height;
    // For the two-line title, the height is 20 plus the larger of 80 and the two labels' heights
    // added together.
    EXPECT_EQ(DemoCell::rowHeightForItemWidth(*rows[1], width), 20 + std::max(80.0, texts));
    EXPECT_EQ(cell->titleLabel()->numberOfLines(), 2);
    RenderedView shot(*list->view());
    shot.save("demo_list");

    // Offline: the built-in document stands in.
    demoStatus = 503;
    demoDocument = "offline";
    cache->removeAll(true);
    auto offline = showDemoList();
    settle(1);
    auto builtIn = rowsOf(*offline);
    // The built-in document has three rows.
    ASSERT_EQ(builtIn.size(), 3u);
    EXPECT_EQ(builtIn[0]->demoModel()->title, "春季新款修身连衣裙 气质百搭");
}

TEST_F(DemoScreens, ASharedShowsTheSpinnerThenAnAlertWhileTheMainLoopRuns) {
    auto list = showDemoList();
    auto share = list->navigationItem()->rightBarButtonItem();
    ASSERT_EQ(share, list->shareButton());
    EXPECT_EQ(share->title(), "Share");
    // A share turns the right bar item into a spinner and sends a POST to the share address.
    tapBarItem(share);
    settle();
    auto spinner = list->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(std::dynamic_pointer_cast<UIActivityIndicatorView>(spinner->customView()));
    ASSERT_EQ(server.requests().back().method, "POST");

    bool loopRan = false;
    // The block fires after 1 s of virtual time only if the main loop keeps running during the
    // share.
    NSRunLoop::mainRunLoop()->performBlockAfterDelay(1.0, [&] { loopRan = true; });
    tapBarItem(list->shareButton());  // a second share while one runs does nothing
    // At 2.9 s no alert has appeared yet; by 3.1 s one alert has.
    settle(2.9);
    EXPECT_TRUE(loopRan);
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
    settle(0.2);
    // After a successful share the right bar item is cleared, not restored.
    EXPECT_FALSE(list->navigationItem()->rightBarButtonItem());
    ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(UIAlertView::shownAlerts()[0]->message(), "Shared successfully.");
    EXPECT_EQ(UIAlertView::shownAlerts()[0]->title(), "");
    EXPECT_EQ(UIAlertView::shownAlerts()[0]->buttonTitleAtIndex(0), "OK");
    size_t posts = 0;
    // Counts the requests to /share: the second tap made no request.
    for (auto& r : server.requests()) posts += r.path == "/share";
    EXPECT_EQ(posts, 1u);

    shareStatus = 500;
    tapBarItem(list->shareButton());
    settle();
    settle(3.1);
    // After a failure the share button is back in place, unlike after a success.
    EXPECT_EQ(list->navigationItem()->rightBarButtonItem(), list->shareButton());
    ASSERT_EQ(UIAlertView::shownAlerts().size(), 2u);
    EXPECT_EQ(UIAlertView::shownAlerts()[1]->title(), "Alert");
    EXPECT_EQ(UIAlertView::shownAlerts()[1]->message(), "Share failed!");
}

TEST_F(DemoScreens, TheShopInformationAsksTheOpenPlatformAndShowsSuccess) {
    // Open-platform calls are answered by their method form field, from answers queued with
    // serveInTurn.
    server.route("/router/rest", [this](const TestHTTPRequest& r) { return serve(r.formItems()["method"]); });
    serveInTurn("quenda.user.get", {R"({"user_get_response":{"user":{"nick":"卖家小王"}}})"});
    auto shop = DemoShopInfoViewController::initWithNickQuery("卖家小王", Value::dictionary());
    showAtRoot(QDNavigationController::initWithRootViewController(shop));
    // Polls until the shop model has loaded, then drains the loop so the table shows its rows.
    ASSERT_TRUE(runUntil([&] { return shop->shopInfoModel()->isLoaded(); }));
    main->runUntilIdle();
    auto form = server.requests().back().formItems();
    EXPECT_EQ(form["method"], "quenda.user.get");
    EXPECT_EQ(form["nick"], "卖家小王");
    // The request asks for exactly these fields, in this order.
    EXPECT_EQ(form["fields"], "seller_credit,last_visit,location.state,location.city,type,promoted_type,consumer_protection");
    auto cell = shop->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0));
    ASSERT_TRUE(cell);
    // The first row reports success.
    EXPECT_EQ(cell->textLabel()->text(), "Success.");
}

TEST_F(DemoScreens, TheSplitOpensTheFeaturedCategoriesAndTheHomePlaceholder) {
    auto split = std::make_shared<DemoMainViewController>();
    showAtRoot(split);
    rotate(UIInterfaceOrientationLandscapeLeft);
    settle(0.1);
    // Each side of the split holds one page: the featured categories on the left and a plain view
    // controller on the right.
    auto left = split->leftNavigator().navigationController()->viewControllers();
    auto right = split->rightNavigator().navigationController()->viewControllers();
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXFeaturedCategoriesViewController>(left[0]));
    EXPECT_EQ(right[0]->getClass(), UIViewController::staticClass());
    // Measured only if the left page's view is in the hierarchy; otherwise 0 is compared, which
    // makes the check fail.
    EXPECT_EQ(left[0]->view()->superview() ? split->leftNavigator().navigationController()->view()->frame().size.width : 0,
              SplitViewController::kMasterWidth);

    // Any other URL at the left leaves the left alone (and goes to the right).
    EXPECT_FALSE(split->leftNavigator().openURL("https://www.quenda.test/some/page"));
    EXPECT_EQ(split->leftNavigator().navigationController()->viewControllers().size(), 1u);
}

TEST_F(DemoScreens, TheContentDemosBackButtonPopsItsStack) {
    auto below = std::make_shared<UIViewController>();
    auto stack = QDNavigationController::initWithRootViewController(below);
    showAtRoot(stack);
    auto content = std::make_shared<DemoContentViewController>();
    // Pushed with transition style 0. One second of settling then completes the push.
    stack->pushViewControllerWithTransitionStyle(content, 0);
    settle(1);
    auto back = content->backButton();
    EXPECT_EQ(back->titleForState(UIControlStateNormal), "返回");
    // The back button sits at the very top of the content page.
    EXPECT_EQ(back->frame().origin.y, 0);
    ASSERT_TRUE(UITouchInjector::tap(back));
    settle(1);
    EXPECT_EQ(stack->viewControllers().back(), below);
}

TEST_F(DemoScreens, TheTimingScreensOpenFromControllerURLsAndKeepTheirTimes) {
    Configuration::setOverride(TestNativePageViewController::kPageURLKey, Value(server.url("/test_page.php")));
    server.route("/test_page.php", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text(R"({"QDPageTable":{"_navigationTitle":"测试","_sections":[{"QDTableSection":{"_rows":[{"QDTableRow":{"_layout":{"QDLinerLayout":{"_width":768,"_height":60}}}}]}}]}})", 200, "application/json");
    });
    // The controller URL scheme builds the controller named in the URL; the cast checks that it
    // has the expected type.
    auto web = std::dynamic_pointer_cast<TestH5WebViewController>(
        NSURLQDXAdditions::toViewController(*NSURL::URLWithString("controller://TestH5WebViewController")));
    ASSERT_TRUE(web);
    // The clock is moved 5 s past the controller's creation before showing, so a start time taken
    // at creation would not match the value read next.
    advance(5);
    const Date before = NSDateNow();
    showAtRoot(web);
    settle(1);
    ASSERT_TRUE(web->start());
    // The engine keeps real time: wait (bounded) for the page to have finished.
    ASSERT_TRUE(NSRunLoop::mainRunLoop()->runUntil([&] { return bool(web->end()); }, 30)) << "once the page was shown";
    // The start time equals the virtual time just before showing, so timing starts when the page
    // is shown.
    EXPECT_EQ(web->start()->timeIntervalSince1970, before.timeIntervalSince1970);
    EXPECT_GE(web->end()->timeIntervalSince1970, web->start()->timeIntervalSince1970);
    // The loaded page must contain the expected text.
    EXPECT_NE(web->webView()->pageHTML().find("趣达触屏版"), std::string::npos);

    auto native = std::dynamic_pointer_cast<TestNativePageViewController>(
        NSURLQDXAdditions::toViewController(*NSURL::URLWithString("controller://TestNativePageViewController")));
    ASSERT_TRUE(native);
    // The page URL comes from the configuration override set at the start of the test.
    EXPECT_EQ(native->pageURL(), server.url("/test_page.php"));
    showAtRoot(QDNavigationController::initWithRootViewController(native));
    ASSERT_TRUE(native->start());
    // The page comes from the loopback server: wait for it (bounded) rather than for a fixed number of turns.
    ASSERT_TRUE(NSRunLoop::mainRunLoop()->runUntil([&] { return bool(native->end()); }, 10)) << "once the page was shown";
    // The end is never earlier than the start.
    EXPECT_GE(native->end()->timeIntervalSince1970, native->start()->timeIntervalSince1970);
}
