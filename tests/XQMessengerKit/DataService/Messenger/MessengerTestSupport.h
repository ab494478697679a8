// Fixture of the messaging client tests: a fresh home, a virtual clock, a
// loopback messaging server (with its allot lookup) and a loopback HTTP server
// for the web services, a core (IosNet) on an engine of its own, a fresh shared
// Messenger on it, and a recorder of the kMessenger notifications.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Audio/AudioServices.h"
#include "Platform/Device/PushRegistration.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"
#include "Tools/LoopbackServers/IMServer/TestIMServer.h"
#include "Support/RunLoop/NotificationRecording.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/DataService/WebService/WebServiceCollaborators.h"
#include "XQMessengerKit/inet/IosNet.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/INetImpl.h"
#include "XQMessengerKit/DataService/Utility/Base64.h"

namespace messenger_test {

// Ids the tests share: a product-site seller, a friend, and the owner of a store the tests fill directly.
inline constexpr const char* kSeller = "vovuduraseller";
inline constexpr const char* kFriend = "cnhkelpofriend";
inline constexpr const char* kStoreUser = "vovuduraMe";

inline std::string base64(const std::string& text) {
    return XQMessengerKit::Base64::encode(Bytes(text.begin(), text.end()));
}

using Row = std::shared_ptr<NSManagedObject>;

inline const char* const kMessengerNotifications[] = {
    kMessengerBeginLoginToServer, kMessengerLogining,          kMessengerLoginSuccess,
    kMessengerLoginSuccessByQuenda, kMessengerLoginNeedCheckCode, kMessengerLoginWrongCheckCode,
    kMessengerLoginFailed,        kMessengerLogout,            kMessengerForceDisconnected,
};

class MessengerTest : public ::testing::Test, protected NotificationRecording {
protected:
    std::unique_ptr<TemporaryHome> home = std::make_unique<TemporaryHome>();
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<NSRunLoop> main = NSRunLoop::mainRunLoop();
    std::unique_ptr<TestIMServer> server;
    TestHTTPServer web;
    std::shared_ptr<INetImpl> engine;
    std::shared_ptr<IosNet> net;
    std::shared_ptr<Messenger> messenger;
    // Called on the posting thread for each recorded notification.
    std::function<void(const std::string&)> onNote;
    std::vector<std::shared_ptr<NSObject>> tokens;
    MessengerLog::Sink previousSink;

    void SetUp() override {
        clock = VirtualClock::install();
        main->runUntilIdle();
        previousSink = MessengerLog::setSink([](const std::string&) {});
        server = std::make_unique<TestIMServer>();
        Configuration::setOverride("messaging.allotScheme", Value("http"));
        Configuration::setOverride("hosts.messagingLookup", Value("127.0.0.1"));
        Configuration::setOverride("messaging.allotPort", Value(int(server->allotServer().port())));
        Configuration::setOverride("hosts.messagingWebServiceBaseURL", Value(web.origin()));
        web.setFallback([](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"code":200})"); });
        env()->setUrlRequestHost(web.origin());
        for (const char* name : kMessengerNotifications) {
            tokens.push_back(NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
                name, Value(), [this](const std::shared_ptr<NSNotification>& n) {
                    notes.emplace_back(n->name(), n->object());
                    if (onNote) onNote(n->name());
                }));
        }
        engine = std::make_shared<INetImpl>();
        net = std::make_shared<IosNet>(engine);
        messenger = Messenger::startFreshSharedMessengerForTesting(net);
    }

    void TearDown() override {
        messenger.reset();
        Messenger::endSharedMessengerForTesting();
        server->setAllotAnswer(TestHTTPResponse::text(""));
        server->allotServer().releaseStalled();
        web.releaseStalled();
        net->shutdown();
        net.reset();
        engine.reset();
        main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        main->runUntilIdle();
        for (auto& token : tokens) NSNotificationCenter::defaultCenter()->removeObserver(token);
        server.reset();
        WebServiceCollaborators::reset();
        PushRegistration::reset();
        AudioServicesClearPlayedSystemSounds();
        Configuration::clearOverrides();
        MessengerLog::setSink(previousSink);
        Clock::setCurrent(nullptr);
        home.reset();
    }

