// A screen that shows one model and follows its loading state.
//
// The screen owns its model (createModel makes it on first use) and is one of its
// delegates. Whenever the model's state changes, and when the screen is about to
// appear, it brings its view up to date through the show hooks:
//
//   - model loading (not a further page): showLoading(YES);
//   - load failed (modelError set): showLoading(NO), showError(YES);
//   - loaded and canShowModel: showError(NO), showEmpty(NO), showModel(YES) and
//     didShowModel after every finished load;
//   - loaded with nothing to show: showEmpty(YES).
//
// A model that is neither loaded nor loading is loaded (default cache policy) when
// the view is about to appear or is refreshed. reload() clears the error and loads
// from the network; reloadIfNeeded() reloads when shouldReload() (no error and the
// model is outdated), which happens each time the screen comes back on screen. The
// shared URL request queue is resumed when the screen has appeared.
//
// The local-cache failover hooks (isFailoverEnabled, targetURL, …) answer "off" here;
// screens that fall back to cached or shipped data override them.
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Model/Model.h"
#include "Platform/UIKit/UIViewController.h"

class ModelViewController : public UIViewController, public ModelDelegate {
    QD_CLASS(ModelViewController, UIViewController)
public:
    ModelViewController();
    ~ModelViewController() override;

    // ----- model
    // Makes the model (createModel) when there is none.
    std::shared_ptr<Model> model();
    void setModel(std::shared_ptr<Model> model);
    bool isModelCreated() const { return model_ != nullptr; }
    // Makes the model with setModel; the default makes a plain model.
    virtual void createModel();
    const std::shared_ptr<NSError>& modelError() const { return modelError_; }
    virtual void setModelError(std::shared_ptr<NSError> error);

    // ----- commands
    virtual void reload();
    virtual void reloadIfNeeded();
    // Brings the view up to date and loads a model that is not loaded.
    virtual void refresh();
    // Shows the model again from scratch (after the content changed in place): the
    // overlay that shows is hidden, then the state is decided anew.
    virtual void invalidateView();
    virtual bool shouldReload();
    bool isViewAppearing() const { return isViewAppearing_; }
    bool hasViewAppeared() const { return hasViewAppeared_; }

    // ----- hooks
    virtual bool canShowModel() { return true; }
    virtual void showLoading(bool show) {}
    virtual void showModel(bool show) {}
    virtual void showEmpty(bool show) {}
    virtual void showError(bool show) {}
    virtual void willLoadModel() {}
    virtual void didLoadModel(bool firstTime) {}
    virtual void didShowModel(bool firstTime) {}
    virtual void didRefreshModel() {}
    virtual std::string defaultTitleForLoading();

    // ----- local-cache failover (off unless a screen overrides)
    virtual bool isFailoverEnabled() { return false; }
    virtual bool shouldUseLocalCacheFirst() { return false; }
    virtual bool shouldAutoReloadFromLocalCache() { return false; }
    virtual std::string targetURL() { return {}; }
    virtual double cacheExpirationAge() { return 0; }
    virtual std::string localDataPath() { return {}; }
    // Seeds the URL cache under targetURL: nothing while it holds data no older than
    // cacheExpirationAge; else the stored data of any age, else the resource file at
    // localDataPath, is stored again (renewing its time stamp).
    virtual void saveLocalCachedData();

    // ----- model delegate
    void modelDidStartLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    void modelDidCancelLoad(const std::shared_ptr<Model>& model) override;
    void modelDidUpdateObjectAtIndexPath(const std::shared_ptr<Model>& model, const std::shared_ptr<NSObject>& object,
                                         const NSIndexPath& indexPath) override;
    void modelDidDeleteObjectAtIndexPath(const std::shared_ptr<Model>& model, const std::shared_ptr<NSObject>& object,
                                         const NSIndexPath& indexPath) override;

    // ----- controller
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;

protected:
    // Runs the show hooks for the model's state (see above).
    void updateView();
    // setModel without bringing the view up to date, for a caller that does so itself
    // right after; whether the model changed.
    bool bindModel(std::shared_ptr<Model> model);

private:
    void attachToModel();

    std::shared_ptr<Model> model_;
    std::shared_ptr<NSError> modelError_;
    bool isViewAppearing_ = false;
    bool hasViewAppeared_ = false;
    bool showingLoading_ = false, showingError_ = false, showingEmpty_ = false, showingModel_ = false;
    bool modelChanged_ = true;     // a finished load (or invalidation) not shown yet
    bool hasShownModel_ = false;   // for didShowModel's first-time flag
    bool hasLoadedModel_ = false;  // for didLoadModel's first-time flag
    bool updating_ = false, updateAgain_ = false;
};
