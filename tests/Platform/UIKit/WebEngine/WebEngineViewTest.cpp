// The web view drawn by the web engine, against loopback servers: pages with style sheets
// and scripts, the delegate's questions and reports, forms, scripts' answers, history.
#include <string>
#include <vector>

#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/UIKit/UIKitTestSupport.h"
#include "Platform/UIKit/UIWebEngineView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWebView.h"
#include "Support/Renderer/RenderedView.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace {

// Real seconds a page may take (the first load starts the engine's processes).
constexpr double kEnginePageTime = 30;

// Records each delegate call as a line of text in order ("should <type> <method> <url>", "start",
// "finish", "fail <code>") so tests can compare whole sequences. The number after "should" is the
// navigation type cast to int; the expectations below pair 5 with loadRequest, 0 with taps on
// links, 1 with a form post, 2 with goBack and 3 with reload.
class EngineRecorder : public NSObject, public UIWebViewDelegate {
public:
    std::vector<std::string> events;
    std::vector<UIWebViewRequest> asked;
    std::vector<std::shared_ptr<NSError>> errors;
    // Substring filter on the asked address; tests set it before an action and clear it afterwards
    // to let the same address through.
    std::string refused;  // addresses containing it are refused
    // Rises on both finish and fail, so waitForEnd can wait for any outcome of a load.
    size_t ended = 0;

    bool webViewShouldStartLoadWithRequestNavigationType(UIWebView*, const UIWebViewRequest& r,
                                                         UIWebViewNavigationType type) override {
        events.push_back("should " + std::to_string(int(type)) + " " + r.method + " " + r.url);
        asked.push_back(r);
        // The empty check is needed: std::string::find with an empty needle returns 0, so without
        // it an empty filter would refuse every request.
        return refused.empty() || r.url.find(refused) == std::string::npos;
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

// Each test gets a fresh recorder and a 400x300 web view with the recorder as its delegate;
// asserting the engine view exists stops the test early when the engine could not be set up.
class WebEngineViewTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        recorder = std::make_shared<EngineRecorder>();
        web = std::make_shared<UIWebView>(CGRectMake(0, 0, 400, 300));
        web->setDelegate(recorder);
        ASSERT_TRUE(web->engineView());
    }
    void TearDown() override {
        // Releases the view before the base TearDown drains the run loop and resets the
        // application.
        web.reset();
        UIKitTest::TearDown();
    }
    // Runs the main loop in real seconds; its result is what the tests ASSERT on, so a wait that
    // times out fails the test at that point.
    bool until(const std::function<bool()>& condition, double seconds = kEnginePageTime) {
        return NSRunLoop::mainRunLoop()->runUntil(condition, seconds);
    }
    // Runs the main loop until the current load has ended (finished or failed).
    bool waitForEnd() {
        // The target is taken at the call, so an end reported before waitForEnd is called is not
        // counted and the wait needs a further one; tests call it only after starting a load that
        // ends asynchronously.
        size_t target = recorder->ended + 1;
        return until([&] { return recorder->ended >= target; });
    }
    // Runs the main loop until the drawn page shows the colour at the point.
    bool waitForPixel(double x, double y, CGPixel colour) {
        // Checks that the engine has produced a frame before sampling, so nothing is read from an
        // undrawn view; a channel tolerance of 8 allows for blending.
        return until([&] { return web->engineView()->frameCount() > 0 && pixelNear(RenderedView(*web).at(x, y), colour, 8); });
    }
    std::string script(const std::string& s) { return web->stringByEvaluatingJavaScriptFromString(s); }

    // Constructed with the fixture, before SetUp; each test adds its own routes.
    TestHTTPServer server;
    std::shared_ptr<EngineRecorder> recorder;
    std::shared_ptr<UIWebView> web;
};

