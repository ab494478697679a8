/*
 * Runs the application's delegate: it brings the tracking, service, session, messaging, window and
 * push services up in a fixed order at launch, then answers activation, resigning, push, alert and
 * URL events. Launch URLs and URLs from other applications are opened later by a delayed perform
 * of handlePortalNavigationURL:. That method only acts while the window's root is the main view
 * controller set up at launch. Three pieces of state link the events: the URL of the last
 * remote-notification alert, the lazily made version-check model, and one process-wide
 * reachability monitor. A daily statistic re-arms itself through a delayed perform keyed by its
 * selector name.
 */
#include "App/AppDelegate.h"

#include "Libraries/QDCore/KapiDeviceIdRequest.h"
#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDCore/QDPushCenter.h"
#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Libraries/QDHollo/User/QDHolloUser.h"
#include "Libraries/QDHollo/iPad/QDHolloiPadHelper.h"
#include "Libraries/QDPageKit/QDPageKitiPadHelper.h"
#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDSCrashHandler.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/QDAppConfiguration.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDShell/QDXCacheFileCleaner.h"
#include "Libraries/QDShell/QDXCheckVersionModel.h"
#include "Libraries/QDShell/QDXNavigator.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDShell/SystemHelper.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Controllers/QDXUtility.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUtility/NSData+HexDump.h"
#include "Libraries/QDUtility/QDUserHelper.h"
#include "Platform/Device/Reachability.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/URLCache.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSPropertyListSerialization.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/TableFramework/Controllers/UIViewControllerAdditions.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/TableFramework/Style/StyleSheet.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"

QD_REGISTER_CLASS(AppDelegate, b) {
    using T = AppDelegate;
    // Delayed performs and notification observers reach these by name.
    b.selector("statUserRunApp", &T::statUserRunApp);
    // Each name must match, character for character, the string passed to
    // addObserverSelectorNameObject, performSelectorWithObjectAfterDelay or
    // cancelPreviousPerformRequestsWithTargetSelectorObject below.
    b.selector("handlePortalNavigationURL:", &T::handlePortalNavigationURL);
    b.selector("setHolloUnreadMessageCountBadge", &T::setHolloUnreadMessageCountBadge);
    b.selector("didHolloFinishLogin:", &T::didHolloFinishLogin);
    b.selector("didHolloNeedRefreshUnreadMessages:", &T::didHolloNeedRefreshUnreadMessages);
    b.selector("networkReachabilityChanged:", &T::networkReachabilityChanged);
}

namespace {

// Formatting a date with this pattern and parsing it back drops the time of day; localMidnightOf
// depends on this.
constexpr const char* kDayFormat = "yyyy-MM-dd";
constexpr double kSecondsPerDay = 86400;

// A function-local static, so there is one monitor for the whole process, whichever AppDelegate
// made it. setupHollo creates it only while it is still empty.
std::shared_ptr<Reachability>& processReachability() {
    static std::shared_ptr<Reachability> monitor;
    return monitor;
}

// The text of a payload member, or nothing when it is missing or not text.
std::optional<std::string> payloadText(const Value& container, const char* key) {
    // A container that is not a dictionary, a missing member and a member that is not text all
    // give nullopt. So {"url": 5} yields no URL.
    if (!container.isDictionary() || !container[key].isString()) return std::nullopt;
    return container[key].stringValue();
}

}  // namespace

// Observers are removed only if one was registered. Every delayed perform aimed at this object is
// cancelled, so a pending midnight statistic, badge refresh or URL open cannot run on a destroyed
// delegate.
AppDelegate::~AppDelegate() {
    if (observingHollo_ || observingNetwork_) NSNotificationCenter::defaultCenter()->removeObserver(this);
    if (checkVersionModel_) checkVersionModel_->removeDelegate(this);
    cancelPreviousPerformRequestsWithTarget(this);
}

// ---------------------------------------------------------------- start-up

