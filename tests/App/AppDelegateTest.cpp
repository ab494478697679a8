// The application delegate: the start-up steps in order with what each leaves behind, the
// launching notification, the daily start statistic over days and midnight, remote
// notifications, URLs from other applications and the version alert.
#include <gtest/gtest.h>

#include "AppDelegateTestSupport.h"
#include "Libraries/QDCore/QDPushCenter.h"
#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Libraries/QDHollo/User/QDHolloUser.h"
#include "Libraries/QDHollo/iPad/QDHolloiPadHelper.h"
#include "Libraries/QDPageKit/QDPageKitiPadHelper.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDShell/QDXNavigator.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUtility/QDUserHelper.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/URLCache.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/TableFramework/Style/StyleSheet.h"
#include "Support/UserTrack/TrackedRecords.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"

// The test screen and login-gate classes whose made() and completions() counts the cases read.
QD_IMPLEMENT_CLASS(AppEventsTestScreen)
QD_IMPLEMENT_CLASS(AppEventsTestGate)

namespace {

// Opening this URL builds an AppEventsTestScreen, which raises AppEventsTestScreen::made() by one.
constexpr const char* kTestScreenURL = "controller://AppEventsTestScreen";
// 32 bytes, unlike the fixture's blocks.
constexpr const char* kOtherSigningBlock = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";

// The records of event 3001 in the trace files.
std::vector<std::string> remotePushRecords(const std::string& home) {
    // Matches the event number and name between "||" separators, so only records carrying that
    // exact field pair are kept.
    std::vector<std::string> found;
    for (const auto& record : trackedRecords(home))
        if (record.find("||3001||RemotePushNotification||") != std::string::npos) found.push_back(record);
    return found;
}

}  // namespace

