/*
 * Runs a screen that loads a page document through a page model and, when the document names a
 * data URL, fills it from a second page data model before showing it. The page model is the
 * screen's model, set in viewWillAppear or changePageURL. When it finishes, didShowModel either
 * records the shown pages and has subclasses rebuild through invalidateSubviews, or, with no page
 * yet, starts the data model. The data model's finish fills, checks and reparses the document and
 * shows it again. The title bar's refresh button and spinner and the error and not-supported
 * overlays follow the models' progress callbacks, and shownPortraitPage_ and shownLandscapePage_
 * keep the last supported pages so that a failed reload can leave them on screen.
 */
#include "Libraries/QDPageKit/QDPageViewController.h"

#include <cmath>
#include <cstdio>

#include "Libraries/QDPageKit/NSDictionary+PageView.h"
#include "Libraries/QDPageKit/NSObject+PageView.h"
#include "Libraries/QDPageKit/QDPage.h"
#include "Libraries/QDPageKit/QDPageDataModel.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDPageKit/QDPageParsing.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "Libraries/QDSDK/Classes/NSString+QueryString.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"

// Selector strings elsewhere in this file resolve through these names: the refresh button's
// "refreshButtonClicked:", the update button's "goToUpdateApp" and the error view's "forceReload".
QD_REGISTER_CLASS(QDPageViewController, b) {
    using T = QDPageViewController;
    b.property("isStatusStabled", &T::isStatusStabled, &T::setIsStatusStabled);
    b.selector("setIsStatusStabled:", &T::setIsStatusStabled);
    b.readonlyProperty("pageURL", &T::pageURL);
    b.property("trackCode", &T::trackCode, &T::setTrackCode);
    b.property("pageExpirationAge", &T::pageExpirationAge, &T::setPageExpirationAge);
    b.property("defaultTitle", &T::defaultTitle, &T::setDefaultTitle);
    b.property("fullScreenMode", &T::fullScreenMode, &T::setFullScreenMode);
    b.selector("forceReload", &T::forceReload);
    b.selector("refreshButtonClicked:", &T::refreshButtonClicked);
    b.selector("goToUpdateApp", &T::goToUpdateApp);
    b.selector("changePageURL:", &T::changePageURL);
    b.selector("beginFullScreen", &T::beginFullScreen);
    b.selector("endFullScreen", &T::endFullScreen);
}

namespace {

// This query member holds a JSON object of settings: keys without a leading "_" go to this
// controller, and the others go to the root view.
constexpr const char* kPageDataParamsKey = "_data_params_";
constexpr const char* kRefreshPageButtonImageURL = "bundle://refresh_page_button.png";
constexpr const char* kNotSupportedImageURL = "bundle://not_supported_error.png";

// The level is on a 0-255 scale, so 221 gives white 0.867.
std::shared_ptr<UIColor> pageControllerGrey(double level) { return UIColor::colorWithWhiteAlpha(level / 255.0, 1); }

}  // namespace

QDPageViewController::QDPageViewController() = default;

QDPageViewController::~QDPageViewController() {
    // The controller leaves both models' delegate lists before it goes, so neither keeps a pointer
    // to it.
    if (pageModel_) pageModel_->removeDelegate(static_cast<ModelDelegate*>(this));
    if (pageDataModel_) pageDataModel_->removeDelegate(static_cast<ModelDelegate*>(this));
}

std::shared_ptr<QDPageViewController> QDPageViewController::initWithPageURL(const std::string& pageURL) {
    auto controller = std::make_shared<QDPageViewController>();
    controller->initializeWithPageURL(pageURL);
    return controller;
}

// Defaults are set before the data params are applied, so a param naming one of these fields
// overrides it. The cache policy is set after, so no param reaches it.
void QDPageViewController::initializeWithPageURL(const std::string& pageURL) {
    isStatusStabled_ = true;
    pageURL_ = pageURL;
    pageExpirationAge_ = kDefaultPageExpirationAge;
    fullScreenMode_ = false;
    // Data params come only from a non-empty string that parses to a JSON object; otherwise
    // dataParams_ is left as it is. For example,
    // _data_params_={"trackCode":"a","_backgroundColor":"white"} sets trackCode here and the root
    // view's backgroundColor in loadView.
    if (auto query = QueryString::queryParamsFromString(pageURL)) {
        const Value params = query->get(kPageDataParamsKey);
        if (auto text = params.stringPtr(); text && !text->empty())
            if (auto parsed = JSON::parse(*text); parsed.ok() && parsed.value().isDictionary())
                dataParams_ = *parsed.value().dictionaryPtr();
    }
    for (const auto& [key, value] : dataParams_) {
        if (!key.empty() && key.front() == '_') continue;  // for the root view, in loadView
        // A value that cannot be normalized for its key is skipped.
        if (auto normalized = NSObjectPageView::normalizeValueForKey(*this, value, key)) setValueForKey(*normalized, key);
    }
    nextPageDataCachePolicy_ = kDefaultPageDataCachePolicy;
}

