/*
 * Sets up the microblog fixture. It points the Sina and Douban base URLs at the loopback servers
 * and records each authorised-service notification by its object's description. playSina and
 * playDouban script the OAuth exchange, profile lookups and posting routes on each server. The
 * other helpers find the shown web login, store access tokens, filter captured requests by path,
 * and read their OAuth fields and signatures. Overrides and the observer are set after
 * SharingTest::SetUp and undone before SharingTest::TearDown, so the base fixture wraps them.
 */
#include "MicroblogTestSupport.h"

#include "Platform/RunLoop/NSNotification.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWebView.h"
#include "Tools/LoopbackServers/OAuthCheck/OAuthRequestCheck.h"

namespace relayer_test {

void MicroblogTest::SetUp() {
    SharingTest::SetUp();
    // Sina takes just the server origin, while Douban's web and API bases get the /douban and
    // /douban/api prefixes that playDouban's routes use.
    Configuration::setOverride("sharing.sinaAPIBaseURL", Value(sina.origin()));
    Configuration::setOverride("sharing.doubanWebBaseURL", Value(douban.url("/douban")));
    Configuration::setOverride("sharing.doubanAPIBaseURL", Value(douban.url("/douban/api")));
    authorizedObserver = std::make_shared<NSObject>();
    NSNotificationCenter::defaultCenter()->addObserver(
        authorizedObserver, kRLYServiceAuthorizedNotification, Value(),
        [this](const std::shared_ptr<NSNotification>& note) { authorizedIds.push_back(note->object().description()); });
}

void MicroblogTest::TearDown() {
    NSNotificationCenter::defaultCenter()->removeObserver(authorizedObserver);
    // Both servers' stalled answers are released before the base teardown runs.
    sina.releaseStalled();
    douban.releaseStalled();
    SharingTest::TearDown();
}

void MicroblogTest::playSina() {
    // The request_token and access_token statuses come from atomics, so a test can make either
    // step fail from its own thread while the server reads them.
    sina.route("POST", "/oauth/request_token", [this](const TestHTTPRequest&) {
        return TestHTTPResponse::text("oauth_token=rt&oauth_token_secret=rs&oauth_callback_confirmed=true",
                                      requestTokenStatus.load());
    });
    sina.route("GET", "/oauth/authorize", [](const TestHTTPRequest&) {
        // The authorise page comes with a cookie header along with the page HTML.
        return TestHTTPResponse::text(kMicroblogAuthorisePage, 200, "text/html; charset=utf-8")
            .withHeader("Set-Cookie", "SUB=abc; Path=/");
    });
    sina.route("POST", "/oauth/access_token", [this](const TestHTTPRequest&) {
        return TestHTTPResponse::text("oauth_token=k&oauth_token_secret=s&user_id=42", accessTokenStatus.load());
    });
    sina.route("POST", "/users/show.json", [](const TestHTTPRequest&) {
        return TestHTTPResponse::json(R"({"id":42,"name":"微博用户"})");
    });
    sina.route("POST", "/statuses/update.json", [](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"id":1})"); });
}

void MicroblogTest::playDouban() {
    douban.route("POST", "/douban/service/auth/request_token", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text("oauth_token=drt&oauth_token_secret=drs");
    });
    douban.route("GET", "/douban/service/auth/authorize", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text(kMicroblogAuthorisePage, 200, "text/html; charset=utf-8");
    });
    douban.route("POST", "/douban/service/auth/access_token", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text("oauth_token=dk&oauth_token_secret=ds&user_id=42");
    });
    // The profile entry holds an escaped ampersand in its first title and a second title element
    // after the uid.
    douban.route("GET", "/douban/api/people/42", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text(
            "<?xml version='1.0' encoding='UTF-8'?><entry><title>豆友 &amp; 朋友</title><db:uid>42</db:uid>"
            "<title>another</title></entry>",
            200, "application/atom+xml");
    });
    douban.route("POST", "/douban/api/miniblog/saying", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text("<entry/>", 201, "application/atom+xml");
    });
}

// Acts out the service's redirect by clicking a link to kTestCallback with the query, then runs
// the main loop until idle so the sharer handles it before the caller checks. A failed ASSERT here
// returns only from this helper.
void MicroblogTest::returnToCallback(const std::string& query) {
    auto login = shownWebLogin();
    ASSERT_TRUE(login);
    login->webView()->clickLink(std::string(kTestCallback) + "?" + query);
    main->runUntilIdle();
}

// Returns nullptr when the class's sharer is not an RLYOAuthSharer.
std::shared_ptr<RLYOAuthSharer> MicroblogTest::oauthSharer(Class cls) {
    return std::dynamic_pointer_cast<RLYOAuthSharer>(sharer(cls));
}

// Marks the sharer as authorise-only and starts authorisation. For a class that is not an OAuth
// sharer, it returns nullptr without authorising.
std::shared_ptr<RLYOAuthSharer> MicroblogTest::bindingSharer(Class cls) {
    auto sharer = oauthSharer(cls);
    if (!sharer) return nullptr;
    sharer->setIsOnlyAuthorize(true);
    sharer->authorize();
    return sharer;
}

std::shared_ptr<RLYOAuthView> MicroblogTest::shownWebLogin() {
    // The login counts as shown only when the current view is a navigation controller whose top
    // controller is an RLYOAuthView. Any other view gives nullptr.
    auto wrapper = std::dynamic_pointer_cast<UINavigationController>(RLY::currentHelper()->currentView());
    return wrapper ? std::dynamic_pointer_cast<RLYOAuthView>(wrapper->topViewController()) : nullptr;
}

bool MicroblogTest::waitForWebLogin() {
    return runUntil([] {
        auto login = shownWebLogin();
        // The engine keeps real time: the page has come once it has finished loading.
        return login && login->webView()->request() && !login->webView()->isLoading() &&
               !login->webView()->pageHTML().empty();
    }, 30);
}

// Stores both values under the given sharer id with the OAuth sharer's access key and access
// secret keys.
void MicroblogTest::storeAccessToken(const std::string& sharerId, const std::string& key, const std::string& secret) {
    RLY::setAuthValueForKeyForSharer(key, RLYOAuthSharer::kAccessKeyKey, sharerId);
    RLY::setAuthValueForKeyForSharer(secret, RLYOAuthSharer::kAccessSecretKey, sharerId);
}

// Keeps only requests whose path equals the given path exactly, in the order server.requests()
// returns them.
std::vector<TestHTTPRequest> MicroblogTest::requestsTo(const TestHTTPServer& server, const std::string& path) {
    std::vector<TestHTTPRequest> out;
    for (auto& request : server.requests())
        if (request.path == path) out.push_back(std::move(request));
    return out;
}

std::map<std::string, std::string> MicroblogTest::oauthOf(const TestHTTPRequest& request) {
    return OAuthRequestCheck::oauthFields(request);
}

// Checks the request's signature against one recomputed from its OAuth fields and the given
// consumer and token secrets.
bool MicroblogTest::signedWith(const TestHTTPRequest& request, const std::string& consumerSecret,
                               const std::string& tokenSecret) {
    return OAuthRequestCheck::signatureMatches(request, oauthOf(request), consumerSecret, tokenSecret);
}

}  // namespace relayer_test