// The blue box shows only if both the style sheet loaded and the script ran, since the sheet hides
// #box until the script gives it the class "shown"; the script also replaces the title, so
// "scripted" proves the script ran.
const char* kEngineStyledPage =
    "<!DOCTYPE html><html><head><title>plain</title><link rel=stylesheet href=\"/style.css\"></head>"
    "<body><div id=box></div><script>document.getElementById('box').className='shown';"
    "document.title='scripted';</script></body></html>";
// The box sits at left 100, top 50, 80 by 40, so it covers x 100 to 180 and y 50 to 90; the test
// samples its centre (140, 70) and points just outside it (95 and 185) that must stay green.
const char* kEngineStyleSheet =
    "body{margin:0;background:#00ff00}#box{display:none}"
    "#box.shown{display:block;position:absolute;left:100px;top:50px;width:80px;height:40px;background:#0000ff}";

}  // namespace

TEST_F(WebEngineViewTest, DrawsAPageWithItsStyleSheetAndScriptAndAnswersScripts) {
    server.route("/page", [](const TestHTTPRequest&) { return TestHTTPResponse::text(kEngineStyledPage, 200, "text/html"); });
    server.route("/style.css",
                 [](const TestHTTPRequest&) { return TestHTTPResponse::text(kEngineStyleSheet, 200, "text/css"); });
    UIWebViewRequest request(server.url("/page"));
    // A custom header on the request, checked at the server to show request headers are passed
    // through.
    request.headers["X-Shop"] = "quenda";
    web->loadRequest(request);
    // isLoading must already be true when loadRequest returns, before any run-loop turn.
    EXPECT_TRUE(web->isLoading()) << "from the call on";
    ASSERT_TRUE(waitForEnd());
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ((std::vector<std::string>{"should 5 GET " + server.url("/page"), "start", "finish"}), recorder->events);
    EXPECT_EQ("quenda", server.requests().front().header("X-Shop"));

    // Waited for separately because a finished load does not guarantee the page has been painted
    // yet.
    ASSERT_TRUE(waitForPixel(140, 70, {0, 0, 255, 255}));
    RenderedView shot(*web);
    EXPECT_TRUE(pixelNear(shot.at(10, 10), {0, 255, 0, 255}, 8));
    EXPECT_TRUE(pixelNear(shot.at(95, 70), {0, 255, 0, 255}, 8));
    EXPECT_TRUE(pixelNear(shot.at(185, 70), {0, 255, 0, 255}, 8));
    shot.save("WebEngineViewTest_styledPage");

    EXPECT_EQ("scripted", script("document.title"));
    EXPECT_EQ("3", script("1 + 2"));
    // Both an undefined result and a thrown error come back as an empty string.
    EXPECT_EQ("", script("undefined"));
    EXPECT_EQ("", script("throw new Error('no')"));
    EXPECT_EQ(server.url("/page"), web->request()->url);
    EXPECT_NE(std::string::npos, web->pageHTML().find("id=\"box\""));
}

