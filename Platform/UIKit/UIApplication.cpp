/*
 * Acts as the process-wide application object. It tracks visible windows and the key window,
 * routes touch events to windows, rotates the interface and relays out windows and platform
 * panels, filters URLs by allowed schemes, and forwards notifications, the badge and push
 * registration to device services. Life cycle is driven by simulate* calls, each of which moves
 * the state, tells the delegate, then posts a notification. resetForTesting restores this state
 * together with the shared keyboard, alerts, sheets, menu and image picker. UIApplicationMain
 * creates the shared application, makes the delegate from its class name, simulates launch, runs
 * the main run loop and simulates termination when the loop returns.
 */
#include "Platform/UIKit/UIApplication.h"

#include <algorithm>

#include "Platform/Device/LocalNotificationCenter.h"
#include "Platform/Device/PhotoAlbum.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/QuartzCore/CAClock.h"
#include "Platform/RunLoop/InteractionEvents.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIEvent.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIPopoverController.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

QD_IMPLEMENT_CLASS(UIApplication)

std::shared_ptr<UIApplication> UIApplication::sharedApplication() {
    // Static, so every call returns the same object, created on the first call.
    static auto app = std::make_shared<UIApplication>();
    return app;
}

void UIApplication::resetForTesting() {
    delegate_.reset();
    state_ = UIApplicationStateInactive;
    keyWindow_.reset();
    windows_.clear();
    orientation_ = UIInterfaceOrientationPortrait;
    statusBarHidden_ = false;
    LocalNotificationCenter::reset();
    opened_.clear();
    // Restores the default list of schemes canOpenURL accepts.
    schemes_ = {"http", "https", "mailto", "itms", "itms-apps"};
    PushRegistration::reset();
    PhotoAlbum::setSavingFails(false);
    backgroundTasks_.clear();
    while (InteractionEvents::isIgnoring()) InteractionEvents::endIgnoring();
    if (auto r = UIResponder::currentFirstResponder()) r->resignFirstResponder();
    UIKeyboard::sharedKeyboard()->resetForTesting();
    UIAlertView::resetForTesting();
    UIActionSheet::resetForTesting();
    UIMenuController::sharedMenuController()->resetForTesting();
    UIImagePickerController::resetForTesting();
}

// ---------------------------------------------------------------- windows

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const {
    // windows_ holds windows weakly; expired ones are skipped here.
    std::vector<std::shared_ptr<UIWindow>> out;
    for (auto& w : windows_)
        if (auto s = w.lock()) out.push_back(s);
    // Lowest level first. The stable sort keeps windows of equal level in the order they became
    // visible.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a->windowLevel() < b->windowLevel(); });
    return out;
}

void UIApplication::windowVisibilityChanged(UIWindow* window, bool visible) {
    // Drops this window's entry and any expired ones, so a window made visible again appears only
    // once.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [&](auto& w) { return w.expired() || w.lock().get() == window; }),
                   windows_.end());
    if (visible) {
        // Only a window owned by a shared_ptr can be recorded.
        if (auto s = window->weak_from_this().lock()) windows_.push_back(std::static_pointer_cast<UIWindow>(s));
    } else if (keyWindow_.lock().get() == window) {
        keyWindow_.reset();
    }
}

void UIApplication::windowBecameKey(UIWindow* window) {
    if (auto s = window->weak_from_this().lock()) keyWindow_ = std::static_pointer_cast<UIWindow>(s);
}

// ---------------------------------------------------------------- touches

void UIApplication::beginIgnoringInteractionEvents() { InteractionEvents::beginIgnoring(); }
void UIApplication::endIgnoringInteractionEvents() { InteractionEvents::endIgnoring(); }
bool UIApplication::isIgnoringInteractionEvents() const { return InteractionEvents::isIgnoring(); }

// A null event is ignored.
void UIApplication::sendEvent(UIEvent* event) {
    if (!event) return;
    if (isIgnoringInteractionEvents()) {
        // Dropped. A touch that began before and ends now is let go by the recognizers
        // that followed it, so that none keeps it (and the view it holds) alive.
        for (auto& t : event->allTouches())
            if (t->phase() == UITouchPhaseEnded || t->phase() == UITouchPhaseCancelled)
                for (auto& r : t->gestureRecognizers()) r->abandonTouch(t);
        return;
    }
    std::vector<std::shared_ptr<UIWindow>> targets;
    // Each window is listed once, in the order its touches first appear, however many touches it
    // holds.
    for (auto& t : event->allTouches())
        if (auto w = t->window(); w && std::find(targets.begin(), targets.end(), w) == targets.end()) targets.push_back(w);
    // A touch that begins outside the edit menu hides it (and goes on to its view).
    for (auto& t : event->allTouches())
        if (t->phase() == UITouchPhaseBegan) UIMenuController::sharedMenuController()->touchBeganOnView(t->view().get());
    for (auto& w : targets) w->sendEvent(event);
}

std::shared_ptr<UIResponder> UIApplication::nextResponder() const {
    // The delegate is the next responder only if it is a UIResponder; otherwise the result is
    // null.
    return std::dynamic_pointer_cast<UIResponder>(delegate_);
}

