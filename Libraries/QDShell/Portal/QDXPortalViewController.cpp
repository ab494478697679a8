/*
 * Hosts the portal's content screen, chosen by the page URL in the configuration its model loads
 * with an infinite cache age. When a finished configuration is newer than the stamp saved in
 * preferences, or an update is forced after a view load, prepareContent builds the screen for its
 * URL ahead of time and the document's switches and stamp are saved. The next didShowModel then
 * swaps the screen in through refreshContent and shows the system notice. If no screen can be
 * built for the URL, the model's document and cache entry are rolled back and the load fails. The
 * content screen receives the portal's appearance and rotation calls, and the foreground and
 * notice-closed notifications drive a reload and the notice's read time.
 */
#include "Libraries/QDShell/Portal/QDXPortalViewController.h"

#include "Libraries/QDShell/NSURL+QDXAdditions.h"
#include "Libraries/QDShell/Portal/QDXFeaturedCategoriesViewController.h"
#include "Libraries/QDShell/Portal/QDXPortalConfiguration.h"
#include "Libraries/QDShell/Portal/QDXPortalModel.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDShell/SystemHelper.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/URLCache.h"
#include "Platform/RunLoop/NSNotification.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

// The selector strings are the names other code and the notification center use to reach these
// methods; startObserving depends on "autoReload" and "didReceiveSystemAlertClosedNotification:"
// being registered here.
QD_REGISTER_CLASS(QDXPortalViewController, b) {
    using T = QDXPortalViewController;
    b.initializer("init", &T::init);
    b.selector("changeToCategory:", &T::changeToCategory);
    b.selector("resetPortal", &T::resetPortal);
    b.selector("resetPortalAnimated:", &T::resetPortalAnimated);
    b.selector("goToRechargeCenter", &T::goToRechargeCenter);
    b.selector("refreshContent", &T::refreshContent);
    b.selector("showSystemAlert", &T::showSystemAlert);
    b.selector("autoReload", &T::autoReload);
    b.selector("didReceiveSystemAlertClosedNotification:", &T::didReceiveSystemAlertClosedNotification);
    b.readonlyProperty("portalModel", &T::portalModel);
    b.readonlyProperty("contentURL", &T::contentURL);
    b.readonlyProperty("contentViewController", &T::contentViewController);
    b.readonlyProperty("homeContainerController", &T::homeContainerController);
}

namespace {

// The controllers a content screen holds, for the containers that answer viewControllers.
std::vector<std::shared_ptr<UIViewController>> portalContentControllers(const std::shared_ptr<UIViewController>& content) {
    // A split controller's list is copied into a vector of the common element type; any other
    // screen, including null, gives an empty list.
    if (auto split = std::dynamic_pointer_cast<QDSplitViewController>(content)) {
        auto held = split->viewControllers();
        return {held.begin(), held.end()};
    }
    if (auto navigation = std::dynamic_pointer_cast<QDNavigationController>(content)) return navigation->viewControllers();
    return {};
}

}  // namespace

// The model is created once per controller, and every later setModel reuses this same instance.
QDXPortalViewController::QDXPortalViewController()
    : portalModel_(QDXPortalModel::initWithPortalConfigurationURLExpirationAge(portalConfigurationURL(),
                                                                               URLCache::kInfiniteAge)) {
    setDefaultHideNavigationBar(true);
    UIViewController::setTitle(kNavigationTitle);
}

QDXPortalViewController::~QDXPortalViewController() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

std::shared_ptr<QDXPortalViewController> QDXPortalViewController::init() {
    auto portal = std::make_shared<QDXPortalViewController>();
    // Observing also starts in loadView; the observing_ flag keeps the two paths from registering
    // the observers twice.
    portal->startObserving();
    return portal;
}

std::string QDXPortalViewController::portalConfigurationURL() {
    // The configuration path is appended to the main web base URL read from configuration, and the
    // result is passed through SystemHelper::tmsURL.
    return SystemHelper::tmsURL(Configuration::stringForKeyPath(kMainWebBaseURLKey) + kPortalConfigurationPath);
}

double QDXPortalViewController::cacheExpirationAge() { return URLCache::kInfiniteAge; }