TEST_F(WebEngineViewTest, ATappedLinkAsksTheDelegateAndARefusedOneLoadsNothing) {
    // The link is a block filling x 0 to 200 and y 0 to 100, so a click at (50, 50) lands on it.
    server.route("/links", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text(
            "<html><body style='margin:0'><a href='/next' style='position:absolute;left:0;top:0;width:200px;"
            "height:100px;display:block'>next</a></body></html>",
            200, "text/html");
    });
    server.route("/next", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text("<html><title>next page</title></html>", 200, "text/html");
    });
    web->loadRequest(UIWebViewRequest(server.url("/links")));
    ASSERT_TRUE(waitForEnd());
    recorder->refused = "/next";
    recorder->events.clear();
    web->engineView()->click(CGPointMake(50, 50));
    // A refused navigation produces no start or finish, so the wait is for the first recorded
    // event, not for an end.
    ASSERT_TRUE(until([&] { return !recorder->events.empty(); }));
    EXPECT_EQ("should 0 GET " + server.url("/next"), recorder->events.front());

    // Allowed the second time: the only request for the page is this one.
    recorder->refused.clear();
    recorder->events.clear();
    web->engineView()->click(CGPointMake(50, 50));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ((std::vector<std::string>{"should 0 GET " + server.url("/next"), "start", "finish"}), recorder->events);
    // Counting only one request for /next shows the refused click fetched nothing.
    size_t nextRequests = 0;
    for (auto& r : server.requests()) nextRequests += r.path == "/next";
    EXPECT_EQ(1u, nextRequests);
    EXPECT_EQ("next page", script("document.title"));

    recorder->events.clear();
    web->goBack();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ("should 2 GET " + server.url("/links"), recorder->events.front());
    EXPECT_EQ(server.url("/links"), script("location.href"));
    // After goBack the /next page stays in history ahead of the current one.
    EXPECT_TRUE(web->canGoForward());
    recorder->events.clear();
    web->reload();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ((std::vector<std::string>{"should 3 GET " + server.url("/links"), "start", "finish"}), recorder->events);

    // A link followed for the user (clickLink) is asked about before the call returns,
    // relative to the page shown; a refused one loads nothing, an allowed one is asked once.
    recorder->refused = "/next";
    recorder->events.clear();
    web->clickLink("next?x=1");
    EXPECT_EQ((std::vector<std::string>{"should 0 GET " + server.url("/next?x=1")}), recorder->events);
    // A refused clickLink leaves no load running once the call returns.
    EXPECT_FALSE(web->isLoading());
    recorder->refused.clear();
    recorder->events.clear();
    web->clickLink("next?x=2");
    EXPECT_TRUE(web->isLoading());
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ((std::vector<std::string>{"should 0 GET " + server.url("/next?x=2"), "start", "finish"}), recorder->events);
    EXPECT_EQ(server.url("/next?x=2"), web->request()->url);
    // No request with the refused query ever reached the server.
    for (auto& r : server.requests()) EXPECT_NE("x=1", r.query);
}

TEST_F(WebEngineViewTest, FormsReachTheServerWithTheirFieldsAndTypedText) {
    server.route("/form", [](const TestHTTPRequest&) {
        // The text field covers y 0 to 40 and the submit button y 100 to 140, so clicks at (50,
        // 20) and (50, 120) hit them; the page declares utf-8 so the typed non-ASCII character is
        // sent as such.
        return TestHTTPResponse::text(
            "<html><head><meta charset=utf-8></head><body style='margin:0'><form method=post action='/send'><input type=hidden name=h value='x y'>"
            "<input name=q style='position:absolute;left:0;top:0;width:200px;height:40px'>"
            "<input type=submit value=go style='position:absolute;left:0;top:100px;width:200px;height:40px'>"
            "</form></body></html>",
            200, "text/html");
    });
    // Echoes the posted "q" field as the page title.
    server.route("/send", [](const TestHTTPRequest& r) {
        return TestHTTPResponse::text("<html><title>" + r.formItems()["q"] + "</title></html>", 200,
                                      "text/html; charset=utf-8");
    });
    web->loadRequest(UIWebViewRequest(server.url("/form")));
    ASSERT_TRUE(waitForEnd());
    web->engineView()->click(CGPointMake(50, 20));
    EXPECT_TRUE(web->engineView()->isFirstResponder());
    // "ab" then one deleteBackward leaves "a", and "c好" makes "ac好"; the value is polled because
    // text reaches the page asynchronously.
    web->engineView()->insertText("ab");
    web->engineView()->deleteBackward();
    web->engineView()->insertText("c好");
    ASSERT_TRUE(until([&] { return script("document.forms[0].q.value") == "ac好"; }));
    recorder->events.clear();
    web->engineView()->click(CGPointMake(50, 120));
    EXPECT_FALSE(web->engineView()->isFirstResponder());
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ("should 1 POST " + server.url("/send"), recorder->events.front());
    auto sent = server.lastRequest();
    EXPECT_EQ("POST", sent.method);
    // The hidden value "x y" is form-encoded with its space as '+'.
    EXPECT_NE(std::string::npos, sent.body.find("h=x+y")) << sent.body;
    EXPECT_EQ("ac好", sent.formItems()["q"]);
}

