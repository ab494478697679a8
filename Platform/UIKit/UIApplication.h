// The application: its delegate and life-cycle events, its windows and key window,
// the interface orientation, the count of "ignore interaction" requests, the icon
// badge and URL opening. Life-cycle events come from the application runner (and
// from tests) through the "simulate" entry points below, which call the delegate
// and post the matching notifications.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Device/PushRegistration.h"
#include "Platform/Device/UILocalNotification.h"
#include "Platform/RunLoop/BackgroundTasks.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/UIKit/UIResponder.h"

class UIWindow;
class UIEvent;
class UIApplication;

enum UIInterfaceOrientation {
    UIInterfaceOrientationPortrait = 1,
    UIInterfaceOrientationPortraitUpsideDown = 2,
    UIInterfaceOrientationLandscapeLeft = 4,
    UIInterfaceOrientationLandscapeRight = 3,
};
inline bool UIInterfaceOrientationIsLandscape(UIInterfaceOrientation o) {
    return o == UIInterfaceOrientationLandscapeLeft || o == UIInterfaceOrientationLandscapeRight;
}
inline bool UIInterfaceOrientationIsPortrait(UIInterfaceOrientation o) { return !UIInterfaceOrientationIsLandscape(o); }

enum UIApplicationState { UIApplicationStateActive = 0, UIApplicationStateInactive = 1, UIApplicationStateBackground = 2 };



inline constexpr const char* UIApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* UIApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* UIApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
inline constexpr const char* UIApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
inline constexpr const char* UIApplicationLaunchOptionsURLKey = "UIApplicationLaunchOptionsURLKey";
inline constexpr const char* UIApplicationLaunchOptionsSourceApplicationKey = "UIApplicationLaunchOptionsSourceApplicationKey";
inline constexpr const char* UIApplicationLaunchOptionsRemoteNotificationKey =
    "UIApplicationLaunchOptionsRemoteNotificationKey";

// Optional messages of the application delegate.
class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;
    virtual bool applicationDidFinishLaunchingWithOptions(UIApplication* app, const Value& launchOptions) { return true; }
    virtual void applicationDidBecomeActive(UIApplication* app) {}
    virtual void applicationWillResignActive(UIApplication* app) {}
    virtual void applicationDidEnterBackground(UIApplication* app) {}
    virtual void applicationWillEnterForeground(UIApplication* app) {}
    virtual void applicationWillTerminate(UIApplication* app) {}
    virtual void applicationDidReceiveMemoryWarning(UIApplication* app) {}
    virtual bool applicationOpenURLSourceApplicationAnnotation(UIApplication* app, const std::string& url,
                                                               const std::string& sourceApplication,
                                                               const Value& annotation) {
        return false;
    }
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication* app, const Bytes& token) {}
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication* app,
                                                                             const std::shared_ptr<NSError>& error) {}
    virtual void applicationDidReceiveRemoteNotification(UIApplication* app, const Value& userInfo) {}
};

class UIApplication : public UIResponder {
    QD_CLASS(UIApplication, UIResponder)
public:
    static std::shared_ptr<UIApplication> sharedApplication();

