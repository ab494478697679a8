/*
 * Runs a web page screen on top of QDWebViewController. loadView builds the three toolbar buttons
 * and keeps them in members. Each web view callback lets the base class act first, then updates
 * the buttons, the loading label and the page scripts. The load decision compares the request's
 * address with three configured prefixes and turns a match into an in-app action instead of a
 * load. The loading label is made lazily and reused, and the viewport and font scripts run only
 * when a web view exists.
 */
#include "Libraries/QDShell/Web/QDH5BroswerViewController.h"

#include <cmath>

#include "Libraries/QDShell/Web/QDWebToolbarButtons.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Controllers/QDXUtility.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"

// The actions are reached by their selector text, so the three texts passed to
// QDWebToolbarButtons::make in loadView must match their entries here.
QD_REGISTER_CLASS(QDH5BroswerViewController, b) {
    b.selector("_backAction:", &QDH5BroswerViewController::_backAction);
    b.selector("_forwardAction:", &QDH5BroswerViewController::_forwardAction);
    b.selector("_refreshAction:", &QDH5BroswerViewController::_refreshAction);
    b.selector("_homeAction:", &QDH5BroswerViewController::_homeAction);
}

namespace {

// True when the address starts with the configured base for baseKey followed by path; a key with
// no configured value never matches, so an unset host cannot turn the bare path into an
// interception.
bool h5LinkBeginsWith(const std::string& address, const char* baseKey, const char* path) {
    const std::string base = Configuration::stringForKeyPath(baseKey);
    return !base.empty() && NSString::hasPrefix(address, base + path);
}

}  // namespace

std::shared_ptr<QDH5BroswerViewController> QDH5BroswerViewController::initWithURL(const std::string& url) {
    return std::make_shared<QDH5BroswerViewController>(NSURL::URLWithString(url));
}

std::string QDH5BroswerViewController::bodyCSSScript() {
    return std::string("var qdStyle = document.createElement('style'); qdStyle.type = 'text/css'; "
                       "qdStyle.appendChild(document.createTextNode('BODY{font-family: ") +
           QDFont::kMainFontName + ";}')); document.documentElement.appendChild(qdStyle); ";
}

void QDH5BroswerViewController::loadView() {
    QDWebViewController::loadView();
    // The buttons are placed in the view and kept in members so that _refreshButtons can enable
    // them; the first refresh runs here because no web view callback may have come yet.
    auto buttons = QDWebToolbarButtons::make(this, "_backAction:", "_forwardAction:", "_refreshAction:");
    buttons.refresh->setTag(kRefreshButtonTag);
    buttons.placeInView(*view());
    refreshButton_ = buttons.refresh;
    forwardButton_ = buttons.forward;
    backButton_ = buttons.back;
    _refreshButtons();
}

// ---------------------------------------------------------------- buttons and scripts

void QDH5BroswerViewController::_refreshButtons() {
    // Every step checks for the web view and for each button, so this does nothing before loadView
    // or once the web view is gone; refresh is disabled while a page loads.
    auto web = webView();
    if (!web) return;
    if (backButton_) backButton_->setEnabled(web->canGoBack());
    if (forwardButton_) forwardButton_->setEnabled(web->canGoForward());
    if (refreshButton_) refreshButton_->setEnabled(!web->isLoading());
}

