// The OAuth sharer's authorisation against loopback servers playing Sina and Douban:
// the three legs with their signatures, the web login's navigation rules, its
// failures and cancel, the token exchanges' failures, logout, and the login screen.
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAMutableURLRequest.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYActivityIndicator.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYFormController.h"
#include "MicroblogTestSupport.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Renderer/ScreenRenderer.h"
#include "Platform/Storage/NSHTTPCookie.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWebView.h"
#include "Support/Renderer/RenderedView.h"

using namespace relayer_test;

namespace {

// What a delegate of the web login heard.
class WebLoginRecorder : public RLYOAuthViewDelegate {
public:
    // reports keeps every call in order, while params and error hold only the arguments of the
    // last success or failure.
    std::vector<std::string> reports;
    std::optional<Dictionary> params;
    std::shared_ptr<NSError> error;
    void tokenAuthorizeViewDidFinishWithSuccessQueryParamsError(const std::shared_ptr<RLYOAuthView>&, bool success,
                                                               const std::optional<Dictionary>& queryParams,
                                                               const std::shared_ptr<NSError>& e) override {
        reports.push_back(success ? "success" : "failure");
        params = queryParams;
        error = e;
    }
    void tokenAuthorizeCancelledView(const std::shared_ptr<RLYOAuthView>&) override { reports.push_back("cancelled"); }
};

// Joins key=value pairs with commas in the dictionary's own order, or gives none when there is no
// dictionary; {oauth_token: t, oauth_verifier: 123456} gives oauth_token=t,oauth_verifier=123456.
std::string oauthParamsText(const std::optional<Dictionary>& params) {
    if (!params) return "none";
    std::string out;
    for (const auto& [key, value] : *params) out += (out.empty() ? "" : ",") + key + "=" + value.description();
    return out;
}

// Both fake services answer every leg before each test starts; tests then change routes, statuses
// or configuration as they need.
class OAuthSharer : public MicroblogTest {
protected:
    void SetUp() override {
        MicroblogTest::SetUp();
        playSina();
        playDouban();
    }

    // The verifier the web login keeps in user defaults, or - when none was stored.
    static std::string storedVerifier() {
        return NSUserDefaults::standardUserDefaults()->stringForKey(OAMutableURLRequest::kVerifierDefaultsKey).value_or("-");
    }
};

}  // namespace