// Overrides and a cookie are put in place before launch, so the checks can attribute each effect
// to a start-up step. For example, the gateway key override must come back from VOX::appKey.
TEST_F(AppDelegateTest, StartUpRunsItsStepsInOrderAndLeavesEachServiceReady) {
    storeSession();
    Configuration::setOverride("keys.gatewayAppKey", Value("87654321"));
    Configuration::setOverride("serviceClient.signingBlock1", Value(kOtherSigningBlock));
    // This one cookie is what cookiesBeforeCleanUp counts. After launch, the cookie store must be
    // empty.
    NSHTTPCookieStorage::sharedHTTPCookieStorage()->setCookiesFromResponseHeaders({"track=1; Path=/"}, "127.0.0.1", "/");
    // Needed because the expected TTID below ends with the bundle version.
    const std::string bundleVersion = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleVersion").stringValue();
    ASSERT_FALSE(bundleVersion.empty());

    // Each check runs from afterStep right after the step of the same name, so it sees what that
    // step left before later steps change anything. Steps without an entry, such as setupWindow
    // and setupPush, are checked only through the order asserted below.
    std::map<std::string, std::function<void()>> checks = {
        {"setupUserTrack",
         [] {
             EXPECT_EQ(QDUserTrack::channel(), "AppStore");
             EXPECT_TRUE(QDUserTrack::autoPageLeaveDisabled());
             // The resource's class-to-page map is in use.
             EXPECT_EQ(QDUserTrack::getPageName(Value("QDXMainViewController")), "Page_Home");
             // A SIGABRT handler other than the default shows that the user-track step installed
             // one.
             struct sigaction abortAction {};
             sigaction(SIGABRT, nullptr, &abortAction);
             EXPECT_NE(abortAction.sa_handler, SIG_DFL);
         }},
        {"initalApplicationEnvironment",
         [&] {
             // The channel set by the first step is replaced here by 206200, which is also the
             // TTID's prefix.
             EXPECT_EQ(VOX::wapTTID(), "206200@quenda_ipad_" + bundleVersion);
             EXPECT_EQ(QDUserTrack::channel(), "206200");
             EXPECT_EQ(VOX::coinwellClientSignature(), "&tclient=ipad");
             EXPECT_EQ(VOX::appKey(), "87654321");
             // The override holds a different signing block, so a match proves the override was
             // read and decoded.
             EXPECT_EQ(VOX::signingBlock1(), Base64::decode(kOtherSigningBlock));
             EXPECT_TRUE(std::dynamic_pointer_cast<QDXStyleSheet>(StyleSheet::globalStyleSheet()));
             EXPECT_TRUE(std::dynamic_pointer_cast<QDXNavigator>(QDUINavigator::navigator()));
             EXPECT_EQ(QDGlobal::globalObject()->appUpdateURL(), SystemHelper::appUpdateURL());
             EXPECT_EQ(URLRequestQueue::mainQueue()->defaultTimeout(), 20.0);
             EXPECT_EQ(URLRequestQueue::mainQueue()->maxContentLength(), 0u);
             EXPECT_EQ(URLCache::sharedCache()->maxPixelCount(), 3200000u);
             EXPECT_TRUE(std::dynamic_pointer_cast<QDPageKitiPadHelper>(QDPageKitHelper::defaultHelper()));
         }},
        {"resetSession",
         [] {
             EXPECT_TRUE(VOX::isLoggedIn());
             EXPECT_EQ(QDUserHelper::userNick(), "buyer");
         }},
        {"setupHollo",
         [] {
             EXPECT_EQ(DataEnvironment::sharedDataEnvironment()->getCurrentAppVer(), "1.1.1_IPHONE_QD");
             // At this point, auto-login has not been armed.
             EXPECT_FALSE(Messenger::sharedMessenger()->isAutoLoginArmed());
             EXPECT_TRUE(std::dynamic_pointer_cast<QDHolloiPadHelper>(QDHolloHelper::defaultHelper()));
             auto user = QDHolloUser::currentUser();
             EXPECT_EQ(user->originalUserId(), "buyer");
             // The messaging id is "vovudura" followed by the app nick "buyer".
             EXPECT_EQ(user->holloUserId(), "vovudurabuyer");
             EXPECT_EQ(user->password(), "secret-pw");
             // One monitor per process, made by the first start-up of the test program.
             ASSERT_TRUE(AppDelegate::hostReachability());
             EXPECT_FALSE(AppDelegate::hostReachability()->hostName().empty());
         }},
        {"setupMainViewController",
         [&] {
             EXPECT_EQ(delegate->window()->rootViewController(), delegate->mainViewController());
             EXPECT_TRUE(delegate->window()->isKeyWindow());
             EXPECT_EQ(QDXVozContainerHelper::mainViewController(), delegate->mainViewController());
         }},
    };
    delegate = std::make_shared<RecordingAppDelegate>();
    delegate->afterStep = [&](const std::string& step) {
        SCOPED_TRACE(step);
        // The count guard matters: operator[] on an absent step would insert an empty function,
        // and calling it would throw std::bad_function_call.
        if (checks.count(step)) checks[step]();
    };
    app->setDelegate(delegate);
    EXPECT_TRUE(app->simulateLaunchWithOptions());
    main->runUntilIdle();

    // The steps must run in exactly this order.
    EXPECT_EQ(delegate->steps,
              (std::vector<std::string>{"setupUserTrack", "initalApplicationEnvironment", "resetSession", "setupHollo",
                                        "setupWindow", "setupMainViewController", "setupPush",
                                        "processLaunchingOptions", "cleanUpAtLaunch"}));
    EXPECT_EQ(delegate->mainBeforeItsStep, nullptr);
    EXPECT_TRUE(delegate->mainViewController());
    // The stored session was re-checked, and the device-id flow started once.
    settle();
    // Each request adds 0 or 1 to each counter, according to its api item.
    size_t checkLogins = 0, deviceIds = 0;
    for (const auto& request : server.requests()) {
        checkLogins += request.queryItem("api") == QDSession::kCheckLoginMethod;
        deviceIds += request.queryItem("api") == KapiDeviceIdRequest::kCreateDeviceIdMethod;
    }
    EXPECT_EQ(checkLogins, 1u);
    EXPECT_EQ(deviceIds, 1u);
    // Cookies were there until the clean-up.
    EXPECT_EQ(delegate->cookiesBeforeCleanUp, 1u);
    EXPECT_TRUE(NSHTTPCookieStorage::sharedHTTPCookieStorage()->cookies().empty());

    // A later launch in the same process keeps the one reachability monitor.
    auto monitor = AppDelegate::hostReachability();
    launch();
    EXPECT_EQ(AppDelegate::hostReachability(), monitor);
}

