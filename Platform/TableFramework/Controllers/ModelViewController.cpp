/*
 * Drives a view from a Model: the controller registers as the model's delegate, and each model
 * callback, appearance and reload ends in updateView, which picks one state out of loading, error,
 * model shown or empty. The showing flags record what is on screen, so each show hook is called
 * only on a change, with true and false in pairs. The model is made lazily, and loading starts on
 * its own while the view is appearing. saveLocalCachedData separately seeds the URL cache for the
 * target URL.
 */
#include "Platform/TableFramework/Controllers/ModelViewController.h"

#include "Platform/Network/URLCache.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/TableFramework/Controllers/UIViewControllerAdditions.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/TableFramework/TableFrameworkStrings.h"

QD_REGISTER_CLASS(ModelViewController, b) {
    b.selector("reload", &ModelViewController::reload);
    b.selector("refresh", &ModelViewController::refresh);
    b.selector("reloadIfNeeded", &ModelViewController::reloadIfNeeded);
    b.selector("invalidateView", &ModelViewController::invalidateView);
}

ModelViewController::ModelViewController() = default;

ModelViewController::~ModelViewController() {
    if (model_) model_->removeDelegate(this);
}

std::shared_ptr<Model> ModelViewController::model() {
    if (!model_) {
        // If createModel leaves no model, a plain Model stands in, so model() never returns null.
        createModel();
        if (!model_) setModel(std::make_shared<Model>());
    }
    // Run on every call so a model set before the controller was owned by a shared_ptr is attached
    // later.
    attachToModel();
    return model_;
}

void ModelViewController::attachToModel() {
    if (!model_ || model_->hasDelegate(this)) return;
    // Possible once the controller is owned by a shared_ptr (not from a constructor).
    if (auto self = std::dynamic_pointer_cast<ModelViewController>(weak_from_this().lock()))
        model_->addDelegate(std::shared_ptr<ModelDelegate>(self, static_cast<ModelDelegate*>(self.get())));
}

void ModelViewController::setModel(std::shared_ptr<Model> model) {
    // The view is updated only when the model really changed, is not null and the view is loaded.
    if (bindModel(std::move(model)) && model_ && isViewLoaded()) updateView();
}

bool ModelViewController::bindModel(std::shared_ptr<Model> model) {
    // Setting the same model again keeps the error and load state.
    if (model == model_) return false;
    if (model_) model_->removeDelegate(this);
    model_ = std::move(model);
    modelError_.reset();
    modelChanged_ = true;
    hasLoadedModel_ = false;
    attachToModel();
    return true;
}

void ModelViewController::createModel() { setModel(std::make_shared<Model>()); }

void ModelViewController::setModelError(std::shared_ptr<NSError> error) { modelError_ = std::move(error); }

void ModelViewController::reload() {
    setModelError(nullptr);
    // Loads with the network cache policy instead of the default one the automatic load in
    // updateView uses, and not as a load of more.
    model()->loadMore(URLRequestCachePolicyNetwork, false);
    updateView();
}

void ModelViewController::reloadIfNeeded() {
    // Skipped while a load is running, so a reload never starts a second one on top.
    if (shouldReload() && !model()->isLoading()) reload();
}

// After an error no reload is attempted until the error is cleared, by reload or a finished load.
bool ModelViewController::shouldReload() { return !modelError_ && model()->isOutdated(); }

void ModelViewController::refresh() {
    didRefreshModel();
    // Marked changed so updateView calls showModel again even when the model already shows.
    modelChanged_ = true;
    updateView();
}

void ModelViewController::invalidateView() {
    // What shows is taken away first, so that the state decided next is the only one
    // on screen (an empty view does not stay over rows that have come meanwhile).
    if (isViewLoaded()) {
        if (showingLoading_) showingLoading_ = false, showLoading(false);
        if (showingError_) showingError_ = false, showError(false);
        if (showingEmpty_) showingEmpty_ = false, showEmpty(false);
    }
    showingLoading_ = showingError_ = showingEmpty_ = false;
    modelChanged_ = true;
    updateView();
}

std::string ModelViewController::defaultTitleForLoading() { return TableFrameworkStrings::localizedString("Loading..."); }

