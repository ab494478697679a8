// Services that follow the user and the network once the application has started: the
// push registration is bound to the user at login and detached at logout, and shares
// kept while offline are sent when the network is back or the application is active.
#include <gtest/gtest.h>

#include <atomic>

#include "AppDelegateTestSupport.h"
#include "Libraries/QDCore/KapiPushdeviceUpdateRequest.h"
#include "Libraries/QDCore/KapiPushkeyRequest.h"
#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYItem.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYOAuthSharer.h"
#include "Libraries/QDShell/QDLoginModel.h"
#include "Platform/RunLoop/NSOperationQueue.h"
#include "XQMessengerKit/DataService/WebService/ITTRequestResult.h"
#include "Platform/RunLoop/NSNotificationCenter.h"

namespace {

const std::string kAccountTestDeviceId = "d0000000000000000000000000000000000000c3";
// A public key for the client's textbook RSA (modulus, line feed, exponent); the test
// reads nothing the password becomes.
const std::string kAccountTestPublicKey = "1" + std::string(120, '0') + "9\\n65537";

constexpr const char* kAccountTestStatusPath = "/statuses/update.json";

// The start-up fixture with the microblog service played by the same server: Sina is
// bound, its status updates answer with the status code held here.
class AppDelegateSharingTest : public AppDelegateTest {
protected:
    std::atomic<int> statusAnswer{200};

    void SetUp() override {
        AppDelegateTest::SetUp();
        Configuration::setOverride("sharing.sinaAPIBaseURL", Value(server.origin()));
        server.route("POST", kAccountTestStatusPath,
                     [this](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"id":1})", statusAnswer.load()); });
        RLY::setAuthValueForKeyForSharer("k", RLYOAuthSharer::kAccessKeyKey, "RLYSina");
        RLY::setAuthValueForKeyForSharer("s", RLYOAuthSharer::kAccessSecretKey, "RLYSina");
    }

    size_t posts() { return requestsTo(kAccountTestStatusPath); }
    static size_t queued() {
        auto list = RLY::getOfflineQueueList();
        return list ? list->size() : 0;
    }
    // Runs until the queue's sends have all ended and their answers are handled.
    void waitForTheSends() {
        ASSERT_TRUE(runUntil([] {
            auto queue = RLY::currentHelper()->offlineQueue();
            return queue && queue->operationCount() == 0;
        }));
        settle();
    }
    // A status shared with Sina now.
    static bool share(const std::string& text) {
        auto sina = RLYSharer::sharerOfClass(NSClassFromString("RLYSina"));
        if (!sina) return false;
        sina->setItem(RLYItem::text(text));
        sina->setQuiet(true);
        return sina->tryToSend();
    }
};

}  // namespace

TEST_F(AppDelegateSharingTest, AShareMadeOfflineIsPostedOnceWhenTheNetworkIsBack) {
    ASSERT_TRUE(launch());
    settle();
    Reachability::setSimulatedStatus(NotReachable);
    main->runUntilIdle();
    ASSERT_TRUE(share("新品上架"));
    EXPECT_EQ(queued(), 1u);
    // Becoming active while still offline sends nothing and keeps it.
    delegate->applicationDidBecomeActive(app.get());
    main->runUntilIdle();
    EXPECT_EQ(queued(), 1u);

    Reachability::setSimulatedStatus(ReachableViaWiFi);
    ASSERT_TRUE(runUntil([&] { return posts() == 1; }));
    waitForTheSends();
    EXPECT_EQ(queued(), 0u);
    ASSERT_EQ(posts(), 1u);
    for (const auto& request : server.requests())
        if (request.path == kAccountTestStatusPath) {
            EXPECT_EQ(request.formItems()["status"], "新品上架");
        }

    // Later activations and network changes find nothing more to send.
    delegate->applicationDidBecomeActive(app.get());
    Reachability::setSimulatedStatus(NotReachable);
    Reachability::setSimulatedStatus(ReachableViaWiFi);
    main->runUntilIdle();
    settle();
    EXPECT_EQ(posts(), 1u);
}