// The launch itself writes one trace record naming the URL. The screen opens only after the
// launch, and the 0.32 s and 0.33 s checks show the delay lies between them.
TEST_F(AppDelegateTest, ALaunchingNotificationIsRecordedAndItsURLOpensAThirdOfASecondLater) {
    Value payload = Value::dictionary({{"aps", Value::dictionary({{"alert", Value("新品上架")}})},
                                       {"url", Value(kTestScreenURL)}});
    ASSERT_TRUE(launch(Value::dictionary({{UIApplicationLaunchOptionsRemoteNotificationKey, payload}})));
    auto records = remotePushRecords(home.path());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find("Page_AppDelegate||3001||RemotePushNotification||" + std::string(kTestScreenURL)),
              std::string::npos)
        << records[0];
    EXPECT_FALSE(testScreenOnPortal());
    advance(0.32);
    EXPECT_FALSE(testScreenOnPortal());
    advance(0.01);
    EXPECT_TRUE(testScreenOnPortal());
    // A launching notification opens its URL without an alert.
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
}

// Each case sets the stored first-run flag and last-run day, launches, then advances the clock in
// steps. After launch and after every step, the beacon actions and version checks sent so far must
// match.
TEST_F(AppDelegateTest, DailyStartStatisticTable) {
    struct Step {
        double advanceSeconds;
        bool reactivate;
        std::vector<std::string> actions;  // every beacon so far
        // Total version checks expected so far.
        size_t versionChecks;
    };
    struct Case {
        const char* name;
        bool firstRunDone;
        std::optional<double> lastRunDaysAgo;  // the stored day, counted back from today
        std::vector<std::string> actionsAtLaunch;
        size_t checksAtLaunch;
        bool timerArmed;
        std::vector<Step> then;
    };
    // Launches are at 08:00 local time; 16 h later is midnight.
    const double toMidnight = 16 * 3600;
    // Launches are at 08:00, so in "active over midnight" 16 h + 9 s ends 9 s after midnight with
    // nothing new sent. One more second reaches 10 s past midnight and sends a second beacon and
    // check, and a further day sends a third. In "first activation", the timer is not armed, so
    // passing midnight adds nothing.
    const Case cases[] = {
        {"first activation", false, std::nullopt, {"startup1"}, 0, false, {{toMidnight + 60, false, {"startup1"}, 0}}},
        {"again the same day", true, 0.0, {}, 0, true, {{3600, true, {}, 0}}},
        {"first activation of a new day", true, 1.0, {"startup"}, 1, true, {{3600, true, {"startup"}, 1}}},
        {"no day stored yet", true, std::nullopt, {"startup"}, 1, true, {}},
        {"active over midnight",
         true,
         3.0,
         {"startup"},
         1,
         true,
         {{toMidnight + 9, false, {"startup"}, 1},
          {1, false, {"startup", "startup"}, 2},
          {86400, false, {"startup", "startup", "startup"}, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        auto defaults = NSUserDefaults::standardUserDefaults();
        defaults->removeObjectForKey(AppDelegate::kFirstRunKey);
        defaults->removeObjectForKey(AppDelegate::kLastRunDateKey);
        if (c.firstRunDone) defaults->setBoolForKey(true, AppDelegate::kFirstRunKey);
        // The stored day is today's local midnight minus whole days, for example 3 × 86400 s back
        // for "active over midnight".
        Date today = AppDelegate::localMidnightOf(NSDateNow());
        if (c.lastRunDaysAgo)
            defaults->setObjectForKey(Value(Date{today.timeIntervalSince1970 - *c.lastRunDaysAgo * 86400}),
                                      AppDelegate::kLastRunDateKey);

        ASSERT_TRUE(launch());
        // The requests go out from the main loop after the launch: wait for those expected
        // (a busy machine may not have sent them when the first answers are in), then settle.
        runUntil([&] { return versionChecks() >= c.checksAtLaunch && beaconActions().size() >= c.actionsAtLaunch.size(); });
        // Waits until no more requests are pending, so the exact comparisons below also catch
        // extra requests.
        settle();
        EXPECT_EQ(beaconActions(), c.actionsAtLaunch);
        EXPECT_EQ(versionChecks(), c.checksAtLaunch);
        EXPECT_EQ(delegate->haveSetStartUp(), c.timerArmed);
        // Whatever was stored before, the launch stores today's midnight.
        EXPECT_EQ(defaults->objectForKey(AppDelegate::kLastRunDateKey).dateValue(), today);
        // The new-device flag is the stored first-run flag: NO through the first start-up.
        EXPECT_EQ(delegate->newDeviceFlagAtStartUp, c.firstRunDone ? 1 : 0);
        // After launch, QDIsNewDevice returns 1 in every case.
        EXPECT_EQ(QDIsNewDevice(), 1);
        // Off screen, the portal's banners stop turning: hours pass without frames.
        delegate->window()->setRootViewController(nullptr);
        main->runUntilIdle();
        for (const Step& step : c.then) {
            advance(step.advanceSeconds);
            // Reactivating within the same day must send nothing more, as the 3600 s steps show.
            if (step.reactivate) {
                app->simulateResignActive();
                app->simulateBecomeActive();
            }
            runUntil([&] { return versionChecks() >= step.versionChecks && beaconActions().size() >= step.actions.size(); });
            settle();
            EXPECT_EQ(beaconActions(), step.actions) << "after " << step.advanceSeconds << " s";
            EXPECT_EQ(versionChecks(), step.versionChecks) << "after " << step.advanceSeconds << " s";
        }
        // The delegate is detached and its pending timed calls cancelled before the reference is
        // dropped, so nothing it scheduled fires in the next case.
        app->simulateResignActive();
        app->setDelegate(nullptr);
        cancelPreviousPerformRequestsWithTarget(delegate.get());
        delegate.reset();
        main->runUntilIdle();
        // Each case starts at 08:00 of a day of its own.
        clock->setTimeIntervalSince1970(today.timeIntervalSince1970 + 5 * 86400 + 8 * 3600);
    }
}

// All cases use the Berlin zone. From 00:30 on 2013-03-31, midnight is 23.5 wall-clock hours away,
// but an hour is skipped, leaving 22.5 h + 10 s. In October, an hour repeats, giving 24.5 h + 10
// s. Exactly at midnight, the next statistic is a full day plus 10 s away.
TEST_F(AppDelegateTest, TheNextDayStatisticIsAtTenSecondsPastMidnightEvenOnAClockChange) {
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Europe/Berlin"));
    struct Case {
        const char* now;  // local time
        double seconds;
    } cases[] = {
        {"2013-01-01 08:00:00", 16 * 3600 + 10},
        {"2013-01-01 23:59:59", 11},
        {"2013-01-01 00:00:00", 86410},
        // The clocks go forward an hour that night and back an hour in October.
        {"2013-03-31 00:30:00", 22.5 * 3600 + 10},
        {"2013-10-27 00:30:00", 24.5 * 3600 + 10},
    };
    auto formatter = std::make_shared<NSDateFormatter>();
    formatter->setDateFormat("yyyy-MM-dd HH:mm:ss");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        // The strings carry no zone and are read by the formatter set up above.
        auto now = formatter->dateFromString(c.now);
        ASSERT_TRUE(now);
        EXPECT_DOUBLE_EQ(AppDelegate::secondsUntilNextDayStatistic(*now), c.seconds);
    }
}

// While inactive, the URL opens directly and a trace record is written. While active, text shows
// an alert and nothing is recorded. A non-text or empty alert, or an aps that is not a dictionary,
// opens the URL without an alert.
TEST_F(AppDelegateTest, RemoteNotificationsTable) {
    struct Case {
        const char* name;
        bool active;
        bool mainIsRoot;
        Value payload;
        std::vector<std::string> alertButtons;  // empty: no alert
        const char* press;                      // the alert button pressed, or nullptr
        bool opens;
        bool recorded;
    };
    // Leaves out aps or url when the given value is nil, so cases can omit either.
    auto payload = [](Value alert, Value url) {
        Dictionary d;
        if (!alert.isNil()) d.set("aps", Value::dictionary({{"alert", alert}}));
        if (!url.isNil()) d.set("url", url);
        return Value(d);
    };
    const Value url(kTestScreenURL);
    // A URL that is not text leaves only the text, giving a single-button alert.
    const Case cases[] = {
        {"inactive with a URL", false, true, payload(Value("促销"), url), {}, nullptr, true, true},
        {"inactive without a URL", false, true, payload(Value("促销"), Value()), {}, nullptr, false, true},
        {"active, text and URL, view", true, true, payload(Value("促销"), url), {"忽略", "查看"}, "查看", true, false},
        {"active, text and URL, ignore", true, true, payload(Value("促销"), url), {"忽略", "查看"}, "忽略", false, false},
        {"active, text only", true, true, payload(Value("促销"), Value()), {"知道了"}, "知道了", false, false},
        {"active, URL only", true, true, payload(Value(), url), {}, nullptr, true, false},
        {"active, empty text", true, true, payload(Value(""), url), {}, nullptr, true, false},
        {"active, alert not text", true, true, payload(Value(7), url), {}, nullptr, true, false},
        {"active, url not text", true, true, payload(Value("促销"), Value(12)), {"知道了"}, "知道了", false, false},
        {"aps not a dictionary", true, true, Value::dictionary({{"aps", Value("促销")}, {"url", url}}), {}, nullptr,
         true, false},
        {"inactive, main screen not the root", false, false, payload(Value(), url), {}, nullptr, false, true},
    };
    ASSERT_TRUE(launch());
    auto placeholder = std::make_shared<UIViewController>();
    size_t recordsBefore = remotePushRecords(home.path()).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIAlertView::resetForTesting();
        const int screensBefore = AppEventsTestScreen::made();
        // Swapping the root before changing state lets the last case show that nothing opens when
        // another controller is root, even while inactive.
        delegate->window()->setRootViewController(c.mainIsRoot ? std::static_pointer_cast<UIViewController>(mainScreen())
                                                              : placeholder);
        main->runUntilIdle();
        if (c.active) app->simulateBecomeActive();
        else app->simulateResignActive();

        app->simulateRemoteNotification(c.payload);
        main->runUntilIdle();
        auto alert = lastAlert();
        if (c.alertButtons.empty()) {
            EXPECT_EQ(alert, nullptr);
        } else {
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->title(), "趣达");
            EXPECT_EQ(alert->message(), "促销");
            EXPECT_EQ(alert->buttonTitles(), c.alertButtons);
            // While the alert is up, no screen has been built yet.
            EXPECT_EQ(AppEventsTestScreen::made(), screensBefore);
            pressAlertButton(alert, c.press);
            main->runUntilIdle();
        }
        EXPECT_EQ(AppEventsTestScreen::made() - screensBefore, c.opens ? 1 : 0);
        if (c.opens) EXPECT_TRUE(testScreenOnPortal());
        size_t records = remotePushRecords(home.path()).size();
        EXPECT_EQ(records - recordsBefore, c.recorded ? 1u : 0u);
        // The baseline moves forward each case, so each case counts only its own records.
        recordsBefore = records;
    }
    // Restores the main screen as root for the fixture's teardown.
    delegate->window()->setRootViewController(mainScreen());
}

