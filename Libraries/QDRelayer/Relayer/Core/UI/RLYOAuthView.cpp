/*
 * Drives the web login. initWithURLDelegate makes the web view, sets the screen as its delegate
 * and starts the load; loadView later makes that same web view the screen's view. Each navigation
 * passes through webViewShouldStartLoadWithRequestNavigationType, which either lets it load or
 * stops it and passes the query pairs to reportSuccess. Load callbacks run the spinner, and Cancel
 * tells the delegate before the current helper hides the screen.
 */
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYOAuthView.h"

#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAMutableURLRequest.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/NSURLConnection.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationItem.h"

// Registered by name so that the Cancel button's "cancel" action can reach its method.
QD_REGISTER_CLASS(RLYOAuthView, b) {
    b.selector("cancel", &RLYOAuthView::cancel);
    b.selector("startSpinner", &RLYOAuthView::startSpinner);
    b.selector("stopSpinner", &RLYOAuthView::stopSpinner);
}

namespace {

// Load failures that end nothing: a load cancelled by the next one, a frame load
// interrupted (a refused navigation) and a missing file.
bool isIgnoredLoadFailure(const NSError& error) {
    return error.code() == UIWebView::kErrorCancelled || error.code() == UIWebView::kErrorFrameLoadInterrupted ||
           error.code() == NSURLErrorFileDoesNotExist;
}

}  // namespace

// Clears the web view's delegate so that a web view still held elsewhere stops calling this
// screen.
RLYOAuthView::~RLYOAuthView() {
    if (webView_) webView_->setDelegate(nullptr);
}

std::shared_ptr<RLYOAuthView> RLYOAuthView::initWithURLDelegate(const std::shared_ptr<NSURL>& url,
                                                                std::shared_ptr<RLYOAuthViewDelegate> delegate) {
    auto view = std::make_shared<RLYOAuthView>();
    view->navigationItem()->setLeftBarButtonItem(
        std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemCancel, view.get(), "cancel"));
    view->delegate_ = std::move(delegate);
    view->webView_ = std::make_shared<UIWebView>();
    view->webView_->setDelegate(view);
    view->webView_->setScalesPageToFit(true);
    view->webView_->setDataDetectorTypes(0);
    if (url) view->webView_->loadRequest(UIWebViewRequest(url->absoluteString()));
    return view;
}

// A screen made without initWithURLDelegate gets a fresh web view here that has no delegate and is
// not kept in webView_.
void RLYOAuthView::loadView() { setView(webView_ ? webView_ : std::make_shared<UIWebView>()); }

std::shared_ptr<UIActivityIndicatorView> RLYOAuthView::spinner() {
    // The first call also puts the spinner in the right bar slot, so it appears when the first
    // load starts.
    if (!spinner_) {
        spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleWhite);
        spinner_->setHidesWhenStopped(true);
        navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(spinner_));
    }
    return spinner_;
}

void RLYOAuthView::startSpinner() { spinner()->startAnimating(); }

void RLYOAuthView::stopSpinner() { spinner()->stopAnimating(); }

void RLYOAuthView::cancel() {
    auto keep = self<RLYOAuthView>();
    if (auto delegate = delegate_) delegate->tokenAuthorizeCancelledView(keep);
    RLY::currentHelper()->hideCurrentViewControllerAnimated(true);
}

void RLYOAuthView::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    RLY::currentHelper()->viewWasDismissed();
}

std::optional<Dictionary> RLYOAuthView::queryParameters(const NSURL* url) {
    if (!url || !url->query()) return std::nullopt;
    Dictionary parameters;
    // Example: the query "a=1&b=2&c&d=1=2" gives {a: "1", b: "2"}, because "c" and "d=1=2" do not
    // split into exactly two parts. An empty query gives an empty dictionary, not nothing.
    for (const auto& piece : NSString::componentsSeparatedByString(*url->query(), "&")) {
        auto pair = NSString::componentsSeparatedByString(piece, "=");
        if (pair.size() == 2) parameters.set(pair[0], Value(pair[1]));
    }
    return parameters;
}

bool RLYOAuthView::webViewShouldStartLoadWithRequestNavigationType(UIWebView*, const UIWebViewRequest& request,
                                                                  UIWebViewNavigationType) {
    const std::string& address = request.url;
    auto url = request.URL();
    // This test comes first, so a callback carrying both oauth_verifier and oauth_token is handled
    // here. Example: a 40-character query keeps characters 34 to 39. A query shorter than six
    // characters keeps nothing but is still reported.
    if (NSString::containsString(address, "oauth_verifier")) {
        // The service ends its callback's query with a verifier of six characters.
        if (url && url->query() && NSString::length(*url->query()) >= kVerifierLength) {
            const std::string& query = *url->query();
            auto defaults = NSUserDefaults::standardUserDefaults();
            defaults->setObjectForKey(Value(NSString::substringFromIndex(query, NSString::length(query) - kVerifierLength)),
                                      OAMutableURLRequest::kVerifierDefaultsKey);
            defaults->synchronize();
        }
        reportSuccess(queryParameters(url.get()));
        // Returning false keeps the web view from loading the callback address.
        return false;
    }
    // Addresses without a token, status checks and the authorise page load as normal pages.
    if (!NSString::containsString(address, "oauth_token")) return true;
    if (NSString::containsString(address, "checkStatus")) return true;
    // The authorise page itself.
    if (NSString::containsString(address, "oauth_callback")) return true;
    auto parameters = queryParameters(url.get());
    if (NSString::containsString(address, "qq")) return true;
    reportSuccess(std::move(parameters));
    return false;
}

void RLYOAuthView::reportSuccess(std::optional<Dictionary> queryParams) {
    auto keep = self<RLYOAuthView>();
    // The sharer is held until it has heard of its authorisation.
    auto delegate = std::move(delegate_);
    if (delegate) delegate->tokenAuthorizeViewDidFinishWithSuccessQueryParamsError(keep, true, queryParams, nullptr);
}

void RLYOAuthView::webViewDidFailLoadWithError(UIWebView*, const std::shared_ptr<NSError>& error) {
    // A null error is not ignored: the failure is reported with a null error.
    if (error && isIgnoredLoadFailure(*error)) return;
    stopSpinner();
    auto keep = self<RLYOAuthView>();
    if (auto delegate = delegate_) delegate->tokenAuthorizeViewDidFinishWithSuccessQueryParamsError(keep, false, std::nullopt, error);
}
