// The base screen of every server-driven page. Made with a page URL, it owns the page
// model (the page document) and, when the document names a data URL, the page-data model;
// it fills the document with the page data, shows the page's title bar (or a default one
// with defaultTitle) with a refresh button, the loading and error overlays below the title
// bar, and a screen asking for a newer version when the page is not supported here. A load
// whose page has nothing to show (pageShowsNothing) is a failed load.
//
// The page URL's "_data_params_" (a JSON object) configures the screen: a key without a
// leading "_" sets the controller's registered property of that name, a key with one sets
// the root view's property named by the rest ("_backgroundColor" → backgroundColor), each
// value normalised by its key like a page attribute; other keys are ignored.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDUI/Controllers/QDModelViewController.h"

class QDPage;
class QDPageDataModel;
class QDPageModel;
class UIActivityIndicatorView;
class UIButton;

class QDPageViewController : public QDModelViewController {
    QD_CLASS(QDPageViewController, QDModelViewController)
public:
    static constexpr int64_t kTitleViewTag = 1001;
    static constexpr double kDefaultPageExpirationAge = 21600;
    static constexpr double kDefaultTitleHeight = 40;
    static constexpr double kTitleBarButtonInset = 8;
    static constexpr unsigned kDefaultPageDataCachePolicy = 7;
    static constexpr unsigned kNetworkPageDataCachePolicy = 4;

    QDPageViewController();
    ~QDPageViewController() override;
    static std::shared_ptr<QDPageViewController> initWithPageURL(const std::string& pageURL);

    // Read and written from the pagination's parsing thread as well.
    bool isStatusStabled() const { return isStatusStabled_.load(); }
    void setIsStatusStabled(bool stabled) { isStatusStabled_.store(stabled); }
    const std::string& pageURL() const { return pageURL_; }
    const std::optional<std::string>& trackCode() const { return trackCode_; }
    void setTrackCode(std::optional<std::string> code) { trackCode_ = std::move(code); }
    double pageExpirationAge() const { return pageExpirationAge_; }
    void setPageExpirationAge(double age) { pageExpirationAge_ = age; }
    const std::string& defaultTitle() const { return defaultTitle_; }
    void setDefaultTitle(std::string title) { defaultTitle_ = std::move(title); }
    bool fullScreenMode() const { return fullScreenMode_; }
    void setFullScreenMode(bool mode) { fullScreenMode_ = mode; }
    // The data parameters of the page URL.
    const Dictionary& dataParams() const { return dataParams_; }
    unsigned nextPageDataCachePolicy() const { return nextPageDataCachePolicy_; }

    const std::shared_ptr<QDPageModel>& pageModel();
    const std::shared_ptr<QDPageDataModel>& pageDataModel();
    // The default title bar; nil when defaultTitle is empty.
    virtual std::shared_ptr<UIView> defaultTitleView();
    const std::shared_ptr<UIButton>& refreshButton();
    const std::shared_ptr<UIActivityIndicatorView>& refreshingActivityView();

    virtual void changePageURL(const std::string& pageURL);
    virtual void forceReload();
    void reload() override;
    virtual void showNotSupported();
    virtual void goToUpdateApp();
    // Opens QDGlobal's app update URL (nothing when it is not set).
    static void openAppUpdateURL();
    void refreshButtonClicked(const std::shared_ptr<NSObject>& sender);
    // Sends reloadIfNeeded to the first subviews down each branch that register it.
    void reloadSubviewsIfNeeded(const std::shared_ptr<UIView>& view);
    virtual void beginFullScreen();
    virtual void endFullScreen();
    virtual void invalidateSubviews();
    // The page's tracking data; the tracked page screens hand it on (QDXPageTableViewController).
    Dictionary dataForUserTrack();

    std::string selectorForError(const std::shared_ptr<NSError>& error) override;
    bool canShowLoading() override;
    std::shared_ptr<UIView> overlayView() override;
    void didRefreshModel() override {}
    void willLoadModel() override {}
    void didLoadModel(bool) override {}
    void didShowModel(bool firstTime) override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;

    void modelDidStartLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    void modelDidCancelLoad(const std::shared_ptr<Model>& model) override;

    // The local-cache failover of a page with a built-in document: on for the page's URL
    // and age once a resource is named, off otherwise.
    bool isFailoverEnabled() override { return !builtInPageResource_.empty(); }
    std::string targetURL() override { return builtInPageResource_.empty() ? std::string() : pageURL(); }
    double cacheExpirationAge() override { return builtInPageResource_.empty() ? 0 : pageExpirationAge(); }
    std::string localDataPath() override { return builtInPageResource_; }
    // A failed load (of the document or its data) over a page shown keeps that
    // page: what the load took out of the page model goes back, and the failure is told in
    // passing. Before any page is shown, the error view or the built-in page comes instead.
    bool keepShownContentOverFailure() override;

protected:
    // What initWithPageURL does to a new controller (subclasses' initialisers call it).
    void initializeWithPageURL(const std::string& pageURL);
    // Names the resource a failed load of the page falls back to (once, until a load finishes).
    void setBuiltInPageResource(std::string name) { builtInPageResource_ = std::move(name); }
    // Whether the page, as loaded (and filled with its data), has nothing to show: then the
    // load counts as failed. Here: no page at all.
    virtual bool pageShowsNothing(const std::shared_ptr<QDPage>& page);
    // This controller as a delegate of the page models.
    std::shared_ptr<ModelDelegate> asModelDelegate();

private:
    // The title bar in the root view: the tag-1001 view, else the default title bar.
    std::shared_ptr<UIView> shownTitleBar();
    void showRefreshButtonInTitleView(bool show);
    void dropPageDataModel();

    std::atomic<bool> isStatusStabled_{true};
    std::string pageURL_;
    std::string builtInPageResource_;
    std::optional<std::string> trackCode_;
    double pageExpirationAge_ = kDefaultPageExpirationAge;
    std::string defaultTitle_;
    bool fullScreenMode_ = false;
    Dictionary dataParams_;
    unsigned nextPageDataCachePolicy_ = kDefaultPageDataCachePolicy;
    std::shared_ptr<QDPageModel> pageModel_;
    std::shared_ptr<QDPageDataModel> pageDataModel_;
    // The pages last shown (none before the first, or after a page not supported here).
    std::shared_ptr<QDPage> shownPortraitPage_, shownLandscapePage_;
    std::shared_ptr<UIView> defaultTitleView_;
    std::shared_ptr<UIButton> refreshButton_;
    std::shared_ptr<UIActivityIndicatorView> refreshingActivityView_;
};
