// The site pages with buttons: the links back into the app, the scripts run in the page,
// the buttons and the loading label.
#include "WebTestSupport.h"

#include "Libraries/QDShell/Web/QDH5BroswerViewController.h"
#include "Libraries/QDShell/Web/QDXDetailH5BroswerViewController.h"
#include "Libraries/QDShell/Web/QDXH5ItemDetailViewController.h"
#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITouchInjector.h"

using namespace web_test;

namespace {

// The script the page screen should run after each load, with %d filled by the web view's width as
// a whole number; the tests compare evaluated scripts against this exact text, so any change here
// must match the screen's own script.
constexpr const char* kH5ViewportScript =
    "document.querySelector('meta[name=viewport]').setAttribute('content', 'width=%d;', false); ";

// The gate, when set, holds each page answer back until it is opened, so a test can watch the
// screen in the middle of a load.
class H5BroswerTest : public WebTest {
protected:
    // Read by the route handlers on the server's thread each time a request arrives; while null,
    // answers go out at once.
    std::shared_ptr<TestGate> gate;

    void SetUp() override {
        WebTest::SetUp();
        for (const char* path : {"/one.htm", "/two.htm", "/three.htm"}) {
            // path is captured by value because the handler outlives the loop; this is captured so
            // the handler sees a gate set after SetUp.
            server.route(path, [this, path](const TestHTTPRequest&) {
                auto response = TestHTTPResponse::text(htmlPage(path), 200, "text/html; charset=utf-8");
                if (gate) response.waitFor(gate);
                return response;
            });
        }
        // The connection closes with no answer, so loading this page fails; the failed-load test
        // relies on that.
        server.route("/broken.htm", [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); });
    }

    // A page screen shown in the window on "/one.htm", loaded.
    std::shared_ptr<QDH5BroswerViewController> showPage(const std::string& path = "/one.htm") {
        // The screen is made the window's root and laid out before waiting, so the web view has a
        // frame when its first load runs.
        auto page = QDH5BroswerViewController::initWithURL(siteURL("www.quenda.test", path));
        window->setRootViewController(page);
        window->layoutIfNeeded();
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void.
        EXPECT_TRUE(runUntilLoaded(*page->webView()));
        return page;
    }

    // The mark is clamped to the list's size, so a mark past the end gives an empty vector instead
    // of an iterator beyond end().
    static std::vector<std::string> scriptsSince(const UIWebView& webView, size_t mark) {
        const auto& all = webView.evaluatedScripts();
        return {all.begin() + std::min(mark, all.size()), all.end()};
    }

    // For example, 506 gives the script with 'width=506;' in it.
    static std::string viewportScript(int width) { return NSString::stringWithFormat(kH5ViewportScript, width); }
};

