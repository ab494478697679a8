// Request, encoding and image utilities of the sharing component.
#include "RelayerTestSupport.h"

#include <regex>
#include <thread>

#include "Libraries/QDRelayer/Relayer/Core/Helpers/LoadImageOperation.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/RLYRequest.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/TSMutableString.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/UIImage+ImageWithName.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/UIWebView+PageTitle.h"
#include "Platform/UIKit/UIWebView.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSOperationQueue.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"

using namespace relayer_test;

namespace {

// Records each finished request together with the thread it was reported on, so tests can check
// both what finished and where.
class RequestDelegate : public NSObject {
    QD_CLASS(RequestDelegate, NSObject)
public:
    std::vector<std::shared_ptr<RLYRequest>> finished;
    std::vector<std::thread::id> threads;
    void requestFinished(std::shared_ptr<RLYRequest> request) {
        finished.push_back(request);
        threads.push_back(std::this_thread::get_id());
    }
};

}  // namespace

// Registers requestFinished:, so a request given that selector name can reach this delegate.
QD_REGISTER_CLASS(RequestDelegate, b) { b.selector("requestFinished:", &RequestDelegate::requestFinished); }

namespace {

class Helpers : public LoopbackRelayerTest {
protected:
    std::shared_ptr<RequestDelegate> delegate = std::make_shared<RequestDelegate>();

    // Starts the request at once, because autostart is true; without params no body is sent, and
    // without a method the request keeps its default.
    std::shared_ptr<RLYRequest> send(const std::string& path, std::optional<std::string> params = std::nullopt,
                                     std::optional<std::string> method = std::nullopt) {
        auto request = RLYRequest::initWithURLParamsDelegateIsFinishedSelectorMethodAutostart(
            NSURL::URLWithString(server.url(path)), std::move(params), delegate, "requestFinished:", std::move(method), true);
        return request;
    }
};

}  // namespace

// urlEncode keeps URL structure, leaving / + = ? # : , ; alone and escaping @ & ! ' ( ) * and
// spaces; formEncode escapes every such delimiter but leaves ! ' ( ) * alone; both turn a space
// into %20 and non-ASCII characters into percent-escaped UTF-8 bytes, as 中 becomes %E4%B8%AD.
TEST_F(Helpers, UrlEncodeEscapesWhatTheServicesNeed) {
    struct Case { const char* input; const char* urlEncode; const char* formEncode; };
    for (const Case& c : std::initializer_list<Case>{
             {"@&!", "%40%26%21", "%40%26!"},
             {"'()*", "%27%28%29%2A", "'()*"},
             {"a b/c", "a%20b/c", "a%20b%2Fc"},  // blanks and slashes: the platform's business
             {"x+y=z?", "x+y=z?", "x%2By%3Dz%3F"},
             {"中#:,;", "%E4%B8%AD#:,;", "%E4%B8%AD%23%3A%2C%3B"},
             {"https://api.test/2/statuses/update.json", "https://api.test/2/statuses/update.json",
              "https%3A%2F%2Fapi.test%2F2%2Fstatuses%2Fupdate.json"}}) {
        EXPECT_EQ(TSMutableString::urlEncodeStringEncoding(c.input, NSUTF8StringEncoding), c.urlEncode) << c.input;
        EXPECT_EQ(TSMutableString::stringURLencode(c.input, NSUTF8StringEncoding), c.formEncode) << c.input;
    }
}

TEST_F(Helpers, TimestampAndNonceTexts) {
    // The fractional .75 of a second is dropped rather than rounded, which leaves whole seconds.
    clock->setTimeIntervalSince1970(1700000000.75);
    EXPECT_EQ(TSMutableString::_generateTimestamp(), "1700000000");
    clock->setTimeIntervalSince1970(4102444800.0);  // 2100: no 32-bit wrap
    EXPECT_EQ(TSMutableString::_generateTimestamp(), "4102444800");
    std::string a = TSMutableString::_generateNonce(), b = TSMutableString::_generateNonce();
    // The nonce has the uppercase hexadecimal 8-4-4-4-12 layout, and two calls in a row differ.
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"))) << a;
    EXPECT_NE(a, b);
}