TEST_F(AppDelegateTest, AnIgnoredNotificationKeepsItsURLUntilTheNextAlertReplacesIt) {
    ASSERT_TRUE(launch());
    auto notify = [&](const char* text, const std::string& url) {
        app->simulateRemoteNotification(Value::dictionary(
            {{"aps", Value::dictionary({{"alert", Value(text)}})}, {"url", Value(url)}}));
        main->runUntilIdle();
    };
    notify("第一条", kTestScreenURL);
    // Ignoring keeps the URL as the pending portal URL.
    pressAlertButton(lastAlert(), "忽略");
    ASSERT_TRUE(delegate->portalNavigationURL());
    EXPECT_EQ(delegate->portalNavigationURL()->absoluteString(), kTestScreenURL);
    // The second alert replaces the kept URL before any button is pressed.
    notify("第二条", "quenda://go/my_shopping_cart");
    EXPECT_EQ(delegate->portalNavigationURL()->absoluteString(), "quenda://go/my_shopping_cart");
    // Viewing clears the pending URL.
    pressAlertButton(lastAlert(), "查看");
    EXPECT_EQ(delegate->portalNavigationURL(), nullptr);
    // The cart switch asked the login gate; the first URL was never opened.
    EXPECT_EQ(AppEventsTestGate::completions().size(), 1u);
    EXPECT_FALSE(testScreenOnPortal());
}