// ---------------------------------------------------------------- orientation

namespace {

// What the platform shows outside the windows' root views turns with the interface
// too: the keyboard (keeping its input, telling its new frame), the alert on show, the
// popovers and action sheets, the edit menu.
void placePanelsForInterfaceOrientation() {
    UIKeyboard::sharedKeyboard()->reloadInputViews();
    UIAlertView::placeForInterfaceOrientation();
    UIPopoverController::placeVisiblePopovers();
    UIMenuController::sharedMenuController()->update();
}

}  // namespace

void UIApplication::setStatusBarOrientation(UIInterfaceOrientation o, bool) {
    // Does nothing when the orientation is unchanged. Windows are laid out before the panels.
    if (o == orientation_) return;
    orientation_ = o;
    for (auto& w : windows()) w->layoutRootLevelViews();
    placePanelsForInterfaceOrientation();
}

void UIApplication::setStatusBarHidden(bool hidden, bool) {
    if (hidden == statusBarHidden_) return;
    statusBarHidden_ = hidden;
    for (auto& w : windows()) w->layoutRootLevelViews();
}

CGRect UIApplication::statusBarFrame() const {
    // Hidden gives a zero rect. Otherwise the result is a 20-point strip in 768x1024 coordinates
    // along the edge now at the top. For example, landscape-right gives x 748, width 20, height
    // 1024.
    if (statusBarHidden_) return CGRectZero;
    switch (orientation_) {
        case UIInterfaceOrientationPortraitUpsideDown: return CGRectMake(0, 1004, 768, 20);
        case UIInterfaceOrientationLandscapeLeft: return CGRectMake(0, 0, 20, 1024);
        case UIInterfaceOrientationLandscapeRight: return CGRectMake(748, 0, 20, 1024);
        default: return CGRectMake(0, 0, 768, 20);
    }
}

// Returns false when there is no key window, the orientation is unchanged, there is no root
// controller, or the root controller refuses.
bool UIApplication::rotateToInterfaceOrientation(UIInterfaceOrientation o, double duration) {
    auto window = keyWindow();
    if (!window || o == orientation_) return false;
    auto root = window->rootViewController();
    if (!root || !root->shouldAutorotateToInterfaceOrientation(o)) return false;
    UIInterfaceOrientation from = orientation_;
    // will-rotate is sent before the animation block; orientation_ changes only inside that block.
    root->sendWillRotate(o, duration);
    std::weak_ptr<UIViewController> weakRoot = root;
    std::weak_ptr<UIWindow> weakWindow = window;
    UIView::animateWithDurationAnimationsCompletion(
        duration,
        [this, o, window, root, duration] {
            orientation_ = o;
            for (auto& w : windows()) w->layoutRootLevelViews();
            root->sendWillAnimateRotation(o, duration);
            placePanelsForInterfaceOrientation();
        },
        [weakRoot, from](bool) {
            if (auto r = weakRoot.lock()) r->sendDidRotate(from);
        });
    return true;
}

// ---------------------------------------------------------------- URLs, notifications, tasks