bool AppDelegate::applicationDidFinishLaunchingWithOptions(UIApplication*, const Value& launchOptions) {
    // Uncaught exceptions until the crash handler takes over: nothing is done with them.
    std::set_terminate(std::abort);
    // The order matters. Session state is loaded before setupHollo reads VOX::isLoggedIn and the
    // nick. The window exists before setupMainViewController dereferences window_. Launch options
    // come last, because handlePortalNavigationURL refuses unless the main view controller is the
    // window's root.
    setupUserTrack();
    initalApplicationEnvironment();
    resetSession();
    setupHollo();
    setupWindow();
    setupMainViewController();
    setupPush();
    processLaunchingOptions(launchOptions);
    cleanUpAtLaunch();
    return true;
}

void AppDelegate::setupUserTrack() {
    // If the resource is missing or its plist fails to parse, no class-to-page map is registered
    // and launch continues.
    if (auto path = NSBundle::mainBundle()->pathForResourceOfType(kClassToPageMapResource, "plist")) {
        auto map = NSPropertyListSerialization::propertyListWithContentsOfFile(*path);
        if (map.ok()) QDUserTrack::registerClassNameToPageMap(*map);
    }
    QDUserTrack::setChannel(std::string(kInitialTrackingChannel));
    QDSCrashHandler::turnOn();
    QDUserTrack::setAutoPageLeaveDisabled(true);
}

void AppDelegate::initalApplicationEnvironment() {
    // The service client tells the tracker of the channel and the account; a failing
    // request may re-login silently; gateway requests carry the device id.
    QDUserTrack::installServiceHooks();
    QDPushCenter::installServiceHooks();
    QDSession::installSessionReactivator();

    // The TTID is the channel prefix and the application version joined by an underscore.
    VOX::setWapTTID(NSString::stringWithFormat("%@_%@", kChannelIdPrefix, SystemHelper::appVersion()));
    VOX::setCoinwellClientSignature(std::string(kCoinwellClientSignature));
    QDSDKConfigureAppFromConfiguration();
    StyleSheet::setGlobalStyleSheet(std::make_shared<QDXStyleSheet>());
    QDUINavigator::setNavigator(std::make_shared<QDXNavigator>());
    QDGlobal::globalObject()->setAppUpdateURL(SystemHelper::appUpdateURL());
    auto queue = URLRequestQueue::mainQueue();
    queue->setMaxContentLength(0);
    queue->setDefaultTimeout(kRequestTimeoutSeconds);
    URLCache::sharedCache()->setMaxPixelCount(kImageCachePixels);
    QDPageKitHelper::setDefaultHelper(std::make_shared<QDPageKitiPadHelper>());
}

// The stored session is loaded before it is reactivated. The user helper's nick is overwritten
// only when VOX has a non-empty nick.
void AppDelegate::resetSession() {
    auto session = QDSession::sharedSession();
    session->loadSession();
    session->reactivateSession();
    std::string nick = VOX::userNick();
    if (!nick.empty()) QDUserHelper::setUserNick(nick);
}

void AppDelegate::setupHollo() {
    DataEnvironment::sharedDataEnvironment()->setCurrentAppVer(kHolloClientVersion);
    Messenger::sharedMessenger()->setAutoLogin(false);
    QDHolloHelper::setDefaultHelper(std::make_shared<QDHolloiPadHelper>());
    // Only for a logged-in user: the messaging id is kHolloUserIdPrefix followed by the VOX nick,
    // and the stored password goes with it.
    if (VOX::isLoggedIn()) {
        auto user = QDHolloUser::currentUser();
        std::string nick = VOX::userNick();
        user->setOriginalUserId(nick);
        user->setHolloUserId(kHolloUserIdPrefix + nick);
        user->setPassword(QDSDKStoredPassword());
    }
    // The observing flags make repeated setupHollo calls register each observer only once. The
    // destructor reads the same flags to decide whether to remove them.
    if (!observingHollo_) {
        auto center = NSNotificationCenter::defaultCenter();
        center->addObserverSelectorNameObject(self<NSObject>(), "didHolloFinishLogin:",
                                              NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY);
        center->addObserverSelectorNameObject(self<NSObject>(), "didHolloNeedRefreshUnreadMessages:",
                                              NOTIFICATION_HOLLO_NEED_REFRESH_UNREAD_MESSAGES);
        observingHollo_ = true;
    }
    // Its change notifications make the messaging user log in again and send the shares kept offline.
    if (!observingNetwork_) {
        NSNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            self<NSObject>(), "networkReachabilityChanged:", kReachabilityChangedNotification);
        observingNetwork_ = true;
    }
    if (!processReachability()) {
        auto base = NSURL::URLWithString(Configuration::stringForKeyPath("hosts.mainWebBaseURL"));
        // When the configured base URL is missing or does not parse, the monitor is made for an
        // empty host name.
        processReachability() = Reachability::reachabilityWithHostName(base ? base->host() : std::string());
        processReachability()->startNotifier();
    }
}