TEST_F(AppDelegateTest, PushTokensArriveAsLowerCaseHexAndFailuresAreIgnored) {
    ASSERT_TRUE(launch());
    // Each byte becomes two lower-case hex digits: AB 01 FF 3C gives "ab01ff3c".
    app->simulateRemoteNotificationRegistration(Bytes{0xAB, 0x01, 0xFF, 0x3c});
    EXPECT_EQ(QDPushCenter::sharePushCenter()->pushToken(), "ab01ff3c");
    // A failure leaves the stored token unchanged.
    app->simulateRemoteNotificationRegistrationFailure(NSError::make("push", 3010, "no push here"));
    EXPECT_EQ(QDPushCenter::sharePushCenter()->pushToken(), "ab01ff3c");
}

TEST_F(AppDelegateTest, URLsFromOtherApplicationsOpenOnThePortalAThirdOfASecondLater) {
    ASSERT_TRUE(launch());
    EXPECT_TRUE(app->simulateOpenURL(kTestScreenURL, "com.example.browser"));
    main->runUntilIdle();
    EXPECT_FALSE(testScreenOnPortal());
    advance(0.33);
    EXPECT_TRUE(testScreenOnPortal());

    // The cart: the portal module first, then the cart behind the login gate.
    mainScreen()->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleHistory, false);
    EXPECT_TRUE(app->simulateOpenURL("quenda://go/my_shopping_cart"));
    advance(0.33);
    ASSERT_EQ(AppEventsTestGate::completions().size(), 1u);
    // Calling the gate's completion with true lets the cart switch finish.
    AppEventsTestGate::completions()[0](true);
    main->runUntilIdle();
    EXPECT_EQ(mainScreen()->toolbarController()->toolbar()->selectedIndex(), QDXMainViewController::kCartIndex);

    // While something else is the root, nothing opens; the answer is still YES.
    delegate->window()->setRootViewController(std::make_shared<UIViewController>());
    EXPECT_TRUE(app->simulateOpenURL("quenda://go/my_shopping_cart"));
    advance(0.33);
    EXPECT_EQ(AppEventsTestGate::completions().size(), 1u);
    EXPECT_FALSE(delegate->handlePortalNavigationURL(NSURL::URLWithString(kTestScreenURL)));
    delegate->window()->setRootViewController(mainScreen());
    // A null URL is refused even with the main screen as root.
    EXPECT_FALSE(delegate->handlePortalNavigationURL(nullptr));
}