void QDXPortalViewController::startObserving() {
    if (observing_) return;
    observing_ = true;
    auto center = NSNotificationCenter::defaultCenter();
    center->addObserverSelectorNameObject(self(), "autoReload", UIApplicationWillEnterForegroundNotification, Value());
    center->addObserverSelectorNameObject(self(), "didReceiveSystemAlertClosedNotification:",
                                          NOTIFICATION_TOOLBAR_DID_CLOSE_NOTICE, Value());
}

std::shared_ptr<QDXPortalConfiguration> QDXPortalViewController::configuration() const {
    return portalModel_->portalConfiguration();
}

// ----- model screen

void QDXPortalViewController::createModel() { setModel(portalModel_); }

void QDXPortalViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    // Loads of any other model go straight to the base class.
    if (model != portalModel_) {
        QDModelViewController::modelDidFinishLoad(model);
        return;
    }
    auto document = configuration();
    // Without a forced update, a document whose stamp is missing or not newer than the saved home
    // container stamp is passed on unchanged, and the content and switches stay. Example: saved
    // 1000 s, new 1000 s gives no update; new 1001 s goes on to preparation.
    if (!forceUpdate_) {
        auto stamp = document ? document->timestamp() : std::nullopt;
        if (!stamp || stamp->timeIntervalSince1970 <= QDPrefsHelper::homeContainerTimestamp().timeIntervalSince1970) {
            QDModelViewController::modelDidFinishLoad(model);
            return;
        }
    }
    // When there is no configuration, preparation and the saved switches are skipped, but the view
    // is still marked, and refreshContent then clears the content.
    if (document && !prepareContent(*document)) {
        // Nothing to show for it: the document the portal had stays, the load has failed.
        portalModel_->discardLoadedConfiguration();
        QDModelViewController::modelDidFailLoadWithError(
            model, NSError::errorWithDomainCodeUserInfo(QDXPortalModel::kErrorDomain, 0));
        return;
    }
    // The force flag is cleared only once a document is accepted, so after a failed preparation
    // the next finished load is forced again.
    forceUpdate_ = false;
    if (document) {
        QDPrefsHelper::setCoinwellSecurityEnabled(document->coinwellSecurityEnabled);
        QDPrefsHelper::setBDetailH5Enabled(document->BDetailH5Enabled);
        QDPrefsHelper::setCDetailH5Enabled(document->CDetailH5Enabled);
        QDPrefsHelper::setCartH5Enabled(document->cartH5Enabled);
        // An absent stamp is saved as zero, so any later document stamped after the epoch counts
        // as newer.
        QDPrefsHelper::setHomeContainerTimestamp(document->timestamp().value_or(Date{0}));
    }
    // The screen swap waits for didShowModel, so it happens after the base class has shown the
    // model.
    forceUpdateView_ = true;
    QDModelViewController::modelDidFinishLoad(model);
}

void QDXPortalViewController::didShowModel(bool firstTime) {
    // Cleared before refreshing, so the content and notice are refreshed once for each accepted
    // document or view load.
    if (forceUpdateView_) {
        forceUpdateView_ = false;
        refreshContent();
        showSystemAlert();
    }
    // The base schedules the network reload of a cached document while the hook says YES;
    // from then on it says NO until the next view load.
    const bool willAutoReload = shouldAutoReloadFromLocalCache() && portalModel_->loadedFromCache();
    QDModelViewController::didShowModel(firstTime);
    if (willAutoReload) autoReloadScheduled_ = true;
}

// ----- content and notice