TEST_F(AppDelegateSharingTest, AShareLeftQueuedIsPostedAtActivationAndStaysQueuedWhileItFails) {
    // A share the last run could not send.
    Reachability::setSimulatedStatus(NotReachable);
    ASSERT_TRUE(share("上次的分享"));
    Reachability::setSimulatedStatus(ReachableViaWiFi);
    ASSERT_EQ(queued(), 1u);
    statusAnswer = 500;
    // The monitor finding the network at start-up may send it too: each send ends the same way.
    ASSERT_TRUE(launch());
    delegate->applicationDidBecomeActive(app.get());
    ASSERT_TRUE(runUntil([&] { return posts() >= 1; }));
    waitForTheSends();
    EXPECT_EQ(queued(), 1u) << "a refused share stays queued";
    const size_t refused = posts();

    statusAnswer = 200;
    delegate->applicationDidBecomeActive(app.get());
    ASSERT_TRUE(runUntil([&] { return posts() == refused + 1; }));
    waitForTheSends();
    EXPECT_EQ(queued(), 0u);
    delegate->applicationDidBecomeActive(app.get());
    main->runUntilIdle();
    settle();
    EXPECT_EQ(posts(), refused + 1);
}

TEST_F(AppDelegateTest, LoginBindsThePushDeviceToTheUserAndLogoutDetachesIt) {
    using gateway_test::gatewayAnswer;
    serveInTurn(KapiDeviceIdRequest::kCreateDeviceIdMethod, {gatewayAnswer(R"({"device_id":")" + kAccountTestDeviceId + R"("})")});
    serveInTurn(KapiPushkeyRequest::kRegisterMethod, {gatewayAnswer(R"({"push_key":"k1234567"})")});
    serveInTurn(KapiPushdeviceUpdateRequest::kUpdateMethod, {gatewayAnswer("{}")});
    serveInTurn(KAPILoginRequest::kAppTokenMethod,
                {gatewayAnswer(R"({"pubKey":")" + kAccountTestPublicKey + R"(","token":"t-1"})")});
    serveInTurn(KAPILoginRequest::kLoginMethod,
                {gatewayAnswer(R"({"voxSession":"vs-1","sid":"sid-1","nick":"buyer","userId":"12345","token":"auto-1","ecode":"ec-1"})")});
    ASSERT_TRUE(launch());
    // The device id's answer starts the push key's request: wait for the flow's end, not for a quiet moment.
    ASSERT_TRUE(runUntil([] { return bool(KapiPushkeyRequest::getPushkey()); }))
        << "the start-up's device and push-key flow";
    settle();

    auto updates = [this] {
        std::vector<TestHTTPRequest> found;
        for (const auto& request : server.requests())
            if (request.queryItem("api") == KapiPushdeviceUpdateRequest::kUpdateMethod) found.push_back(request);
        return found;
    };
    auto boundName = [] {
        return NSUserDefaults::standardUserDefaults()->stringForKey(KapiPushdeviceUpdateRequest::kUserNameKey);
    };
    ASSERT_TRUE(updates().empty());

    // The login screen's model logs "buyer" in.
    auto login = std::make_shared<QDLoginModel>();
    login->setUsername("buyer");
    login->setPassword("secret-pw");
    login->login();
    ASSERT_TRUE(runUntil([&] { return boundName().has_value(); }));
    settle();
    ASSERT_EQ(updates().size(), 1u);
    EXPECT_EQ(updates()[0].queryItem("sid"), "sid-1");
    EXPECT_EQ(test_support::json(updates()[0].queryItem("data"))["deviceId"].stringValue(), kAccountTestDeviceId);
    EXPECT_EQ(boundName(), "buyer");

    // "确定" of my information's logout confirmation; the main screen clears the session
    // with the real login gate.
    if (previousGate) ClassRegistry::add(previousGate);
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        QDXMainViewController::kDidLogoutNotification, Value(), Value::dictionary({{"userNick", Value("buyer")}}));
    ASSERT_TRUE(runUntil([&] { return !boundName().has_value(); }));
    settle();
    EXPECT_FALSE(VOX::isLoggedIn());
    EXPECT_EQ(updates().size(), 2u);
}

TEST_F(AppDelegateTest, AWebServiceErrorIsShownInTheAlertOfTheShellHooks) {
    ASSERT_TRUE(launch());
    ITTRequestResult(Value(500), Value("发送太频繁")).showErrorMessage();
    main->runUntilIdle();
    auto alert = lastAlert();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->message(), "发送太频繁");
    EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "确定");
}
