// The microblog sharers' tests: loopback servers playing the Sina API host and the
// Douban web and API hosts (under "/douban" and "/douban/api", so that the Douban
// authorise address contains "douban"), the configuration pointed at them, the
// consumer credentials the default configuration holds enciphered, and a record of
// "SERVICE_AUTHORIZED".
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDRelayer/Relayer/Core/RLYOAuthSharer.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYOAuthView.h"
#include "SharingTestSupport.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace relayer_test {

// What the default configuration deciphers to.
inline constexpr const char* kSinaTestConsumerKey = "sina-invented-k";
inline constexpr const char* kSinaTestConsumerSecret = "invented-sina-consumer-secret-0001";
inline constexpr const char* kDoubanTestConsumerKey = "invented-douban-consumer-key-000001";
inline constexpr const char* kDoubanTestConsumerSecret = "invented-douban-secret";
inline constexpr const char* kTestCallback = "quendashare://oauth/callback";
// The page the services' authorise addresses answer with.
inline constexpr const char* kMicroblogAuthorisePage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>授权</title></head><body>"
    "<form method=\"post\" action=\"login\"><input name=\"u\"><input type=\"submit\"></form></body></html>";

class MicroblogTest : public SharingTest {
protected:
    TestHTTPServer sina;
    TestHTTPServer douban;
    std::shared_ptr<NSObject> authorizedObserver;
    std::vector<std::string> authorizedIds;  // objects of "SERVICE_AUTHORIZED"
    // The token answers' statuses, read on the servers' threads.
    std::atomic<int> requestTokenStatus{200};
    std::atomic<int> accessTokenStatus{200};

    void SetUp() override;
    void TearDown() override;

    static Class sinaClass() { return NSClassFromString("RLYSina"); }
    static Class doubanClass() { return NSClassFromString("RLYDouban"); }
    // The services' authorisation (the three legs and the account: Sina's user 42 is
    // "微博用户", Douban's "豆友 & 朋友") and their statuses and sayings, all accepted.
    void playSina();
    void playDouban();
    // The web login on show follows the service back to the callback with this query.
    void returnToCallback(const std::string& query);
    // A new sharer of the class (let go of at the end of the test).
    std::shared_ptr<RLYOAuthSharer> oauthSharer(Class cls);
    // A new sharer of the class that only authorises, its authorisation started.
    std::shared_ptr<RLYOAuthSharer> bindingSharer(Class cls);
    // The web login on show (inside its wrapper), or nothing.
    static std::shared_ptr<RLYOAuthView> shownWebLogin();
    // Runs until the web login is on show and its page has loaded.
    bool waitForWebLogin();
    // Stores an access token of the sharer id in the keychain.
    static void storeAccessToken(const std::string& sharerId, const std::string& key = "k", const std::string& secret = "s");
    static std::optional<std::string> stored(const std::string& key, const std::string& sharerId) {
        return RLY::getAuthValueForKeyForSharer(key, sharerId);
    }
    // The requests a server saw to a path, in order.
    static std::vector<TestHTTPRequest> requestsTo(const TestHTTPServer& server, const std::string& path);
    // The OAuth fields of a request.
    static std::map<std::string, std::string> oauthOf(const TestHTTPRequest& request);
    // Whether the request carries the signature the service computes for these secrets.
    static bool signedWith(const TestHTTPRequest& request, const std::string& consumerSecret, const std::string& tokenSecret);
};

}  // namespace relayer_test
