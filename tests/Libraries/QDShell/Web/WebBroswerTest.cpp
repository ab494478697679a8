// The in-app browser against pages of a loopback server that plays the site's hosts:
// which clicked links are checked for a shop first, and what the check decides.
#include <atomic>

#include "WebTestSupport.h"

#include "Libraries/QDShell/QDAppConfiguration.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/Web/QDWebBroswerViewController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace web_test;

namespace {

class WebBroswerTest : public WebTest {
protected:
    std::shared_ptr<TestGate> gate;
    std::atomic<int> stalledChecks{0};
    // While set, the page "/down.htm" gets no answer (its connection is closed).
    std::atomic<bool> pageServerDown{false};

    void SetUp() override {
        WebTest::SetUp();
        // A second official host of the site.
        Configuration::setOverride("shell.listHost", Value("list.quenda.test"));
        QDPrefsHelper::setAppConfigurations(QDAppConfiguration::defaultInitialAppConfigurationData());
        server.setFallback([this](const TestHTTPRequest& request) {
            std::string host = request.header("Host");
            host = host.substr(0, host.find(':'));
            auto response = TestHTTPResponse::text(htmlPage(host + request.path), 200, "text/html; charset=utf-8");
            if (request.path == "/shop.htm") response.withHeader("At_shoptype", "1_123");
            if (request.path == "/typeonly.htm") response.withHeader("At_shoptype", "1");
            // A page whose POST form goes to a first-level host of the site (checked first).
            if (request.path == "/form.htm")
                response.body = "<html><head><title>form</title></head><body><form method=\"post\" action=\"" +
                                siteURL("abc.quenda.test", "/plain.htm") +
                                "\"><input name=\"q\" value=\"鞋子&amp;袜=1\"><input name=\"n\" value=\"2\">"
                                "<button type=\"submit\" name=\"go\" value=\"1\">go</button></form></body></html>";
            // The first request for it never gets an answer.
            if (request.path == "/stall.htm" && stalledChecks++ == 0) return TestHTTPResponse::stall();
            if (request.path == "/down.htm" && pageServerDown) return TestHTTPResponse::closeConnection();
            if (gate) response.waitFor(gate);
            return response;
        });
    }

    std::shared_ptr<QDWebBroswerViewController> showBrowser(bool interception = true) {
        auto browser = QDWebBroswerViewController::initWithURL(siteURL("www.quenda.test", "/home.htm"));
        browser->setNativeInterceptionEnabled(interception);
        window->setRootViewController(browser);
        window->layoutIfNeeded();
        EXPECT_TRUE(runUntilLoaded(*browser->webView()));
        EXPECT_EQ(title(*browser), "www.quenda.test/home.htm");
        server.clearRequests();
        navigator->actions.clear();
        return browser;
    }

    static std::string title(QDWebBroswerViewController& browser) {
        return browser.webView()->stringByEvaluatingJavaScriptFromString("document.title");
    }

    // Clicks and waits until the page loaded or the check ended without a load.
    void click(QDWebBroswerViewController& browser, const std::string& link) {
        browser.webView()->clickLink(link);
        runUntil([&] {
            return !browser.webView()->isLoading() && !browser.shopURLChecker()->isChecking() &&
                   HTTPEngine::shared().activeTransferCount() == 0;
        });
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }

    std::vector<std::string> shopActions() const {
        std::vector<std::string> out;
        for (const auto& action : navigator->actions)
            if (action.urlPath.rfind("http://shop", 0) == 0) out.push_back(action.urlPath);
        return out;
    }
};

TEST_F(WebBroswerTest, ClickedLinksToFirstLevelSiteHostsAreCheckedForAShop) {
    struct Row {
        std::string host, path;
        size_t requests;        // checks and page loads the server saw
        bool loads;             // the page is shown afterwards
        std::vector<std::string> shops;
    };
    const Row rows[] = {
        // Another official host of the site: no check.
        {"list.quenda.test", "/list.htm", 1, true, {}},
        // A second-level host of the site (four labels): no check.
        {"a.b.quenda.test", "/deep.htm", 1, true, {}},
        // Outside the site: no check.
        {"outside.example", "/page.htm", 1, true, {}},
        // A shop: the native shop opens, the page is never loaded.
        {"abc.quenda.test", "/shop.htm", 1, false, {"http://shop123.quenda.test"}},
        // A shop type without an id, or no header: checked, then loaded.
        {"abc.quenda.test", "/typeonly.htm", 2, true, {}},
        {"abc.quenda.test", "/plain.htm", 2, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host + row.path);
        auto browser = showBrowser();
        click(*browser, siteURL(row.host, row.path));
        EXPECT_EQ(server.requestCount(), row.requests);
        EXPECT_EQ(title(*browser), row.loads ? row.host + row.path : "www.quenda.test/home.htm");
        EXPECT_EQ(shopActions(), row.shops);
    }
}

TEST_F(WebBroswerTest, TheShopOpensThroughTheNavigatorFromTheWebView) {
    auto browser = showBrowser();
    click(*browser, siteURL("abc.quenda.test", "/shop.htm?x=1"));
    ASSERT_EQ(navigator->actions.size(), 2u);  // the link itself (no screen), then the shop
    const RecordedAction& shop = navigator->actions[1];
    EXPECT_EQ(shop.urlPath, "http://shop123.quenda.test");
    EXPECT_EQ(shop.target, std::optional<std::string>("_voz"));
    EXPECT_TRUE(shop.skipWeb);
    EXPECT_EQ(shop.transitionStyle, 5);
    EXPECT_EQ(shop.sourceView, browser->webView());
    auto check = server.requests().at(0);
    EXPECT_EQ(check.path, "/shop.htm");
    EXPECT_EQ(check.queryItem("x"), "1");

    // A shop the navigator cannot open loads the page.
    navigator->opensNativeScreens = false;
    server.clearRequests();
    click(*browser, siteURL("abc.quenda.test", "/shop.htm"));
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(title(*browser), "abc.quenda.test/shop.htm");
}

TEST_F(WebBroswerTest, ASubmittedFormIsCheckedToo) {
    auto browser = showBrowser();
    browser->webView()->submitForm(siteURL("abc.quenda.test", "/shop.htm"), "GET", {{"q", "鞋"}});
    runUntil([&] { return !browser->shopURLChecker()->isChecking() && HTTPEngine::shared().activeTransferCount() == 0; });
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(shopActions(), std::vector<std::string>{"http://shop123.quenda.test"});
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].queryItem("q"), "鞋");
}