    static std::shared_ptr<DataEnvironment> env() { return DataEnvironment::sharedDataEnvironment(); }
    static std::shared_ptr<NSUserDefaults> defaults() { return NSUserDefaults::standardUserDefaults(); }

    bool runUntil(const std::function<bool()>& condition, double seconds = 10) {
        return main->runUntil(condition, seconds);
    }
    // Moves virtual time and lets the HTTP client look at it.
    void advance(double seconds) {
        clock->advance(seconds);
        HTTPEngine::shared().sync();
    }

    // Runs the call on this thread while another thread moves the virtual clock:
    // the core's logout waits 0.5 s of the clock on the calling thread. The clock
    // moves once `ready` holds (so a packet the call sends gets out before the
    // connection is dropped), or after 5 s of real time, and only while the calling
    // thread sleeps on it, exactly to its wake-up time: the other threads of the
    // client see no more time pass than the call itself waits. A call that does not
    // sleep on the clock for 5 s of real time gets it moved in small steps.
    void withClockRunning(const std::function<void()>& call, const std::function<bool()>& ready = {}) {
        std::atomic<bool> done{false};
        const auto caller = std::this_thread::get_id();
        std::thread pusher([&] {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            auto lastSleep = std::chrono::steady_clock::now();
            while (!done.load()) {
                const auto realNow = std::chrono::steady_clock::now();
                if (!ready || ready() || realNow > giveUp) {
                    if (auto wake = clock->sleepDeadline(caller)) {
                        lastSleep = realNow;
                        if (*wake > clock->now()) clock->advance(*wake - clock->now());
                    } else if (realNow - lastSleep > std::chrono::seconds(5)) {
                        clock->advance(0.05);
                    }
                }
                std::this_thread::yield();
            }
        });
        call();
        done = true;
        pusher.join();
    }


    // A logged-in account in the environment (no connection), as a login on the
    // loopback server leaves it.
    void storeAccount(const std::string& userId, const std::string& token = "stored-token") {
        env()->saveLoginedUserInfoUseridNicknameLogintokenLoginSrvs(userId, userId, "nick of " + userId, token,
                                                                    Value::array({Value(server->address())}));
    }
    static std::shared_ptr<NSManagedObjectContext> context() { return env()->managedObjectContext(); }
    static std::vector<Row> rows(const char* entity, const NSPredicate& predicate = {}) {
        return NSManagedObjectContextXQInterface::getObjectsWithEntityName(context(), entity, predicate);
    }
    static Row insert(const char* entity, const Dictionary& values = {}) {
        auto row = context()->insertNewObjectForEntityForName(entity);
        EXPECT_NE(row, nullptr) << entity;
        if (row) row->setValuesForKeysWithDictionary(values);
        return row;
    }

    // A real login of the user on the loopback server, up to kMessengerLoginSuccess.
    void logInOnServer(const std::string& userId = "buyer") {
        const size_t before = noteCount(kMessengerLoginSuccess);
        messenger->loginToServerWithUserIdAndTokenAndSiteAndCheckCodeAndAuthCodeUrlAndPwType(
            server->allotURL(), userId, std::string("secret-token"), std::string(Messenger::kProductSitePrefix),
            std::nullopt, std::nullopt, 3);
        ASSERT_TRUE(runUntil([&] { return noteCount(kMessengerLoginSuccess) == before + 1; }));
    }

    // The login thread's success notification with the given result, as the core posts it.
    static void postLoginSuccess(const std::string& userId, int64_t baseNumber, const std::string& nickname = "nick") {
        Dictionary result{{kIOSNetKeyBaseNumber, Value(static_cast<long long>(baseNumber))},
                          {kIOSNetKeyLoginId, Value(userId)},
                          {kIOSNetKeyUserId, Value(userId)},
                          {kIOSNetKeyNickname, Value(nickname)},
                          {kIOSNetKeyToken, Value("login-token")},
                          {kIOSNetKeyNewestVersion, Value("2.0")},
                          {kIOSNetKeyNewestVersionURL, Value("http://example.invalid/v")},
                          {kIOSNetKeyNewestVersionDesc, Value("desc")}};
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kIOSNetNotificationLoginSuccess,
                                                                          Value(std::move(result)));
    }
};

}  // namespace messenger_test
