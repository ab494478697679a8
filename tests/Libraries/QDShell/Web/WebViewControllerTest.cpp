// The base web screen's load decisions against pages of a loopback server: links with a
// native screen, the item web page that loads them itself, and the site's login page.
#include "WebTestSupport.h"

#include "Libraries/QDShell/Web/QDXDetailH5BroswerViewController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"

using namespace web_test;

namespace {

// Routes the pages these tests need; only /index.htm sets a cookie, so the cookie count after
// openHome is 1.
class WebViewControllerTest : public WebTest {
protected:
    void SetUp() override {
        WebTest::SetUp();
        server.route("/index.htm", [](const TestHTTPRequest&) {
            return TestHTTPResponse::text(htmlPage("首页"), 200, "text/html; charset=utf-8")
                .withHeader("Set-Cookie", "visit=1; Path=/");
        });
        server.route("/after.htm", [](const TestHTTPRequest&) {
            return TestHTTPResponse::text(htmlPage("登录后"), 200, "text/html; charset=utf-8");
        });
        server.route("/item.htm", [](const TestHTTPRequest&) {
            return TestHTTPResponse::text(htmlPage("宝贝"), 200, "text/html; charset=utf-8");
        });
        // Answers with a redirect to the site's login page whose redirectURL is /after.htm, to
        // check that a redirect there is caught like a clicked link.
        server.route("/go-login", [this](const TestHTTPRequest&) {
            return TestHTTPResponse::redirect(std::string(kLoginBaseURL) + "/login.htm?redirectURL=" +
                                              escaped(siteURL("www.quenda.test", "/after.htm")));
        });
    }