TEST_F(WebEngineViewTest, APostRequestIsAskedOnceAndSentWithItsBodyAndAFailedOneLeavesThePageShown) {
    server.route("/pay", [](const TestHTTPRequest& r) {
        return TestHTTPResponse::text("<html><title>" + r.formItems()["amount"] + "</title></html>", 200, "text/html");
    });
    UIWebViewRequest request(server.url("/pay"));
    request.method = "POST";
    // "%26" is the percent-encoded '&', so the server decodes note as "a&b" rather than splitting
    // it into another field.
    std::string body = "amount=12.50&note=a%26b";
    request.body.assign(body.begin(), body.end());
    request.headers["Content-Type"] = "application/x-www-form-urlencoded";
    web->loadRequest(request);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ((std::vector<std::string>{"should 5 POST " + server.url("/pay"), "start", "finish"}), recorder->events);
    EXPECT_EQ("12.50", script("document.title"));
    EXPECT_EQ("a&b", server.lastRequest().formItems()["note"]);

    // A POST that fails leaves the page shown: reloading loads that page again, not the form
    // that carried the POST.
    server.route("/broken", [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); });
    web->submitForm("/broken", "post", {{"card", "1"}});
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ("fail", recorder->events.back().substr(0, 4));
    EXPECT_EQ(server.url("/pay"), web->request()->url);
    // Counted before the reload so the next check shows the reload made exactly one request, for
    // /pay.
    const size_t asked = server.requestCount();
    web->reload();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ("finish", recorder->events.back());
    EXPECT_EQ(server.url("/pay"), web->request()->url);
    EXPECT_EQ(asked + 1, server.requestCount());
}