TEST_F(Helpers, RequestPostsItsBodyAndReportsOnTheStartingLoop) {
    server.route("POST", "/update", [](const TestHTTPRequest& r) {
        return TestHTTPResponse::text("已收到").withHeader("X-Answer", "yes");
    });
    // The body has a non-ASCII character and a space and is passed as is, so the server must
    // receive the exact UTF-8 bytes.
    auto request = send("/update", "status=中文 text", "POST");
    // The request has already started at this point, so these header fields never reach the
    // server.
    request->setHeaderFields(Dictionary{{"X-Ignored", "set too late"}});
    ASSERT_TRUE(runUntil([&] { return !delegate->finished.empty(); }));
    ASSERT_EQ(delegate->finished.size(), 1u);
    EXPECT_EQ(delegate->finished[0], request);
    // The delegate is called on the thread whose loop started the request, which here is the
    // test's own thread.
    EXPECT_EQ(delegate->threads[0], std::this_thread::get_id());
    EXPECT_TRUE(request->success());
    EXPECT_EQ(request->getResult(), "已收到");
    EXPECT_EQ(request->headers().get("X-Answer").stringValue(), "yes");
    auto sent = server.lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, "status=中文 text");  // the UTF-8 bytes, whole
    EXPECT_FALSE(sent.hasHeader("X-Ignored"));
}

TEST_F(Helpers, RequestHeaderFieldsReplaceTheDefaultsAndStatusDecidesSuccess) {
    server.route("/created", [](const TestHTTPRequest&) { return TestHTTPResponse::text("", 201); });
    server.route("/accepted", [](const TestHTTPRequest&) { return TestHTTPResponse::text("later", 202); });
    server.route("/missing", [](const TestHTTPRequest&) { return TestHTTPResponse::text("gone", 404); });
    // Created without autostart so that its headers can be set before start(); set afterwards, as
    // in the previous test, they have no effect.
    auto created = RLYRequest::initWithURLParamsDelegateIsFinishedSelectorMethodAutostart(
        NSURL::URLWithString(server.url("/created")), std::nullopt, delegate, "requestFinished:", "POST", false);
    created->setHeaderFields(Dictionary{{"X-Client", "relayer"}});
    created->start();
    auto accepted = send("/accepted");
    auto missing = send("/missing");
    ASSERT_TRUE(runUntil([&] { return delegate->finished.size() == 3; }));
    EXPECT_TRUE(created->success());
    // Not every 2xx code counts: the test expects 201 to succeed, while 202 fails just as 404
    // does.
    EXPECT_FALSE(accepted->success());
    EXPECT_FALSE(missing->success());
    // A failing status still leaves the response body as the result.
    EXPECT_EQ(missing->getResult(), "gone");
    for (const auto& r : server.requests()) {
        if (r.path != "/created") continue;
        EXPECT_EQ(r.method, "GET");  // no body: the method stays the default
        EXPECT_EQ(r.header("X-Client"), "relayer");
    }
}

TEST_F(Helpers, RequestFailuresFinishUnsuccessfully) {
    // The server sends 4 of the 10 body bytes and holds back the rest until releaseStalled, so the
    // test can see the partial data first.
    server.route("/partial", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text("0123456789").stallAfterBodyBytes(4);
    });
    auto partial = send("/partial");
    ASSERT_TRUE(runUntil([&] { return partial->data().size() == 4; }));
    server.releaseStalled();
    ASSERT_TRUE(runUntil([&] { return delegate->finished.size() == 1; }));
    EXPECT_FALSE(partial->success());  // the status was 200, but the transfer failed
    // The bytes received before the failure stay in data().
    EXPECT_EQ(bytesText(partial->data()), "0123");

    // An address that cannot start ends from the run loop, after the caller's turn.
    auto impossible = RLYRequest::initWithURLParamsDelegateIsFinishedSelectorMethodAutostart(
        NSURL::URLWithString("ftp://127.0.0.1/x"), std::nullopt, delegate, "requestFinished:", std::nullopt, true);
    // Construction alone does not report, even though the ftp address cannot be loaded; the report
    // comes only once the main loop runs.
    EXPECT_EQ(delegate->finished.size(), 1u);
    main->runUntilIdle();
    ASSERT_EQ(delegate->finished.size(), 2u);
    EXPECT_FALSE(impossible->success());
    // value_or("x") makes an absent result count as non-empty, so this passes only when a result
    // is present and empty.
    EXPECT_FALSE(impossible->getResult().value_or("x").size() != 0);

    // A delegate without the selector is simply not told.
    auto request = RLYRequest::initWithURLParamsDelegateIsFinishedSelectorMethodAutostart(
        NSURL::URLWithString("ftp://127.0.0.1/x"), std::nullopt, delegate, "noSuchSelector:", std::nullopt, true);
    main->runUntilIdle();
    // The count staying at 2 shows that the failed request reported to no one.
    EXPECT_EQ(delegate->finished.size(), 2u);
}