void QDXPortalViewController::refreshContent() {
    auto document = configuration();
    const std::string pageURL = document ? document->portalPageURL.value_or("") : "";
    // The screen is rebuilt when the URL differs or no URL has been shown yet; an empty URL
    // therefore always rebuilds and ends with no content.
    if (contentURL_.empty() || contentURL_ != pageURL) {
        contentURL_ = pageURL;
        // The old screen gets the full disappear sequence and is detached from both the view tree
        // and the child list before the new one is installed.
        if (auto old = std::exchange(contentViewController_, nullptr)) {
            old->viewWillDisappear(true);
            if (old->isViewLoaded()) old->view()->removeFromSuperview();
            UIViewControllerQDAdditions::removeQdChildViewController(*this, old);
            old->viewDidDisappear(true);
        }
        // A screen built ahead by prepareContent for the same URL is reused; otherwise one is
        // built now, which is null when the URL does not convert.
        if (preparedContent_ && preparedURL_ == contentURL_) {
            contentViewController_ = std::exchange(preparedContent_, nullptr);
        } else {
            auto address = contentURL_.empty() ? nullptr : NSURL::URLWithString(contentURL_);
            contentViewController_ = address ? NSURLQDXAdditions::toViewController(*address) : nullptr;
        }
        // A prepared screen for another URL is dropped here, so a preparation lasts only until the
        // next rebuild.
        preparedContent_ = nullptr;
        preparedURL_.clear();
        // Records the split's current detail screen for resetPortalAnimated to restore; content
        // that is not a split leaves the recorded value unchanged.
        if (auto split = std::dynamic_pointer_cast<QDSplitViewController>(contentViewController_))
            homeContainerController_ = split->detailViewController();
    }
    // An unchanged URL keeps the current screen, but it is still added as a child again and
    // receives the appear calls again.
    if (!contentViewController_) return;
    auto contentView = contentViewController_->view();
    // The content fills the portal's bounds and resizes with it.
    contentView->setFrame(view()->bounds());
    contentView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    UIViewControllerQDAdditions::addQdChildViewController(*this, contentViewController_);
    view()->addSubview(contentView);
    contentViewController_->viewWillAppear(true);
    contentViewController_->viewDidAppear(true);
}

bool QDXPortalViewController::prepareContent(const QDXPortalConfiguration& document) {
    const std::string pageURL = document.portalPageURL.value_or("");
    // A screen already shown or already prepared for this URL counts as success without building
    // another.
    if (contentViewController_ && pageURL == contentURL_) return true;
    if (preparedContent_ && pageURL == preparedURL_) return true;
    // Example: an empty or unconvertible URL gives false, which modelDidFinishLoad turns into a
    // discarded document and a failed load.
    auto address = pageURL.empty() ? nullptr : NSURL::URLWithString(pageURL);
    auto screen = address ? NSURLQDXAdditions::toViewController(*address) : nullptr;
    if (!screen) return false;
    preparedURL_ = pageURL;
    preparedContent_ = std::move(screen);
    return true;
}

void QDXPortalViewController::showSystemAlert() {
    auto document = configuration();
    // The notice needs non-empty text, a readable end time that is still in the future, and an end
    // later than the end stored when the user last closed it. Example: end 2000 s, now 1500 s,
    // read 2000 s: not shown.
    if (!document || document->systemAlert.value_or("").empty()) return;
    auto end = document->systemAlertEndDatetime();
    if (!end || end->timeIntervalSince1970 <= NSDateNow().timeIntervalSince1970) return;
    if (end->timeIntervalSince1970 <= QDPrefsHelper::systemAlertReadDatetime().timeIntervalSince1970) return;
    // Without a toolbar controller nothing is shown.
    if (auto toolbar = QDXVozContainerHelper::toolbarController()) toolbar->showNotice(*document->systemAlert);
}

void QDXPortalViewController::didReceiveSystemAlertClosedNotification(const std::shared_ptr<NSNotification>&) {
    auto document = configuration();
    // Closing stores the current notice's end time as read, so that notice stays hidden; a notice
    // with a later end time shows again.
    auto end = document ? document->systemAlertEndDatetime() : std::nullopt;
    if (end) QDPrefsHelper::setSystemAlertReadDatetime(*end);
}

void QDXPortalViewController::autoReload() {
    // A load in progress is left alone; otherwise only a loaded model or one with an error
    // reloads, so foregrounding never starts a model that has not loaded.
    if (portalModel_->isLoading()) return;
    if (portalModel_->isLoaded() || modelError()) reload();
}

// ----- actions

std::shared_ptr<QDXFeaturedCategoriesViewController> QDXPortalViewController::featuredCategoriesPage() const {
    // Only the first navigation controller among the content's screens is searched; if it holds no
    // featured categories page, the result is null and later ones are not tried.
    for (const auto& held : portalContentControllers(contentViewController_)) {
        auto navigation = std::dynamic_pointer_cast<QDNavigationController>(held);
        if (!navigation) continue;
        for (const auto& screen : navigation->viewControllers())
            if (auto page = std::dynamic_pointer_cast<QDXFeaturedCategoriesViewController>(screen)) return page;
        return nullptr;
    }
    return nullptr;
}

