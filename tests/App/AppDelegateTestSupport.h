// What the application delegate's tests share: the loopback server playing every host
// (gateway and open platform, the main web host with the portal documents and the version
// check, the mobile home with the activity beacon, the push registration), a pinned
// configuration and time zone, a virtual clock from 2013-01-01 08:00 in Shanghai, a stand-in
// login gate, a screen that "controller" URLs can open, and a delegate that records its
// start-up steps with what each one left behind.
#pragma once

#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "App/AppDelegate.h"
#include "App/ShellHooks.h"
#include "BeaconRetries.h"
#include "Libraries/QDCore/KapiDeviceIdRequest.h"
#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDShell/QDXCheckVersionModel.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDShell/SystemHelper.h"
#include "Platform/Device/LocalNotificationCenter.h"
#include "Platform/Device/Reachability.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/Runtime/ClassRegistryTesting.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Gateway/LoopbackGatewayTest.h"
#include "Support/UIKit/ShownAlerts.h"

// A screen "controller://AppEventsTestScreen" opens; counts how many were made.
class AppEventsTestScreen : public UIViewController {
    QD_CLASS(AppEventsTestScreen, UIViewController)
public:
    AppEventsTestScreen() { ++made(); }
    static int& made() {
        static int count = 0;
        return count;
    }
};

// The login gate: keeps every completion it is given.
class AppEventsTestGate : public NSObject {
    QD_CLASS(AppEventsTestGate, NSObject)
public:
    static std::vector<std::function<void(bool)>>& completions() {
        static std::vector<std::function<void(bool)>> list;
        return list;
    }
    static void authorizeWithCompletion(std::function<void(bool)> completion) {
        completions().push_back(std::move(completion));
    }
    static ::Class standInClass() {
        static const ::Class cls = ::qdMakeClass<AppEventsTestGate>(
            QDXMainViewController::kAuthorizerClass, NSObject::staticClass(), +[](ClassBuilder<AppEventsTestGate>& b) {
                b.classSelector("authorizeWithCompletion:", &AppEventsTestGate::authorizeWithCompletion);
            });
        return cls;
    }
};

// The delegate with its start-up steps recorded in order, and the facts the test asks
// about taken at the step where they change.
class RecordingAppDelegate : public AppDelegate {
public:
    std::vector<std::string> steps;
    std::shared_ptr<UIViewController> mainBeforeItsStep;
    int newDeviceFlagAtStartUp = -1;
    size_t cookiesBeforeCleanUp = 0;
    // Called after each step with its name.
    std::function<void(const std::string&)> afterStep;

    // Public: the messaging tests run this step alone.
    void setupHollo() override { run("setupHollo", [&] { AppDelegate::setupHollo(); }); }

protected:
    void setupUserTrack() override { run("setupUserTrack", [&] { AppDelegate::setupUserTrack(); }); }
    void initalApplicationEnvironment() override {
        run("initalApplicationEnvironment", [&] { AppDelegate::initalApplicationEnvironment(); });
    }
    void resetSession() override { run("resetSession", [&] { AppDelegate::resetSession(); }); }
    void setupWindow() override { run("setupWindow", [&] { AppDelegate::setupWindow(); }); }
    void setupMainViewController() override {
        mainBeforeItsStep = QDXVozContainerHelper::mainViewController();
        run("setupMainViewController", [&] { AppDelegate::setupMainViewController(); });
    }
    void setupPush() override {
        run("setupPush", [&] { AppDelegate::setupPush(); });
        newDeviceFlagAtStartUp = QDIsNewDevice();
    }
    void processLaunchingOptions(const Value& options) override {
        run("processLaunchingOptions", [&] { AppDelegate::processLaunchingOptions(options); });
    }
    void cleanUpAtLaunch() override {
        cookiesBeforeCleanUp = NSHTTPCookieStorage::sharedHTTPCookieStorage()->cookies().size();
        run("cleanUpAtLaunch", [&] { AppDelegate::cleanUpAtLaunch(); });
    }

private:
    void run(const std::string& name, const std::function<void()>& step) {
        step();
        steps.push_back(name);
        if (afterStep) afterStep(name);
    }
};