std::shared_ptr<ModelDelegate> QDPageViewController::asModelDelegate() {
    // This uses the aliasing constructor: the pointer shares ownership with the controller but
    // addresses its ModelDelegate base, so a model that holds it keeps the controller alive.
    return std::shared_ptr<ModelDelegate>(self<QDPageViewController>(), static_cast<ModelDelegate*>(this));
}

// ----- lazy parts

const std::shared_ptr<QDPageModel>& QDPageViewController::pageModel() {
    // The model is made on first use from the URL and the expiration age current at that moment,
    // so later changes of the age do not reach an existing model. It stays nil while the URL is
    // empty.
    if (!pageModel_ && !pageURL_.empty())
        pageModel_ = QDPageModel::initWithPageURLPageExpirationAge(pageURL_, pageExpirationAge_);
    return pageModel_;
}

const std::shared_ptr<QDPageDataModel>& QDPageViewController::pageDataModel() {
    // Only a page model whose document names a data URL gets a data model. Unlike the page model,
    // it is not given to setModel, so the controller registers as its delegate here.
    if (!pageDataModel_ && pageModel() && !pageModel_->pageDataURL().empty()) {
        pageDataModel_ = QDPageDataModel::initWithDataURLDataExpirationAge(pageModel_->pageDataURL(), pageExpirationAge_);
        pageDataModel_->addDelegate(asModelDelegate());
    }
    return pageDataModel_;
}

std::shared_ptr<UIView> QDPageViewController::defaultTitleView() {
    // The bar is built only for a non-empty default title and is kept until invalidateSubviews or
    // viewDidUnload drops it. Its width follows the loaded view, or the application frame before
    // that.
    if (!defaultTitleView_ && !defaultTitle_.empty()) {
        const double width = isViewLoaded() ? view()->bounds().size.width : UIScreen::mainScreen()->applicationFrame().size.width;
        auto bar = std::make_shared<UIView>(CGRectMake(0, 0, width, kDefaultTitleHeight));
        bar->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        bar->setBackgroundColor(pageControllerGrey(221));
        auto label = std::make_shared<UILabel>(bar->bounds());
        label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        label->setBackgroundColor(UIColor::clearColor());
        label->setFont(UIFont::systemFontOfSize(18));
        label->setTextColor(pageControllerGrey(121));
        label->setMinimumFontSize(18);
        label->setShadowColor(UIColor::colorWithWhiteAlpha(0, 0.3));
        label->setShadowOffset(CGSizeMake(0, 0));
        label->setTextAlignment(UITextAlignmentCenter);
        label->setNumberOfLines(1);
        label->setLineBreakMode(UILineBreakModeTailTruncation);
        label->setText(defaultTitle_);
        bar->addSubview(label);
        // A one-point line on the bar's last row, pinned to the bottom as the bar resizes.
        auto line = std::make_shared<UIView>(CGRectMake(0, kDefaultTitleHeight - 1, width, 1));
        line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
        line->setBackgroundColor(pageControllerGrey(204));
        bar->addSubview(line);
        defaultTitleView_ = bar;
    }
    return defaultTitleView_;
}

const std::shared_ptr<UIButton>& QDPageViewController::refreshButton() {
    if (!refreshButton_) {
        refreshButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        refreshButton_->setImageForState(URLImageResponse::cachedImageForURL(kRefreshPageButtonImageURL), UIControlStateNormal);
        refreshButton_->addTargetActionForControlEvents(this, "refreshButtonClicked:", UIControlEventTouchUpInside);
    }
    return refreshButton_;
}

const std::shared_ptr<UIActivityIndicatorView>& QDPageViewController::refreshingActivityView() {
    if (!refreshingActivityView_)
        refreshingActivityView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleWhite);
    return refreshingActivityView_;
}

