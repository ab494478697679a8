/*
 * Loads one item's description through a model the cell owns, renders the HTML in a web view and
 * sizes that view to the cell. loadWebData starts the model, and modelDidFinishLoad feeds the HTML
 * to a web view that is made once. webViewDidFinishLoad then schedules configWebView, which swaps
 * the loading label for the web view, scales it and tells the delegate. The flags isDataLoaded_
 * and isWebViewLoaded_ let loadWebData skip finished stages. resetWebView clears the rendered
 * stage and resetData clears both, so the next loadWebData redoes only what was dropped.
 */
#include "QDXItemWebDescCell.h"

#include <cstdlib>

#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemDetailWebDescModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemWebDescLoadingCell.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"

// Selectors are registered by name because the retry button and the delayed measurement reach
// loadWebData and configWebView through their names.
QD_REGISTER_CLASS(QDXItemWebDescCell, b) {
    b.initializer("initWithItemId:", &QDXItemWebDescCell::initWithItemId);
    b.selector("loadWebData", &QDXItemWebDescCell::loadWebData);
    b.selector("resetData", &QDXItemWebDescCell::resetData);
    b.selector("resetWebView", &QDXItemWebDescCell::resetWebView);
    b.selector("resetWithWidth:", &QDXItemWebDescCell::resetWithWidth);
    b.selector("configWebView", &QDXItemWebDescCell::configWebView);
    b.property("cellHeight", &QDXItemWebDescCell::cellHeight, &QDXItemWebDescCell::setCellHeight);
    b.property("isDataLoaded", &QDXItemWebDescCell::isDataLoaded, &QDXItemWebDescCell::setIsDataLoaded);
    b.property("isWebViewLoaded", &QDXItemWebDescCell::isWebViewLoaded, &QDXItemWebDescCell::setIsWebViewLoaded);
}

QDXItemWebDescCell::QDXItemWebDescCell() : UITableViewCell(UITableViewCellStyleDefault, kReuseIdentifier) {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    setFrame(CGRectMake(0, 0, kDefaultWidth, kDefaultHeight));
}

std::shared_ptr<QDXItemWebDescCell> QDXItemWebDescCell::initWithItemId(const std::string& itemId) {
    auto cell = std::make_shared<QDXItemWebDescCell>();
    cell->webDescModel_ = std::make_shared<QDItemDetailWebDescModel>(itemId);
    // The aliasing constructor yields a ModelDelegate pointer that shares the cell's ownership;
    // the destructor removes it again by its raw address.
    cell->webDescModel_->addDelegate(std::shared_ptr<ModelDelegate>(cell, static_cast<ModelDelegate*>(cell.get())));
    return cell;
}

QDXItemWebDescCell::~QDXItemWebDescCell() {
    if (webDescModel_) webDescModel_->removeDelegate(this);
    dropWebView();
}

void QDXItemWebDescCell::dropWebView() {
    if (!webView_) return;
    // The delegate is cleared before loading stops so later web view callbacks don't reach this
    // cell.
    webView_->setDelegate(nullptr);
    webView_->stopLoading();
    webView_->removeFromSuperview();
    webView_.reset();
}

void QDXItemWebDescCell::loadWebData() {
    // When both stages are done there is nothing to do. When the data is loaded but the page is
    // not rendered (after resetWebView), the stored HTML is rendered again through
    // modelDidFinishLoad instead of being fetched again.
    if (isDataLoaded_ && isWebViewLoaded_) return;
    showWebDescLoadingIndicator();
    if (isDataLoaded_) modelDidFinishLoad(webDescModel_);
    else if (webDescModel_) webDescModel_->loadMore(URLRequestCachePolicyNoCache, false);
}