TEST_F(Helpers, ResultIsSetOnceAndIgnoresNothing) {
    auto request = std::make_shared<RLYRequest>();
    // Setting an absent result on a fresh request yields an empty text, and once a text is set, a
    // later absent result leaves it unchanged.
    request->setResult(std::nullopt);
    EXPECT_EQ(request->getResult(), "");  // empty data reads as an empty text
    request->setResult("fixed");
    request->setResult(std::nullopt);
    EXPECT_EQ(request->getResult(), "fixed");
}

TEST_F(Helpers, ImageWithNameAddsThePngSuffixOnlyOnOldSystems) {
    using ImageWithName::resourceNameForSystemVersion;
    // The suffix is added only below version 4.0, so 3.2 gets it while 4.0 and 6.1 do not; a name
    // ending in .png is left as it is, except the bare name ".png", which still gets one.
    EXPECT_EQ(resourceNameForSystemVersion("account_add", 6.1), "account_add");
    EXPECT_EQ(resourceNameForSystemVersion("account_add", 4.0), "account_add");
    EXPECT_EQ(resourceNameForSystemVersion("account_add", 3.2), "account_add.png");
    EXPECT_EQ(resourceNameForSystemVersion("a.png", 3.0), "a.png");
    EXPECT_EQ(resourceNameForSystemVersion(".png", 3.0), ".png.png");
    // A name found in no resource yields null.
    EXPECT_FALSE(ImageWithName::imageWithName("no_such_image_anywhere"));
}

TEST_F(Helpers, PageTitleIsTheDocumentTitle) {
    auto web = std::make_shared<UIWebView>(CGRectMake(0, 0, 320, 480));
    web->loadHTMLStringBaseURL("<html><head><title>授权 微博</title></head><body>x</body></html>", "https://weibo.example/");
    // The engine keeps real time: the page has come once it has finished loading.
    ASSERT_TRUE(main->runUntil([&] { return !web->isLoading() && !web->pageHTML().empty(); }, 30));
    EXPECT_EQ(PageTitle::pageTitle(*web), "授权 微博");
    auto blank = std::make_shared<UIWebView>(CGRectMake(0, 0, 320, 480));
    // A view that has loaded nothing has an empty title.
    EXPECT_EQ(PageTitle::pageTitle(*blank), "");
}

namespace {

// Runs LoadImageOperation on an operation queue and collects, on the main thread, the object of
// each finished notification.
class LoadImage : public Helpers {
protected:
    NSOperationQueue queue;
    std::vector<Value> announced;
    std::shared_ptr<NSObject> observer;

    void SetUp() override {
        Helpers::SetUp();
        // Listens for the finished notification from any sender, as the empty Value allows, and
        // checks that it is delivered on the main thread.
        observer = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            kLoadImageFinishedNotification, Value(), [this](const std::shared_ptr<NSNotification>& n) {
                EXPECT_TRUE(NSThread::isMainThread());
                announced.push_back(n->object());
            });
    }
    void TearDown() override {
        // Waits for the queued operations before removing the observer, so none can post to a
        // fixture that is being torn down.
        queue.waitUntilAllOperationsAreFinished();
        NSNotificationCenter::defaultCenter()->removeObserver(observer);
        Helpers::TearDown();
    }

    // 80 × 60 points, so a spinner centred in the button sits at (40, 30).
    static std::shared_ptr<UIButton> button() { return std::make_shared<UIButton>(CGRect{{0, 0}, {80, 60}}); }
};

}  // namespace

