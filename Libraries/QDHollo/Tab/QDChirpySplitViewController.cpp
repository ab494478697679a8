/*
 * Runs the messaging tab's split screen from the messaging login state. The constructor registers
 * for the login and app-logout notifications, and each handler updates error_, the current user id
 * or the panes before calling invalidateView. invalidateView is the one place that picks what is
 * shown: a loading label, an error view, or the contacts tab and default screen. The loading label
 * and the error view share one lazily made overlay view, which is emptied before each use and
 * brought to the top. refresh starts a login when none exists; the overlays then follow the
 * notifications.
 */
#include "Libraries/QDHollo/Tab/QDChirpySplitViewController.h"

#include "Libraries/QDHollo/Contacts/QDXChirpyDefaultViewController.h"
#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Libraries/QDHollo/Contacts/QDChirpyListStyle.h"
#include "Libraries/QDHollo/Tab/QDXQVContactsTabController.h"
#include "Libraries/QDHollo/User/QDHolloUser.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Controllers/UIViewControllerAdditions.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(QDChirpySplitViewController, b) {
    b.selector("refresh", &QDChirpySplitViewController::refresh);
    b.selector("invalidateView", &QDChirpySplitViewController::invalidateView);
    b.selector("setDetailViewController:", &QDChirpySplitViewController::setDetailViewController);
}

namespace {

// Put in front of the app user's nick to form the messaging user id in refresh.
constexpr const char* kChirpySplitMessagingPrefix = "vovudura";

// Returns null when the picture is not in the image cache. Otherwise the 16-point top and bottom
// and 3-point side caps stay fixed while the middle stretches to the button's size.
std::shared_ptr<UIImage> chirpySplitButtonImage(const char* url) {
    auto image = URLImageResponse::cachedImageForURL(url);
    return image ? image->resizableImageWithCapInsets(UIEdgeInsetsMake(16, 3, 16, 3)) : nullptr;
}

}  // namespace

// The user id is taken at creation so invalidateView and holloDidLogin can tell when a different
// app user has logged in.
QDChirpySplitViewController::QDChirpySplitViewController() : currentQuendaUserId_(VOX::userNick()) {
    setShowMasterInPortrait(true);
    setShowMasterInLandscape(true);
    // Observed from creation to release; the observers go in the destructor.
    auto center = NSNotificationCenter::defaultCenter();
    // Each notification name is paired with the member function that handles it, so one loop can
    // register them all.
    const std::pair<const char*, void (QDChirpySplitViewController::*)(const std::shared_ptr<NSNotification>&)>
        observed[] = {{NOTIFICATION_HOLLO_DID_START_LOGIN, &QDChirpySplitViewController::holloDidStartLogin},
                      {NOTIFICATION_HOLLO_DID_LOGIN_FAILED, &QDChirpySplitViewController::holloDidFailLogin},
                      {NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY, &QDChirpySplitViewController::holloDidLogin},
                      {NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN, &QDChirpySplitViewController::holloDidGiveUpLogin},
                      {kAppLogoutNotification, &QDChirpySplitViewController::appDidLogout}};
    // The structured binding is copied into an init-capture because a lambda cannot capture a
    // structured binding before C++20. Each block captures a raw this, so the removal in the
    // destructor is what keeps it from outliving the controller.
    for (const auto& [name, handler] : observed) {
        observers_.push_back(center->addObserverForNameObjectUsingBlock(
            name, Value(), [this, handler = handler](const std::shared_ptr<NSNotification>& n) { (this->*handler)(n); }));
    }
}

QDChirpySplitViewController::~QDChirpySplitViewController() {
    for (const auto& o : observers_) NSNotificationCenter::defaultCenter()->removeObserver(o.get());
}

// Created on first use and reset on user change, view unload or app logout, so the next call
// builds a new contacts tab.
const std::shared_ptr<QDXQVContactsTabController>& QDChirpySplitViewController::contactsTabController() {
    if (!contactsTabController_) contactsTabController_ = std::make_shared<QDXQVContactsTabController>();
    return contactsTabController_;
}