// ----- loading and reloading

void QDPageViewController::dropPageDataModel() {
    // Every delegate is removed before cancel, so any callback the cancel makes reaches none of
    // them. The model is then forgotten, so pageDataModel() makes a fresh one.
    if (!pageDataModel_) return;
    for (const auto& delegate : pageDataModel_->delegates()) pageDataModel_->removeDelegate(delegate.get());
    pageDataModel_->removeDelegate(static_cast<ModelDelegate*>(this));
    pageDataModel_->cancel();
    pageDataModel_ = nullptr;
}

void QDPageViewController::forceReload() {
    // Clearing the error and the parsed pages keeps reload from reusing what the model already
    // holds.
    setModelError(nullptr);
    if (pageModel()) pageModel_->clearPages();
    reload();
}

void QDPageViewController::refreshButtonClicked(const std::shared_ptr<NSObject>&) { forceReload(); }

void QDPageViewController::reload() {
    // The next data load uses the network policy. Dropping the data model lets didShowModel start
    // a new one.
    nextPageDataCachePolicy_ = kNetworkPageDataCachePolicy;
    dropPageDataModel();
    QDModelViewController::reload();
}

void QDPageViewController::changePageURL(const std::string& pageURL) {
    if (pageURL == pageURL_) return;
    pageURL_ = pageURL;
    nextPageDataCachePolicy_ = kNetworkPageDataCachePolicy;
    dropPageDataModel();
    if (pageModel_) {
        for (const auto& delegate : pageModel_->delegates()) pageModel_->removeDelegate(delegate.get());
        pageModel_->cancel();
        pageModel_->clearPages();
        pageModel_ = nullptr;
    }
    // Forgetting the shown pages keeps keepShownContentOverFailure from restoring the old URL's
    // pages.
    shownPortraitPage_ = shownLandscapePage_ = nullptr;
    // An empty URL makes no page model, and setModel is then not called.
    if (pageModel()) setModel(pageModel_);
}

// ----- views

void QDPageViewController::loadView() {
    auto root = std::make_shared<UIView>(UIScreen::mainScreen()->applicationFrame());
    root->setBackgroundColor(UIColor::whiteColor());
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);
    // Keys of at least two characters that start with "_" go to the root view without the
    // underscore, so "_backgroundColor" sets backgroundColor. They run after the white background,
    // so they can override it, and a lone "_" is skipped.
    for (const auto& [key, value] : dataParams_) {
        if (key.size() < 2 || key.front() != '_') continue;
        if (auto normalized = NSObjectPageView::normalizeValueForKey(*this, value, key))
            root->setValueForKey(*normalized, key.substr(1));
    }
    if (auto title = defaultTitleView()) {
        title->setFrame(CGRectMake(0, 0, root->bounds().size.width, kDefaultTitleHeight));
        root->addSubview(title);
    }
}

std::shared_ptr<UIView> QDPageViewController::shownTitleBar() {
    if (!isViewLoaded()) return nullptr;
    // The page's own tagged title view wins over the default bar, and either counts only while it
    // is a direct child of the root view.
    if (auto tagged = view()->viewWithTag(kTitleViewTag); tagged && tagged->superview() == view()) return tagged;
    if (defaultTitleView_ && defaultTitleView_->superview() == view()) return defaultTitleView_;
    return nullptr;
}

std::shared_ptr<UIView> QDPageViewController::overlayView() {
    auto overlay = QDModelViewController::overlayView();
    if (auto bar = shownTitleBar()) {
        const CGRect bounds = view()->bounds();
        const double top = bar->frame().size.height;
        // The overlay starts under the bar: in a view 480 high with a bar 40 high, it runs from y
        // 40 with height 440.
        overlay->setFrame(CGRectMake(bounds.origin.x, top, bounds.size.width, bounds.size.height - top));
    } else if (isViewLoaded()) {
        overlay->setFrame(view()->bounds());
    }
    return overlay;
}

void QDPageViewController::invalidateSubviews() {
    // The bar is detached as well as forgotten, so the next defaultTitleView call builds a new
    // one. didShowModel and rotation call this before rebuilding.
    if (defaultTitleView_) defaultTitleView_->removeFromSuperview();
    defaultTitleView_ = nullptr;
}

