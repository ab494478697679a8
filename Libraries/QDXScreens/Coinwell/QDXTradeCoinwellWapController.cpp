/*
 * Subclass of the cashier page that keeps every followed link in one web view and reports a
 * finished payment to the shared Coinwell utility. The should-start hook sets formSent_ when the
 * base allows a form submission or a POST. The next finished load consumes the flag and notifies.
 * A failure clears it unless the load was cancelled.
 */
#include "Libraries/QDXScreens/Coinwell/QDXTradeCoinwellWapController.h"

#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"

QD_REGISTER_CLASS(QDXTradeCoinwellWapController, b) {
    b.initializer("initWithWapURL:", &QDXTradeCoinwellWapController::initWithWapURL);
    b.initializer("initWithTrade:action:", &QDXTradeCoinwellWapController::initWithTradeAction);
}

void QDXTradeCoinwellWapController::viewDidLoad() {
    TradeCoinwellWapController::viewDidLoad();
    webView()->setFrame(view()->bounds());
    webView()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

// Returning true lets the base's link branch load the tapped address in this web view, where the
// base class would push a new page and return false.
bool QDXTradeCoinwellWapController::needGotoNewWebView(const std::string&) { return true; }

bool QDXTradeCoinwellWapController::webViewShouldStartLoadWithRequestNavigationType(
    UIWebView* webView, const UIWebViewRequest& request, UIWebViewNavigationType navigationType) {
    const bool allowed = TradeCoinwellWapController::webViewShouldStartLoadWithRequestNavigationType(webView, request,
                                                                                                   navigationType);
    // Only loads the base allows are marked; a POST counts even when the web view does not report
    // it as a form submission.
    if (allowed && (navigationType == UIWebViewNavigationTypeFormSubmitted || request.method == "POST")) formSent_ = true;
    return allowed;
}

void QDXTradeCoinwellWapController::webViewDidFinishLoad(UIWebView* webView) {
    TradeCoinwellWapController::webViewDidFinishLoad(webView);
    if (!formSent_) return;
    // Cleared before notifying, so a later ordinary page load does not report the payment a second
    // time.
    formSent_ = false;
    QDXCoinwellUtility::sharedCoinwellUtility()->paymentDidEnd();
}

void QDXTradeCoinwellWapController::webViewDidFailLoadWithError(UIWebView* webView, const std::shared_ptr<NSError>& error) {
    // A sending replaced by a newer one (a double tap) leaves the newer one's answer to come.
    if (!isCancelledLoad(error)) formSent_ = false;
    TradeCoinwellWapController::webViewDidFailLoadWithError(webView, error);
}
