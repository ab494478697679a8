/*
 * Implements the base flight screen. Construction tags the metadata with a fresh UUID and
 * subscribes, through weak references, to the background and become-active notifications; the
 * destructor removes those observers. Sub-controllers live in a list without duplicates and get
 * each appearance and rotation call after the base step, iterated over a copy of that list. A
 * failed-action dictionary may clear a lapsed session and open the login gate, which is looked up
 * by name, before an alert shows. A new network-error view replaces the old one rather than
 * stacking on it.
 */
#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDTrip/Common/API/QDFlightModule.h"
#include "Libraries/QDTrip/Common/Controller/QDTripInnerNaviController.h"
#include "Libraries/QDTrip/EasyCore/EasyCoreAssert.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/Foundation/NSUUID.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/TableFrameworkStrings.h"
#include "Platform/UIKit/UIAlertView.h"

QD_IMPLEMENT_CLASS(QDTripViewController)

namespace {

// uuid() reads this key back through dataPtr, so it must hold Bytes.
constexpr const char* kTripUUIDKey = "uuid";
// The gate is found at run time by class and selector name; when either is missing, no gate opens.
constexpr const char* kTripLoginGateClass = "QDXUserAuthorizer";
constexpr const char* kTripLoginGateSelector = "authorizeWithCompletion:";
// Only the key's presence in an error dictionary counts, not its value.
constexpr const char* kTripUnauthorizedKey = "unauthorized_user";
constexpr const char* kTripErrorImageURL = "bundle://common_error.png";
// The error view's texts are passed as they stand; only the alert's button goes through
// localizedString.
constexpr const char* kTripErrorTitle = "加载失败";
constexpr const char* kTripErrorSubtitle = "请检查您的网络是否连接";
constexpr const char* kTripErrorButton = "重新加载";

// A text of the error dictionary, "" when absent or not a text or number.
std::string tripErrorText(const Value& errorInfo, const char* key) {
    // value_or turns an absent or unconvertible entry into "", so a missing "title" or "msg" still
    // builds the alert.
    return errorInfo[key].asString().value_or("");
}

}  // namespace

// metadata_ starts as an empty dictionary so that setObjectForKey has a table to write into.
QDTripViewController::QDTripViewController() : metadata_(Value::dictionary()) {
    // The identity is set only here; writing "uuid" through setMetadataWithkey later would replace
    // it.
    metadata_.setObjectForKey(Value(generateControllerUUID()), kTripUUIDKey);
    auto center = NSNotificationCenter::defaultCenter();
    // A weak reference, so a block that runs once the screen is gone finds no object instead of a
    // dangling pointer.
    WeakRef<QDTripViewController> weak(this);
    // The returned tokens are kept so that the destructor removes exactly these two observers.
    applicationObservers_.push_back(center->addObserverForNameObjectUsingBlock(
        UIApplicationDidEnterBackgroundNotification, Value(), [weak](const std::shared_ptr<NSNotification>& note) {
            if (auto self = weak.get()) self->onApplicationEnterBackground(note);
        }));
    applicationObservers_.push_back(center->addObserverForNameObjectUsingBlock(
        UIApplicationDidBecomeActiveNotification, Value(), [weak](const std::shared_ptr<NSNotification>& note) {
            if (auto self = weak.get()) self->onApplicationBecomeActive(note);
        }));
}

QDTripViewController::~QDTripViewController() {
    auto center = NSNotificationCenter::defaultCenter();
    // Every token from the constructor is removed here.
    for (auto& token : applicationObservers_) center->removeObserver(token);
}

// Sets only the view's frame; subclasses that override initWithFrame build on this.
void QDTripViewController::initWithFrame(const CGRect& frame) { view()->setFrame(frame); }

std::shared_ptr<QDTripViewController> QDTripViewController::controllerWithClassNameFrame(const std::string& className,
                                                                                        const CGRect& frame) {
    // The cast yields nil when the name makes no QDTripViewController, and a nil controller skips
    // initWithFrame.
    auto controller = std::dynamic_pointer_cast<QDTripViewController>(NSObjectCreateByName(className, staticClass()));
    if (controller) controller->initWithFrame(frame);
    return controller;
}

Bytes QDTripViewController::generateControllerUUID() {
    auto uuid = NSUUID::UUID();
    // The UUID's 16 bytes are copied into a new Bytes buffer, so each call answers a different
    // value.
    const auto& bytes = uuid->UUIDBytes();
    return Bytes(bytes.begin(), bytes.end());
}

// ---------------------------------------------------------------- metadata

Value QDTripViewController::getMetadataWithKey(const std::string& key) const { return metadata_[key]; }

void QDTripViewController::setMetadataWithkey(Value value, const std::string& key) {
    // Replaces any value already under the key; taking value by value lets a temporary be moved
    // in.
    metadata_.setObjectForKey(std::move(value), key);
}

// Used to drop "enter" or "back" once read, so the data is not acted on again at the next
// appearance.
void QDTripViewController::delMetadataWithKey(const std::string& key) { metadata_.removeObjectForKey(key); }

Bytes QDTripViewController::uuid() const {
    const Value identity = metadata_[kTripUUIDKey];
    // dataPtr is null when "uuid" holds no data, and uuid() then answers empty Bytes.
    const auto& data = identity.dataPtr();
    return data ? *data : Bytes();
}

// ---------------------------------------------------------------- sub-controllers

void QDTripViewController::addSubViewController(const std::shared_ptr<UIViewController>& controller) {
    auto child = std::dynamic_pointer_cast<QDTripViewController>(controller);
    // Only flight screens are embedded: anything else is a programming error.
    EASY_CORE_ASSERT(child != nullptr, "sub-controller is no QDTripViewController");
    // The list stays free of duplicates. A second add skips the append but still registers the
    // child and calls addSubview, which puts its view on top.
    if (std::find(subControllers_.begin(), subControllers_.end(), child) == subControllers_.end())
        subControllers_.push_back(child);
    UIViewControllerQDAdditions::addQdChildViewController(*this, child);
    view()->addSubview(child->view());
}