namespace {
std::string schemeOf(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "";
    std::string s = url.substr(0, colon);
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return "";
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
}  // namespace

bool UIApplication::canOpenURL(const std::string& url) const {
    auto scheme = schemeOf(url);
    // An empty scheme never matches.
    return !scheme.empty() && std::find(schemes_.begin(), schemes_.end(), scheme) != schemes_.end();
}

bool UIApplication::openURL(const std::string& url) {
    if (!canOpenURL(url)) return false;
    // The URL is recorded in opened_ before it is handed to the system.
    opened_.push_back(url);
    URLOpener::handToSystem(url);
    return true;
}

void UIApplication::registerExternalURLScheme(const std::string& scheme) {
    // Appends ":" so schemeOf parses the bare scheme. It is lowercased and added only once, so
    // "MyApp" stores "myapp".
    std::string s = schemeOf(scheme + ":");
    if (!s.empty() && std::find(schemes_.begin(), schemes_.end(), s) == schemes_.end()) schemes_.push_back(s);
}

int64_t UIApplication::applicationIconBadgeNumber() const { return LocalNotificationCenter::applicationIconBadgeNumber(); }

void UIApplication::setApplicationIconBadgeNumber(int64_t n) { LocalNotificationCenter::setApplicationIconBadgeNumber(n); }

void UIApplication::scheduleLocalNotification(std::shared_ptr<UILocalNotification> notification) {
    LocalNotificationCenter::scheduleLocalNotification(std::move(notification));
}

std::vector<std::shared_ptr<UILocalNotification>> UIApplication::scheduledLocalNotifications() const {
    return LocalNotificationCenter::scheduledLocalNotifications();
}

void UIApplication::cancelAllLocalNotifications() { LocalNotificationCenter::cancelAllLocalNotifications(); }

void UIApplication::registerForRemoteNotificationTypes(unsigned types) {
    // Keeps only the low three bits. For example, 0xF becomes 7.
    PushRegistration::registerForRemoteNotificationTypes(types & 7);
}

unsigned UIApplication::enabledRemoteNotificationTypes() const { return PushRegistration::enabledRemoteNotificationTypes(); }

void UIApplication::unregisterForRemoteNotifications() { PushRegistration::unregisterForRemoteNotifications(); }

UIBackgroundTaskIdentifier UIApplication::beginBackgroundTaskWithExpirationHandler(std::function<void()> handler) {
    // Identifiers count up from nextTask_. Ending an unknown identifier erases nothing.
    auto id = nextTask_++;
    backgroundTasks_[id] = std::move(handler);
    return id;
}

void UIApplication::endBackgroundTask(UIBackgroundTaskIdentifier id) { backgroundTasks_.erase(id); }

// ---------------------------------------------------------------- life cycle

bool UIApplication::simulateLaunchWithOptions(const Value& options) {
    // The copy keeps the delegate alive during the call. Without a delegate, the answer is true.
    auto keep = delegate_;
    bool answer = keep ? keep->applicationDidFinishLaunchingWithOptions(this, options) : true;
    // The notification follows the delegate's answer; becoming active comes last.
    postNotification(UIApplicationDidFinishLaunchingNotification, this, options);
    simulateBecomeActive();
    return answer;
}

void UIApplication::simulateBecomeActive() {
    // A repeat call while active does nothing.
    if (state_ == UIApplicationStateActive) return;
    state_ = UIApplicationStateActive;
    if (auto d = delegate_) d->applicationDidBecomeActive(this);
    postNotification(UIApplicationDidBecomeActiveNotification, this);
}

void UIApplication::simulateResignActive() {
    if (state_ != UIApplicationStateActive) return;
    state_ = UIApplicationStateInactive;
    if (auto d = delegate_) d->applicationWillResignActive(this);
    postNotification(UIApplicationWillResignActiveNotification, this);
}

void UIApplication::simulateEnterBackground() {
    // Resigning first sends the active-to-inactive messages when active. Background is then set
    // from any state.
    simulateResignActive();
    state_ = UIApplicationStateBackground;
    if (auto d = delegate_) d->applicationDidEnterBackground(this);
    postNotification(UIApplicationDidEnterBackgroundNotification, this);
}

void UIApplication::simulateEnterForeground() {
    // Only from the background, and only as far as inactive; becoming active is a separate call.
    if (state_ != UIApplicationStateBackground) return;
    state_ = UIApplicationStateInactive;
    if (auto d = delegate_) d->applicationWillEnterForeground(this);
    postNotification(UIApplicationWillEnterForegroundNotification, this);
}

void UIApplication::simulateTerminate() {
    // Messages only; the state is left unchanged.
    if (auto d = delegate_) d->applicationWillTerminate(this);
    postNotification(UIApplicationWillTerminateNotification, this);
}

void UIApplication::simulateMemoryWarning() {
    // The image cache is cleared before the delegate hears the warning; controllers are told last.
    UIImage::clearCache();
    if (auto d = delegate_) d->applicationDidReceiveMemoryWarning(this);
    postNotification(UIApplicationDidReceiveMemoryWarningNotification, this);
    UIViewController::sendMemoryWarningToAllControllers();
}

bool UIApplication::simulateOpenURL(const std::string& url, const std::string& source, const Value& annotation) {
    auto d = delegate_;
    // False without a delegate.
    return d ? d->applicationOpenURLSourceApplicationAnnotation(this, url, source, annotation) : false;
}

void UIApplication::simulateRemoteNotification(const Value& userInfo) {
    if (auto d = delegate_) d->applicationDidReceiveRemoteNotification(this, userInfo);
}

void UIApplication::simulateRemoteNotificationRegistration(const Bytes& token) {
    if (auto d = delegate_) d->applicationDidRegisterForRemoteNotificationsWithDeviceToken(this, token);
}

void UIApplication::simulateRemoteNotificationRegistrationFailure(const std::shared_ptr<NSError>& error) {
    if (auto d = delegate_) d->applicationDidFailToRegisterForRemoteNotificationsWithError(this, error);
}

void UIApplication::postNotification(const char* name, NSObject* sender, const Value& userInfo) {
    // The sender is wrapped as a shared pointer when it is owned by one, otherwise an empty Value.
    Value object = sender ? Value(sender->weak_from_this().lock()) : Value();
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(name, object, userInfo);
}

int UIApplicationMain(int, char**, const std::string&, const std::string& delegateClassName) {
    auto app = UIApplication::sharedApplication();
    auto object = NSObjectCreateByName(delegateClassName);
    // If the class name yields no UIApplicationDelegate, the delegate is left as it was.
    if (auto d = std::dynamic_pointer_cast<UIApplicationDelegate>(object)) app->setDelegate(d);
    app->simulateLaunchWithOptions();
    // Blocks until the run loop returns; termination is simulated afterwards and 0 is returned.
    NSRunLoop::mainRunLoop()->run();
    app->simulateTerminate();
    return 0;
}