void QDXPortalViewController::changeToCategory(const std::optional<std::string>& categoryId) {
    // Nothing happens when no featured categories page is found.
    if (auto page = featuredCategoriesPage()) page->changeToCategory(categoryId);
}

void QDXPortalViewController::releaseCachedCategories() {
    if (auto page = featuredCategoriesPage()) page->releaseCachedCategoriesData();
}

void QDXPortalViewController::resetPortalAnimated(bool animated) {
    auto split = std::dynamic_pointer_cast<QDSplitViewController>(contentViewController_);
    // Needs split content and a recorded home container; otherwise the reset does nothing, not
    // even the category change.
    if (!split || !homeContainerController_) return;
    // If another detail screen is showing, the home container is put back without popping; if it
    // is already showing, its stack is popped to the root, faded when animated.
    if (split->detailViewController() != homeContainerController_) {
        split->setDetailViewController(homeContainerController_);
    } else if (auto navigation = std::dynamic_pointer_cast<QDNavigationController>(split->detailViewController())) {
        navigation->popToRootViewControllerWithTransitionStyle(animated ? QDTransitionStyleFade : QDTransitionStyleNone);
    }
    // In both cases the featured categories page is then sent a null category.
    changeToCategory(std::nullopt);
}

void QDXPortalViewController::goToRechargeCenter() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    Class main = NSClassFromString(kMainViewControllerClass);
    // Acts only when the key window's root is exactly of the main controller class, not a
    // subclass; the charge type is passed as the selector's single argument.
    if (!root || !main || !root->isMemberOfClass(main)) return;
    root->performSelectorWithObject("showChargeControllerWithChargeType:", Value(kRechargeCenterChargeType));
}

// ----- controller

void QDXPortalViewController::loadView() {
    // Observing starts here too, for controllers not made through init.
    startObserving();
    // The root view takes the application frame's size at origin zero and resizes with its parent.
    const CGRect frame = UIScreen::mainScreen()->applicationFrame();
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    root->setBackgroundColor(UIColor::whiteColor());
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);
    // A new view has no content yet, so the next finished load is forced through and the next show
    // refreshes; clearing autoReloadScheduled_ lets a cached document schedule its network reload
    // again.
    forceUpdate_ = forceUpdateView_ = true;
    autoReloadScheduled_ = false;
}

void QDXPortalViewController::viewWillAppear(bool animated) {
    // When the portal model is already the model, it is reloaded only if needed; otherwise the
    // portal model is installed again.
    if (isModelCreated() && model() == portalModel_) reloadIfNeeded();
    else setModel(portalModel_);
    QDModelViewController::viewWillAppear(animated);
    // The content screen gets each appearance call after the portal's base class has handled it.
    if (contentViewController_) contentViewController_->viewWillAppear(animated);
}

void QDXPortalViewController::viewDidAppear(bool animated) {
    QDModelViewController::viewDidAppear(animated);
    if (contentViewController_) contentViewController_->viewDidAppear(animated);
}

void QDXPortalViewController::viewWillDisappear(bool animated) {
    QDModelViewController::viewWillDisappear(animated);
    if (contentViewController_) contentViewController_->viewWillDisappear(animated);
}

void QDXPortalViewController::viewDidDisappear(bool animated) {
    QDModelViewController::viewDidDisappear(animated);
    if (contentViewController_) contentViewController_->viewDidDisappear(animated);
}

bool QDXPortalViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const {
    // The content is consulted, but its answer does not change the result: every orientation is
    // allowed.
    if (contentViewController_) (void)contentViewController_->shouldAutorotateToInterfaceOrientation(orientation);
    return true;
}

void QDXPortalViewController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                      double duration) {
    // Rotation calls go to the base class first and then to the content screen, as the appearance
    // calls do.
    QDModelViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    if (contentViewController_) contentViewController_->willRotateToInterfaceOrientationDuration(orientation, duration);
}

void QDXPortalViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                               double duration) {
    QDModelViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    if (contentViewController_)
        contentViewController_->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
}

void QDXPortalViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    QDModelViewController::didRotateFromInterfaceOrientation(fromOrientation);
    if (contentViewController_) contentViewController_->didRotateFromInterfaceOrientation(fromOrientation);
}