void QDTripViewController::removeSubViewController(const std::shared_ptr<UIViewController>& controller) {
    if (!controller) return;
    // keep holds the controller through the whole removal, since erasing it from the list may drop
    // its last other reference.
    auto keep = controller;
    // viewIfLoaded avoids loading a view only to take it out.
    if (auto view = controller->viewIfLoaded()) view->removeFromSuperview();
    subControllers_.erase(std::remove(subControllers_.begin(), subControllers_.end(), controller), subControllers_.end());
    UIViewControllerQDAdditions::removeQdChildViewController(*this, controller);
}

std::shared_ptr<QDTripInnerNaviController> QDTripViewController::innerNaviController() const {
    // The navigator is held weakly, so this answers nil once the navigator is gone.
    return innerNaviController_.lock();
}

void QDTripViewController::setInnerNaviController(const std::shared_ptr<QDTripInnerNaviController>& navigator) {
    innerNaviController_ = navigator;
}

// ---------------------------------------------------------------- appearance and rotation

void QDTripViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Base step first, then the children in list order; because forEachSubController iterates a
    // copy, a child may add or remove siblings during its call.
    forEachSubController([&](QDTripViewController& child) { child.viewWillAppear(animated); });
}

void QDTripViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    forEachSubController([&](QDTripViewController& child) { child.viewDidAppear(animated); });
}

void QDTripViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    forEachSubController([&](QDTripViewController& child) { child.viewWillDisappear(animated); });
}

void QDTripViewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    forEachSubController([&](QDTripViewController& child) { child.viewDidDisappear(animated); });
}

void QDTripViewController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                    double duration) {
    UIViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    forEachSubController(
        [&](QDTripViewController& child) { child.willRotateToInterfaceOrientationDuration(orientation, duration); });
}

void QDTripViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    UIViewController::didRotateFromInterfaceOrientation(fromOrientation);
    forEachSubController([&](QDTripViewController& child) { child.didRotateFromInterfaceOrientation(fromOrientation); });
}

void QDTripViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                             double duration) {
    // The layout is updated first, then the platform step runs, then each child gets the same
    // call.
    updateLayout(orientation);
    UIViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    forEachSubController([&](QDTripViewController& child) {
        child.willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    });
}

void QDTripViewController::updateLayout(UIInterfaceOrientation orientation) {
    forEachSubController([&](QDTripViewController& child) { child.updateLayout(orientation); });
}

// ---------------------------------------------------------------- failed actions and the login gate

void QDTripViewController::processEasyActionErrorInfo(const Value& errorInfo) {
    // Anything but a dictionary, nil included, shows no alert at all.
    if (!errorInfo.isDictionary()) return;
    // The lapse was told where the silent re-login failed, with the login panel.
    if (errorInfo.dictionaryPtr()->contains(QDFlightModule::kLapseToldKey)) return;
    if (errorInfo.dictionaryPtr()->contains(kTripUnauthorizedKey)) {
        // The flight server refused the user's token: the session the app still holds has
        // lapsed. The gate would let that user through and show nothing, so it goes first.
        if (VOX::isLoggedIn()) VOX::clearSession();
        presentQDXUserAuthorizer();
    }
    // The alert follows even when the gate has just opened. It has no delegate and only the OK
    // button, so dismissing it does nothing more.
    auto alert = std::make_shared<UIAlertView>(tripErrorText(errorInfo, "title"), tripErrorText(errorInfo, "msg"),
                                               WeakDelegate<UIAlertViewDelegate>(),
                                               TableFrameworkStrings::localizedString("OK"), std::vector<std::string>{});
    alert->show();
}

bool QDTripViewController::checkQDXUserAuthorizer() {
    // A logged-in user passes without the gate opening.
    if (VOX::isLoggedIn()) return true;
    presentQDXUserAuthorizer();
    return false;
}

void QDTripViewController::presentQDXUserAuthorizer() {
    Class gate = NSClassFromString(kTripLoginGateClass);
    // A missing class, or one without that class method, means no gate and no error.
    if (!gate || !respondsToClassSelector(gate, kTripLoginGateSelector)) return;
    // The flight action that met the gate is not repeated after the login.
    Value args[] = {Value(NSBlock::blockWithFunction([](bool) {}))};
    performClassSelector(gate, kTripLoginGateSelector, args);
}

// ---------------------------------------------------------------- the network-error view

void QDTripViewController::showNetworkErrorReload(bool show, const std::string& reloadSelector) {
    if (!show) {
        // Hiding leaves errorView_ set, so networkErrorView() still answers the removed view until
        // the next showing replaces it.
        if (errorView_) errorView_->removeFromSuperview();
        return;
    }
    // A view shown before goes away with its object, so only one is ever on the screen.
    if (errorView_) errorView_->removeFromSuperview();
    // The button sends reloadSelector to this screen; the earlier view object is replaced here.
    errorView_ = QDErrorView::initWithImageTitleSubtitleActionButtonTitleTargetSelector(
        URLImageResponse::cachedImageForURL(kTripErrorImageURL), kTripErrorTitle, kTripErrorSubtitle, kTripErrorButton,
        this, reloadSelector);
    auto screenView = view();
    // Sized to the bounds at the time it is shown; the autoresizing mask keeps it covering the
    // view as the view resizes.
    errorView_->setFrame(screenView->bounds());
    errorView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Added last, so it lies above every subview present at that moment, sub-controllers' views
    // included.
    screenView->addSubview(errorView_);
}