TEST_F(H5BroswerTest, LinksBackIntoTheAppSwitchModulesAndLoadNothing) {
    auto page = showPage();
    struct Row {
        std::string link;
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        {std::string(kMobileHomeBaseURL) + "/?pds=goshopping", {"module 0"}},
        {std::string(kMobileHomeBaseURL) + "/?pds=goshopping&from=cart", {"module 0"}},
        {std::string(kFavoritesBaseURL) + "/favorite/h_5_proxy-mid_fav.htm?pds=gotofav", {"module 3"}},
        // Only the beginning of the address counts.
        {std::string(kMobileHomeBaseURL) + "/?pds=gotofav", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        // Both records are cleared for each row, so each row sees only what its own click did.
        WebTestStandIns::mainScreenCalls().clear();
        server.clearRequests();
        page->webView()->clickLink(row.link);
        runUntilLoaded(*page->webView());
        EXPECT_EQ(WebTestStandIns::mainScreenCalls(), row.calls);
        // Requests are only counted when the app took the link; a link the app ignores may load a
        // page.
        if (!row.calls.empty()) EXPECT_EQ(server.requestCount(), 0u);
        // Going back restores the first page, so every row starts from the same history.
        page->webView()->goBack();
        runUntilLoaded(*page->webView());
    }
}

// From the second page, the back link loads /one.htm from the server again, with the device id in
// its query, and switches no module.
TEST_F(H5BroswerTest, TheBackLinkOpensTheFirstPageAgain) {
    auto page = showPage();
    page->webView()->clickLink(siteURL("www.quenda.test", "/two.htm"));
    ASSERT_TRUE(runUntilLoaded(*page->webView()));
    server.clearRequests();

    page->webView()->clickLink(std::string(kBackLinkBaseURL) + "/auction/aso/t_back.htm?id=9");
    // Waits for the single reload request before looking at its path and query.
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    runUntilLoaded(*page->webView());
    EXPECT_EQ(server.requests()[0].path, "/one.htm");
    EXPECT_EQ(server.requests()[0].queryItem("udid"), kDeviceId);
    EXPECT_EQ(page->webView()->stringByEvaluatingJavaScriptFromString("document.title"), "/one.htm");
    EXPECT_TRUE(WebTestStandIns::mainScreenCalls().empty());
}

// The item page is pushed above a plain root; the back link inside its web view should pop it,
// leaving the root on top.
TEST_F(H5BroswerTest, TheItemPageBackLinkPopsItsStepPanel) {
    auto root = std::make_shared<UIViewController>();
    auto steps = QDStepNavigationController::initWithRootViewController(root);
    QDOrientation::setRootViewController(steps);
    window->setRootViewController(steps);
    window->layoutIfNeeded();
    auto model = std::make_shared<QDKapiItemDetailModel>("42");
    auto itemPage = QDXH5ItemDetailViewController::initWithKapiItemDetail(model);
    steps->pushViewControllerAnimated(itemPage, false);
    // Lets the push complete, so the item page is on top before its web view is used.
    NSRunLoop::mainRunLoop()->runUntilIdle();
    ASSERT_EQ(steps->vozViewController(), itemPage);
    auto web = itemPage->h5BroswerViewController()->webView();
    ASSERT_TRUE(web);
    runUntilLoaded(*web);

    web->clickLink(std::string(kBackLinkBaseURL) + "/auction/aso/t_back.htm");
    runUntilLoaded(*web);
    // The pop is only checked after advance(1), not straight after the load.
    advance(1);
    EXPECT_EQ(steps->vozViewController(), root);
}

// The width is cut, not rounded: a frame 506.8 wide gives the script for 506, and one 1023.9 wide
// gives 1023.
TEST_F(H5BroswerTest, EveryLoadSetsTheViewportToTheWebViewWidth) {
    auto page = QDH5BroswerViewController::initWithURL(siteURL("www.quenda.test", "/one.htm"));
    page->view()->setFrame(CGRectMake(0, 0, 506.8, 700));
    ASSERT_TRUE(runUntilLoaded(*page->webView()));
    // The font goes in only when asked for.
    EXPECT_EQ(page->webView()->evaluatedScripts(), std::vector<std::string>{viewportScript(506)});

    // With the custom font on, each load runs the font's style script first and the viewport
    // script second, so exactly two scripts follow the mark.
    page->setCustomFontEnabled(true);
    size_t mark = page->webView()->evaluatedScripts().size();
    page->webView()->clickLink(siteURL("www.quenda.test", "/two.htm"));
    ASSERT_TRUE(runUntilLoaded(*page->webView()));
    auto scripts = scriptsSince(*page->webView(), mark);
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_NE(scripts[0].find("BODY{font-family: FZLanTingHeiS-R-GB;}"), std::string::npos);
    EXPECT_NE(scripts[0].find("'text/css'"), std::string::npos);
    EXPECT_EQ(scripts[1], viewportScript(506));

    // A rotation sets the viewport again for the new width.
    mark = page->webView()->evaluatedScripts().size();
    page->view()->setFrame(CGRectMake(0, 0, 1023.9, 700));
    // The rotation alone, with no load, runs the viewport script again for the frame set just
    // before.
    page->sendWillAnimateRotation(UIInterfaceOrientationLandscapeLeft, 0.3);
    EXPECT_EQ(scriptsSince(*page->webView(), mark), std::vector<std::string>{viewportScript(1023)});
}

// Back and forward follow the web view's history; refresh carries tag 3 and is off only while a
// load runs.
TEST_F(H5BroswerTest, ButtonsFollowTheHistoryAndTheLoadingLabelShowsWhileLoading) {
    auto page = showPage();
    auto back = page->backButton(), forward = page->forwardButton(), refresh = page->refreshButton();
    ASSERT_TRUE(back && forward && refresh);
    EXPECT_EQ(refresh->tag(), 3);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_TRUE(refresh->isEnabled());

    // While the second page is held back: the label over the page, refresh off.
    gate = std::make_shared<TestGate>();
    // The gate holds back the answer for /two.htm, so the loading label stays up until the gate is
    // opened.
    page->webView()->clickLink(siteURL("www.quenda.test", "/two.htm"));
    // The engine reports the start in real time.
    ASSERT_TRUE(runUntil([&] { return page->loadingActivityView() && page->loadingActivityView()->superview(); }));
    auto label = page->loadingActivityView();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->superview(), page->webView());
    // The label covers the web view's whole bounds.
    EXPECT_EQ(label->frame(), page->webView()->bounds());
    EXPECT_EQ(label->text(), "正在加载...");
    EXPECT_EQ(label->style(), ActivityLabelStyleGray);
    EXPECT_FALSE(refresh->isEnabled());
    gate->open();  // kept: the server's thread reads it, an open gate holds nothing back
    ASSERT_TRUE(runUntilLoaded(*page->webView()));
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_TRUE(refresh->isEnabled());

    // The buttons drive the web view.
    ASSERT_TRUE(UITouchInjector::tap(back));
    ASSERT_TRUE(runUntilLoaded(*page->webView()));
    EXPECT_EQ(page->webView()->stringByEvaluatingJavaScriptFromString("document.title"), "/one.htm");
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(forward->isEnabled());
    ASSERT_TRUE(UITouchInjector::tap(forward));
    ASSERT_TRUE(runUntilLoaded(*page->webView()));
    EXPECT_EQ(page->webView()->stringByEvaluatingJavaScriptFromString("document.title"), "/two.htm");
    server.clearRequests();
    // One new request, for the page shown (/two.htm), not for the first page.
    ASSERT_TRUE(UITouchInjector::tap(refresh));
    ASSERT_TRUE(runUntilLoaded(*page->webView()));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/two.htm");
}