TEST_F(LoadImage, APictureBecomesTheButtonsBackground) {
    // A 4 × 3 solid-colour PNG made in memory and served byte for byte as image/png.
    auto png = UIImagePNGRepresentation(UIImage::imageWithCGImage(CGImage::createFilled(4, 3, CGPixel{200, 20, 30, 255})).get());
    ASSERT_TRUE(png);
    std::string body(png->begin(), png->end());
    server.route("/p.png", [body](const TestHTTPRequest&) { return TestHTTPResponse::bytes(body, "image/png"); });
    auto b = button();
    // Building the operation already disables the button and centres a gray, animating spinner on
    // it, before the queue has run anything.
    auto operation = LoadImageOperation::initWithURLWithButton(server.url("/p.png"), b);
    EXPECT_FALSE(b->isEnabled());
    const auto& spinner = operation->indicatorView();
    EXPECT_EQ(spinner->activityIndicatorViewStyle(), UIActivityIndicatorViewStyleGray);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->center().x, 40);
    EXPECT_EQ(spinner->center().y, 30);
    EXPECT_EQ(spinner->superview().get(), b.get());

    queue.addOperation(operation);
    // Completion shows up as the notification, and its object is the button.
    ASSERT_TRUE(runUntil([&] { return !announced.empty(); }));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].object(), b);
    auto image = b->backgroundImageForState(UIControlStateNormal);
    ASSERT_TRUE(image);
    // A width of 4 shows that the served image became the background.
    EXPECT_EQ(image->size().width, 4);
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_TRUE(b->isEnabled());
}

TEST_F(LoadImage, AFailedLoadClearsTheBackgroundAndEnablesTheButton) {
    server.route("/not-an-image", [](const TestHTTPRequest&) { return TestHTTPResponse::text("<html>"); });
    auto b = button();
    // A background is set first, so the test can tell that a failed load removes it.
    b->setBackgroundImageForState(UIImage::imageWithCGImage(CGImage::createFilled(2, 2, CGPixel{1, 2, 3, 255})),
                                  UIControlStateNormal);
    queue.addOperation(LoadImageOperation::initWithURLWithButton(server.url("/not-an-image"), b));
    ASSERT_TRUE(runUntil([&] { return !announced.empty(); }));
    EXPECT_FALSE(b->backgroundImageForState(UIControlStateNormal));
    EXPECT_TRUE(b->isEnabled());
}

TEST_F(LoadImage, AnAddressThatIsNoURLEndsLikeAFailedLoad) {
    auto addressless = button(), empty = button();
    for (const auto& b : {addressless, empty})
        b->setBackgroundImageForState(UIImage::imageWithCGImage(CGImage::createFilled(2, 2, CGPixel{1, 2, 3, 255})),
                                      UIControlStateNormal);
    queue.addOperation(LoadImageOperation::initWithURLWithButton("not a url", addressless));
    queue.addOperation(LoadImageOperation::initWithURLWithButton("", empty));
    ASSERT_TRUE(runUntil([&] { return announced.size() == 2; }));
    // Neither address produced a request, yet each posted a notification and left its button as a
    // failed load does.
    EXPECT_EQ(server.requestCount(), 0u);
    for (const auto& b : {addressless, empty}) {
        EXPECT_TRUE(b->isEnabled());
        EXPECT_FALSE(b->backgroundImageForState(UIControlStateNormal));
        // The spinner added at construction is still the button's last subview, now stopped.
        auto spinner = std::dynamic_pointer_cast<UIActivityIndicatorView>(b->subviews().back());
        ASSERT_TRUE(spinner);
        EXPECT_FALSE(spinner->isAnimating());
    }
}

TEST_F(LoadImage, ACancelledOperationDoesNothing) {
    auto cancelled = button();
    auto operation = LoadImageOperation::initWithURLWithButton(server.url("/p.png"), cancelled);
    // Cancelled before start, so start() loads nothing, posts nothing and does not restore the
    // button.
    operation->cancel();
    operation->start();
    main->runUntilIdle();
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(cancelled->isEnabled());  // left as it was: disabled, spinner running
    auto spinner = std::dynamic_pointer_cast<UIActivityIndicatorView>(cancelled->subviews().back());
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isAnimating());
}