    // Reserved characters are escaped so a whole address survives as one query value inside the
    // login address.
    static std::string escaped(const std::string& text) {
        return NSString::stringByAddingPercentEscapes(text, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
    }

    // A web screen on the site's home page, loaded.
    std::shared_ptr<QDWebViewController> openHome() {
        // A fixed 768 by 1004 frame makes the view load before the helper waits for the load to
        // end.
        auto page = QDWebViewController::initWithURL(siteURL("www.quenda.test", "/index.htm"));
        page->view()->setFrame(CGRectMake(0, 0, 768, 1004));
        EXPECT_TRUE(runUntilLoaded(*page->webView()));
        return page;
    }

    size_t requestsFor(const std::string& path) const {
        size_t n = 0;
        for (const auto& request : server.requests()) n += request.path == path;
        return n;
    }

    static std::string shownAddress(const QDWebViewController& page) {
        // Reads the address of the web view's current request, or "" when there is none.
        return page.webView()->request() ? page.webView()->request()->url : "";
    }
};

TEST_F(WebViewControllerTest, ItemLinksOpenTheNativeScreenInsteadOfLoading) {
    auto page = openHome();
    ASSERT_EQ(page->webView()->stringByEvaluatingJavaScriptFromString("document.title"), "首页");
    const std::string home = shownAddress(*page);

    page->webView()->clickLink("http://item.quenda.test/item.htm?id=42&_transition_style=0");
    runUntilLoaded(*page->webView());

    // The navigator is also asked about the home page's own address when it loads, so the link is
    // the second action.
    ASSERT_EQ(navigator->actions.size(), 2u);  // the home page's own address, then the link
    const RecordedAction& action = navigator->actions.back();
    // Only the part before '?' is compared, since the query may be rewritten; "id=42" must still
    // appear in it.
    EXPECT_EQ(action.urlPath.substr(0, action.urlPath.find('?')), "http://item.quenda.test/item.htm");
    EXPECT_NE(action.urlPath.find("id=42"), std::string::npos);
    EXPECT_EQ(action.target, std::optional<std::string>("_voz"));
    EXPECT_TRUE(action.skipWeb);
    EXPECT_EQ(action.transitionStyle, 5);  // 0 becomes the default style
    EXPECT_EQ(action.sourceView, page->webView());
    // No request and an unchanged address show the item page was opened natively and not loaded.
    EXPECT_EQ(requestsFor("/item.htm"), 0u);
    EXPECT_EQ(shownAddress(*page), home);

    // An address that names its style keeps it; one without a native screen loads.
    page->webView()->clickLink("http://item.quenda.test/item.htm?id=43&_transition_style=2");
    // No wait is needed: the decision and the navigator call happen while the link is clicked.
    EXPECT_EQ(navigator->actions.back().transitionStyle, 2);
    page->webView()->clickLink(siteURL("www.quenda.test", "/after.htm"));
    runUntilLoaded(*page->webView());
    // The navigator answered no for /after.htm, so its action has no target and the page loads in
    // the web view.
    EXPECT_EQ(navigator->actions.back().target, std::nullopt);
    EXPECT_EQ(page->webView()->stringByEvaluatingJavaScriptFromString("document.title"), "登录后");
    EXPECT_EQ(requestsFor("/item.htm"), 0u);
    // The address of the page shown follows the allowed loads.
    EXPECT_EQ(page->URL()->path(), "/after.htm");
    EXPECT_EQ(page->homeURL()->path(), "/index.htm");
}

TEST_F(WebViewControllerTest, TheItemWebPageLoadsItemLinksItself) {
    auto page = std::make_shared<QDXDetailH5BroswerViewController>(
        NSURL::URLWithString(siteURL("www.quenda.test", "/index.htm")));
    // With interception off the navigator is never asked, not even for the home page's own
    // address, and the item page loads in the view.
    page->setNativeInterceptionEnabled(false);
    page->view();
    ASSERT_TRUE(runUntilLoaded(*page->webView()));

    page->webView()->clickLink(siteURL("item.quenda.test", "/item.htm?id=42"));
    ASSERT_TRUE(runUntilLoaded(*page->webView()));
    EXPECT_TRUE(navigator->actions.empty());
    EXPECT_EQ(requestsFor("/item.htm"), 1u);
    EXPECT_EQ(page->webView()->stringByEvaluatingJavaScriptFromString("document.title"), "宝贝");
}

TEST_F(WebViewControllerTest, TheSiteLoginPageEndsTheSessionAndAsksForTheAppLogin) {
    logIn();
    auto page = openHome();
    // The home page's Set-Cookie is the only cookie, so the 0 below shows the login page cleared
    // the store.
    ASSERT_EQ(cookieCount(), 1u);  // the home page's "visit"
    const std::string home = shownAddress(*page);

    const std::string after = siteURL("www.quenda.test", "/after.htm?from=login");
    // tpl_redirect_url points at /after.htm?from=login and redirectURL at /index.htm; the later
    // checks show the first one is followed.
    page->webView()->clickLink(std::string(kLoginBaseURL) + "/login.htm?tpl_redirect_url=" + escaped(after) +
                               "&redirectURL=" + escaped(siteURL("www.quenda.test", "/index.htm")));
    runUntilLoaded(*page->webView());

    EXPECT_EQ(cookieCount(), 0u);
    EXPECT_FALSE(VOX::isLoggedIn());
    EXPECT_EQ(shownAddress(*page), home);  // the login page is never loaded
    auto errorView = page->errorView();
    ASSERT_TRUE(errorView);
    EXPECT_EQ(errorView->superview(), page->view());
    // The error view fills the page's bounds and keeps the page beneath it out of sight.
    EXPECT_EQ(errorView->frame(), page->view()->bounds());
    EXPECT_EQ(errorView->titleLabel()->text(), "状态异常");
    EXPECT_EQ(errorView->subtitleLabel()->text(), "你的登录状态存在异常,请重新登录");
    ASSERT_TRUE(errorView->actionButton());
    EXPECT_EQ(errorView->actionButton()->titleForState(UIControlStateNormal), "重新登录");
    EXPECT_EQ(errorView->imageView()->image(), URLImageResponse::cachedImageForURL("bundle://image_cry.png"));
    ASSERT_TRUE(shownLogin());

    // After the login the page's redirect opens, with the new session's parameters.
    server.clearRequests();
    // Logging in before finishing the login screen gives the reload a session whose parameters it
    // can add.
    logIn();
    finishShownLogin();
    ASSERT_TRUE(runUntil([&] { return requestsFor("/after.htm") == 1; }));
    runUntilLoaded(*page->webView());
    auto request = server.requests().back();
    EXPECT_EQ(request.queryItem("from"), "login");
    EXPECT_EQ(request.queryItem("udid"), kDeviceId);
    EXPECT_EQ(request.queryItem("ttid"), kTTID);
    // Only udid and ttid are added to a plain-http address; sid stays out.
    EXPECT_EQ(request.queryItem("sid"), "") << "the session never goes over plain http";
    // The next load decision took the error view away.
    EXPECT_EQ(page->errorView(), nullptr);
    EXPECT_EQ(errorView->superview(), nullptr);
}

TEST_F(WebViewControllerTest, AfterTheLoginARedirectThatIsNoWebAddressOpensTheFirstPage) {
    struct Row {
        std::string query;
        const char* opens;  // path opened after the login
    };
    // tpl_redirect_url wins when it holds a web address; an empty one falls back to redirectURL; a
    // relative path, a javascript: address or no query at all opens the first page, /index.htm.
    const Row rows[] = {
        {"redirectURL=" + escaped(siteURL("www.quenda.test", "/after.htm")), "/after.htm"},
        {"tpl_redirect_url=&redirectURL=" + escaped(siteURL("www.quenda.test", "/after.htm")), "/after.htm"},
        {"tpl_redirect_url=" + escaped("/after.htm"), "/index.htm"},
        {"tpl_redirect_url=" + escaped("javascript:alert(1)"), "/index.htm"},
        {"", "/index.htm"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.query);
        WebTestStandIns::reset();
        auto page = openHome();
        page->webView()->clickLink(std::string(kLoginBaseURL) + "/login.htm" + (row.query.empty() ? "" : "?" + row.query));
        runUntilLoaded(*page->webView());
        ASSERT_TRUE(shownLogin());
        // Requests are cleared after the login page is caught, so the single request counted next
        // is the page opened after the login.
        server.clearRequests();
        finishShownLogin();
        ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
        EXPECT_EQ(server.requests()[0].path, row.opens);
        runUntilLoaded(*page->webView());
    }
}

TEST_F(WebViewControllerTest, ARedirectToTheLoginPageIsCaughtToo) {
    auto page = openHome();
    page->webView()->clickLink(siteURL("www.quenda.test", "/go-login"));
    runUntilLoaded(*page->webView());
    ASSERT_TRUE(page->errorView());
    ASSERT_TRUE(shownLogin());
    EXPECT_EQ(cookieCount(), 0u);

    server.clearRequests();
    finishShownLogin();
    ASSERT_TRUE(runUntil([&] { return requestsFor("/after.htm") == 1; }));
}

TEST_F(WebViewControllerTest, ACancelledLoginLeavesTheErrorViewUntilTheNextLoad) {
    auto page = openHome();
    // The page is put in the window so the error view's button can be tapped by the touch injector
    // below.
    window->setRootViewController(page);
    window->layoutIfNeeded();
    page->webView()->clickLink(std::string(kLoginBaseURL) + "/login.htm");
    runUntilLoaded(*page->webView());
    ASSERT_TRUE(shownLogin());
    closeShownLogin();
    EXPECT_FALSE(shownLogin());
    // Lets the closing of the login screen finish before the error view is checked.
    NSRunLoop::mainRunLoop()->runUntilIdle();
    auto errorView = page->errorView();
    ASSERT_TRUE(errorView);
    EXPECT_EQ(errorView->superview(), page->view());

    // Its button asks for the login again; a login then opens the first page.
    ASSERT_TRUE(UITouchInjector::tap(errorView->actionButton()));
    ASSERT_TRUE(shownLogin());
    server.clearRequests();
    finishShownLogin();
    ASSERT_TRUE(runUntil([&] { return requestsFor("/index.htm") == 1; }));
    runUntilLoaded(*page->webView());
    EXPECT_EQ(page->errorView(), nullptr);
}

TEST_F(WebViewControllerTest, WithoutALoginGateTheErrorViewStays) {
    // Removes the login gate for this test's scope; the page still clears cookies and shows the
    // error view, but no login screen appears.
    WebTestLoginGateMissing noGate;
    auto page = openHome();
    page->webView()->clickLink(std::string(kLoginBaseURL) + "/login.htm?redirectURL=http%3A%2F%2Fwww.quenda.test%2F");
    runUntilLoaded(*page->webView());
    EXPECT_TRUE(page->errorView());
    EXPECT_FALSE(shownLogin());
    EXPECT_EQ(cookieCount(), 0u);
}

}  // namespace
