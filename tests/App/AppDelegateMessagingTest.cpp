// The application delegate's messaging glue on the loopback messaging server: the
// identity handed to the messaging user, a finished messaging login, the re-login on
// activation after a short sleep and the give-up after a long one, the logout on
// resigning, the icon badge, and the debounced unread badge.
#include <gtest/gtest.h>

#include "AppDelegateTestSupport.h"
#include "Libraries/QDHollo/HolloUserTestSupport.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/RunLoop/PerformSelector.h"

namespace {

// A plain function, so it can be installed as NSDate's clock. SetUp installs it and TearDown
// resets the clock to null.
double appMessagingWallClock() { return Clock::currentTimeIntervalSince1970(); }

// A messaging-user fixture with an app logged in as "abc", a delegate whose messaging is set up,
// and every badge notification recorded.
class AppDelegateMessagingTest : public hollo_user_test::HolloUserTest {
protected:
    std::shared_ptr<UIApplication> app = UIApplication::sharedApplication();
    std::shared_ptr<RecordingAppDelegate> delegate;
    // The userInfo of each badge notification, in arrival order, filled by the observer that SetUp
    // registers.
    std::vector<Value> badges;
    std::shared_ptr<NSObject> badgeToken;

    void SetUp() override {
        HolloUserTest::SetUp();
        NSDateSetClock(&appMessagingWallClock);
        app->resetForTesting();
        // Both web host settings point at the fixture's web server, so the beacon requests counted
        // by beaconsFor arrive there.
        for (const char* key : {"hosts.mainWebBaseURL", "hosts.mobileHomeBaseURL"})
            Configuration::setOverride(key, Value(web.origin()));
        // An hour-long poll interval, far beyond the few minutes these tests advance the clock.
        Configuration::setOverride("system.reachabilityPollSeconds", Value(3600.0));
        // The app user "abc" is logged in, with the session password in the keychain.
        VOX::setSession(std::string("sess"));
        VOX::setWapSID(std::string("sid"));
        VOX::setUserNick(std::string("abc"));
        QDSDKStorePassword("p");
        // The messaging user starts with no identity, so the identity checked in the first test
        // can only have come from setupHollo below.
        user->setOriginalUserId(std::nullopt);
        user->setHolloUserId(std::nullopt);
        user->setPassword(std::nullopt);
        // The observer is registered before setupHollo, so badges posted during setup are captured
        // too.
        badgeToken = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            AppDelegate::kBadgeNotification, Value(),
            [this](const std::shared_ptr<NSNotification>& n) { badges.push_back(n->userInfo()); });
        delegate = std::make_shared<RecordingAppDelegate>();
        delegate->setupHollo();
    }
    void TearDown() override {
        // The observer goes first, so notifications posted during the rest of teardown no longer
        // reach badges.
        NSNotificationCenter::defaultCenter()->removeObserver(badgeToken);
        // The pending next-day statistic holds the delegate.
        cancelPreviousPerformRequestsWithTarget(delegate.get());
        delegate.reset();
        app->resetForTesting();
        VOX::clearSession();
        NSDateSetClock(nullptr);
        HolloUserTest::TearDown();
        beacon_test::endBeaconRetries();
    }

    // Each request whose path is the beacon path and whose clt_act item equals action adds 1,
    // since the bool converts to 0 or 1.
    size_t beaconsFor(const std::string& action) {
        size_t n = 0;
        for (const auto& request : web.requests())
            n += request.path == SystemHelper::kBeaconPath && request.queryItem("clt_act") == action;
        return n;
    }
    // Drains the main loop afterwards, so work queued by resigning has run before the test checks
    // the user.
    void resign() {
        withClockRunning([&] { delegate->applicationWillResignActive(app.get()); });
        main->runUntilIdle();
    }
    void activate() {
        delegate->applicationDidBecomeActive(app.get());
        main->runUntilIdle();
    }
};

}  // namespace

