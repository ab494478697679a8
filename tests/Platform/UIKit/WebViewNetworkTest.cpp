// The web view on its default page loader, the HTTP client, against a loopback server.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Platform/Network/HTTPEngine.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/UIKit/UIWebView.h"
#include "Platform/UIKit/UIWebViewNetworkPageLoader.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"
#include "UIKitTestSupport.h"

namespace {

// Delegate that logs each callback as a string in events, keeps each error it receives, and counts
// every ended load. Tests compare these logs against exact expected sequences.
class Recorder : public NSObject, public UIWebViewDelegate {
public:
    // Entries look like "should <navigation type as int> <url>", "start", "finish" or "fail
    // <code>", in callback order.
    std::vector<std::string> events;
    std::vector<std::shared_ptr<NSError>> errors;
    std::string refusedPrefix;  // navigations to addresses beginning with it are refused
    // Goes up once per finish and once per failure, so waitForEnd can tell that a load is over
    // whichever way it ended.
    size_t ended = 0;

    bool webViewShouldStartLoadWithRequestNavigationType(UIWebView*, const UIWebViewRequest& r,
                                                         UIWebViewNavigationType type) override {
        events.push_back("should " + std::to_string(int(type)) + " " + r.url);
        // rfind(prefix, 0) only matches at position 0, so this is a starts-with test; an empty
        // prefix lets every navigation through.
        return refusedPrefix.empty() || r.url.rfind(refusedPrefix, 0) != 0;
    }
    void webViewDidStartLoad(UIWebView*) override { events.push_back("start"); }
    void webViewDidFinishLoad(UIWebView*) override {
        events.push_back("finish");
        ++ended;
    }
    void webViewDidFailLoadWithError(UIWebView*, const std::shared_ptr<NSError>& e) override {
        events.push_back("fail " + std::to_string(e->code()));
        errors.push_back(e);
        ++ended;
    }
};

class WebViewNetworkTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        // Each test here uses the real HTTP client against the loopback server rather than a
        // scripted loader.
        UIWebView::setPageLoader(nullptr);  // the HTTP client's loader
        // The cookie store is shared by the whole process, so cookies left by an earlier test
        // would leak into the Cookie headers checked below.
        NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();
        recorder = std::make_shared<Recorder>();
        web = std::make_shared<UIWebView>(CGRectMake(0, 0, 500, 600));
        web->setDelegate(recorder);
    }
    void TearDown() override {
        auto main = NSRunLoop::mainRunLoop();
        // Waits for the engine to have no transfers in flight before the fixture is torn down, so
        // no transfer is still running when the server member is destroyed after this. A stalled
        // or slow request is given up to the limit of 10 passed to runUntil.
        main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();
        UIKitTest::TearDown();
    }
    // Runs the main loop until the current load has ended (finished or failed).
    bool waitForEnd() {
        // The target is taken before the loop runs. It is one more than the loads already ended,
        // so the wait only counts an end that comes after this call. An end that has already
        // happened would leave the wait running until its limit.
        size_t target = recorder->ended + 1;
        return NSRunLoop::mainRunLoop()->runUntil([&] { return recorder->ended >= target; }, 10);
    }
    std::string title() { return web->stringByEvaluatingJavaScriptFromString("document.title"); }

    // Members are destroyed in reverse order, so the web view and the recorder go before the
    // server.
    TestHTTPServer server;
    std::shared_ptr<Recorder> recorder;
    std::shared_ptr<UIWebView> web;
};

}  // namespace