TEST_F(OAuthSharer, SinaSignsEachLegBindsTheAccountAndAnnouncesIt) {
    auto sinaSharer = oauthSharer(sinaClass());
    ASSERT_TRUE(sinaSharer);
    EXPECT_EQ(sinaSharer->consumerKey(), kSinaTestConsumerKey);
    // Only authorising: the flow should end in a SERVICE_AUTHORIZED record, with no share sent.
    sinaSharer->setIsOnlyAuthorize(true);
    // authorize reports false here; the outcome shows later through the servers' requests and
    // authorizedIds.
    EXPECT_FALSE(sinaSharer->authorize());

    // The request token: a POST signed with the consumer alone.
    ASSERT_TRUE(waitForWebLogin());
    auto requestLeg = requestsTo(sina, "/oauth/request_token");
    ASSERT_EQ(requestLeg.size(), 1u);
    EXPECT_EQ(requestLeg[0].method, "POST");
    EXPECT_EQ(oauthOf(requestLeg[0]).count("oauth_token"), 0u);
    EXPECT_EQ(oauthOf(requestLeg[0])["oauth_consumer_key"], kSinaTestConsumerKey);
    // An empty token secret: the request leg is signed with the consumer's secret alone.
    EXPECT_TRUE(signedWith(requestLeg[0], kSinaTestConsumerSecret, ""));

    // The authorise page, addressed as the service expects it (nothing encoded, no "p=1").
    auto login = shownWebLogin();
    // The callback is appended unencoded after the request token.
    EXPECT_EQ(login->webView()->request()->url,
              sina.url("/oauth/authorize") + "?oauth_token=rt&oauth_callback=" + kTestCallback);
    EXPECT_TRUE(login->webView()->scalesPageToFit());
    EXPECT_EQ(login->webView()->dataDetectorTypes(), 0u);
    EXPECT_EQ(login->view(), login->webView());

    // Back at the callback: the verifier is kept, the callback is not loaded, and the
    // access token is asked for with the verifier signed in.
    size_t before = sina.requestCount();
    returnToCallback("oauth_token=rt&oauth_verifier=123456");
    EXPECT_EQ(storedVerifier(), "123456");
    EXPECT_EQ(oauthParamsText(sinaSharer->authorizeResponseQueryVars()), "oauth_token=rt,oauth_verifier=123456");
    ASSERT_TRUE(runUntil([&] { return !authorizedIds.empty(); }));
    // The callback address never reaches the server, because the web login refuses that
    // navigation.
    for (const auto& request : sina.requests()) EXPECT_EQ(request.target.find("callback?"), std::string::npos);
    auto accessLeg = requestsTo(sina, "/oauth/access_token");
    ASSERT_EQ(accessLeg.size(), 1u);
    EXPECT_GT(sina.requestCount(), before);
    EXPECT_EQ(accessLeg[0].method, "POST");
    EXPECT_EQ(oauthOf(accessLeg[0])["oauth_token"], "rt");
    EXPECT_EQ(oauthOf(accessLeg[0])["oauth_verifier"], "123456");
    // Signed with rs, the secret that came with the request token on the first leg.
    EXPECT_TRUE(signedWith(accessLeg[0], kSinaTestConsumerSecret, "rs"));

    // Stored, registered, named and announced; nothing shared.
    EXPECT_EQ(stored("accessKey", "RLYSina"), std::optional<std::string>("k"));
    EXPECT_EQ(stored("accessSecret", "RLYSina"), std::optional<std::string>("s"));
    auto account = requestsTo(sina, "/users/show.json");
    ASSERT_EQ(account.size(), 1u);
    // The user id comes from what playSina answers for the access token, and the account call is
    // signed with the new access secret s.
    EXPECT_EQ(account[0].formItems()["user_id"], "42");
    EXPECT_TRUE(signedWith(account[0], kSinaTestConsumerSecret, "s"));
    EXPECT_EQ(stored("account", "RLYSina"), std::optional<std::string>("微博用户"));
    ASSERT_TRUE(RLY::authorizedService());
    EXPECT_EQ(RLY::authorizedService()->count("RLYSina"), 1u);
    EXPECT_EQ(authorizedIds, std::vector<std::string>{"RLYSina"});
    EXPECT_TRUE(requestsTo(sina, "/statuses/update.json").empty());
    EXPECT_EQ(RLY::currentHelper()->currentView(), nullptr) << "the web login closed";
    // A fresh sharer reads the stored key and secret and counts as authorised.
    EXPECT_TRUE(oauthSharer(sinaClass())->isAuthorized());
}