void QDH5BroswerViewController::_showLoading(bool show) {
    auto web = webView();
    // Hiding needs no web view, so the label can still be removed after the web view is gone.
    if (!show) {
        if (loadingActivityView_) loadingActivityView_->removeFromSuperview();
        return;
    }
    if (!web) return;
    // The label is made once, sized to the web view's bounds with the web view's background
    // colour. Later shows only reset the frame, since the bounds can change between loads, and
    // adding it again puts it on top of the page's subviews.
    if (!loadingActivityView_) {
        loadingActivityView_ = std::make_shared<ActivityLabel>(web->bounds(), ActivityLabelStyleGray,
                                                               QDGlobal::globalObject()->titleForLoading());
        loadingActivityView_->setBackgroundColor(web->backgroundColor());
        loadingActivityView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
    loadingActivityView_->setFrame(web->bounds());
    web->addSubview(loadingActivityView_);
}

void QDH5BroswerViewController::_resetViewportContentWidth() {
    // The width is cut before formatting: a web view 375.6 points wide yields 'width=375;'.
    if (auto web = webView())
        web->stringByEvaluatingJavaScriptFromString(
            NSString::stringWithFormat(kViewportScriptFormat, int64_t(std::trunc(web->frame().size.width))));
}

void QDH5BroswerViewController::_addBodyCSS() {
    if (auto web = webView()) web->stringByEvaluatingJavaScriptFromString(bodyCSSScript());
}

void QDH5BroswerViewController::layoutSubviews() { _resetViewportContentWidth(); }

void QDH5BroswerViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                  double duration) {
    QDWebViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    layoutSubviews();
}

// ---------------------------------------------------------------- actions

void QDH5BroswerViewController::_backAction(const std::shared_ptr<NSObject>&) {
    if (auto web = webView()) web->goBack();
}

void QDH5BroswerViewController::_forwardAction(const std::shared_ptr<NSObject>&) {
    if (auto web = webView()) web->goForward();
}

void QDH5BroswerViewController::_refreshAction(const std::shared_ptr<NSObject>&) {
    if (auto web = webView()) web->reload();
}

void QDH5BroswerViewController::_homeAction(const std::shared_ptr<NSObject>&) {
    if (auto web = webView()) web->stopLoading();
    QDXUtility::cleanCookies();
    openURL(homeURL());
}

void QDH5BroswerViewController::goBackToQuenda() { openURL(homeURL()); }

// ---------------------------------------------------------------- web view

bool QDH5BroswerViewController::webViewShouldStartLoadWithRequestNavigationType(UIWebView* webView,
                                                                                const UIWebViewRequest& request,
                                                                                UIWebViewNavigationType navigationType) {
    // Holds a strong reference, when one exists, so the controller stays alive through the main
    // screen call or the new load below. The buttons are refreshed before the base decides, and a
    // base refusal returns before any link is compared.
    auto keep = weak_from_this().lock();
    _refreshButtons();
    if (!QDWebViewController::webViewShouldStartLoadWithRequestNavigationType(webView, request, navigationType))
        return false;
    const std::string& address = request.url;
    // The three links are compared in this order and the first match wins; each match returns
    // false so the web view does not load the link itself.
    if (h5LinkBeginsWith(address, kPortalLinkKey, kPortalLinkPath)) {
        performOnMainScreen("gotoModulePageWithType:", Value(kPortalModule));
        return false;
    }
    if (h5LinkBeginsWith(address, kFavoritesLinkKey, kFavoritesLinkPath)) {
        performOnMainScreen("gotoModulePageWithType:", Value(kFavoriteItemsModule));
        return false;
    }
    if (h5LinkBeginsWith(address, kBackLinkKey, kBackLinkPath)) {
        goBackToQuenda();
        return false;
    }
    return true;
}

void QDH5BroswerViewController::webViewDidStartLoad(UIWebView* webView) {
    QDWebViewController::webViewDidStartLoad(webView);
    _showLoading(true);
    _refreshButtons();
}

void QDH5BroswerViewController::webViewDidFinishLoad(UIWebView* webView) {
    QDWebViewController::webViewDidFinishLoad(webView);
    _refreshButtons();
    // After a load the font style goes in first, then the viewport width, and the loading label is
    // removed last.
    if (customFontEnabled_) _addBodyCSS();
    _resetViewportContentWidth();
    _showLoading(false);
}

void QDH5BroswerViewController::webViewDidFailLoadWithError(UIWebView* webView, const std::shared_ptr<NSError>& error) {
    QDWebViewController::webViewDidFailLoadWithError(webView, error);
    _showLoading(false);
    _refreshButtons();
}