// Drives one web view through a direct load, a link click, a form post, a charset-labelled page
// and a 404. Each step waits for its own end.
TEST_F(WebViewNetworkTest, LoadsPagesFollowsLinksAndFormsWithTheSharedCookies) {
    server.route("/page", [](const TestHTTPRequest&) {
        // The two Set-Cookie headers are added separately. The checks below expect both to be
        // stored, not the second to replace the first.
        return TestHTTPResponse::text("<html><title>Shop &amp; Go</title><a href=\"next?x=1\">n</a></html>", 200,
                                      "text/html; charset=utf-8")
            .withHeader("Set-Cookie", "sid=abc; Path=/")
            .withHeader("Set-Cookie", "lang=zh; Path=/");
    });
    server.route("/next", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text("<title>next</title>", 200, "text/html");
    });
    server.route("/gbk", [](const TestHTTPRequest&) {
        // The body is sent as raw bytes with a gbk charset label. The title check below only
        // passes if the page is decoded by that label.
        return TestHTTPResponse::bytes("<title>\xb9\xba\xce\xef</title>", "text/html; charset=gbk");
    });
    server.route("/missing", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text("<title>not here</title>", 404, "text/html");
    });

    web->loadRequest(UIWebViewRequest(server.url("/page")));
    ASSERT_TRUE(waitForEnd());
    // Navigation type 5 is what a direct loadRequest reports. A plain load gives exactly one
    // offer, one start and one finish.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"should 5 " + server.url("/page"), "start", "finish"}));
    // The &amp; entity in the title comes back decoded.
    EXPECT_EQ(title(), "Shop & Go");
    EXPECT_FALSE(web->isLoading());
    // Both cookies of the answer went into the shared store.
    std::string cookies = NSHTTPCookieStorage::sharedHTTPCookieStorage()->cookieHeaderForHost("127.0.0.1", "/", false);
    EXPECT_NE(cookies.find("sid=abc"), std::string::npos) << cookies;
    EXPECT_NE(cookies.find("lang=zh"), std::string::npos) << cookies;

    // A clicked link goes out with those cookies.
    recorder->events.clear();
    // The relative link "next?x=1" resolves against /page, giving /next?x=1. Type 0 in the
    // expected offer marks a clicked link.
    web->clickLink("next?x=1");
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(recorder->events.front(), "should 0 " + server.url("/next?x=1"));
    EXPECT_EQ(title(), "next");
    auto sent = server.lastRequest();
    EXPECT_EQ(sent.target, "/next?x=1");
    EXPECT_NE(sent.header("Cookie").find("sid=abc"), std::string::npos);
    EXPECT_NE(sent.header("Cookie").find("lang=zh"), std::string::npos);

    // A posted form sends its fields as the body.
    web->submitForm("/next", "post", {{"q", "a b"}, {"n", "1"}});
    ASSERT_TRUE(waitForEnd());
    sent = server.lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    // formItems decodes the url-encoded body, so the space in "a b" comes back as sent.
    EXPECT_EQ(sent.formItems()["q"], "a b");
    EXPECT_EQ(sent.formItems()["n"], "1");
    // Three pages have been shown by now (/page, /next?x=1, /next), so there is history to go back
    // to.
    EXPECT_TRUE(web->canGoBack());

    // A page in GBK reads right; an error status is still a page that is shown.
    web->loadRequest(UIWebViewRequest(server.url("/gbk")));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(title(), "购物");
    web->loadRequest(UIWebViewRequest(server.url("/missing")));
    ASSERT_TRUE(waitForEnd());
    // A 404 answer still ends in "finish" and its body is shown as the page, unlike a transport
    // failure.
    EXPECT_EQ(recorder->events.back(), "finish");
    EXPECT_EQ(title(), "not here");
}