TEST_F(OAuthSharer, DoubanAsksWithP1SignsNoVerifierAndGoesOnWithThePendingShare) {
    // A verifier left from before. Douban's callback brings none, so this one must survive and
    // must not be signed into the access leg.
    NSUserDefaults::standardUserDefaults()->setObjectForKey(Value("654321"), OAMutableURLRequest::kVerifierDefaultsKey);
    auto doubanSharer = oauthSharer(doubanClass());
    ASSERT_TRUE(doubanSharer);
    EXPECT_EQ(doubanSharer->consumerKey(), kDoubanTestConsumerKey);
    // Auto-share with an item waiting: once authorised, the pending share is sent instead of
    // announcing the service.
    doubanSharer->setShouldAutoShare(true);
    doubanSharer->setItem(RLYItem::text("第一条"));
    doubanSharer->share();

    ASSERT_TRUE(waitForWebLogin());
    auto requestLeg = requestsTo(douban, "/douban/service/auth/request_token");
    ASSERT_EQ(requestLeg.size(), 1u);
    EXPECT_TRUE(signedWith(requestLeg[0], kDoubanTestConsumerSecret, ""));
    EXPECT_EQ(shownWebLogin()->webView()->request()->url,
              douban.url("/douban/service/auth/authorize") + "?oauth_token=drt&oauth_callback=" + kTestCallback + "&p=1");

    // Douban comes back with the token alone: success, and the stored verifier stays.
    returnToCallback("oauth_token=drt");
    EXPECT_EQ(storedVerifier(), "654321");
    ASSERT_TRUE(runUntil([&] { return noteCount(kRLYSendDidFinishNotification) == 1; })) << "the saying sent";
    auto accessLeg = requestsTo(douban, "/douban/service/auth/access_token");
    ASSERT_EQ(accessLeg.size(), 1u);
    EXPECT_EQ(oauthOf(accessLeg[0]).count("oauth_verifier"), 0u);
    EXPECT_TRUE(signedWith(accessLeg[0], kDoubanTestConsumerSecret, "drs"));
    EXPECT_EQ(stored("accessKey", "RLYDouban"), std::optional<std::string>("dk"));
    EXPECT_EQ(stored("accessSecret", "RLYDouban"), std::optional<std::string>("ds"));

    // The account: a GET of the person, signed with the access token and no verifier;
    // the first title's text is the name.
    auto account = requestsTo(douban, "/douban/api/people/42");
    ASSERT_EQ(account.size(), 1u);
    EXPECT_EQ(account[0].method, "GET");
    EXPECT_EQ(oauthOf(account[0]).count("oauth_verifier"), 0u);
    EXPECT_TRUE(signedWith(account[0], kDoubanTestConsumerSecret, "ds"));
    EXPECT_EQ(stored("account", "RLYDouban"), std::optional<std::string>("豆友 & 朋友"));

    // Not only authorising: no announcement, the waiting share went out.
    EXPECT_TRUE(authorizedIds.empty());
    EXPECT_EQ(doubanSharer->pendingAction(), RLYPendingNone);
    EXPECT_EQ(noteCount(kRLYSendDidFinishNotification), 1u);
}

TEST_F(OAuthSharer, TheWebLoginDecidesEachNavigationByItsAddress) {
    NSUserDefaults::standardUserDefaults()->setObjectForKey(Value("000000"), OAMutableURLRequest::kVerifierDefaultsKey);
    const std::string cb = kTestCallback;
    // Each row is one navigation offered to a fresh view: whether the view lets it load, what
    // success carried, and the verifier stored afterwards. The rows share user defaults, so 123456
    // stored by the first row stays until the last row replaces it with 987654.
    struct Row {
        std::string address;
        bool loaded;
        const char* params;  // what success carried; "" when nothing was reported
        const char* verifier;  // stored afterwards
    } rows[] = {
        {cb + "?oauth_token=t&oauth_verifier=123456", false, "oauth_token=t,oauth_verifier=123456", "123456"},
        {cb + "?oauth_token=t", false, "oauth_token=t", "123456"},  // Douban: the verifier stays
        {"http://login.example/page", true, "", "123456"},
        {"http://login.example/checkStatus?oauth_token=t", true, "", "123456"},
        {"http://login.example/authorize?oauth_token=t&oauth_callback=x", true, "", "123456"},
        {"http://qq.login.example/a?oauth_token=t", true, "", "123456"},
        {cb + "/oauth_verifier?a=1&b", false, "a=1", "123456"},  // a query too short for a verifier
        {cb + "/oauth_token", false, "none", "123456"},          // no query: no pairs
        {cb + "?oauth_token=t&x=1=2&oauth_verifier=987654", false, "oauth_token=t,oauth_verifier=987654", "987654"},
    };
    for (const auto& row : rows) {
        auto recorder = std::make_shared<WebLoginRecorder>();
        // A view with no address and the recorder as delegate; the navigation decision is called
        // directly, with no page loading.
        auto view = RLYOAuthView::initWithURLDelegate(nullptr, recorder);
        bool loaded = view->webViewShouldStartLoadWithRequestNavigationType(view->webView().get(), UIWebViewRequest(row.address),
                                                                            UIWebViewNavigationTypeOther);
        EXPECT_EQ(loaded, row.loaded) << row.address;
        if (*row.params) {
            EXPECT_EQ(recorder->reports, std::vector<std::string>{"success"}) << row.address;
            EXPECT_EQ(oauthParamsText(recorder->params), row.params) << row.address;
            EXPECT_EQ(view->delegate(), nullptr) << "the delegate is let go after success";
        } else {
            EXPECT_TRUE(recorder->reports.empty()) << row.address;
        }
        EXPECT_EQ(storedVerifier(), row.verifier) << row.address;
    }
}

