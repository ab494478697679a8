// The base of the screens that show one model and are not table screens (the portal,
// the server-driven pages, the item detail page). On top of the table framework's
// model screen it:
//
// - lays an overlay over its view holding the loading label, the error view or both
//   (the overlay goes when the last of them goes);
// - builds the error view from the model error with the error hooks below (image,
//   title, subtitle, button title and action: reload, or gotoLogin when the user must
//   log in again); a different error builds the view again, the same error keeps it;
// - logs in again through the login gate (gotoLogin);
// - performs the selectors of extra action models (QDActionModel) whose delegate it is;
// - keeps what it shows over a failed load when keepShownContentOverFailure says so, and
//   tells the failure in a passing notice;
// - else falls back to local data on a failed load when the failover hooks are switched on:
//   no error view, the URL cache is seeded (saveLocalCachedData), the model reset and
//   the screen refreshed 0.05 s later (when that load fails as well, the error view
//   shows: the fallback is tried once until a load finishes); with the cache used first and auto reload also
//   on, a load answered from the cache is followed by a network reload 3.0 s later;
// - hides the platform navigation bar while it is shown when defaultHideNavigationBar.
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Controllers/ModelViewController.h"

class ActivityLabel;
class QDErrorView;
class UIImage;
class UIView;

class QDModelViewController : public ModelViewController {
    QD_CLASS(QDModelViewController, ModelViewController)
public:
    static constexpr double kFailoverRefreshDelay = 0.05;
    static constexpr double kCacheReloadDelay = 3.0;

    QDModelViewController() = default;

    bool defaultHideNavigationBar() const { return defaultHideNavigationBar_; }
    void setDefaultHideNavigationBar(bool hide) { defaultHideNavigationBar_ = hide; }

    // Registered as "gotoLogin" (the error view's button for errors that need a new login).
    virtual void gotoLogin();

    // ----- overlay views, each made on first use
    // A plain view of the screen view's bounds and background colour.
    virtual std::shared_ptr<UIView> overlayView();
    // A grey activity label with QDGlobal's loading title over the overlay's bounds.
    std::shared_ptr<ActivityLabel> loadingActivityView();
    // The error view for the model error of the moment.
    std::shared_ptr<QDErrorView> errorView();

    // ----- hooks
    // The loading label may be shown (YES).
    virtual bool canShowLoading() { return true; }
    virtual std::string selectorForError(const std::shared_ptr<NSError>& error);
    // "重新登录" when the user must log in again, else "重新加载".
    virtual std::string actionButtonTitleForError(const std::shared_ptr<NSError>& error);
    virtual std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& error);
    virtual std::string titleForError(const std::shared_ptr<NSError>& error);
    // The codes "ERR_SID_INVALID" and "ERRCODE_AUTH_REJECT" give their session texts
    // ("27" and "26" keep the error's sub_msg), a transport failure asks to check the
    // network, another service error gives its sub_msg; other errors QDGlobal's text.
    virtual std::string subtitleForError(const std::shared_ptr<NSError>& error);

    // A failed load over content the screen shows: NO here. A screen that keeps what it shows
    // (putting back into its model what the failed load took out) answers YES; then neither the
    // error view nor the local-data failover comes, and a passing notice tells the failure
    // (kRefusedReloadNotice, once per error).
    virtual bool keepShownContentOverFailure() { return false; }

    // ----- model screen
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void showLoading(bool show) override;
    void showError(bool show) override;
    void didShowModel(bool firstTime) override;
    void modelDidStartLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    void modelDidCancelLoad(const std::shared_ptr<Model>& model) override;

private:
    // Takes the overlay off the screen once it holds nothing.
    void removeOverlayIfEmpty();

    bool defaultHideNavigationBar_ = false;
    std::shared_ptr<UIView> overlayView_;
    std::shared_ptr<ActivityLabel> loadingActivityView_;
    std::shared_ptr<QDErrorView> errorView_;
    std::shared_ptr<NSError> errorViewError_;  // the error the error view was built for
    bool failingOver_ = false;                 // fell back since the last finished load
    std::weak_ptr<NSError> toldError_;         // the last failure told over kept content
};