TEST_F(WebEngineViewTest, HTMLStringsRedirectsAndFailures) {
    web->loadHTMLStringBaseURL("<html><title>given</title><img src='/pic.png'></html>", server.url("/base/"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ("given", script("document.title"));
    // The page takes the given base as its address, which is also what relative addresses like
    // '/pic.png' resolve against.
    EXPECT_EQ(server.url("/base/"), script("document.URL"));

    // A redirect is asked about: refusing it stops the load there.
    server.route("/go", [&](const TestHTTPRequest&) { return TestHTTPResponse::redirect("rlyoauth://callback?code=1"); });
    recorder->events.clear();
    recorder->refused = "rlyoauth:";
    web->loadRequest(UIWebViewRequest(server.url("/go")));
    ASSERT_TRUE(waitForEnd());
    // Events were cleared before the load, so index 0 is the asked /go, 1 is "start" and 2 is the
    // redirect's own question.
    EXPECT_EQ("should 5 GET rlyoauth://callback?code=1", recorder->events.at(2));
    EXPECT_EQ("fail 102", recorder->events.back());

    // Nothing listens: the connection fails.
    TestHTTPServer gone;
    // The address is taken while the server runs and then the server stops, leaving nothing
    // listening there.
    std::string address = gone.url("/x");
    gone.stop();
    web->loadRequest(UIWebViewRequest(address));
    ASSERT_TRUE(waitForEnd());
    ASSERT_FALSE(recorder->errors.empty());
    EXPECT_EQ(UIWebView::kErrorCannotConnectToHost, recorder->errors.back()->code());

    // A certificate nobody vouches for is refused: the handshake reaches the server, the
    // request never does. The engine names the refusal (-1202), though on a busy machine its
    // network process may report the handshake it broke off as cancelled instead; the view
    // then reports a failure to connect, never a cancellation of its own.
    TestHTTPServer secure(TestCertificate::selfSigned({"127.0.0.1"}));
    secure.route("/", [](const TestHTTPRequest&) { return TestHTTPResponse::text("<title>open</title>", 200, "text/html"); });
    web->loadRequest(UIWebViewRequest(secure.url("/")));
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ("fail", recorder->events.back().substr(0, 4));
    const int64_t refusal = recorder->errors.back()->code();
    // Either code is accepted, as the comment above explains; the message carries the code and
    // description for diagnosis.
    EXPECT_TRUE(refusal == -1202 || refusal == UIWebView::kErrorCannotConnectToHost)
        << refusal << " " << recorder->errors.back()->localizedDescription();
    EXPECT_GE(secure.connectionCount(), 1u);
    // At least one connection but no request shows the refusal happened at the handshake.
    EXPECT_TRUE(secure.requests().empty());

    // Local files are never opened.
    recorder->refused.clear();
    recorder->events.clear();
    web->loadHTMLStringBaseURL("<a id=l href='file:///etc/hostname'>f</a>", server.url("/"));
    ASSERT_TRUE(waitForEnd());
    // The trailing '' makes the script's result empty whatever click returns.
    EXPECT_EQ("", script("document.getElementById('l').click(); ''"));
    web->loadHTMLStringBaseURL("<title>after</title>", server.url("/"));
    ASSERT_TRUE(waitForEnd());
    // No event mentions "file:", so the local link was never even asked about.
    for (auto& e : recorder->events) EXPECT_EQ(std::string::npos, e.find("file:")) << e;

    // The application's own HTML may sit at a local base address (its bundle's resources), but
    // its links to local files stay shut.
    recorder->events.clear();
    web->loadHTMLStringBaseURL("<title>own</title><a id=l href='file:///etc/hostname'>f</a>", "file:///qd-none/res/");
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ("own", script("document.title"));
    EXPECT_EQ("file:///qd-none/res/", web->request()->url);
    EXPECT_EQ("", script("document.getElementById('l').click(); ''"));
    web->loadHTMLStringBaseURL("<title>after</title>", server.url("/"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ("after", script("document.title"));
    size_t local = 0;
    for (auto& e : recorder->events) local += e.find("file:") != std::string::npos;
    // The one "file:" event is the question for the loaded HTML itself; the link click added none.
    EXPECT_EQ(1u, local) << "only the given page is asked about";
}

TEST_F(WebEngineViewTest, PagesAndTheApplicationShareOneCookieJar) {
    auto store = NSHTTPCookieStorage::sharedHTTPCookieStorage();
    store->deleteAllCookies();
    // Puts an application cookie in the shared store for the server's host and path "/", before
    // any page loads.
    store->setCookiesFromResponseHeaders({"sid=abc; Path=/"}, "127.0.0.1", "/");
    server.route("/shop", [](const TestHTTPRequest& r) {
        // The server sets "page" by header and the page's script sets "js", covering both ways a
        // page can add cookies.
        return TestHTTPResponse::text("<html><title>" + r.header("Cookie") + "</title><script>document.cookie='js=2; path=/'"
                                      "</script></html>", 200, "text/html")
            .withHeader("Set-Cookie", "page=1; Path=/");
    });
    web->loadRequest(UIWebViewRequest(server.url("/shop")));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ("sid=abc", server.lastRequest().header("Cookie"));
    auto has = [&](const std::string& name) {
        for (auto& c : store->cookies())
            if (c->name == name) return true;
        return false;
    };
    EXPECT_TRUE(has("page"));
    // Polled because a cookie set by script may reach the shared store after the load has
    // finished.
    ASSERT_TRUE(until([&] { return has("js"); }));

    // The application wipes its session: the next page goes without it.
    for (auto& c : store->cookies())
        if (c->name == "sid") store->deleteCookie(c);
    web->reload();
    ASSERT_TRUE(waitForEnd());
    std::string sent = server.lastRequest().header("Cookie");
    EXPECT_EQ(std::string::npos, sent.find("sid=")) << sent;
    EXPECT_NE(std::string::npos, sent.find("page=1")) << sent;
    EXPECT_NE(std::string::npos, sent.find("js=2")) << sent;
    store->deleteAllCookies();
}

TEST_F(WebEngineViewTest, TheFingerClicksAndScrollsThePageInAWindow) {
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    // The web view fills the window's top-left 400 by 300, so window points equal view points for
    // the taps below.
    web->setFrame(CGRectMake(0, 0, 400, 300));
    window->addSubview(web);
    server.route("/long", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text(
            "<html><body style='margin:0'><button onclick=\"document.title='pressed'\" "
            "style='position:absolute;left:0;top:0;width:100px;height:50px'>b</button>"
            "<div style='height:3000px'></div></body></html>",
            200, "text/html");
    });
    web->loadRequest(UIWebViewRequest(server.url("/long")));
    ASSERT_TRUE(waitForEnd());
    // The button covers x 0 to 100 and y 0 to 50, so (50, 25) presses it.
    UITouchInjector::tapAt(window, CGPointMake(50, 25));
    ASSERT_TRUE(until([&] { return script("document.title") == "pressed"; }));

    // The page is as tall as its document, in the web view's scroll view: dragging up moves it
    // up under the finger.
    EXPECT_EQ("3000", script("String(document.height)"));
    EXPECT_EQ(3000, web->documentSize().height);
    EXPECT_EQ(3000, web->scrollView()->contentSize().height);
    EXPECT_EQ(3000, web->engineView()->frame().size.height);
    // Dragging from y 250 to 50 in 10 steps moves the page up by about the 200-point drag.
    UITouchInjector::drag(window, CGPointMake(200, 250), CGPointMake(200, 50), 10);
    EXPECT_GT(web->scrollView()->contentOffset().y, 50);
    // Once scrolled, (50, 25) shows the white page below the button instead of the button.
    ASSERT_TRUE(until([&] { return web->engineView()->frameCount() > 0 && pixelNear(RenderedView(*web).at(50, 25), {255, 255, 255, 255}, 8); }));
    window->setHidden(true);
}

TEST_F(WebEngineViewTest, StoppingALoadReportsItCancelled) {
    server.route("/slow", [](const TestHTTPRequest&) { return TestHTTPResponse::stall(); });
    web->loadRequest(UIWebViewRequest(server.url("/slow")));
    // The two events are "should" and "start"; the server stalls, so the load stays running.
    ASSERT_TRUE(until([&] { return recorder->events.size() >= 2; }));
    EXPECT_EQ("start", recorder->events.back());
    EXPECT_TRUE(web->isLoading());
    web->stopLoading();
    // Reported at once, before anything else can start.
    EXPECT_EQ("fail -999", recorder->events.back());
    EXPECT_FALSE(web->isLoading());

    // Stopped and started again at once (a refresh after a time-out): the engine's own late
    // report of the cancellation reaches nobody, so each stopped or replaced load ends once.
    server.route("/fast", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text("<html><title>fast</title></html>", 200, "text/html");
    });
    // A distinct query keeps this request apart from the first stalled one.
    web->loadRequest(UIWebViewRequest(server.url("/slow?again")));
    ASSERT_TRUE(until([&] { return recorder->events.back() == "start"; }));
    web->stopLoading();
    EXPECT_EQ("fail -999", recorder->events.back());
    web->loadRequest(UIWebViewRequest(server.url("/fast")));
    ASSERT_TRUE(until([&] { return recorder->events.back() == "finish"; }));
    EXPECT_EQ("fast", script("document.title"));
    size_t failures = 0;
    for (auto& e : recorder->events) failures += e == "fail -999";
    // Exactly two cancellations, one per stop, shows no late report from the engine was passed on.
    EXPECT_EQ(failures, 2u) << "one report a stopped load";
    // Lets the stalled handlers return so the server can shut down.
    server.releaseStalled();
}

TEST_F(WebEngineViewTest, ANewLoadCancelsTheRunningOneAndOtherSchemesAreNeverFetched) {
    server.route("/slow", [](const TestHTTPRequest&) { return TestHTTPResponse::stall(); });
    server.route("/fast", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text("<html><title>fast</title></html>", 200, "text/html");
    });
    web->loadRequest(UIWebViewRequest(server.url("/slow")));
    // Waits until the slow request has reached the server, so the second load replaces a load
    // really in flight.
    ASSERT_TRUE(until([&] { return server.requestCount() >= 1; }));
    web->loadRequest(UIWebViewRequest(server.url("/fast")));
    ASSERT_TRUE(until([&] { return !recorder->events.empty() && recorder->events.back() == "finish"; }));
    EXPECT_EQ("fast", script("document.title"));
    std::vector<std::string> ends;
    for (auto& e : recorder->events)
        if (e == "finish" || e.rfind("fail", 0) == 0) ends.push_back(e);
    // The replaced load reports its cancellation once, before the new load finishes.
    EXPECT_EQ((std::vector<std::string>{"fail -999", "finish"}), ends);
    EXPECT_FALSE(web->isLoading());
    server.releaseStalled();

    // A scheme the engine does not fetch fails as unsupported even when the delegate lets it
    // through; the page shown stays.
    const size_t asked = server.requestCount();
    recorder->events.clear();
    web->loadRequest(UIWebViewRequest("script://x"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ("should 5 GET script://x", recorder->events.front());
    EXPECT_EQ("fail " + std::to_string(UIWebView::kErrorUnsupportedURL), recorder->events.back());
    // The server saw no new request, so the scheme was never fetched over HTTP.
    EXPECT_EQ(asked, server.requestCount());
    EXPECT_EQ("fast", script("document.title"));
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebEngineViewTest, AnEndedWebProcessFailsThePageAsALostConnectionAndTheNextLoadStartsANewOne) {
    server.route("/slow", [](const TestHTTPRequest&) { return TestHTTPResponse::stall(); });
    server.route("/page", [](const TestHTTPRequest& r) {
        return TestHTTPResponse::text("<html><title>page " + r.query + "</title></html>", 200, "text/html");
    });
    // The same failure a network failure gives, used for both terminations below.
    const std::string lost = "fail " + std::to_string(UIWebView::kErrorCannotConnectToHost);

    // While a page loads: the load ends, as a network failure does.
    web->loadRequest(UIWebViewRequest(server.url("/slow")));
    // Terminates only once the slow request is at the server and the load has started, so a load
    // is certainly in flight.
    ASSERT_TRUE(until([&] { return server.requestCount() >= 1 && !recorder->events.empty() && recorder->events.back() == "start"; }));
    web->engineView()->terminateWebProcess();
    ASSERT_TRUE(waitForEnd()) << "the load never ends";
    EXPECT_EQ(lost, recorder->events.back());
    EXPECT_FALSE(web->isLoading());
    server.releaseStalled();

    // The next load runs in a new process.
    recorder->events.clear();
    web->loadRequest(UIWebViewRequest(server.url("/page?1")));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ((std::vector<std::string>{"should 5 GET " + server.url("/page?1"), "start", "finish"}), recorder->events);
    EXPECT_EQ("page 1", script("document.title"));

    // After it loaded: the page is gone with its process, which the delegate hears once; a
    // reload brings it back.
    recorder->events.clear();
    web->engineView()->terminateWebProcess();
    ASSERT_TRUE(waitForEnd());
    // A termination with no load running still reports once, and with no start or finish around
    // it.
    EXPECT_EQ((std::vector<std::string>{lost}), recorder->events);
    EXPECT_FALSE(web->isLoading());
    web->reload();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ("finish", recorder->events.back());
    EXPECT_EQ("page 1", script("document.title"));

    // A view made afterwards loads too.
    auto other = std::make_shared<EngineRecorder>();
    auto second = std::make_shared<UIWebView>(CGRectMake(0, 0, 400, 300));
    second->setDelegate(other);
    second->loadRequest(UIWebViewRequest(server.url("/page?2")));
    ASSERT_TRUE(until([&] { return other->ended > 0; }));
    EXPECT_EQ("finish", other->events.back());
    EXPECT_EQ("page 2", second->stringByEvaluatingJavaScriptFromString("document.title"));
    // Nothing more came to the first view meanwhile.
    EXPECT_EQ("finish", recorder->events.back());
}