TEST_F(OAuthSharer, LoadFailuresAreIgnoredOrCloseTheLoginAndCancelClosesQuietly) {
    // The view alone: three codes are no failure, any other is reported.
    for (int64_t code : {int64_t(-999), int64_t(102), int64_t(-1100), int64_t(-1004)}) {
        auto recorder = std::make_shared<WebLoginRecorder>();
        auto view = RLYOAuthView::initWithURLDelegate(nullptr, recorder);
        // Started first, so the checks can show whether a failure stopped it.
        view->startSpinner();
        view->webViewDidFailLoadWithError(view->webView().get(), NSError::make("NSURLErrorDomain", code, "failed"));
        if (code == -1004) {
            EXPECT_EQ(recorder->reports, std::vector<std::string>{"failure"});
            ASSERT_TRUE(recorder->error);
            EXPECT_EQ(recorder->error->code(), -1004);
            EXPECT_FALSE(recorder->params);
            EXPECT_FALSE(view->spinner()->isAnimating());
        } else {
            EXPECT_TRUE(recorder->reports.empty()) << code;
            EXPECT_TRUE(view->spinner()->isAnimating()) << code;
        }
    }

    // Through a sharer: a failed page closes the login with the alert, nothing is stored.
    auto sinaSharer = bindingSharer(sinaClass());
    ASSERT_TRUE(waitForWebLogin());
    auto login = shownWebLogin();
    login->webViewDidFailLoadWithError(login->webView().get(), NSError::make("NSURLErrorDomain", -1004, "cannot connect"));
    // Lets the close and its alert run on the loop before they are checked.
    advance(1);
    EXPECT_EQ(lastAlert(), "授权错误 / 取消授权或授权时发生错误 / 关闭");
    EXPECT_EQ(shownWebLogin(), nullptr);
    EXPECT_FALSE(stored("accessKey", "RLYSina"));

    // On the tablet the close button of the presenter's bar closes the login as cancel
    // does: no alert, nothing stored, and a new flow can start.
    UIAlertView::resetForTesting();
    sinaSharer->authorize();
    ASSERT_TRUE(waitForWebLogin());
    advance(1);
    auto wrapper = RLY::currentHelper()->currentView();
    CGRect sheet = wrapper->view()->convertRectToView(wrapper->view()->bounds(), nullptr);
    // Taps the centre of the close button, placed by the RLY constants from the sheet's top-left
    // in window coordinates.
    UITouchInjector::tapAt(window, CGPointMake(sheet.origin.x + RLY::kCloseButtonX + RLY::kCloseButtonSide / 2,
                                               sheet.origin.y + RLY::kCloseButtonY + RLY::kCloseButtonSide / 2));
    advance(1);
    EXPECT_EQ(shownWebLogin(), nullptr);
    EXPECT_EQ(RLY::currentHelper()->currentView(), nullptr);
    EXPECT_EQ(lastAlert(), "");
    EXPECT_TRUE(requestsTo(sina, "/oauth/access_token").empty());
    EXPECT_TRUE(authorizedIds.empty());
}