TEST_F(WebViewNetworkTest, RedirectsAreOfferedToTheDelegateOneByOneAndCapped) {
    // The route captures server by reference so it can build the absolute URL of /page.
    server.route("/hop", [&](const TestHTTPRequest&) { return TestHTTPResponse::redirect(server.url("/page")); });
    server.route("/page", [](const TestHTTPRequest&) { return TestHTTPResponse::text("<title>landed</title>", 200, "text/html"); });
    // The relative Location "/loop" points back at the same route, so every hop answers with
    // another redirect.
    server.route("/loop", [&](const TestHTTPRequest&) { return TestHTTPResponse::redirect("/loop"); });
    server.route("/callback", [&](const TestHTTPRequest&) {
        // Port 1 on loopback is used as a target that the delegate refuses, so it is never
        // contacted.
        return TestHTTPResponse::redirect("http://127.0.0.1:1/oauth?code=7");
    });

    // The client does not follow a redirect itself: the web view asks, then fetches.
    web->loadRequest(UIWebViewRequest(server.url("/hop")));
    ASSERT_TRUE(waitForEnd());
    // The redirect target gets its own offer after "start", with no second start. One load spans
    // both requests.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"should 5 " + server.url("/hop"), "start",
                                                           "should 5 " + server.url("/page"), "finish"}));
    EXPECT_EQ(title(), "landed");
    EXPECT_EQ(web->request()->url, server.url("/page"));
    // Two requests reach the server, /hop and /page, which shows the web view issues the second
    // fetch itself.
    ASSERT_EQ(server.requestCount(), 2u);

    // A refused redirect is never fetched and ends the load as interrupted.
    server.clearRequests();
    recorder->events.clear();
    // Matches the callback target from /callback, so the delegate refuses that redirect.
    recorder->refusedPrefix = "http://127.0.0.1:1/";
    web->loadRequest(UIWebViewRequest(server.url("/callback")));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(recorder->events.back(), "fail " + std::to_string(UIWebView::kErrorFrameLoadInterrupted));
    EXPECT_EQ(server.requestCount(), 1u);
    // The refused load leaves the earlier page in place.
    EXPECT_EQ(title(), "landed");

    // A redirect loop stops after the cap with too-many-redirects.
    server.clearRequests();
    web->loadRequest(UIWebViewRequest(server.url("/loop")));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(recorder->events.back(), "fail " + std::to_string(UIWebView::kErrorTooManyRedirects));
    // With a cap of N, the server sees the first request plus N followed redirects. The (N+1)th
    // redirect answer is the one that fails the load.
    EXPECT_EQ(server.requestCount(), size_t(UIWebView::kMaximumRedirects) + 1);
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebViewNetworkTest, TransportFailuresReachTheDelegateInTheURLErrorDomain) {
    // A loopback port that is bound but never listens refuses the connection.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    // Reads back the port the kernel chose, converted from network byte order below.
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";

    web->loadRequest(UIWebViewRequest(refused));
    ASSERT_TRUE(waitForEnd());
    ::close(fd);
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_EQ(recorder->errors[0]->domain(), UIWebView::kURLErrorDomain);
    EXPECT_EQ(recorder->errors[0]->code(), UIWebView::kErrorCannotConnectToHost);
    // The transport-level error is carried under NSUnderlyingError, next to the URL-domain code.
    EXPECT_TRUE(recorder->errors[0]->userInfo()["NSUnderlyingError"].isObject());
    EXPECT_FALSE(web->isLoading());

    // A connection closed without an answer is a failure too, not an empty page.
    server.route("/drop", [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); });
    web->loadRequest(UIWebViewRequest(server.url("/drop")));
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(recorder->errors.size(), 2u);
    EXPECT_EQ(recorder->errors[1]->domain(), UIWebView::kURLErrorDomain);
    // Only the sign of the code is checked here, not a particular value.
    EXPECT_LT(recorder->errors[1]->code(), 0);
    // The dropped connection leaves no page content behind.
    EXPECT_TRUE(web->pageHTML().empty());

    // A server that never answers times the load out.
    server.route("/never", [](const TestHTTPRequest&) { return TestHTTPResponse::stall(); });
    // Records the count first, so the wait below knows when the stalled request has actually
    // reached the server.
    size_t asked = server.requestCount();
    web->loadRequest(UIWebViewRequest(server.url("/never")));
    ASSERT_TRUE(server.waitForRequestCount(asked + 1));
    // Time comes from the fixture's clock. Moving it one past the loader's limit is only
    // meaningful once the request has been sent, which the wait above ensures.
    clock->advance(UIWebViewNetworkPageLoader::kTimeOutSeconds + 1);
    // Makes the engine act on the advanced clock now, so the timeout can be delivered while the
    // run loop is spun.
    HTTPEngine::shared().sync();
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(recorder->errors.size(), 3u);
    EXPECT_EQ(recorder->errors[2]->code(), UIWebView::kErrorTimedOut);
    // Frees the exchange that was kept waiting by the stall route.
    server.releaseStalled();
}