void QDPageViewController::reloadSubviewsIfNeeded(const std::shared_ptr<UIView>& view) {
    // The walk is depth first. A view that answers reloadIfNeeded handles its own subtree, so its
    // subviews are not visited.
    if (!view) return;
    for (const auto& subview : view->subviews()) {
        if (subview->respondsToSelector("reloadIfNeeded")) subview->performSelector("reloadIfNeeded");
        else reloadSubviewsIfNeeded(subview);
    }
}

void QDPageViewController::showRefreshButtonInTitleView(bool show) {
    auto titleView = isViewLoaded() ? view()->viewWithTag(kTitleViewTag) : nullptr;
    // Nothing happens without a page title view, so the default bar never gets the button.
    if (!titleView) return;
    auto& activity = refreshingActivityView();
    auto& button = refreshButton();
    // With show YES the refresh button goes up and the spinner comes down; with NO it is the
    // reverse.
    auto& shown = show ? static_cast<const std::shared_ptr<UIView>&>(button) : static_cast<const std::shared_ptr<UIView>&>(activity);
    auto& hidden = show ? static_cast<const std::shared_ptr<UIView>&>(activity) : static_cast<const std::shared_ptr<UIView>&>(button);
    hidden->removeFromSuperview();
    if (show) activity->stopAnimating();
    shown->sizeToFit();
    const CGSize size = shown->frame().size;
    // The view is placed in the top right corner, inset from the right and the top: a button 30
    // wide in a title view 320 wide with an inset of 7 sits at x 283, y 7.
    shown->setFrame(CGRectMake(titleView->bounds().size.width - kTitleBarButtonInset - size.width, kTitleBarButtonInset,
                               size.width, size.height));
    titleView->addSubview(shown);
    // The spinner starts only once it is in the title view.
    if (!show) activity->startAnimating();
}

void QDPageViewController::showNotSupported() {
    auto overlay = overlayView();
    // The subview list is copied in the loop's initializer, so removing views does not disturb the
    // iteration.
    for (auto subviews = overlay->subviews(); const auto& subview : subviews) subview->removeFromSuperview();
    auto errorView = QDErrorView::initWithImageTitleSubtitleActionButtonTitleTargetSelector(
        URLImageResponse::cachedImageForURL(kNotSupportedImageURL), "版本太低", "页面无法显示，请到App Store下载新版。",
        "下载新版", this, "goToUpdateApp");
    errorView->setFrame(overlay->bounds());
    errorView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight |
                                   UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    overlay->addSubview(errorView);
    view()->addSubview(overlay);
}

void QDPageViewController::goToUpdateApp() { openAppUpdateURL(); }

void QDPageViewController::openAppUpdateURL() {
    // Nothing opens without a non-empty update URL from the global object.
    if (auto url = QDGlobal::globalObject()->appUpdateURL(); url && !url->empty()) URLOpener::openURL(*url);
}

// These are empty hooks. viewDidDisappear calls endFullScreen while fullScreenMode is set.
void QDPageViewController::beginFullScreen() {}
void QDPageViewController::endFullScreen() {}

Dictionary QDPageViewController::dataForUserTrack() {
    // The page name is the last non-empty one of the page's "_pageName_" extra, the page's track
    // code and this controller's track code. Empty names and URLs are left out, and pageModel_ is
    // read as it is, so no model is ever made here.
    Dictionary data;
    std::string pageName;
    if (auto page = pageModel_ ? pageModel_->page() : nullptr) {
        const Value name = page->extraInfo()["_pageName_"];
        if (auto text = name.stringPtr()) pageName = *text;
        if (page->trackCode() && !page->trackCode()->empty()) pageName = *page->trackCode();
    }
    if (trackCode_ && !trackCode_->empty()) pageName = *trackCode_;
    if (!pageName.empty()) data.set("_pageName_", pageName);
    if (!pageURL_.empty()) data.set("pageURL", pageURL_);
    return data;
}

// Every error offers the same action, which is forceReload.
std::string QDPageViewController::selectorForError(const std::shared_ptr<NSError>&) { return "forceReload"; }

bool QDPageViewController::canShowLoading() {
    // The loading view covers the screen only when nothing fit to show is there: no model or page,
    // an outdated page, or an error.
    return !pageModel_ || !pageModel_->page() || pageModel_->isOutdated() || modelError() != nullptr;
}

// ----- appearing, rotation