void AppDelegate::setupWindow() { window_ = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds()); }

void AppDelegate::setupMainViewController() {
    // Releases this object's hold on the old controller before the new one is built. The
    // orientation helper and the container helper are then pointed at the same new instance.
    mainViewController_.reset();
    mainViewController_ = QDXMainViewController::init();
    QDOrientation::setRootViewController(mainViewController_);
    QDXVozContainerHelper::setMainViewController(mainViewController_);
    window_->makeKeyAndVisible();
    window_->setRootViewController(mainViewController_);
}

void AppDelegate::setupPush() {
    // This runs before the first activation, so on a fresh install kFirstRunKey is still unset
    // here. statUserRunApp sets it later, on activation.
    QDSetNewDeviceFlag(NSUserDefaults::standardUserDefaults()->boolForKey(kFirstRunKey));
    auto center = QDPushCenter::sharePushCenter();
    center->setFirstRun(QDIsNewDevice() != 0);
    center->registerPush();
}

void AppDelegate::processLaunchingOptions(const Value& launchOptions) {
    // Only a dictionary payload under the remote-notification key counts. A payload without a URL
    // is still recorded, but with an empty URL text.
    if (!launchOptions.isDictionary()) return;
    const Value& payload = launchOptions[UIApplicationLaunchOptionsRemoteNotificationKey];
    if (!payload.isDictionary()) return;
    auto url = getURLFromRemotePushNotificationUserInfo(payload);
    recordRemotePushEvent(url);
    // The open is deferred by openLater rather than called now.
    if (url) openLater(url);
}

void AppDelegate::cleanUpAtLaunch() {
    QDXUtility::cleanCookies();
    QDXCacheFileCleaner::run();
}

// ---------------------------------------------------------------- activation and resigning

void AppDelegate::applicationDidBecomeActive(UIApplication* app) {
    // This runs on every activation. The statistic itself decides whether a new day has begun.
    statUserRunApp();
    RLY::flushOfflineQueue();
    appConfiguration()->sync();
    // The badge is written only when it is above zero, so an already clear badge is left
    // untouched.
    if (app && app->applicationIconBadgeNumber() > 0) app->setApplicationIconBadgeNumber(0);
    if (VOX::isLoggedIn()) {
        auto user = QDHolloUser::currentUser();
        // Only a user who has logged in before is handled. Such a user either logs in again or,
        // when no automatic login is needed, the give-up notification is posted.
        if (user->isLoginedOnce()) {
            if (user->isNeedAutoLogin()) user->autoLogin();
            else NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN);
        }
    }
}

void AppDelegate::applicationWillResignActive(UIApplication*) {
    auto user = QDHolloUser::currentUser();
    // The hibernation time is recorded before the automatic logout, and only for a user who is
    // logged in now.
    if (user->isLogined()) {
        user->setHibernatedDatetime(NSDateNow());
        user->autoLogout();
    }
}

void AppDelegate::applicationDidReceiveMemoryWarning(UIApplication*) { UIViewControllerAdditions::doGarbageCollection(); }