TEST_F(OAuthSharer, FailedTokenExchangesEndWithTheirAlertAndStoreNothing) {
    // Each row sets the statuses of the two token answers. The refused row points the Sina API
    // base at a server that is already stopped, so nothing listens there.
    struct Row {
        const char* what;
        int requestStatus, accessStatus;
        bool refused;  // no server listens
        const char* alert;
    } rows[] = {
        {"request token refused", 500, 200, false, "请求错误 / 在新浪微博请求授权发生错误 / 关闭"},
        {"no connection", 200, 200, true, "请求错误 / 网络连接失败,请检查您的网络是否连接 / 关闭"},  // never the transport's English
        {"access token refused", 200, 500, false, "访问错误 / 在新浪微博请求访问时发生错误 / 关闭"},
    };
    for (const auto& row : rows) {
        UIAlertView::resetForTesting();
        requestTokenStatus = row.requestStatus;
        accessTokenStatus = row.accessStatus;
        std::unique_ptr<TestHTTPServer> closed;
        if (row.refused) {
            closed = std::make_unique<TestHTTPServer>();
            Configuration::setOverride("sharing.sinaAPIBaseURL", Value(closed->origin()));
            closed->stop();
        }
        auto sinaSharer = bindingSharer(sinaClass());
        // Only the failing access leg needs the web login to come back first; the other rows fail
        // before any login shows.
        if (row.accessStatus != 200) {
            ASSERT_TRUE(waitForWebLogin()) << row.what;
            returnToCallback("oauth_token=rt&oauth_verifier=123456");
        }
        ASSERT_TRUE(runUntil([] { return !UIAlertView::shownAlerts().empty(); })) << row.what;
        EXPECT_EQ(lastAlert(), row.alert) << row.what;
        advance(1);
        EXPECT_EQ(shownWebLogin(), nullptr) << row.what;
        EXPECT_FALSE(stored("accessKey", "RLYSina")) << row.what;
        EXPECT_TRUE(authorizedIds.empty()) << row.what;
        // Points the API base back at sina so the next row reaches it again.
        Configuration::setOverride("sharing.sinaAPIBaseURL", Value(sina.origin()));
    }
}

TEST_F(OAuthSharer, LogoutForgetsTokenNameCookiesAndRegistration) {
    // Bind through the web login, whose page leaves a cookie.
    auto sinaSharer = bindingSharer(sinaClass());
    ASSERT_TRUE(waitForWebLogin());
    returnToCallback("oauth_token=rt&oauth_verifier=123456");
    ASSERT_TRUE(runUntil([&] { return !authorizedIds.empty(); }));
    // Two more values logout must clear: a session handle in the keychain and the RLYSina_isShared
    // flag in user defaults.
    RLY::setAuthValueForKeyForSharer("handle", "sessionHandle", "RLYSina");
    NSUserDefaults::standardUserDefaults()->setBoolForKey(true, "RLYSina_isShared");
    auto cookies = NSHTTPCookieStorage::sharedHTTPCookieStorage();
    auto authorise = NSURL::URLWithString(sina.url("/oauth/authorize"));
    // The authorise page left exactly one cookie for its host and path.
    ASSERT_EQ(cookies->cookiesForHost(authorise->host(), authorise->path(), false).size(), 1u);
    // A cookie of another host, which logout must leave in place.
    cookies->setCookie(NSHTTPCookie::cookieFromSetCookieHeader("keep=1; Path=/", "other.example", "/", 0));

    RLY::logoutOfService("RLYSina");
    for (const char* key : {"account", "accessKey", "accessSecret", "sessionHandle"})
        EXPECT_FALSE(stored(key, "RLYSina")) << key;
    EXPECT_TRUE(cookies->cookiesForHost(authorise->host(), authorise->path(), false).empty());
    EXPECT_EQ(cookies->cookiesForHost("other.example", "/", false).size(), 1u);
    EXPECT_EQ(RLY::authorizedService()->count("RLYSina"), 0u);
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->boolForKey("RLYSina_isShared"));
    EXPECT_FALSE(oauthSharer(sinaClass())->isAuthorized());

    // The next web login starts without the service's cookies.
    auto again = bindingSharer(sinaClass());
    ASSERT_TRUE(waitForWebLogin());
    auto pages = requestsTo(sina, "/oauth/authorize");
    ASSERT_EQ(pages.size(), 2u);
    // The second visit to the authorise page sends no cookie.
    EXPECT_EQ(pages[1].header("Cookie"), "");
    shownWebLogin()->cancel();
    advance(1);

    // A key without a secret is no token.
    RLY::setAuthValueForKeyForSharer("k", "accessKey", "RLYDouban");
    EXPECT_FALSE(oauthSharer(doubanClass())->isAuthorized());
    RLY::setAuthValueForKeyForSharer("s", "accessSecret", "RLYDouban");
    EXPECT_TRUE(oauthSharer(doubanClass())->isAuthorized());
}