void QDXItemWebDescCell::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    if (!model || model != webDescModel_) return;
    isDataLoaded_ = true;
    // The web view stays off screen until configWebView adds it, so the loading label remains
    // visible while the page renders; it ignores touches and scales the page to fit.
    if (!webView_) {
        webView_ = std::make_shared<UIWebView>(contentView()->bounds());
        webView_->setDelegate(WeakDelegate<UIWebViewDelegate>(self<QDXItemWebDescCell>()));
        webView_->setScalesPageToFit(true);
        webView_->setUserInteractionEnabled(false);
    }
    webView_->loadHTMLStringBaseURL(webDescModel_->webDesc().value_or(""), "");
}

void QDXItemWebDescCell::modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>&) {
    if (!model || model != webDescModel_) return;
    // The retry button calls loadWebData by name, and because isDataLoaded_ is still false the
    // retry fetches again.
    showWebDescError(kFailureText, kRetryTitle, "loadWebData");
}

void QDXItemWebDescCell::webViewDidFinishLoad(UIWebView* webView) {
    if (!webView || webView != webView_.get()) return;
    isWebViewLoaded_ = true;
    // Measurement runs kMeasureDelay seconds later on the run loop rather than inside this
    // callback.
    performSelectorWithObjectAfterDelay(self(), "configWebView", Value(), kMeasureDelay);
}

void QDXItemWebDescCell::configWebView() {
    if (!webView_) return;
    if (webLoadingActityLabel_) webLoadingActityLabel_->removeFromSuperview();
    contentView()->addSubview(webView_);
    // atof yields 0 for text it cannot parse, so an unreadable width falls into the width-0 case
    // below.
    const double height = std::atof(webView_->stringByEvaluatingJavaScriptFromString("document.height;").c_str());
    const double width = std::atof(webView_->stringByEvaluatingJavaScriptFromString("document.width;").c_str());
    if (width != 0) {
        const double cellWidth = frame().size.width;
        // The page keeps its aspect ratio at the cell's width: an 800×1000 page in a 400-wide cell
        // gets 1000 × 400 / 800 = 500.
        const double scaled = height * cellWidth / width;
        webView_->setFrame(CGRectMake(0, 0, cellWidth, scaled));
        cellHeight_ = scaled;
    }
    // The delegate is told even when the width was 0 and the height stayed unchanged.
    if (auto delegate = delegate_.get()) delegate->itemWebDescCellDidFinishLoadWebView(this, webView_.get());
}

void QDXItemWebDescCell::resetWithWidth(double width) {
    if (!webView_) return;
    const CGRect old = webView_->frame();
    if (old.size.width == 0) return;
    // Rescales the web view to a new width with the same ratio: 400×500 at width 600 becomes
    // 600×750. Without a web view, or with a zero-width frame, nothing changes.
    const double height = old.size.height * width / old.size.width;
    webView_->setFrame(CGRectMake(0, 0, width, height));
    cellHeight_ = height;
}

void QDXItemWebDescCell::resetWebView() {
    // Returns to the unmeasured state with the default 200×80 frame and height and the loading
    // label. isDataLoaded_ is kept, so the next loadWebData only re-renders.
    dropWebView();
    setFrame(CGRectMake(0, 0, kDefaultWidth, kDefaultHeight));
    cellHeight_ = kDefaultHeight;
    showWebDescLoadingIndicator();
    isWebViewLoaded_ = false;
}

void QDXItemWebDescCell::resetData() {
    resetWebView();
    // A running request is cancelled and the model reset, while an idle model is left alone.
    // Clearing isDataLoaded_ makes the next loadWebData fetch again.
    if (webDescModel_ && webDescModel_->isLoading()) {
        webDescModel_->cancel();
        webDescModel_->reset();
    }
    isDataLoaded_ = false;
    cellHeight_ = kDefaultHeight;
}

void QDXItemWebDescCell::showWebDescLoadingIndicator() {
    qdx_web_desc::showLoadingIn(*contentView(), webLoadingActityLabel_, kLoadingText);
}

void QDXItemWebDescCell::showWebDescError(const std::string& title, const std::string& buttonTitle,
                                          const std::string& action) {
    qdx_web_desc::showErrorIn(*contentView(), errorView_, title, buttonTitle, this, action);
}