class AppDelegateTest : public gateway_test::LoopbackGatewayTest {
protected:
    static constexpr int kCrashSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGPIPE};

    std::shared_ptr<UIApplication> app = UIApplication::sharedApplication();
    std::shared_ptr<RecordingAppDelegate> delegate;
    ::Class previousGate;
    std::map<int, struct sigaction> savedSignals;
    std::string versionAnswer = R"({"version":"2.0","notes":"","update_url":""})";

    void SetUp() override {
        LoopbackGatewayTest::SetUp();
        // The crash handler the start-up turns on would outlive the test.
        for (int s : kCrashSignals) sigaction(s, nullptr, &savedSignals[s]);
        ShellHooks::install();
        app->resetForTesting();
        app->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
        UIAlertView::resetForTesting();
        URLOpener::clearOpenedURLs();
        LocalNotificationCenter::reset();
        for (const char* key : {"hosts.mainWebBaseURL", "hosts.mobileHomeBaseURL", "hosts.pushRegistrationBaseURL"})
            Configuration::setOverride(key, Value(server.origin()));
        Configuration::setOverride("system.reachabilityPollSeconds", Value(3600.0));
        Reachability::setSimulatedStatus(ReachableViaWiFi);
        server.route(SystemHelper::kCheckVersionPath, [this](const TestHTTPRequest&) {
            std::lock_guard<std::mutex> lock(mutex);
            return TestHTTPResponse::json(versionAnswer);
        });
        // Beacons, portal documents and pictures: a plain answer, so nothing retries.
        server.setFallback([](const TestHTTPRequest&) { return TestHTTPResponse::text("{}"); });
        previousGate = NSClassFromString(QDXMainViewController::kAuthorizerClass);
        ClassRegistry::add(AppEventsTestGate::standInClass());
        AppEventsTestGate::completions().clear();
    }

    void TearDown() override {
        for (auto& alert : UIAlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        UIAlertView::resetForTesting();
        if (delegate && delegate->window()) delegate->window()->setRootViewController(nullptr);
        QDXVozContainerHelper::setMainViewController(nullptr);
        QDOrientation::setRootViewController(std::make_shared<UIViewController>());
        app->setDelegate(nullptr);
        // The pending next-day statistic holds the delegate.
        if (delegate) cancelPreviousPerformRequestsWithTarget(delegate.get());
        delegate.reset();
        main->runUntilIdle();
        app->resetForTesting();
        AppEventsTestGate::completions().clear();
        if (previousGate) ClassRegistry::add(previousGate);
        else ClassRegistryTesting::removeClassNamed(QDXMainViewController::kAuthorizerClass);
        for (auto& [s, action] : savedSignals) sigaction(s, &action, nullptr);
        Reachability::setSimulatedStatus(std::nullopt);
        LoopbackGatewayTest::TearDown();
        beacon_test::endBeaconRetries();
    }

    // The delegate made and the application launched with the options; answers the delegate's answer.
    bool launch(const Value& options = {}) {
        if (delegate) cancelPreviousPerformRequestsWithTarget(delegate.get());
        delegate = std::make_shared<RecordingAppDelegate>();
        app->setDelegate(delegate);
        bool answer = app->simulateLaunchWithOptions(options);
        main->runUntilIdle();
        return answer;
    }

    // A stored login of "buyer", as an earlier launch leaves it.
    void storeSession() {
        logIn("sess-42", "sid-77", "buyer");
        QDSDKStoreUsername("buyer");
        QDSDKStorePassword("secret-pw");
        QDSession::sharedSession()->saveSession();
        VOX::clearSession();
        serveInTurn(QDSession::kCheckLoginMethod, {gateway_test::gatewayAnswer("{}")});
    }

    // What the activity beacon was sent for, in order.
    std::vector<std::string> beaconActions() {
        std::vector<std::string> actions;
        for (const auto& request : server.requests())
            if (request.path == SystemHelper::kBeaconPath) actions.push_back(request.queryItem("clt_act"));
        return actions;
    }
    size_t requestsTo(const std::string& path) {
        size_t n = 0;
        for (const auto& request : server.requests()) n += request.path == path;
        return n;
    }
    size_t versionChecks() { return requestsTo(SystemHelper::kCheckVersionPath); }
    // Runs until every request sent so far has been answered and handled.
    void settle() {
        runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
        main->runUntilIdle();
    }

    std::shared_ptr<QDXMainViewController> mainScreen() { return delegate ? delegate->mainViewController() : nullptr; }
    // The screens on the portal's stack.
    std::vector<std::shared_ptr<UIViewController>> portalStack() {
        auto stack = mainScreen() ? mainScreen()->portalNavigationController() : nullptr;
        return stack ? stack->viewControllers() : std::vector<std::shared_ptr<UIViewController>>{};
    }
    bool testScreenOnPortal() {
        auto stack = portalStack();
        return !stack.empty() && stack.back()->isKindOfClass(AppEventsTestScreen::staticClass());
    }

    static std::shared_ptr<UIAlertView> lastAlert() { return alert_test::lastShownAlert(); }
    static void pressAlertButton(const std::shared_ptr<UIAlertView>& alert, const std::string& title) {
        alert_test::pressAlertButton(alert, title);
    }
};