// An alert appears only for a newer version with a non-empty update address.
TEST_F(AppDelegateTest, VersionAlertTable) {
    struct Case {
        const char* name;
        std::string answer;
        bool alert;
    } cases[] = {
        {"newer with an address", R"({"version":"2.1","notes":"更快更稳","update_url":"https://store.example/quenda"})",
         true},
        {"newer without an address", R"({"version":"2.1","notes":"更快更稳","update_url":""})", false},
        {"the running version", R"({"version":"2.0","notes":"","update_url":"https://store.example/quenda"})", false},
        {"an older one", R"({"version":"1.9","notes":"","update_url":"https://store.example/quenda"})", false},
    };
    ASSERT_TRUE(launch());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIAlertView::resetForTesting();
        {
            // The fixture's server reads versionAnswer, so writes go under its mutex.
            std::lock_guard<std::mutex> lock(mutex);
            versionAnswer = c.answer;
        }
        size_t before = versionChecks();
        delegate->checkNewVersion();
        // Waits for both the new request and the model to finish loading, so the alert decision
        // has been made.
        ASSERT_TRUE(runUntil([&] { return versionChecks() > before && !delegate->checkVersionModel()->isLoading(); }));
        main->runUntilIdle();
        auto alert = lastAlert();
        ASSERT_EQ(alert != nullptr, c.alert);
        if (!alert) continue;
        EXPECT_EQ(alert->title(), "发现新版本 2.1");
        EXPECT_EQ(alert->message(), "更快更稳");
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"稍后再说", "立即去更新"}));
        pressAlertButton(alert, "稍后再说");
        EXPECT_TRUE(app->openedURLs().empty());
        // Finishing the load again shows the alert anew, so its other button can be pressed, and
        // that press opens the update address.
        delegate->modelDidFinishLoad(delegate->checkVersionModel());
        pressAlertButton(lastAlert(), "立即去更新");
        EXPECT_EQ(app->openedURLs(), (std::vector<std::string>{"https://store.example/quenda"}));
    }

    // Another model's answer is not the delegate's business.
    UIAlertView::resetForTesting();
    auto other = std::make_shared<QDXCheckVersionModel>();
    other->setNewestVersion(std::string("9.0"));
    other->setUpdateURL(NSURL::URLWithString("https://store.example/other"));
    ASSERT_TRUE(other->needUpdate());
    // Though this model needs an update, no alert appears because it is not the delegate's own
    // model.
    delegate->modelDidFinishLoad(other);
    EXPECT_EQ(lastAlert(), nullptr);
}