std::shared_ptr<QDAppConfiguration> AppDelegate::appConfiguration() {
    // Created on the first call, for example from the first activation's sync, and kept for the
    // life of the delegate.
    if (!appConfiguration_) appConfiguration_ = std::make_shared<QDAppConfiguration>();
    return appConfiguration_;
}

// ---------------------------------------------------------------- daily statistic and version check

Date AppDelegate::localMidnightOf(Date now) {
    auto formatter = std::make_shared<NSDateFormatter>();
    formatter->setDateFormat(kDayFormat);
    // If the formatted day fails to parse back, `now` itself is returned unchanged.
    return formatter->dateFromString(formatter->stringFromDate(now)).value_or(now);
}

double AppDelegate::secondsUntilNextDayStatistic(Date now) {
    // For example, with now at 15:00 local time: today is 00:00. Adding one day plus three hours
    // gives 03:00 tomorrow, or 02:00 or 04:00 when the clocks change. Its midnight is tomorrow
    // 00:00. Adding the 10 s offset and subtracting now gives 9 h 0 min 10 s, which is 32410 s.
    Date today = localMidnightOf(now);
    // Well inside the next day whether or not the clocks change today.
    Date tomorrow = localMidnightOf(Date{today.timeIntervalSince1970 + kSecondsPerDay + 3 * 3600});
    return tomorrow.timeIntervalSince1970 + kNextDayStatisticOffset - now.timeIntervalSince1970;
}

void AppDelegate::statUserRunApp() {
    Date now = NSDateNow();
    Date today = localMidnightOf(now);
    auto defaults = NSUserDefaults::standardUserDefaults();
    // On the very first run, only the first-start action is sent and today is stored. The method
    // then returns before the timer is armed, so that run sends no "startup" and schedules no
    // midnight re-run.
    if (!defaults->boolForKey(kFirstRunKey)) {
        SystemHelper::statUserAction(kFirstStartAction);
        defaults->setBoolForKey(true, kFirstRunKey);
        defaults->setObjectForKey(Value(today), kLastRunDateKey);
        defaults->synchronize();
        QDSetNewDeviceFlag(1);
        return;
    }
    Value last = defaults->objectForKey(kLastRunDateKey);
    // A missing or non-date stored value counts as a new day. When the timer fires at 00:00:10,
    // the stored date is yesterday's, so this branch sends "startup", checks the version and
    // clears haveSetStartUp_ so the next day's timer is armed.
    if (!last.isDate() || !(last.dateValue() == today)) {
        SystemHelper::statUserAction(kStartAction);
        defaults->setObjectForKey(Value(today), kLastRunDateKey);
        defaults->synchronize();
        checkNewVersion();
        haveSetStartUp_ = false;
    }
    if (!haveSetStartUp_) {
        haveSetStartUp_ = true;
        // Any pending statistic perform is cancelled first, so at most one midnight re-run is ever
        // queued.
        cancelPreviousPerformRequestsWithTargetSelectorObject(this, "statUserRunApp", Value());
        performSelectorWithObjectAfterDelay(self<NSObject>(), "statUserRunApp", Value(),
                                            secondsUntilNextDayStatistic(now));
    }
}

std::shared_ptr<QDXCheckVersionModel> AppDelegate::checkVersionModel() {
    // Made on first use and given this object as a delegate once. The destructor removes that
    // delegate.
    if (!checkVersionModel_) {
        checkVersionModel_ = std::make_shared<QDXCheckVersionModel>();
        checkVersionModel_->addDelegate(self<AppDelegate>());
    }
    return checkVersionModel_;
}

void AppDelegate::checkNewVersion() { checkVersionModel()->check(); }

void AppDelegate::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    // Loads of any other model are ignored. So are loads without an update URL or without
    // needUpdate.
    if (!checkVersionModel_ || model.get() != checkVersionModel_.get()) return;
    if (!checkVersionModel_->updateURL() || !checkVersionModel_->needUpdate()) return;
    auto alert = std::make_shared<UIAlertView>(
        NSString::stringWithFormat(kNewVersionTitleFormat, checkVersionModel_->newestVersion().value_or("")),
        checkVersionModel_->updateNotice().value_or(""), self<AppDelegate>(), std::string(kLaterButton),
        std::vector<std::string>{kUpdateNowButton});
    alert->setTag(kNewVersionAlertTag);
    alert->show();
}