    // The application keeps its delegate.
    const std::shared_ptr<UIApplicationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<UIApplicationDelegate> d) { delegate_ = std::move(d); }
    // Safe to read from any thread.
    UIApplicationState applicationState() const { return state_.load(); }

    // ---- windows
    std::shared_ptr<UIWindow> keyWindow() const { return keyWindow_.lock(); }
    // The visible windows, lowest level first (in the order they were shown within a level).
    std::vector<std::shared_ptr<UIWindow>> windows() const;

    // ---- touches
    // Touches are dropped while any begin has not been matched by an end.
    void beginIgnoringInteractionEvents();
    void endIgnoringInteractionEvents();
    bool isIgnoringInteractionEvents() const;
    // Delivers a touch event to the window of its touches.
    void sendEvent(UIEvent* event);
    // The delegate when it is a responder.
    std::shared_ptr<UIResponder> nextResponder() const override;

    // ---- status bar and orientation
    UIInterfaceOrientation statusBarOrientation() const { return orientation_; }
    // Sets the orientation without asking any controller (start-up configuration);
    // visible windows lay out their root views for it.
    void setStatusBarOrientation(UIInterfaceOrientation o, bool animated = false);
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    // In screen space; empty when hidden.
    CGRect statusBarFrame() const;
    // Asks the key window's root controller and, when it agrees, rotates the interface:
    // will-rotate, the views laid out in an animation of the duration together with
    // will-animate-rotation, did-rotate when the animation has ended. False when refused.
    bool rotateToInterfaceOrientation(UIInterfaceOrientation o, double duration = 0.4);

    // ---- badge, URLs, notifications, background tasks
    // The badge and the local notifications are kept by LocalNotificationCenter.
    int64_t applicationIconBadgeNumber() const;
    void setApplicationIconBadgeNumber(int64_t n);
    void scheduleLocalNotification(std::shared_ptr<UILocalNotification> notification);
    std::vector<std::shared_ptr<UILocalNotification>> scheduledLocalNotifications() const;
    void cancelAllLocalNotifications();
    // Hands the URL to the system: recorded, and a web address also goes to the system
    // opener when one is installed (URLOpener::setSystemOpener: the runner's window installs
    // the desktop's browser; tests and headless runs have none). False for a URL whose
    // scheme no application handles.
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;
    const std::vector<std::string>& openedURLs() const { return opened_; }
    // Schemes handled by other applications; "http", "https", "mailto", "itms" and "itms-apps" by default.
    void registerExternalURLScheme(const std::string& scheme);
    // Remote-notification registration is PushRegistration's (safe from any thread).
    void registerForRemoteNotificationTypes(unsigned types);
    unsigned enabledRemoteNotificationTypes() const;
    void unregisterForRemoteNotifications();
    UIBackgroundTaskIdentifier beginBackgroundTaskWithExpirationHandler(std::function<void()> handler);
    void endBackgroundTask(UIBackgroundTaskIdentifier identifier);
    size_t backgroundTaskCount() const { return backgroundTasks_.size(); }

    // ---- events from the runner and tests
    // did-finish-launching (delegate, then notification), then becoming active. The
    // delegate's answer is returned.
    bool simulateLaunchWithOptions(const Value& launchOptions = {});
    void simulateBecomeActive();
    void simulateResignActive();
    void simulateEnterBackground();
    void simulateEnterForeground();
    void simulateTerminate();
    // The delegate, the notification and every view controller.
    void simulateMemoryWarning();
    bool simulateOpenURL(const std::string& url, const std::string& sourceApplication = "", const Value& annotation = {});
    void simulateRemoteNotification(const Value& userInfo);
    void simulateRemoteNotificationRegistration(const Bytes& token);
    void simulateRemoteNotificationRegistrationFailure(const std::shared_ptr<NSError>& error);

    // Used by windows.
    void windowVisibilityChanged(UIWindow* window, bool visible);
    void windowBecameKey(UIWindow* window);

    // Back to the state at process start (tests).
    void resetForTesting();

    // Posts one of the notifications above on the default notification centre.
    void postNotification(const char* name, NSObject* sender, const Value& userInfo = {});

private:

    std::shared_ptr<UIApplicationDelegate> delegate_;
    std::atomic<UIApplicationState> state_{UIApplicationStateInactive};
    std::weak_ptr<UIWindow> keyWindow_;
    std::vector<std::weak_ptr<UIWindow>> windows_;
    UIInterfaceOrientation orientation_ = UIInterfaceOrientationPortrait;
    bool statusBarHidden_ = false;
    std::vector<std::string> opened_;
    std::vector<std::string> schemes_{"http", "https", "mailto", "itms", "itms-apps"};
    std::map<UIBackgroundTaskIdentifier, std::function<void()>> backgroundTasks_;
    UIBackgroundTaskIdentifier nextTask_ = 1;
};

// Creates the application and its delegate (by class name, through the runtime),
// launches it and runs the main run loop until it is stopped.
int UIApplicationMain(int argc, char** argv, const std::string& principalClassName, const std::string& delegateClassName);
