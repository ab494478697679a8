// The application's delegate: brings every service up in a fixed order, builds the one
// window with the main screen as its root, and answers the application's events
// (activation, resigning, the push token, remote notifications, URLs from other
// applications). It also owns two small duties for the life of the process: the daily
// start statistic with the version check, and the messaging badge refresh.
//
// Start-up (applicationDidFinishLaunchingWithOptions), each step a method of its own:
// setupUserTrack, initalApplicationEnvironment, resetSession, setupHollo, setupWindow,
// setupMainViewController, setupPush, processLaunchingOptions, then the cookies are
// cleared and the cache-size check is queued off the main thread.
//
// Daily statistic: the very first activation sends "startup1" only; afterwards the first
// activation of a day sends "startup" and checks the version, and a timer re-runs the
// statistic at 00:00:10 of the next day of the device's time zone, re-arming itself.
//
// Remote-notification payloads: the URL is the "url" text, the alert text "aps"."alert"
// when "aps" is a dictionary; a value that is not text counts as absent.
//
// Everything runs on the main run loop; the delayed opens (0.33 s), the badge debounce
// (0.01 s) and the midnight timer are delayed performs on this object.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"
#include "Platform/TableFramework/Model/ModelDelegate.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"

class NSNotification;
class NSURL;
class QDAppConfiguration;
class QDXCheckVersionModel;
class QDXMainViewController;
class Reachability;
class UIWindow;

class AppDelegate : public NSObject, public UIApplicationDelegate, public ModelDelegate, public UIAlertViewDelegate {
    QD_CLASS(AppDelegate, NSObject)
public:
    // User defaults.
    static constexpr const char* kFirstRunKey = "user_has_first_run_preference";
    static constexpr const char* kLastRunDateKey = "user_last_run_date_preference";
    // Service environment.
    static constexpr const char* kChannelIdPrefix = "206200@quenda_ipad";
    static constexpr const char* kCoinwellClientSignature = "tclient=ipad";
    static constexpr const char* kInitialTrackingChannel = "AppStore";
    static constexpr const char* kClassToPageMapResource = "Class2PageMap";
    static constexpr double kRequestTimeoutSeconds = 20.0;
    static constexpr size_t kImageCachePixels = 3200000;
    // Messaging.
    static constexpr const char* kHolloClientVersion = "1.1.1_IPHONE_QD";
    static constexpr const char* kHolloUserIdPrefix = "vovudura";
    static constexpr const char* kBadgeNotification = "hollo_notification_QDNotificationCountView";
    static constexpr double kBadgeDelaySeconds = 0.01;
    // Statistic actions.
    static constexpr const char* kFirstStartAction = "startup1";
    static constexpr const char* kStartAction = "startup";
    static constexpr const char* kHolloLoginAction = "qvlogin";
    // Seconds after local midnight when the next day's statistic runs.
    static constexpr double kNextDayStatisticOffset = 10;
    // URLs from a launching notification and from other applications.
    static constexpr double kOpenURLDelaySeconds = 0.33;
    static constexpr const char* kPortalTarget = "_portal";
    static constexpr int kRemotePushEventId = 3001;
    static constexpr const char* kRemotePushEventName = "RemotePushNotification";
    // Alerts.
    static constexpr int64_t kNewVersionAlertTag = 1001;
    static constexpr int64_t kRemoteNotificationAlertTag = 1002;
    static constexpr const char* kRemoteNotificationTitle = "趣达";
    static constexpr const char* kIgnoreButton = "忽略";
    static constexpr const char* kViewButton = "查看";
    static constexpr const char* kAcknowledgeButton = "知道了";
    static constexpr const char* kNewVersionTitleFormat = "发现新版本 %@";
    static constexpr const char* kLaterButton = "稍后再说";
    static constexpr const char* kUpdateNowButton = "立即去更新";

    AppDelegate() = default;
    ~AppDelegate() override;

    // ---- application events
    bool applicationDidFinishLaunchingWithOptions(UIApplication* app, const Value& launchOptions) override;
    void applicationDidBecomeActive(UIApplication* app) override;
    void applicationWillResignActive(UIApplication* app) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication* app, const Bytes& token) override;
    void applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication* app,
                                                                     const std::shared_ptr<NSError>& error) override;
    void applicationDidReceiveRemoteNotification(UIApplication* app, const Value& userInfo) override;
    // Opens the URL 0.33 s later; always YES.
    bool applicationOpenURLSourceApplicationAnnotation(UIApplication* app, const std::string& url,
                                                       const std::string& sourceApplication,
                                                       const Value& annotation) override;
    void applicationDidReceiveMemoryWarning(UIApplication* app) override;

    // ---- the version check's model delegate and the alerts' delegate
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int64_t buttonIndex) override;

    // ---- state
    const std::shared_ptr<UIWindow>& window() const { return window_; }
    const std::shared_ptr<QDXMainViewController>& mainViewController() const { return mainViewController_; }
    const std::shared_ptr<NSURL>& portalNavigationURL() const { return portalNavigationURL_; }
    bool haveSetStartUp() const { return haveSetStartUp_; }
    // Made on first use.
    std::shared_ptr<QDAppConfiguration> appConfiguration();
    // Made on first use, with this object among its delegates.
    std::shared_ptr<QDXCheckVersionModel> checkVersionModel();
    // The monitor of the main web host, made by the first setupHollo of the process.
    static std::shared_ptr<Reachability> hostReachability();

    // ---- payloads and URLs
    static std::shared_ptr<NSURL> getURLFromRemotePushNotificationUserInfo(const Value& userInfo);
    static std::optional<std::string> getAlertMessageFromRemotePushNotificationUserInfo(const Value& userInfo);
    // Opens the URL on the portal's stack through the navigator; NO for nil or while the
    // window's root is not the main screen.
    bool handlePortalNavigationURL(const std::shared_ptr<NSURL>& url);

    // ---- daily statistic, version check, messaging glue
    void statUserRunApp();
    void checkNewVersion();
    void didHolloFinishLogin(const std::shared_ptr<NSNotification>& notification);
    void didHolloNeedRefreshUnreadMessages(const std::shared_ptr<NSNotification>& notification);
    void setHolloUnreadMessageCountBadge();
    // The network is back: the shares kept while offline are sent.
    void networkReachabilityChanged(const std::shared_ptr<NSNotification>& notification);
    // Local midnight of the day of `now` in the default time zone.
    static Date localMidnightOf(Date now);
    // Seconds from `now` to 00:00:10 of the next local day.
    static double secondsUntilNextDayStatistic(Date now);

protected:
    // The start-up steps, in their order.
    virtual void setupUserTrack();
    virtual void initalApplicationEnvironment();
    virtual void resetSession();
    virtual void setupHollo();
    virtual void setupWindow();
    virtual void setupMainViewController();
    virtual void setupPush();
    virtual void processLaunchingOptions(const Value& launchOptions);
    virtual void cleanUpAtLaunch();

private:
    void recordRemotePushEvent(const std::shared_ptr<NSURL>& url);
    void openLater(const std::shared_ptr<NSURL>& url);
    void showRemoteNotificationAlert(const std::string& text, const std::shared_ptr<NSURL>& url);

    bool haveSetStartUp_ = false;
    std::shared_ptr<QDAppConfiguration> appConfiguration_;
    std::shared_ptr<QDXCheckVersionModel> checkVersionModel_;
    std::shared_ptr<NSURL> portalNavigationURL_;
    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<QDXMainViewController> mainViewController_;
    bool observingHollo_ = false;
    bool observingNetwork_ = false;
};
