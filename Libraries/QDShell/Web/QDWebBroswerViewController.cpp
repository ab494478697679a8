/*
 * Builds the in-app browser on QDWebViewController. The load decision either lets a request load,
 * or hands it to a QDShopURLChecker and refuses it; didFinishCheck later opens the native shop
 * screen or loads the kept request. The toolbar buttons, loading label and failure notice live
 * with the view: viewDidUnload drops them, and loadView and the lazy getters build them again.
 * Each web view callback runs the base class first, then updates the failure notice and the
 * toolbar.
 */
#include "Libraries/QDShell/Web/QDWebBroswerViewController.h"

#include <cmath>

#include "Libraries/QDSDK/Classes/NSString+QueryString.h"
#include "Libraries/QDShell/NSURL+QDXAdditions.h"
#include "Libraries/QDShell/Web/QDWebToolbarButtons.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"

// The navigator makes the screen through 'initWithURL:', and the buttons and the error view send
// the action texts, so these names must match those used below.
QD_REGISTER_CLASS(QDWebBroswerViewController, b) {
    b.initializer("initWithURL:", &QDWebBroswerViewController::initWithURL);
    b.selector("refreshAction", &QDWebBroswerViewController::refreshAction);
    b.selector("forwardAction", &QDWebBroswerViewController::forwardAction);
    b.selector("backAction", &QDWebBroswerViewController::backAction);
}

QDWebBroswerViewController::QDWebBroswerViewController(std::shared_ptr<NSURL> url)
    : QDWebViewController(std::move(url)), onlyCheckShopURLWithQuendaVozLevelDomain_(true) {}

std::shared_ptr<QDWebBroswerViewController> QDWebBroswerViewController::initWithURL(const std::string& url) {
    return std::make_shared<QDWebBroswerViewController>(NSURL::URLWithString(url));
}

void QDWebBroswerViewController::loadView() {
    QDWebViewController::loadView();
    // The buttons outlive a view reload unless viewDidUnload dropped them; either way they are
    // placed into the current view and their state is set.
    if (!refreshButton_) {
        auto buttons = QDWebToolbarButtons::make(this, "backAction", "forwardAction", "refreshAction");
        refreshButton_ = buttons.refresh;
        forwardButton_ = buttons.forward;
        backButton_ = buttons.back;
    }
    QDWebToolbarButtons{backButton_, forwardButton_, refreshButton_}.placeInView(*view());
    refreshToolbar();
}

std::shared_ptr<ActivityLabel> QDWebBroswerViewController::loadingActivityLabel() {
    if (!loadingActivityLabel_) {
        // A fixed 160 by 50 label with a clear background; the flexible side margins keep it
        // centred when the view's width changes.
        loadingActivityLabel_ = std::make_shared<ActivityLabel>(
            CGRectMake(0, 0, kLoadingLabelWidth, kLoadingLabelHeight), ActivityLabelStyleGray,
            QDGlobal::globalObject()->titleForLoading());
        loadingActivityLabel_->setBackgroundColor(UIColor::clearColor());
        loadingActivityLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin |
                                                   UIViewAutoresizingFlexibleRightMargin);
    }
    return loadingActivityLabel_;
}

std::shared_ptr<QDShopURLChecker> QDWebBroswerViewController::shopURLChecker() {
    if (!shopURLChecker_) {
        // The checker starts with the first address, but each check sets its own URL. One checker
        // serves every check, so a new check cancels a running one.
        shopURLChecker_ = std::make_shared<QDShopURLChecker>(homeURL());
        shopURLChecker_->setDelegate(this);
    }
    return shopURLChecker_;
}

void QDWebBroswerViewController::refreshToolbar() {
    auto web = webView();
    if (!web) return;
    // The refresh button keeps its state here; only back and forward follow the history.
    if (forwardButton_) forwardButton_->setEnabled(web->canGoForward());
    if (backButton_) backButton_->setEnabled(web->canGoBack());
    if (!web->isLoading()) {
        if (loadingActivityLabel_) loadingActivityLabel_->removeFromSuperview();
        return;
    }
    auto label = loadingActivityLabel();
    const CGSize size = view()->bounds().size;
    // Centred horizontally above the bottom edge: in a 320 by 480 view the label goes at x =
    // floor(160 - 80) = 80, y = floor(480 - 50 - 20) = 410. Adding it again on each refresh keeps
    // it on top.
    label->setFrame(CGRectMake(std::floor(size.width / 2 - kLoadingLabelWidth / 2),
                               std::floor(size.height - kLoadingLabelHeight - kLoadingLabelBottomMargin),
                               kLoadingLabelWidth, kLoadingLabelHeight));
    view()->addSubview(label);
}

bool QDWebBroswerViewController::showsLoadFailure() const {
    // Shown means made and currently in a superview; hiding keeps the object for the next failure.
    return loadFailureView_ && loadFailureView_->superview();
}