TEST_F(OAuthSharer, ProgressTextsShowOnAPhoneOnly) {
    // Holds the request-token answer behind a gate, reads the progress box while the leg waits,
    // then opens the gate. Once the login shows, the box must be empty again; the login is
    // cancelled and the text read is returned.
    auto boxDuringRequestToken = [&]() {
        auto gate = std::make_shared<TestGate>();
        sina.route("POST", "/oauth/request_token", [gate](const TestHTTPRequest&) {
            return TestHTTPResponse::text("oauth_token=rt&oauth_token_secret=rs").waitFor(gate);
        });
        auto sinaSharer = bindingSharer(sinaClass());
        std::string text = boxText();
        gate->open();
        EXPECT_TRUE(waitForWebLogin());
        advance(1);
        EXPECT_EQ(boxText(), "") << "hidden once the token came";
        shownWebLogin()->cancel();
        advance(1);
        return text;
    };
    EXPECT_EQ(boxDuringRequestToken(), "");  // the tablet
    Configuration::setOverride("device.idiom", Value("phone"));
    // On a phone the box shows the connecting text, with an empty part before the bar.
    EXPECT_EQ(boxDuringRequestToken(), "|正在连接...");
}

TEST_F(OAuthSharer, TheCallbackAddressComesFromTheConfigurationUnlessItWouldBeTakenForALoginPage) {
    EXPECT_EQ(RLYOAuthSharer::fixedCallbackURL()->absoluteString(), kTestCallback);
    Configuration::setOverride("sharing.oauthCallbackURL", Value("quendashare://bound/here"));
    EXPECT_EQ(RLYOAuthSharer::fixedCallbackURL()->absoluteString(), "quendashare://bound/here");
    EXPECT_EQ(oauthSharer(sinaClass())->authorizeCallbackURL()->absoluteString(), "quendashare://bound/here");
    // Each refused value either has a shape the web login lets load as a login page (a qq host,
    // checkStatus, an oauth_callback query) or is no address, so the default stands.
    for (const char* refused : {"quendashare://qq/cb", "quendashare://x/checkStatus", "quendashare://x?oauth_callback=1", "no url"}) {
        Configuration::setOverride("sharing.oauthCallbackURL", Value(refused));
        EXPECT_EQ(RLYOAuthSharer::fixedCallbackURL()->absoluteString(), RLYOAuthSharer::kCallbackDefault) << refused;
    }
}

TEST_F(OAuthSharer, TheWebLoginShowsThePageUnderItsBar) {
    // Serves real HTML so the web view has a page to render for the screenshot.
    sina.route("GET", "/oauth/authorize", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text(kMicroblogAuthorisePage, 200, "text/html; charset=utf-8");
    });
    auto sinaSharer = bindingSharer(sinaClass());
    ASSERT_TRUE(waitForWebLogin());
    advance(1);
    auto login = shownWebLogin();
    ASSERT_TRUE(login->view()->window()) << "on screen";
    // Upside-down portrait is accepted as well.
    EXPECT_TRUE(login->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortraitUpsideDown));
    // A page that starts loading turns the spinner on in the bar; its end turns it off.
    login->webViewDidStartLoad(login->webView().get());
    auto right = login->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(right);
    EXPECT_EQ(right->customView(), login->spinner());
    EXPECT_TRUE(login->spinner()->isAnimating());
    login->webViewDidFinishLoad(login->webView().get());
    EXPECT_FALSE(login->spinner()->isAnimating());
    EXPECT_TRUE(login->spinner()->isHidden());

    RenderedView shot(ScreenRenderer::renderDisplay(1));
    shot.save("OAuthSharer_webLogin");
    // The close bar (light grey) lies over the top of the sheet, with its dark close button.
    auto wrapper = RLY::currentHelper()->currentView();
    CGRect sheet = wrapper->view()->convertRectToView(wrapper->view()->bounds(), nullptr);
    // Near the sheet's top-left the bar must be light grey within 4 per channel, and more than 100
    // pixels of the close button's square must differ from that grey.
    EXPECT_TRUE(pixelNear(shot.at(sheet.origin.x + 20, sheet.origin.y + 22), {229, 229, 229, 255}, 4));
    EXPECT_GT(shot.countDiffering(CGRectMake(sheet.origin.x + RLY::kCloseButtonX, sheet.origin.y + RLY::kCloseButtonY,
                                             RLY::kCloseButtonSide, RLY::kCloseButtonSide),
                                  {229, 229, 229, 255}),
              100);
}