// Each round logs out at its end, so the next round's login is counted afresh against the beacon
// count taken before it.
TEST_F(AppDelegateMessagingTest, AFinishedLoginIsCountedAndSetsTheMessagePreferences) {
    // The start-up's identity: the app nick, "vovudura" + nick, the keychain's password.
    EXPECT_EQ(user->originalUserId(), "abc");
    EXPECT_EQ(user->holloUserId(), "vovuduraabc");
    EXPECT_EQ(user->password(), "p");

    for (bool sound : {false, true}) {
        SCOPED_TRACE(sound);
        QDPrefsHelper::setEnableHolloNewMessageSound(sound);
        const size_t before = beaconsFor("qvlogin");
        logInOnTheServer();
        ASSERT_TRUE(runUntil([&] { return beaconsFor("qvlogin") == before + 1; }));
        auto info = env()->getUserInfo();
        ASSERT_NE(info, nullptr);
        // The sound preference set just before the login is copied into messageSound, while
        // vibration is always off.
        EXPECT_EQ(info->valueForKey("messageSound").boolValue(), sound);
        EXPECT_EQ(info->valueForKey("messageVibration").boolValue(), false);
        EXPECT_FALSE(context()->hasChanges());
        logOutOfTheServer();
    }
}

// The cut-off lies between 299 and 301 seconds of sleep. At 299 s, activation starts exactly one
// login and clears the icon badge. At 301 s, it gives up without starting one.
TEST_F(AppDelegateMessagingTest, ActivationLogsInAgainAfterAShortSleepAndGivesUpAfterALongOne) {
    logInOnTheServer();
    const double beforeSleep = NSDateNow().timeIntervalSince1970;
    resign();
    EXPECT_FALSE(user->isLogined());
    // Resigning logs out and records a hibernation time between the moment before resigning and
    // now.
    ASSERT_TRUE(user->hibernatedDatetime());
    EXPECT_GE(user->hibernatedDatetime()->timeIntervalSince1970, beforeSleep);
    EXPECT_LE(user->hibernatedDatetime()->timeIntervalSince1970, NSDateNow().timeIntervalSince1970);

    const size_t starts = holloCount(NOTIFICATION_HOLLO_DID_START_LOGIN);
    clock->advance(299);
    app->setApplicationIconBadgeNumber(4);
    activate();
    EXPECT_EQ(app->applicationIconBadgeNumber(), 0);
    EXPECT_EQ(holloCount(NOTIFICATION_HOLLO_DID_START_LOGIN), starts + 1);
    ASSERT_TRUE(runUntil([&] { return user->isLogined(); }));
    EXPECT_EQ(holloCount(NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN), 0u);

    resign();
    clock->advance(301);
    activate();
    EXPECT_EQ(holloCount(NOTIFICATION_HOLLO_DID_START_LOGIN), starts + 1);
    EXPECT_EQ(holloCount(NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN), 1u);
    EXPECT_FALSE(user->isLogining());

    // Logged out of the app: activation leaves messaging alone.
    VOX::clearSession();
    // With the app session cleared, neither the start count nor the give-up count moves on
    // activation.
    resign();
    activate();
    EXPECT_EQ(holloCount(NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN), 1u);
    EXPECT_EQ(holloCount(NOTIFICATION_HOLLO_DID_START_LOGIN), starts + 1);
}

// Two stored sessions with 2 and 3 unread messages give the expected total of 5.
TEST_F(AppDelegateMessagingTest, ABurstOfUnreadRequestsGivesOneBadgeWithTheUnreadCount) {
    storeAccount(messenger_test::kStoreUser);
    insert("QVSession", {{"sessionId", "vovuduraa"}, {"unreadCount", 2}, {"latestTime", Value(Date{100})}});
    insert("QVSession", {{"sessionId", "vovudurab"}, {"unreadCount", 3}, {"latestTime", Value(Date{200})}});
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    // The first count sets up the user's watch over the unread sessions.
    EXPECT_EQ(user->unreadMessageCount(), 5);
    clock->advance(1);
    main->runUntilIdle();
    // Badges from the first count are dropped, so only the burst below is measured.
    badges.clear();

    // Ten posts 0.9 ms apart. The last is posted at 8.1 ms and the loop ends at 9.0 ms, 0.9 ms
    // after it, and still no badge has appeared.
    for (int i = 0; i < 10; ++i) {
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_NEED_REFRESH_UNREAD_MESSAGES);
        clock->advance(0.0009);
    }
    EXPECT_TRUE(badges.empty());
    // This brings the clock to 10.8 ms after the last post. Running the loop then delivers exactly
    // one badge, with the count 2 + 3 = 5 compared as text.
    clock->advance(0.0099);
    main->runUntilIdle();
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0]["newCount"].stringValue(), "5");
    EXPECT_EQ(badges[0]["showCount"].stringValue(), "0");
    EXPECT_EQ(badges[0]["isAnimated"].stringValue(), "1");
    // One further second brings no second badge, so the whole burst was merged into one.
    clock->advance(1);
    EXPECT_EQ(badges.size(), 1u);
}