// A failed load removes the label and enables refresh as a finished load does, runs the viewport
// script, and adds no history entry, so back stays off.
TEST_F(H5BroswerTest, AFailedLoadEndsLikeAFinishedOne) {
    auto page = showPage();
    size_t mark = page->webView()->evaluatedScripts().size();
    page->webView()->clickLink(siteURL("www.quenda.test", "/broken.htm"));
    NSRunLoop::mainRunLoop()->runUntilIdle();
    // After running until idle the label exists, since the failure has not yet ended the load.
    ASSERT_TRUE(page->loadingActivityView());
    ASSERT_TRUE(runUntilLoaded(*page->webView()));
    EXPECT_EQ(page->loadingActivityView()->superview(), nullptr);
    EXPECT_TRUE(page->refreshButton()->isEnabled());
    EXPECT_FALSE(page->backButton()->isEnabled());
    EXPECT_EQ(scriptsSince(*page->webView(), mark), std::vector<std::string>{viewportScript(768)});
}

// Refresh sits 20 points in from the lower-right corner, with forward and back each 10 points left
// of the button to their right, all sharing one bottom edge.
TEST_F(H5BroswerTest, TheButtonsSitInTheLowerRightCorner) {
    auto page = showPage();
    const CGRect bounds = page->view()->bounds();
    auto refresh = page->refreshButton()->frame(), forward = page->forwardButton()->frame(),
         back = page->backButton()->frame();
    EXPECT_EQ(CGRectGetMaxX(refresh), bounds.size.width - 20);
    EXPECT_EQ(CGRectGetMaxY(refresh), bounds.size.height - 20);
    EXPECT_EQ(CGRectGetMaxX(forward), refresh.origin.x - 10);
    EXPECT_EQ(CGRectGetMaxX(back), forward.origin.x - 10);
    EXPECT_EQ(CGRectGetMaxY(forward), CGRectGetMaxY(refresh));
    EXPECT_EQ(CGRectGetMaxY(back), CGRectGetMaxY(refresh));
    EXPECT_EQ(refresh.size, CGSizeMake(40, 40));  // the picture's size
}

}  // namespace
