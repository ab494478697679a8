/*
 * Runs UIWebView against a scripted Site page loader, installed process-wide with setPageLoader,
 * while the Navigation delegate records offers, starts, ends and refusals. Site keeps every
 * request it is asked for in asked, so tests can tell what reached the "network". run() spins the
 * main loop until idle; this is what lets the deferred start and end callbacks arrive. TearDown
 * puts back the default loader and empties the shared cookie store, so neither leaks into other
 * tests.
 */
#include <map>
#include <string>
#include <vector>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/UIKit/UIWebView.h"
#include "UIKitTestSupport.h"
#include "WebViewTestSupport.h"

namespace {

class WebViewTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        site = std::make_shared<Site>();
        UIWebView::setPageLoader(site);
        nav = std::make_shared<Navigation>();
        web = std::make_shared<UIWebView>(CGRectMake(0, 0, 500, 600));
        web->setDelegate(nav);
        NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();
    }
    void TearDown() override {
        // Puts back the default HTTP-client loader, so the scripted site does not stay installed
        // for other tests.
        UIWebView::setPageLoader(nullptr);
        NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();
        UIKitTest::TearDown();
    }
    void run() { NSRunLoop::mainRunLoop()->runUntilIdle(); }

    std::shared_ptr<Site> site;
    std::shared_ptr<Navigation> nav;
    std::shared_ptr<UIWebView> web;
};

}  // namespace

// The first check shows that loadRequest only makes the offer synchronously; start and finish
// arrive when the loop runs.
TEST_F(WebViewTest, LoadsAPageReportsItAndAnswersItsTitle) {
    site->page("http://m.example.com/item.htm",
               "<html><head><title>\n  宝贝 &amp; 详情 </title></head>"
               "<body><a href=\"/shop.htm?id=1&amp;x=2\">店铺</a> <A HREF='script://x'>x</A></body></html>");
    web->loadRequest(UIWebViewRequest("http://m.example.com/item.htm"));
    EXPECT_TRUE(web->isLoading());
    EXPECT_EQ(nav->events, (std::vector<std::string>{"should 5 http://m.example.com/item.htm"}));  // the rest comes later
    run();
    EXPECT_EQ(nav->events, (std::vector<std::string>{"should 5 http://m.example.com/item.htm", "start", "finish"}));
    EXPECT_FALSE(web->isLoading());
    // The title is read after its surrounding whitespace and newline are trimmed and &amp; is
    // decoded. Leading spaces and a trailing semicolon in the script give the same answer.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "宝贝 & 详情");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString(" document.title; "), "宝贝 & 详情");
    // An expression the web view does not answer yields an empty string.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight"), "");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("location.href"), "http://m.example.com/item.htm");
    // All four evaluations are recorded, including the one that returned nothing.
    EXPECT_EQ(web->evaluatedScripts().size(), 4u);
    EXPECT_EQ(web->request()->URL()->host(), "m.example.com");
    // The href entity is decoded, and the uppercase single-quoted A HREF is collected too, in page
    // order.
    EXPECT_EQ(web->links(), (std::vector<std::string>{"/shop.htm?id=1&x=2", "script://x"}));
}

TEST_F(WebViewTest, LinkToAnotherSchemeIsOfferedAndNeverLoaded) {
    site->page("http://m.example.com/a.htm", "<a href='script://x'>x</a>");
    web->loadRequest(UIWebViewRequest("http://m.example.com/a.htm"));
    run();
    nav->events.clear();
    // With the delegate's initial refusedSchemes the click is refused, so only the offer is logged
    // and nothing is fetched.
    web->clickLink("script://x");
    run();
    EXPECT_EQ(nav->events, (std::vector<std::string>{"should 0 script://x"}));
    EXPECT_EQ(site->asked.size(), 1u);
    EXPECT_EQ(web->request()->url, "http://m.example.com/a.htm");

    // Even when the delegate lets it through, only http and https go to the network.
    nav->refusedSchemes.clear();
    nav->events.clear();
    web->clickLink("script://x");
    run();
    // Once the delegate allows it, the load fails with -1002 (unsupported URL) and Site is still
    // never asked, the same as for file: below.
    EXPECT_EQ(nav->events, (std::vector<std::string>{"should 0 script://x", "fail -1002"}));
    EXPECT_EQ(site->asked.size(), 1u);
    web->clickLink("file:///etc/passwd");
    run();
    EXPECT_EQ(nav->events.back(), "fail -1002");
    EXPECT_EQ(site->asked.size(), 1u);
}

TEST_F(WebViewTest, RedirectToTheCallbackIsOfferedToTheDelegateWhichStopsIt) {
    site->redirect("https://api.example.com/oauth/authorize?oauth_token=t",
                   "rlyoauth://callback?oauth_token=t&oauth_verifier=123456");
    web->loadRequest(UIWebViewRequest("https://api.example.com/oauth/authorize?oauth_token=t"));
    run();
    EXPECT_EQ(nav->offered.back(), "rlyoauth://callback?oauth_token=t&oauth_verifier=123456");
    // Navigation refuses the custom-scheme redirect, and the load ends with 102 (frame load
    // interrupted) after one request.
    EXPECT_EQ(nav->events.back(), "fail 102");
    EXPECT_EQ(site->asked.size(), 1u);

    // An allowed http redirect is followed; a POST becomes a GET after a 302.
    site->redirect("http://m.example.com/login.do", "/home.htm");
    site->page("http://m.example.com/home.htm", "<title>home</title>");
    // The space is encoded as %20 rather than +, & becomes %26, and the Chinese name is
    // percent-encoded as its UTF-8 bytes.
    web->submitForm("http://m.example.com/login.do", "post", {{"user", "张 三"}, {"pwd", "a&b"}});
    run();
    ASSERT_EQ(site->asked.size(), 3u);
    EXPECT_EQ(site->asked[1].method, "POST");
    EXPECT_EQ(std::string(site->asked[1].body.begin(), site->asked[1].body.end()),
              "user=%E5%BC%A0%20%E4%B8%89&pwd=a%26b");
    EXPECT_EQ(site->asked[2].method, "GET");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "home");
    EXPECT_EQ(nav->events.back(), "finish");
    // Counting back from the end, the sequence is the form offer (type 1), then start, then the
    // redirect offer, then finish.
    EXPECT_EQ(nav->events[nav->events.size() - 4], "should 1 http://m.example.com/login.do");
}