// ---------------------------------------------------------------- alerts

void AppDelegate::alertViewClickedButtonAtIndex(UIAlertView* alertView, int64_t buttonIndex) {
    // A cancel button ("later", "ignore" or "acknowledge") does nothing. Other buttons are routed
    // by the alert's tag.
    if (!alertView || buttonIndex == alertView->cancelButtonIndex()) return;
    if (alertView->tag() == kNewVersionAlertTag) {
        if (checkVersionModel_ && checkVersionModel_->updateURL())
            UIApplication::sharedApplication()->openURL(checkVersionModel_->updateURL()->absoluteString());
    } else if (alertView->tag() == kRemoteNotificationAlertTag) {
        // The stored URL is taken out before it is handled, so the field is empty afterwards
        // whatever the handler does.
        auto url = std::move(portalNavigationURL_);
        portalNavigationURL_.reset();
        handlePortalNavigationURL(url);
    }
}

// ---------------------------------------------------------------- push

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication*, const Bytes& token) {
    // The token bytes are handed to the push center as hexadecimal text.
    QDPushCenter::sharePushCenter()->receivePushTokenFromApple(HexDump::hexval(token));
}

void AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication*,
                                                                              const std::shared_ptr<NSError>& error) {
    QDPushCenter::sharePushCenter()->receivePushTokenFromAppleWithError(error);
}

// A missing, non-text or empty "url" gives nullptr. Otherwise the result is whatever
// NSURL::URLWithString returns for that text.
std::shared_ptr<NSURL> AppDelegate::getURLFromRemotePushNotificationUserInfo(const Value& userInfo) {
    auto text = payloadText(userInfo, "url");
    return text && !text->empty() ? NSURL::URLWithString(*text) : nullptr;
}

std::optional<std::string> AppDelegate::getAlertMessageFromRemotePushNotificationUserInfo(const Value& userInfo) {
    // payloadText itself rejects an "aps" value that is not a dictionary, so {"aps": "hi"} gives
    // no alert text.
    return userInfo.isDictionary() ? payloadText(userInfo["aps"], "alert") : std::nullopt;
}

void AppDelegate::applicationDidReceiveRemoteNotification(UIApplication* app, const Value& userInfo) {
    auto url = getURLFromRemotePushNotificationUserInfo(userInfo);
    // A missing app counts as not active.
    bool active = app && app->applicationState() == UIApplicationStateActive;
    // When not active, the event is recorded and the URL is opened at once, without the delay used
    // for launch options.
    if (!active) {
        recordRemotePushEvent(url);
        if (url) handlePortalNavigationURL(url);
        return;
    }
    auto text = getAlertMessageFromRemotePushNotificationUserInfo(userInfo);
    // In the foreground, non-empty alert text shows an alert and the URL waits for the user's
    // choice. With no text, the URL is opened directly.
    if (text && !text->empty()) showRemoteNotificationAlert(*text, url);
    else if (url) handlePortalNavigationURL(url);
}

void AppDelegate::showRemoteNotificationAlert(const std::string& text, const std::shared_ptr<NSURL>& url) {
    // Kept until the alert is answered. With a URL, the alert offers ignore and view; without one,
    // it offers only the acknowledge button, which is the cancel button and opens nothing.
    portalNavigationURL_ = url;
    std::shared_ptr<UIAlertView> alert;
    if (url) {
        alert = std::make_shared<UIAlertView>(kRemoteNotificationTitle, text, self<AppDelegate>(),
                                              std::string(kIgnoreButton), std::vector<std::string>{kViewButton});
    } else {
        alert = std::make_shared<UIAlertView>(kRemoteNotificationTitle, text, self<AppDelegate>(),
                                              std::string(kAcknowledgeButton), std::vector<std::string>{});
    }
    alert->setTag(kRemoteNotificationAlertTag);
    alert->show();
}