void ModelViewController::updateView() {
    if (!isViewLoaded()) return;
    if (updating_) {  // a hook changed the model's state: run again afterwards
        updateAgain_ = true;
        return;
    }
    // Keeps the controller alive while the hooks run, when it is owned by a shared_ptr.
    auto keep = weak_from_this().lock();
    updating_ = true;
    // At most 8 passes; a request made during the last one is left for the next call.
    for (int pass = 0; pass < 8; ++pass) {
        updateAgain_ = false;
        auto m = model();
        // Loads on its own only while the view is appearing and nothing is loaded, loading or
        // failed.
        if (!modelError_ && !m->isLoading() && !m->isLoaded() && isViewAppearing_) {
            willLoadModel();
            m->loadMore(URLRequestCachePolicyDefault, false);
        }
        // Loading more keeps the shown model in place instead of the loading view.
        const bool loading = m->isLoading() && !m->isLoadingMore();
        if (loading) {
            if (showingError_) showingError_ = false, showError(false);
            if (showingEmpty_) showingEmpty_ = false, showEmpty(false);
            if (!showingLoading_) showingLoading_ = true, showLoading(true);
        } else {
            if (showingLoading_) showingLoading_ = false, showLoading(false);
            if (modelError_) {
                if (showingEmpty_) showingEmpty_ = false, showEmpty(false);
                if (!showingError_) showingError_ = true, showError(true);
            } else if (m->isLoaded() && canShowModel()) {
                if (showingError_) showingError_ = false, showError(false);
                if (showingEmpty_) showingEmpty_ = false, showEmpty(false);
                if (modelChanged_ || !showingModel_) {
                    modelChanged_ = false;
                    showingModel_ = true;
                    showModel(true);
                    const bool first = !hasShownModel_;
                    hasShownModel_ = true;
                    didShowModel(first);
                }
            } else if (m->isLoaded()) {
                if (showingError_) showingError_ = false, showError(false);
                if (showingModel_) showingModel_ = false, showModel(false);
                modelChanged_ = false;
                if (!showingEmpty_) showingEmpty_ = true, showEmpty(true);
            }
        }
        // Another pass runs only if a hook asked for one; a pass with no load running, no error
        // and nothing loaded changes nothing on screen.
        if (!updateAgain_) break;
    }
    updating_ = false;
}

void ModelViewController::modelDidStartLoad(const std::shared_ptr<Model>& model) {
    // Callbacks from a model other than the current one, such as one replaced by setModel, are
    // ignored; the same check guards each callback below.
    if (model != model_) return;
    updateView();
}

void ModelViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    if (model != model_) return;
    modelError_.reset();
    const bool first = !hasLoadedModel_;
    hasLoadedModel_ = true;
    didLoadModel(first);
    modelChanged_ = true;
    updateView();
}

void ModelViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) {
    if (model != model_) return;
    setModelError(error);
    // showError(true) is called again for the new error, even while an earlier one shows.
    showingError_ = false;  // a new error is shown afresh
    updateView();
}

void ModelViewController::modelDidCancelLoad(const std::shared_ptr<Model>& model) {
    if (model != model_) return;
    updateView();
}

void ModelViewController::modelDidUpdateObjectAtIndexPath(const std::shared_ptr<Model>& model, const std::shared_ptr<NSObject>&,
                                                          const NSIndexPath&) {
    if (model == model_) invalidateView();
}

void ModelViewController::modelDidDeleteObjectAtIndexPath(const std::shared_ptr<Model>& model, const std::shared_ptr<NSObject>&,
                                                          const NSIndexPath&) {
    if (model == model_) invalidateView();
}

void ModelViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    isViewAppearing_ = true;
    // The first appearance leaves loading to updateView; later ones reload when the model is
    // outdated.
    if (hasViewAppeared_) reloadIfNeeded();
    hasViewAppeared_ = true;
    updateView();
}

void ModelViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // The main request queue is unsuspended each time the view has appeared.
    URLRequestQueue::mainQueue()->setSuspended(false);
}

void ModelViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    isViewAppearing_ = false;
}

void ModelViewController::didReceiveMemoryWarning() {
    UIViewController::didReceiveMemoryWarning();
    UIViewControllerAdditions::doGarbageCollection();
}

void ModelViewController::saveLocalCachedData() {
    const std::string url = targetURL();
    if (url.empty()) return;
    auto cache = URLRequestQueue::mainQueue()->cache();
    const double age = cacheExpirationAge();
    // An age of 0 or less never counts as fresh.
    if (age > 0 && cache->hasDataForURL(url, age)) return;
    // Data already cached but older than the age is stored again under the same URL instead of
    // being replaced by the bundled copy.
    if (auto data = cache->dataForURL(url)) {
        cache->storeDataForURL(*data, url);
        return;
    }
    const std::string relative = localDataPath();
    // The bundled resource is the last source; no path or no readable file leaves the cache as it
    // is.
    if (relative.empty()) return;
    auto bundle = NSBundle::mainBundle();
    auto path = bundle ? bundle->pathForResourceOfType(relative, "") : std::nullopt;
    if (!path) return;
    // The resource is written for the shipped hosts; the pages it names are on the hosts in use.
    if (auto data = AtomicFile::read(*path)) {
        const std::string text = Configuration::withConfiguredHosts(std::string(data->begin(), data->end()));
        cache->storeDataForURL(Bytes(text.begin(), text.end()), url);
    }
}