// A POST form the page submits itself is checked and then sent whole: its fields reach the
// server, by a script's submit() and by its submit button alike.
TEST_F(WebBroswerTest, ASubmittedPostFormIsCheckedAndSentWithItsFields) {
    struct Row {
        const char* how;
        const char* script;
        std::map<std::string, std::string> fields;
    };
    const Row rows[] = {
        {"submit()", "document.forms[0].submit()", {{"q", "鞋子&袜=1"}, {"n", "2"}}},
        {"the submit button", "document.forms[0].querySelector('button').click()", {{"q", "鞋子&袜=1"}, {"n", "2"}, {"go", "1"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        auto browser = showBrowser();
        browser->openURL(NSURL::URLWithString(siteURL("www.quenda.test", "/form.htm")));
        ASSERT_TRUE(runUntil([&] { return !browser->webView()->isLoading() && title(*browser) == "form"; }));
        server.clearRequests();
        browser->webView()->stringByEvaluatingJavaScriptFromString(row.script);
        ASSERT_TRUE(runUntil([&] {
            return title(*browser) == "abc.quenda.test/plain.htm" && !browser->webView()->isLoading() &&
                   !browser->shopURLChecker()->isChecking();
        }));
        auto requests = server.requests();
        ASSERT_EQ(requests.size(), 2u) << "the check, then the form";
        EXPECT_EQ(requests[0].path, "/plain.htm");
        EXPECT_EQ(requests[1].method, "POST");
        EXPECT_EQ(requests[1].path, "/plain.htm");
        EXPECT_EQ(requests[1].formItems(), row.fields);
    }
}

TEST_F(WebBroswerTest, AFailedOrSilentCheckLoadsThePage) {
    auto browser = showBrowser();
    // Nobody listens on this port: the check fails at once, then the page load fails too.
    uint16_t closedPort;
    {
        TestHTTPServer closed;
        closedPort = closed.port();
    }
    const std::string refused = "http://abc.quenda.test:" + std::to_string(closedPort) + "/refused.htm";
    click(*browser, refused);
    EXPECT_TRUE(shopActions().empty());
    ASSERT_TRUE(browser->shouldLoadURL());
    EXPECT_EQ(browser->shouldLoadURL()->absoluteString(), refused);
    EXPECT_EQ(browser->URL()->absoluteString(), refused);

    // A server that never answers: after 10 s without progress the page loads.
    browser->webView()->clickLink(siteURL("abc.quenda.test", "/stall.htm"));
    ASSERT_TRUE(server.waitForRequestCount(1));
    advanceNetwork(9.5);
    EXPECT_TRUE(browser->shopURLChecker()->isChecking());
    EXPECT_EQ(title(*browser), "www.quenda.test/home.htm");
    advanceNetwork(0.6);
    ASSERT_TRUE(runUntil([&] { return title(*browser) == "abc.quenda.test/stall.htm"; }));
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_TRUE(shopActions().empty());
}

TEST_F(WebBroswerTest, ReloadsAndHistoryNeverCheck) {
    auto browser = showBrowser();
    click(*browser, siteURL("abc.quenda.test", "/plain.htm"));
    ASSERT_EQ(server.requestCount(), 2u);  // checked once, then loaded
    ASSERT_EQ(title(*browser), "abc.quenda.test/plain.htm");

    struct Step {
        const char* name;
        std::function<void()> act;
        const char* shows;
    };
    const Step steps[] = {
        {"reload", [&] { browser->webView()->reload(); }, "abc.quenda.test/plain.htm"},
        {"back", [&] { browser->webView()->goBack(); }, "www.quenda.test/home.htm"},
        {"forward", [&] { browser->webView()->goForward(); }, "abc.quenda.test/plain.htm"},
        {"loaded by the app", [&] { browser->openURL(NSURL::URLWithString(siteURL("abc.quenda.test", "/shop.htm"))); },
         "abc.quenda.test/shop.htm"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        server.clearRequests();
        step.act();
        ASSERT_TRUE(runUntilLoaded(*browser->webView()));
        // The page alone (none when the engine shows it again from its history): never a check.
        const bool history = std::string(step.name) == "back" || std::string(step.name) == "forward";
        if (history) EXPECT_LE(server.requestCount(), 1u);
        else EXPECT_EQ(server.requestCount(), 1u);
        EXPECT_EQ(title(*browser), step.shows);
    }
    EXPECT_TRUE(shopActions().empty());
}

TEST_F(WebBroswerTest, WithoutInterceptionEveryLinkLoadsDirectly) {
    auto browser = showBrowser(false);
    for (const char* path : {"/shop.htm", "/typeonly.htm"}) {
        server.clearRequests();
        click(*browser, siteURL("abc.quenda.test", path));
        EXPECT_EQ(server.requestCount(), 1u) << path;
    }
    click(*browser, "http://item.quenda.test:" + std::to_string(server.port()) + "/item.htm?id=1");
    EXPECT_EQ(title(*browser), "item.quenda.test/item.htm");
    EXPECT_TRUE(navigator->actions.empty());
}

TEST_F(WebBroswerTest, ANewCheckCancelsTheOneInFlight) {
    auto browser = showBrowser();
    browser->webView()->clickLink(siteURL("abc.quenda.test", "/stall.htm"));
    ASSERT_TRUE(server.waitForRequestCount(1));
    click(*browser, siteURL("abc.quenda.test", "/plain.htm"));
    EXPECT_EQ(title(*browser), "abc.quenda.test/plain.htm");
    // The first page is never loaded, not even after the time-out.
    advanceNetwork(11);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(title(*browser), "abc.quenda.test/plain.htm");
    size_t stallLoads = 0;
    for (const auto& request : server.requests()) stallLoads += request.path == "/stall.htm";
    EXPECT_EQ(stallLoads, 1u);
}

TEST_F(WebBroswerTest, TheButtonsFollowTheHistoryAndTheLabelShowsWhileLoading) {
    auto browser = showBrowser();
    auto back = browser->backButton(), forward = browser->forwardButton(), refresh = browser->refreshButton();
    ASSERT_TRUE(back && forward && refresh);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_TRUE(refresh->isEnabled());
    const CGRect bounds = browser->view()->bounds();
    EXPECT_EQ(CGRectGetMaxX(refresh->frame()), bounds.size.width - 20);
    EXPECT_EQ(CGRectGetMaxY(refresh->frame()), bounds.size.height - 20);
    EXPECT_EQ(CGRectGetMaxX(forward->frame()), refresh->frame().origin.x - 10);
    EXPECT_EQ(CGRectGetMaxX(back->frame()), forward->frame().origin.x - 10);

    gate = std::make_shared<TestGate>();
    browser->webView()->clickLink(siteURL("outside.example", "/slow.htm"));
    // The engine reports the start in real time.
    ASSERT_TRUE(runUntil([&] { return browser->loadingActivityLabel() && browser->loadingActivityLabel()->superview(); }));
    auto label = browser->loadingActivityLabel();
    ASSERT_EQ(label->superview(), browser->view());
    EXPECT_EQ(label->text(), "正在加载...");
    EXPECT_EQ(label->frame(), CGRectMake(std::floor(bounds.size.width / 2 - 80), std::floor(bounds.size.height - 70),
                                         160, 50));
    EXPECT_TRUE(refresh->isEnabled());  // never disabled here

    RenderedView shot(*browser->view());
    shot.save("WebBroswerTest_loading");
    const CGRect labelFrame = label->frame();
    EXPECT_GT(shot.countDiffering(labelFrame, {255, 255, 255, 255}), 30);  // spinner and text
    EXPECT_TRUE(pixelNear(shot.at(CGRectGetMidX(refresh->frame()), refresh->frame().origin.y + 3), {52, 58, 66, 255}, 60));
    // The disabled back button is dimmed.
    CGPixel backGround = shot.at(CGRectGetMidX(back->frame()), back->frame().origin.y + 3);
    EXPECT_GT(backGround.r, 150);

    gate->open();
    gate.reset();
    ASSERT_TRUE(runUntilLoaded(*browser->webView()));
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_TRUE(back->isEnabled());
    ASSERT_TRUE(UITouchInjector::tap(back));
    ASSERT_TRUE(runUntilLoaded(*browser->webView()));
    EXPECT_EQ(title(*browser), "www.quenda.test/home.htm");
    EXPECT_TRUE(forward->isEnabled());
    ASSERT_TRUE(UITouchInjector::tap(forward));
    ASSERT_TRUE(runUntilLoaded(*browser->webView()));
    EXPECT_EQ(title(*browser), "outside.example/slow.htm");
    server.clearRequests();
    ASSERT_TRUE(UITouchInjector::tap(refresh));
    ASSERT_TRUE(runUntilLoaded(*browser->webView()));
    EXPECT_EQ(server.requestCount(), 1u);

    RenderedView loaded(*browser->view());
    loaded.save("WebBroswerTest_loaded");
    EXPECT_EQ(loaded.countDiffering(labelFrame, {255, 255, 255, 255}), 0);
}

// A page opened while its server cannot be reached shows nothing: the refresh button (never
// disabled) loads its address again, and once the server answers the page shows.
TEST_F(WebBroswerTest, RefreshAfterAFailedFirstLoadLoadsThePageAgain) {
    pageServerDown = true;
    const std::string address = siteURL("outside.example", "/down.htm");
    auto browser = QDWebBroswerViewController::initWithURL(address);
    window->setRootViewController(browser);
    window->layoutIfNeeded();
    ASSERT_TRUE(runUntil([&] { return server.requestCount() > 0; }));
    ASSERT_TRUE(runUntilLoaded(*browser->webView()));
    EXPECT_FALSE(browser->webView()->request()) << "no page shown";
    auto refresh = browser->refreshButton();
    ASSERT_TRUE(refresh && refresh->isEnabled());

    pageServerDown = false;
    server.clearRequests();
    ASSERT_TRUE(UITouchInjector::tap(refresh));
    ASSERT_TRUE(runUntil([&] { return server.requestCount() > 0; })) << "the address asked for again";
    ASSERT_TRUE(runUntilLoaded(*browser->webView()));
    EXPECT_EQ(title(*browser), "outside.example/down.htm");
    ASSERT_TRUE(browser->webView()->request());
    EXPECT_EQ(browser->webView()->request()->url, address);

    // A page shown is reloaded as it is.
    server.clearRequests();
    ASSERT_TRUE(UITouchInjector::tap(refresh));
    ASSERT_TRUE(runUntilLoaded(*browser->webView()));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(title(*browser), "outside.example/down.htm");
}

// A load that fails says so: a link opened while its server is down, and a page reloaded
// while its server is down, show "加载失败" over the page; the refresh (or "重新加载") loads the
// address that failed, and once the server is back the page shows and the notice goes.
TEST_F(WebBroswerTest, AFailedLoadSaysSoAndTheRefreshLoadsItOnceTheServerIsBack) {
    auto browser = showBrowser();
    const std::string down = siteURL("outside.example", "/down.htm");
    auto notice = [&]() -> std::shared_ptr<QDErrorView> {
        return browser->showsLoadFailure() ? browser->loadFailureView() : nullptr;
    };
    auto textShown = [&](const char* what) {
        RenderedView shot(*browser->view());
        shot.save(std::string("WebBroswerTest_failed_") + what);
        const CGRect middle = CGRectInset(browser->view()->bounds(), 100, 200);
        return shot.countDiffering(middle, {255, 255, 255, 255});
    };
    EXPECT_FALSE(notice());

    // A link to a server that is down.
    pageServerDown = true;
    click(*browser, down);
    ASSERT_TRUE(runUntil([&] { return bool(notice()); })) << "the failure is told";
    EXPECT_EQ(notice()->titleLabel()->text(), "加载失败");
    EXPECT_EQ(notice()->subtitleLabel()->text(), "请检查您的网络是否连接");
    ASSERT_TRUE(notice()->actionButton());
    EXPECT_EQ(notice()->actionButton()->titleForState(UIControlStateNormal), "重新加载");
    EXPECT_EQ(notice()->frame(), browser->webView()->frame());
    auto subviews = browser->view()->subviews();
    auto at = [&](const std::shared_ptr<UIView>& v) { return std::find(subviews.begin(), subviews.end(), v) - subviews.begin(); };
    EXPECT_LT(at(notice()), at(browser->refreshButton())) << "the buttons stay over it";
    EXPECT_GT(textShown("link"), 40) << "its words are drawn";

    // The server back: the refresh loads the link that failed, not the page shown before it.
    pageServerDown = false;
    server.clearRequests();
    ASSERT_TRUE(UITouchInjector::tap(browser->refreshButton()));
    ASSERT_TRUE(runUntil([&] { return server.requestCount() > 0 && !browser->webView()->isLoading(); }));
    ASSERT_TRUE(runUntilLoaded(*browser->webView()));
    EXPECT_EQ(title(*browser), "outside.example/down.htm");
    EXPECT_FALSE(notice());

    // The page shown reloaded while its server is down; "重新加载" brings it back.
    pageServerDown = true;
    ASSERT_TRUE(UITouchInjector::tap(browser->refreshButton()));
    ASSERT_TRUE(runUntil([&] { return bool(notice()); })) << "a failed reload is told too";
    pageServerDown = false;
    server.clearRequests();
    ASSERT_TRUE(UITouchInjector::tap(notice()->actionButton()));
    ASSERT_TRUE(runUntil([&] { return server.requestCount() > 0 && !browser->webView()->isLoading(); }));
    ASSERT_TRUE(runUntilLoaded(*browser->webView()));
    EXPECT_EQ(title(*browser), "outside.example/down.htm");
    EXPECT_FALSE(notice());
}

TEST_F(WebBroswerTest, TheNavigatorMakesItByNameForPlainWebAddresses) {
    Value args[] = {Value(siteURL("outside.example", "/x.htm"))};
    auto made = NSObjectCreateByNameWithInitializer("QDWebBroswerViewController", "initWithURL:", args,
                                                    UIViewController::staticClass());
    auto browser = std::dynamic_pointer_cast<QDWebBroswerViewController>(made);
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->onlyCheckShopURLWithQuendaVozLevelDomain());
    EXPECT_TRUE(browser->nativeInterceptionEnabled());
    EXPECT_EQ(browser->homeURL()->absoluteString(), siteURL("outside.example", "/x.htm"));
}

}  // namespace