void AppDelegate::recordRemotePushEvent(const std::shared_ptr<NSURL>& url) {
    // The URL text is the event's first argument, or empty when there is no URL. The last argument
    // is always empty.
    QDUserTrack::trackPageEventIdArg1Arg2Arg3(Value(self<NSObject>()), kRemotePushEventId, kRemotePushEventName,
                                              url ? url->absoluteString() : std::string(), "");
}

// ---------------------------------------------------------------- URLs

bool AppDelegate::applicationOpenURLSourceApplicationAnnotation(UIApplication*, const std::string& url,
                                                                const std::string&, const Value&) {
    // This returns true even when the text does not parse as a URL. In that case the delayed
    // handler receives nil and returns false.
    openLater(NSURL::URLWithString(url));
    return true;
}

void AppDelegate::openLater(const std::shared_ptr<NSURL>& url) {
    // The URL travels wrapped in a Value and is handled on the main run loop after
    // kOpenURLDelaySeconds.
    performSelectorWithObjectAfterDelay(self<NSObject>(), "handlePortalNavigationURL:", Value(url),
                                        kOpenURLDelaySeconds);
}

bool AppDelegate::handlePortalNavigationURL(const std::shared_ptr<NSURL>& url) {
    // Refuses for a nil URL, before the window or main controller exist, and while any other
    // controller is the window's root.
    if (!url || !window_ || !mainViewController_ || window_->rootViewController() != mainViewController_)
        return false;
    auto action = QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(
        url->absoluteString(), std::string(kPortalTarget),
        QDTransitionStyle(QDGlobal::globalObject()->defaultTransitionStyle()), nullptr);
    auto navigator = QDUINavigator::navigator();
    // Fails when no navigator is installed. Otherwise it answers whether the navigator opened the
    // portal action.
    return navigator && navigator->openURLAction(action);
}

// ---------------------------------------------------------------- messaging glue

std::shared_ptr<Reachability> AppDelegate::hostReachability() { return processReachability(); }

void AppDelegate::didHolloFinishLogin(const std::shared_ptr<NSNotification>&) {
    SystemHelper::statUserAction(kHolloLoginAction);
    auto environment = DataEnvironment::sharedDataEnvironment();
    // Sound follows the user's preference and vibration is always turned off, but only if user
    // info exists. The data is saved in either case.
    if (auto info = environment->getUserInfo()) {
        info->setValueForKey(Value(QDPrefsHelper::enableHolloNewMessageSound()), "messageSound");
        info->setValueForKey(Value(false), "messageVibration");
    }
    environment->saveCoreData();
}

void AppDelegate::networkReachabilityChanged(const std::shared_ptr<NSNotification>& notification) {
    auto monitor = notification ? notification->object().objectAs<Reachability>() : nullptr;
    // Notifications from any other Reachability object, and changes to unreachable, are ignored.
    // Only our host monitor becoming reachable flushes the offline queue.
    if (monitor && monitor == processReachability() && monitor->isReachable()) RLY::flushOfflineQueue();
}

void AppDelegate::didHolloNeedRefreshUnreadMessages(const std::shared_ptr<NSNotification>&) {
    // Debounce: each request cancels the pending one, so a burst of refresh notifications within
    // kBadgeDelaySeconds produces a single badge update.
    cancelPreviousPerformRequestsWithTargetSelectorObject(this, "setHolloUnreadMessageCountBadge", Value());
    performSelectorWithObjectAfterDelay(self<NSObject>(), "setHolloUnreadMessageCountBadge", Value(),
                                        kBadgeDelaySeconds);
}

void AppDelegate::setHolloUnreadMessageCountBadge() {
    // The count is narrowed to int32_t for the count view's dictionary, which is posted with
    // animation on.
    int64_t unread = QDHolloUser::currentUser()->unreadMessageCount();
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        kBadgeNotification, Value(),
        QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(int32_t(unread), 0, true));
}