const std::shared_ptr<QDXChirpyDefaultViewController>& QDChirpySplitViewController::defaultViewController() {
    if (!defaultViewController_) defaultViewController_ = std::make_shared<QDXChirpyDefaultViewController>();
    return defaultViewController_;
}

// Reads view(), so the first call loads the view. The frame comes from the bounds at creation;
// putOverlayOnTop reframes it each time it is shown.
const std::shared_ptr<UIView>& QDChirpySplitViewController::overlayView() {
    if (!overlayView_) {
        overlayView_ = std::make_shared<UIView>(view()->bounds());
        overlayView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        overlayView_->setBackgroundColor(view()->backgroundColor());
    }
    return overlayView_;
}

// Null when the overlay is not on screen. Otherwise it returns the first error view among the
// overlay's subviews.
std::shared_ptr<QDErrorView> QDChirpySplitViewController::shownErrorView() const {
    if (!overlayView_ || !overlayView_->superview()) return nullptr;
    for (const auto& subview : overlayView_->subviews())
        if (auto error = std::dynamic_pointer_cast<QDErrorView>(subview)) return error;
    return nullptr;
}

bool QDChirpySplitViewController::isLoadingShown() const {
    if (!overlayView_ || !overlayView_->superview()) return false;
    for (const auto& subview : overlayView_->subviews())
        if (std::dynamic_pointer_cast<ActivityLabel>(subview)) return true;
    return false;
}

void QDChirpySplitViewController::viewDidLoad() {
    QDSplitViewController::viewDidLoad();
    // The overlay copies this colour when it is created, so it must be set before overlayView is
    // first called.
    view()->setBackgroundColor(chirpyColour(38, 39, 40));
}

// The overlay and the panes are dropped with the view, and the overlay's frame and colour are
// taken again from the next loaded view.
void QDChirpySplitViewController::viewDidUnload() {
    QDSplitViewController::viewDidUnload();
    contactsTabController_.reset();
    defaultViewController_.reset();
    overlayView_.reset();
}

void QDChirpySplitViewController::viewWillAppear(bool animated) {
    QDSplitViewController::viewWillAppear(animated);
    refresh();
}

// Only the not-logged-in branch starts a login. Nothing is redrawn here; the overlay changes when
// the observed login notifications call invalidateView.
void QDChirpySplitViewController::refresh() {
    auto user = QDHolloUser::currentUser();
    if (user->isLogined()) {
        invalidateView();
        return;
    }
    // The messaging identity of the app user, as the shell gives it at start-up.
    const std::string nick = VOX::userNick();
    user->setOriginalUserId(nick);
    user->setHolloUserId(kChirpySplitMessagingPrefix + nick);
    // The ids and the password must be set on the user before login() is called.
    user->setPassword(QDSDKStoredPassword());
    user->login();
}

// The order of the checks matters. A login in progress shows the loading label even when an
// earlier error is still stored. A stored error comes before the logged-in check, and
// holloDidLogin clears it. Being neither logged in nor failed shows the error view with no error,
// so its button calls refresh.
void QDChirpySplitViewController::invalidateView() {
    if (!isViewLoaded()) return;
    auto user = QDHolloUser::currentUser();
    if (user->isLogining()) {
        showLoadingOverlay();
    } else if (error_) {
        showErrorView();
    } else if (user->isLogined()) {
        const std::string nick = VOX::userNick();
        // The panes are rebuilt on first display, after appDidLogout or holloDidLogin has cleared
        // a pane, or when the nick has changed. The default screen is reused across users.
        if (!masterViewController() || !detailViewController() || currentQuendaUserId_ != nick) {
            // Another app user gets a contacts tab of its own.
            if (currentQuendaUserId_ != nick) contactsTabController_.reset();
            currentQuendaUserId_ = nick;
            setViewControllers({contactsTabController(), defaultViewController()});
        }
        hideOverlay();
    } else {
        showErrorView();
    }
}

// Adding the overlay again puts it above the split panes. The frame is reset because the bounds
// may have changed while the overlay was off screen.
void QDChirpySplitViewController::putOverlayOnTop() {
    view()->addSubview(overlayView());
    overlayView_->setFrame(view()->bounds());
}