TEST_F(WebViewTest, SharesTheCookieStoreWithTheRestOfTheProcess) {
    UIWebViewResponse login;
    login.body = {'o', 'k'};
    login.setCookies = {"sid=abc; Path=/"};
    // Set directly in pages so the response can carry setCookies; the page() helper only takes a
    // body.
    site->pages["http://m.example.com/login.htm"] = login;
    site->page("http://m.example.com/cart.htm", "cart");
    web->loadRequest(UIWebViewRequest("http://m.example.com/login.htm"));
    run();
    auto store = NSHTTPCookieStorage::sharedHTTPCookieStorage();
    EXPECT_EQ(store->cookieHeaderForHost("m.example.com", "/", false), "sid=abc");
    web->loadRequest(UIWebViewRequest("http://m.example.com/cart.htm"));
    run();
    // The Cookie header is built from the shared store at request time.
    EXPECT_EQ(site->asked.back().headers["Cookie"], "sid=abc");
    store->deleteAllCookies();
    web->reload();
    run();
    // Because the header comes from the store, emptying the store takes effect on reload even
    // though the history entry was made while the cookie existed.
    EXPECT_EQ(site->asked.back().headers.count("Cookie"), 0u);
}

TEST_F(WebViewTest, HistoryBackForwardReloadAndHTMLStrings) {
    site->page("http://m.example.com/1", "<title>one</title>");
    site->page("http://m.example.com/2", "<title>two</title>");
    EXPECT_FALSE(web->canGoBack());
    // The HTML string becomes a history entry without asking Site; its links resolve against the
    // given base.
    web->loadHTMLStringBaseURL("<title>local</title><a href='2'>next</a>", "http://m.example.com/base/");
    run();
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "local");
    EXPECT_TRUE(site->asked.empty());
    web->loadRequest(UIWebViewRequest("http://m.example.com/1"));
    run();
    web->loadRequest(UIWebViewRequest("http://m.example.com/2"));
    run();
    EXPECT_TRUE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());
    nav->events.clear();
    web->goBack();
    run();
    // Going back is offered as navigation type 2.
    EXPECT_EQ(nav->events.front(), "should 2 http://m.example.com/1");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "one");
    EXPECT_TRUE(web->canGoForward());
    web->goBack();
    run();
    // The HTML string comes back as it was, without the network.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "local");
    // The three requests are for /1, /2 and /1 again when going back. Returning to the HTML string
    // adds none.
    EXPECT_EQ(site->asked.size(), 3u);
    // The HTML string is the first history entry.
    EXPECT_FALSE(web->canGoBack());
    // A link on it resolves against its base URL and drops the forward history.
    web->clickLink("2");
    run();
    EXPECT_EQ(site->asked.back().url, "http://m.example.com/base/2");
    // Site has no page at /base/2, and the load is expected to fail with 404.
    EXPECT_EQ(nav->events.back(), "fail 404");
    web->goForward();
    run();
    // After the failed link load, goForward shows page one, the entry that follows the HTML
    // string.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "one");
    nav->events.clear();
    web->reload();
    run();
    // Reload is offered as type 3 and makes a full start/finish cycle.
    EXPECT_EQ(nav->events, (std::vector<std::string>{"should 3 http://m.example.com/1", "start", "finish"}));
}

TEST_F(WebViewTest, ANewLoadOrStopCancelsTheRunningOne) {
    site->page("http://m.example.com/slow", "<title>slow</title>");
    site->page("http://m.example.com/fast", "<title>fast</title>");
    // While hold is set, Site keeps its answers back until release().
    site->hold = true;
    web->loadRequest(UIWebViewRequest("http://m.example.com/slow"));
    web->loadRequest(UIWebViewRequest("http://m.example.com/fast"));
    site->release();
    run();
    // Both offers happen at call time. The held slow load still starts, then ends with -999
    // (cancelled) before the fast load starts and finishes.
    EXPECT_EQ(nav->events, (std::vector<std::string>{"should 5 http://m.example.com/slow",
                                                     "should 5 http://m.example.com/fast", "start", "fail -999",
                                                     "start", "finish"}));
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "fast");

    nav->events.clear();
    web->loadRequest(UIWebViewRequest("http://m.example.com/slow"));
    run();
    // The first run leaves the held load pending. stopLoading cancels it, so the answer freed by
    // release() is never shown.
    web->stopLoading();
    site->release();
    run();
    EXPECT_EQ(nav->events.back(), "fail -999");
    EXPECT_FALSE(web->isLoading());
    // The stopped load leaves the previous page in place.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "fast");
}