TEST_F(OAuthSharer, OnAPhoneTheBarHoldsCancelAndTheSpinner) {
    Configuration::setOverride("device.idiom", Value("phone"));
    auto sinaSharer = bindingSharer(sinaClass());
    ASSERT_TRUE(waitForWebLogin());
    advance(1);
    auto login = shownWebLogin();
    login->webViewDidStartLoad(login->webView().get());
    auto cancel = login->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(cancel);
    // On a phone the left item sends cancel to the login.
    EXPECT_EQ(cancel->action(), "cancel");
    RenderedView shot(ScreenRenderer::renderDisplay(1));
    shot.save("OAuthSharer_webLoginPhone");
    // The spinner turns in the bar.
    auto spinner = login->spinner();
    ASSERT_TRUE(spinner->window());
    CGRect spinnerFrame = spinner->convertRectToView(spinner->bounds(), nullptr);
    // More than 5 pixels of the spinner's frame differ from the bar's colour, so the spinner is
    // drawn over the bar.
    EXPECT_GT(shot.countDiffering(spinnerFrame, {110, 133, 163, 255}), 5) << "drawn over the bar";

    ASSERT_TRUE(UITouchInjector::tap(cancel->itemView()));
    advance(1);
    EXPECT_EQ(shownWebLogin(), nullptr);
    EXPECT_EQ(lastAlert(), "");
    EXPECT_TRUE(requestsTo(sina, "/oauth/access_token").empty());
}

TEST_F(OAuthSharer, ARefreshExchangesTheAccessTokenAndSendsWhatWaited) {
    // An old key and secret in the keychain, so the sharer starts authorised and the refresh has a
    // token to exchange.
    storeAccessToken("RLYSina", "old", "oldsecret");
    auto sinaSharer = oauthSharer(sinaClass());
    ASSERT_TRUE(sinaSharer->isAuthorized());
    sinaSharer->setItem(RLYItem::text("刷新之后"));
    // The exchange sends the old token as oauth_token and signs with its secret. The new k/s is
    // stored and signs the update that was waiting.
    sinaSharer->refreshToken();
    ASSERT_TRUE(runUntil([&] { return boxText() == "✓|已保存!"; }))
        << "the send's box; a refresh shows no text of its own";
    auto accessLeg = requestsTo(sina, "/oauth/access_token");
    ASSERT_EQ(accessLeg.size(), 1u);
    EXPECT_EQ(oauthOf(accessLeg[0])["oauth_token"], "old");
    EXPECT_TRUE(signedWith(accessLeg[0], kSinaTestConsumerSecret, "oldsecret"));
    auto update = requestsTo(sina, "/statuses/update.json");
    EXPECT_EQ(update[0].formItems()["status"], "刷新之后");
    EXPECT_TRUE(signedWith(update[0], kSinaTestConsumerSecret, "s"));
    EXPECT_EQ(stored("accessKey", "RLYSina"), std::optional<std::string>("k"));
}

TEST_F(OAuthSharer, WithXAuthTheBaseLoginFormAsksInstead) {
    auto doubanSharer = oauthSharer(doubanClass());
    // Sets xAuth by key; authorising then shows the base login form and sends nothing to Douban.
    doubanSharer->setValueForKey(Value(true), "xAuth");
    EXPECT_TRUE(doubanSharer->xAuth());
    doubanSharer->setIsOnlyAuthorize(true);
    EXPECT_FALSE(doubanSharer->authorize());
    advance(1);
    auto form = shownForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "登陆");
    EXPECT_EQ(douban.requestCount(), 0u);
}