void QDChirpySplitViewController::showLoadingOverlay() {
    // overlayView() is called first so the overlay exists before overlayView_ is used directly
    // below.
    for (const auto& subview : overlayView()->subviews()) subview->removeFromSuperview();
    auto label = std::make_shared<ActivityLabel>(overlayView_->bounds(), ActivityLabelStyleWhite, kLoggingInText);
    label->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                               UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    overlayView_->addSubview(label);
    putOverlayOnTop();
}

void QDChirpySplitViewController::showErrorView() {
    for (const auto& subview : overlayView()->subviews()) subview->removeFromSuperview();
    auto helper = QDHolloHelper::defaultHelper();
    const Value error = error_ ? Value(std::static_pointer_cast<NSObject>(error_)) : Value();
    // Only an error with kNoButtonErrorCode hides the button. That case passes a null target and
    // an empty selector, so a tap does nothing. With no error at all the button stays and calls
    // refresh.
    const bool withButton = !(error_ && error_->code() == kNoButtonErrorCode);
    auto errorView = QDErrorView::initWithImageTitleSubtitleActionButtonTitleActionButtonImageActionButtonHighligtedImageTargetSelector(
        URLImageResponse::cachedImageForURL(kErrorImageURL), helper->titleForHolloError(error).value_or(""),
        helper->subtitleForHolloError(error).value_or(""), kReloginTitle, chirpySplitButtonImage(kButtonImageURL),
        chirpySplitButtonImage(kButtonHighlightedImageURL), withButton ? this : nullptr, withButton ? "refresh" : "");
    errorView->titleLabel()->setTextColor(UIColor::whiteColor());
    errorView->titleLabel()->setShadowColor(nullptr);
    errorView->subtitleLabel()->setTextColor(UIColor::colorWithWhiteAlpha(102 / 255.0, 1));
    errorView->subtitleLabel()->setShadowColor(nullptr);
    errorView->setFrame(overlayView_->bounds());
    errorView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    overlayView_->addSubview(errorView);
    putOverlayOnTop();
}

void QDChirpySplitViewController::hideOverlay() {
    if (overlayView_) overlayView_->removeFromSuperview();
}

void QDChirpySplitViewController::holloDidStartLogin(const std::shared_ptr<NSNotification>&) { invalidateView(); }

void QDChirpySplitViewController::holloDidFailLogin(const std::shared_ptr<NSNotification>& notification) {
    // The stored error is kept until holloDidLogin clears it, so every later invalidateView shows
    // the error view unless a login is running.
    error_ = notification->object().objectAs<NSError>();
    invalidateView();
}

void QDChirpySplitViewController::holloDidLogin(const std::shared_ptr<NSNotification>&) {
    const std::string nick = VOX::userNick();
    // Another app user gets a contacts tab of its own.
    if (currentQuendaUserId_ != nick) {
        contactsTabController_.reset();
        // Clearing the master makes the rebuild test in invalidateView pass. currentQuendaUserId_
        // is updated here, so the nick check there no longer would.
        setMasterViewController(nullptr);
    }
    currentQuendaUserId_ = nick;
    error_.reset();
    invalidateView();
}

void QDChirpySplitViewController::holloDidGiveUpLogin(const std::shared_ptr<NSNotification>&) {
    // This code differs from kNoButtonErrorCode, so giving up still shows the relogin button.
    error_ = NSError::errorWithDomainCodeUserInfo(kHolloErrorDomain, kGiveUpErrorCode);
    invalidateView();
}

// Only the panes are cleared and nothing is redrawn. The next viewWillAppear calls refresh, and
// that call rebuilds the panes once the user is logged in.
void QDChirpySplitViewController::appDidLogout(const std::shared_ptr<NSNotification>&) {
    contactsTabController_.reset();
    defaultViewController_.reset();
    setMasterViewController(nullptr);
    setDetailViewController(nullptr);
    UIViewControllerAdditions::doGarbageCollection();
}
