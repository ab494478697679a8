// The portal: the first screen, module 0 of the main screen. It loads the portal
// configuration document (QDXPortalModel) from the main web host, stores the document's
// switches through QDPrefsHelper, shows as its whole content the screen of the document's
// portal page URL (NSURLQDXAdditions::toViewController, typically a split screen with the
// featured categories page as master and the home page in a navigation stack as detail) and
// puts the document's notice into the main screen's toolbar notice strip.
//
// - Version rule: the first document finished after each view load is applied whatever
//   its stamp (forceUpdate); later ones only when their "timestampString" is later than the
//   stamp of the last applied one. Applying stores the four switches (secure pay, mall and
//   other item detail pages, cart page, in this order) and the stamp, and makes the next
//   display rebuild the content (only when the portal page URL changed) and consider the
//   notice. A document whose portal page URL resolves to no screen is not applied (it would
//   leave the first screen blank): the model takes it back (the previous document and
//   cached bytes return) and the load fails, so the failover shows what the portal kept,
//   or, with nothing to show, the error view whose reload asks again.
// - Notice: shown while it is not empty, its end time lies ahead and is later than the end
//   time of the last notice the user closed (closing stores that end time).
// - Local cache: the document never expires in the URL cache; on view load the cache is
//   seeded (stored bytes, else the resource "portal_configuration.json"), so the first
//   document comes from the cache; the first display of a cached document after each view
//   load asks the network 3.0 s later, once. A failed load shows no error: the cache is
//   seeded, the model reset and the screen refreshed (once until a load finishes). No
//   loading overlay.
// - Returning to the foreground reloads from the network unless a load runs, and only after
//   a finished or failed load.
// - Scripts ("_portal") reach changeToCategory:, resetPortal and goToRechargeCenter.
//
// Made by name, plainly or with "init"; the main screen keeps it for the process. Main
// thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDUI/Controllers/QDModelViewController.h"

class NSNotification;
class QDXFeaturedCategoriesViewController;
class QDXPortalConfiguration;
class QDXPortalModel;

class QDXPortalViewController : public QDModelViewController {
    QD_CLASS(QDXPortalViewController, QDModelViewController)
public:
    static constexpr const char* kPortalConfigurationPath = "/go/rgn/quenda4ipad/portal_configuration.php";
    static constexpr const char* kMainWebBaseURLKey = "hosts.mainWebBaseURL";
    static constexpr const char* kLocalDataPath = "portal_configuration.json";
    static constexpr const char* kNavigationTitle = "PortalView";
    static constexpr const char* kMainViewControllerClass = "QDXMainViewController";
    static constexpr int64_t kRechargeCenterChargeType = 12;

    QDXPortalViewController();
    ~QDXPortalViewController() override;
    static std::shared_ptr<QDXPortalViewController> init();

    // The configuration document's address on the configured main web host.
    static std::string portalConfigurationURL();

    const std::shared_ptr<QDXPortalModel>& portalModel() const { return portalModel_; }
    const std::string& contentURL() const { return contentURL_; }
    const std::shared_ptr<UIViewController>& contentViewController() const { return contentViewController_; }
    const std::shared_ptr<UIViewController>& homeContainerController() const { return homeContainerController_; }
    bool forceUpdate() const { return forceUpdate_; }
    bool forceUpdateView() const { return forceUpdateView_; }

    // Selects a category (nil: none) on the featured categories page of the content: the
    // first of that kind in the first navigation stack among the content's controllers.
    void changeToCategory(const std::optional<std::string>& categoryId);
    void resetPortal() { resetPortalAnimated(true); }
    // Brings a split content back to its home state: the home container as detail again, or
    // that stack popped to its root (fade when animated); then no category is selected.
    void resetPortalAnimated(bool animated);
    // The featured categories page of the content (found as for changeToCategory) drops every
    // kept category stack but the selected category's: after resetPortal, all of them, so
    // each category is built anew at its root on its next selection (a change of user).
    void releaseCachedCategories();
    // The main screen's phone voz-up module, when the key window's root is the main screen.
    void goToRechargeCenter();
    void refreshContent();
    void showSystemAlert();
    void autoReload();
    void didReceiveSystemAlertClosedNotification(const std::shared_ptr<NSNotification>& notification);

    // ----- failover hooks and overlay
    bool isFailoverEnabled() override { return true; }
    bool shouldUseLocalCacheFirst() override { return true; }
    // YES until the first automatic reload after each view load has been scheduled.
    bool shouldAutoReloadFromLocalCache() override { return !autoReloadScheduled_; }
    std::string targetURL() override { return portalConfigurationURL(); }
    double cacheExpirationAge() override;
    std::string localDataPath() override { return kLocalDataPath; }
    bool canShowLoading() override { return false; }

    // ----- model screen
    void createModel() override;
    void willLoadModel() override {}
    void didRefreshModel() override {}
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void didShowModel(bool firstTime) override;

    // ----- controller
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override;
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;

private:
    // Observes the return to the foreground and the closing of the notice (once).
    void startObserving();
    std::shared_ptr<QDXPortalConfiguration> configuration() const;
    // The featured categories page in the first navigation stack among the content's controllers.
    std::shared_ptr<QDXFeaturedCategoriesViewController> featuredCategoriesPage() const;
    // Makes the screen of the document's portal page ahead of its display when it is not the
    // one shown; false when the URL resolves to no screen.
    bool prepareContent(const QDXPortalConfiguration& document);

    std::shared_ptr<QDXPortalModel> portalModel_;
    std::string contentURL_;
    std::shared_ptr<UIViewController> contentViewController_;
    // The screen made for an applied document's page URL, until the display puts it in.
    std::string preparedURL_;
    std::shared_ptr<UIViewController> preparedContent_;
    std::shared_ptr<UIViewController> homeContainerController_;
    bool forceUpdate_ = false;
    bool forceUpdateView_ = false;
    bool autoReloadScheduled_ = false;
    bool observing_ = false;
};