void QDWebBroswerViewController::showLoadFailure(bool show) {
    if (!show) {
        if (loadFailureView_) loadFailureView_->removeFromSuperview();
        return;
    }
    auto web = webView();
    if (!web) return;
    if (!loadFailureView_) {
        // Made once with the global error image and texts for no particular error; its action
        // sends refreshAction to this screen. Its frame follows the web view's frame on every
        // show.
        auto global = QDGlobal::globalObject();
        loadFailureView_ = QDErrorView::initWithImageTitleSubtitleActionButtonTitleTargetSelector(
            global->imageForError(nullptr), global->titleForError(nullptr), global->subtitleForError(nullptr),
            global->actionButtonTitleForError(nullptr), this, "refreshAction");
        loadFailureView_->setBackgroundColor(UIColor::whiteColor());
        loadFailureView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
    loadFailureView_->setFrame(web->frame());
    // Over the page, under the buttons and the loading label.
    if (!showsLoadFailure()) view()->insertSubviewAboveSubview(loadFailureView_, web);
}

void QDWebBroswerViewController::refreshAction() {
    auto web = webView();
    if (!web) return;
    // The last load failed: the address that failed (a link, or the page itself) is loaded
    // again; a plain reload would only reload the page shown before it.
    if (showsLoadFailure() && !web->isLoading()) {
        openURL(URL() ? URL() : homeURL());
        return;
    }
    // Nothing shown yet (the first load failed): the web view has no page to reload, so the
    // page's address is loaded again.
    if (!web->request() && !web->isLoading()) {
        openURL(URL() ? URL() : homeURL());
        return;
    }
    web->reload();
}

void QDWebBroswerViewController::forwardAction() {
    if (auto web = webView()) web->goForward();
}

void QDWebBroswerViewController::backAction() {
    if (auto web = webView()) web->goBack();
}

void QDWebBroswerViewController::didReceiveMemoryWarning() {
    QDWebViewController::didReceiveMemoryWarning();
    // The view is never unloaded here: the buttons stay with it. A label that is not shown
    // is made again when needed.
    if (loadingActivityLabel_ && !loadingActivityLabel_->superview()) loadingActivityLabel_.reset();
}

void QDWebBroswerViewController::viewDidUnload() {
    QDWebViewController::viewDidUnload();
    // Drops everything tied to the old view, so loadView makes fresh buttons; the shop checker is
    // kept.
    refreshButton_.reset();
    forwardButton_.reset();
    backButton_.reset();
    loadingActivityLabel_.reset();
    loadFailureView_.reset();
}

// ---------------------------------------------------------------- load decisions

bool QDWebBroswerViewController::shouldCheckShop(const NSURL& url, UIWebViewNavigationType navigationType) const {
    // Filters in this order: interception on and a site URL, then the three-label rule when it is
    // on, then no official host, and last only a link click, form submission or resubmission. A
    // reload, or a back or forward move, returns false.
    if (!nativeInterceptionEnabled() || !NSURLQDXAdditions::isQuendaURL(url)) return false;
    if (onlyCheckShopURLWithQuendaVozLevelDomain_ && !NSURLQDXAdditions::hasQuendaVozLevelDomain(url)) return false;
    if (NSURLQDXAdditions::hasQuendaOfficialVozLevelDomain(url)) return false;
    return navigationType == UIWebViewNavigationTypeLinkClicked ||
           navigationType == UIWebViewNavigationTypeFormSubmitted ||
           navigationType == UIWebViewNavigationTypeFormResubmitted;
}

bool QDWebBroswerViewController::webViewShouldStartLoadWithRequestNavigationType(UIWebView* webView,
                                                                                 const UIWebViewRequest& request,
                                                                                 UIWebViewNavigationType navigationType) {
    auto keep = weak_from_this().lock();
    refreshToolbar();
    if (!QDWebViewController::webViewShouldStartLoadWithRequestNavigationType(webView, request, navigationType))
        return false;
    // A request with no URL, or one that needs no check, loads as asked.
    auto url = request.URL();
    if (!url || !shouldCheckShop(*url, navigationType)) return true;
    // The request is kept on the checker and refused here; didFinishCheck loads it later when the
    // page is no shop. A link followed during a running check restarts the check, and the earlier
    // request is never loaded.
    auto checker = shopURLChecker();
    checker->setCheckURL(url);
    checker->setOriginRequest(request);
    checker->check();
    return false;
}

void QDWebBroswerViewController::didFinishCheck(const std::shared_ptr<QDShopURLChecker>& checker) {
    auto keep = weak_from_this().lock();
    // A shop with a missing or empty id, or one the navigator does not open, falls through to
    // loading the kept request; with no kept request nothing loads.
    if (checker->isShop() && checker->shopId() && !checker->shopId()->empty()) {
        // The id comes from the page's server: escaped, it cannot leave the host part.
        auto shop = NSURL::URLWithString("http://shop" + QueryString::stringForHttpRequest(*checker->shopId()) + "." +
                                         Configuration::stringForKeyPath("hosts.siteDomain"));
        if (openNativeScreenForURL(shop)) return;
    }
    if (checker->originRequest()) openURLRequest(*checker->originRequest());
}

void QDWebBroswerViewController::webViewDidStartLoad(UIWebView* webView) {
    QDWebViewController::webViewDidStartLoad(webView);
    refreshToolbar();
}

void QDWebBroswerViewController::webViewDidFinishLoad(UIWebView* webView) {
    QDWebViewController::webViewDidFinishLoad(webView);
    showLoadFailure(false);  // a page loaded (a failure puts the notice back after this step)
    refreshToolbar();
}

void QDWebBroswerViewController::webViewDidFailLoadWithError(UIWebView* webView, const std::shared_ptr<NSError>& error) {
    // The base treats a failure like a finish; only a page that loaded takes the notice away.
    const bool failureShown = showsLoadFailure();
    QDWebViewController::webViewDidFailLoadWithError(webView, error);
    // A load cancelled by another, a scheme the engine does not load or a load a decision
    // refused is no failure to tell.
    const bool told = error &&
                      !(error->domain() == UIWebView::kURLErrorDomain &&
                        (error->code() == UIWebView::kErrorCancelled || error->code() == UIWebView::kErrorUnsupportedURL)) &&
                      !(error->domain() == UIWebView::kWebKitErrorDomain &&
                        error->code() == UIWebView::kErrorFrameLoadInterrupted);
    // A notice already up stays up even when this failure is not told; with no error object
    // nothing new is told.
    showLoadFailure(told || failureShown);
    refreshToolbar();
}