void QDPageViewController::viewWillAppear(bool animated) {
    if (auto queue = URLRequestQueue::mainQueue()) queue->setSuspended(true);
    if (pageModel()) {
        // When the page model is already the screen model it only reloads if needed; otherwise it
        // becomes the screen model.
        if (isModelCreated() && model() == std::static_pointer_cast<Model>(pageModel_)) reloadIfNeeded();
        else setModel(pageModel_);
    }
    QDModelViewController::viewWillAppear(animated);
    // This runs after the base appearance, so views that can refresh themselves do so.
    reloadSubviewsIfNeeded(view());
}

void QDPageViewController::viewDidDisappear(bool animated) {
    QDModelViewController::viewDidDisappear(animated);
    if (fullScreenMode_) endFullScreen();
}

void QDPageViewController::viewDidUnload() {
    // Everything made lazily is dropped, so the next viewWillAppear makes a new page model from
    // pageURL_ and loadView makes a new title bar.
    QDModelViewController::viewDidUnload();
    setModel(nullptr);
    dropPageDataModel();
    if (pageModel_) pageModel_->removeDelegate(static_cast<ModelDelegate*>(this));
    pageModel_ = nullptr;
    shownPortraitPage_ = shownLandscapePage_ = nullptr;
    defaultTitleView_ = nullptr;
    refreshButton_ = nullptr;
    refreshingActivityView_ = nullptr;
}

bool QDPageViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const {
    // Only the iPad rotates, so only there does the rotation handler below rebuild.
    return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad;
}

void QDPageViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                             double duration) {
    QDModelViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    if (UIDevice::currentDevice()->userInterfaceIdiom() != UIUserInterfaceIdiomPad) return;
    // The rebuild happens only over a settled page: one exists, none is loading and no error is
    // shown.
    if (!pageModel_ || !pageModel_->page() || pageModel_->isLoading() || modelError()) return;
    invalidateSubviews();
    refresh();
}

// ----- the models' progress

void QDPageViewController::modelDidStartLoad(const std::shared_ptr<Model>& model) {
    QDModelViewController::modelDidStartLoad(model);
    // The title shows the spinner for either model. The loading view is shown here only for the
    // data model, which is not the model set with setModel.
    showRefreshButtonInTitleView(false);
    if (model && model == std::static_pointer_cast<Model>(pageDataModel_)) showLoading(true);
}

void QDPageViewController::modelDidCancelLoad(const std::shared_ptr<Model>& model) {
    QDModelViewController::modelDidCancelLoad(model);
    showRefreshButtonInTitleView(true);
    if (model && model == std::static_pointer_cast<Model>(pageDataModel_)) showLoading(false);
}

void QDPageViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                     const std::shared_ptr<NSError>& error) {
    QDModelViewController::modelDidFailLoadWithError(model, error);
    showRefreshButtonInTitleView(true);
    // The data model's failure shows its error view here, because it is not the screen model.
    if (model && model == std::static_pointer_cast<Model>(pageDataModel_)) {
        showLoading(false);
        showError(true);
    }
}

bool QDPageViewController::keepShownContentOverFailure() {
    // The last supported pages go back into the page model so that they stay on screen. The answer
    // is NO when none has been shown.
    if (!pageModel_ || (!shownPortraitPage_ && !shownLandscapePage_)) return false;
    pageModel_->setPortraitPage(shownPortraitPage_);
    pageModel_->setLandscapePage(shownLandscapePage_);
    return true;
}

// Only a missing page counts as empty here; subclasses widen the test.
bool QDPageViewController::pageShowsNothing(const std::shared_ptr<QDPage>& page) { return !page; }

void QDPageViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    // Only the page model with no data URL takes this path. A document with a data URL is judged
    // after it has been filled.
    if (model && pageModel_ && model == std::static_pointer_cast<Model>(pageModel_) && pageModel_->pageDataURL().empty() &&
        pageShowsNothing(pageModel_->page())) {
        // A document that yields nothing to show is a failed load, not a blank page: it leaves
        // the cache, and the error view (or the built-in page) offers the reload.
        QDPageParsing::removeCachedURL(pageURL_);
        pageModel_->clearPages();
        modelDidFailLoadWithError(model, QDPageParsing::pageKitError("QDPageError"));
        return;
    }
    QDModelViewController::modelDidFinishLoad(model);
    // The title spinner goes away after any finish.
    if (refreshingActivityView_) {
        refreshingActivityView_->stopAnimating();
        refreshingActivityView_->removeFromSuperview();
    }
    // The rest of the method handles only the data model's finish.
    if (!model || model != std::static_pointer_cast<Model>(pageDataModel_) || !pageModel_) return;
    // A local reference keeps the data model for the calls below even if pageDataModel_ is
    // replaced meanwhile.
    auto dataModel = pageDataModel_;
    const Value content = pageModel_->pageContent();
    Dictionary filled;
    // Content that is not a JSON object leaves filled empty, and that empty document is what gets
    // checked and parsed.
    if (auto& raw = content.dictionaryPtr()) filled = NSDictionaryPageView::updateWithPageDataLocationSuffix(*raw, dataModel->pageData());
    // The data can make a small document large (texts, fonts, whole tables): the filled document is held to the
    // same limits as a document itself.
    if (auto reason = QDPageParsing::documentBeyondLimits(Value(filled)); !reason.empty()) {
        // The log names the URL without its query.
        std::fprintf(stderr, "Page kit: %s refused once filled with its data: %s\n",
                     pageURL_.substr(0, pageURL_.find('?')).c_str(), reason.c_str());
    } else {
        pageModel_->setPageContent(Value(filled));
        pageModel_->parsePagesWithPageContent(filled);
        pageModel_->scrapItemObjectsFromPageData(dataModel->pageData());
        if (!pageShowsNothing(pageModel_->page())) {
            // The stored document is cleared only on success. The page is then shown as a fresh
            // load, and because a page now exists, didShowModel does not start the data model
            // again.
            pageModel_->setPageContent(Value());
            showLoading(false);
            didLoadModel(false);
            didShowModel(false);
            return;
        }
    }
    // When the filled document is over the limits or still shows nothing, both cached entries go
    // so that a retry fetches the document and the data again. The failure then runs through the
    // data-model branch of modelDidFailLoadWithError, which shows the error view.
    QDPageParsing::removeCachedURL(pageURL_);
    QDPageParsing::removeCachedURL(dataModel->dataURL());
    modelDidFailLoadWithError(dataModel, QDPageParsing::pageKitError("QDPageDataUpdatedError"));
}

void QDPageViewController::didShowModel(bool firstTime) {
    auto page = pageModel_ ? pageModel_->page() : nullptr;
    if (page) {
        // The page's track code is spread to its view items, and its navigation title becomes the
        // title when it is non-empty.
        page->setPageTrackCodeOfViewItems(page->trackCode());
        if (page->navigationTitle() && !page->navigationTitle()->empty()) setTitle(*page->navigationTitle());
    }
    if (isViewLoaded()) {
        auto current = view()->viewWithTag(kTitleViewTag);
        // A page title view replaces any other tagged view and gets the refresh button. A page
        // without one removes the tagged view left from before.
        if (page && page->titleViewItem()) {
            auto& item = page->titleViewItem();
            item->sizeToFit();
            auto itemView = item->view();
            if (current && current != itemView) current->removeFromSuperview();
            if (itemView) {
                itemView->setTag(kTitleViewTag);
                view()->addSubview(itemView);
                showRefreshButtonInTitleView(true);
            }
        } else if (current) {
            current->removeFromSuperview();
        }
    }
    if (page) {
        if (page->isSupported()) {
            shownPortraitPage_ = pageModel_->portraitPage();
            shownLandscapePage_ = pageModel_->landscapePage();
            // A supported page is remembered for keepShownContentOverFailure, subclasses rebuild
            // through invalidateSubviews, and the base overlay is taken off.
            invalidateSubviews();
            QDModelViewController::overlayView()->removeFromSuperview();
        } else {
            // An unsupported page is not kept, so a later failure cannot bring it back, and the
            // not-supported overlay asks for an update.
            shownPortraitPage_ = shownLandscapePage_ = nullptr;
            showNotSupported();
        }
    } else if (pageModel_ && !pageModel_->pageDataURL().empty()) {
        // With no page yet but a data URL, the data model loads with the policy left by reload or
        // changePageURL, and the default policy then holds for later loads.
        if (auto& dataModel = pageDataModel()) {
            dataModel->loadMore(nextPageDataCachePolicy_, false);
            nextPageDataCachePolicy_ = kDefaultPageDataCachePolicy;
        }
    }
    QDModelViewController::didShowModel(firstTime);
}
