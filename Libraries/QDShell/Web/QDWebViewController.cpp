/*
 * Implements the web page controller: address filling, creating and dropping the web view, the
 * decision made for every request, and taking over the site's login page. A request goes from
 * openURL through filledURLWithURL to openURLRequest. The web view then asks
 * webViewShouldStartLoadWithRequestNavigationType, which may hand the address to the navigator or
 * to interceptLoginPage. webViewDidStartLoad then commits the allowed address into URL_. Logins
 * run through authorizeThenOpen, which calls a gate class looked up by name at runtime and reopens
 * a page from its completion block.
 */
#include "Libraries/QDShell/Web/QDWebViewController.h"

#include "Libraries/QDCore/UIDevice+IdentifierAddition.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/NSURL+QDXAdditions.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Controllers/QDXUtility.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"

QD_REGISTER_CLASS(QDWebViewController, b) {
    // Registered by name because the error view's button is given the selector string "_reLogin".
    b.selector("_reLogin", &QDWebViewController::_reLogin);
}

namespace {

constexpr const char* kWebLoginGateClass = "QDXUserAuthorizer";
constexpr const char* kWebLoginGateSelector = "authorizeBySessionWithCompletion:";
constexpr const char* kWebRedirectParameter = "tpl_redirect_url";
constexpr const char* kWebFallbackRedirectParameter = "redirectURL";

std::string webLoginPagePrefix() {
    // Read from configuration on every call, so the prefix follows the key's current value.
    return Configuration::stringForKeyPath(QDWebViewController::kLoginBaseURLKey) + QDWebViewController::kLoginPagePath;
}

// The first non-empty value of the names in the URL's query (UTF-8), or nothing.
std::optional<std::string> webLoginRedirect(const NSURL& url) {
    const Dictionary parameters = QDURLAction::queryParametersOfURL(url);
    // The primary name wins. The fallback is tried only when the first value is missing, is not a
    // string, or is empty.
    for (const char* name : {kWebRedirectParameter, kWebFallbackRedirectParameter}) {
        Value value = QDURLAction::getParameterValueWithNameParameters(name, parameters);
        if (value.isString() && !value.stringValue().empty()) return value.stringValue();
    }
    return std::nullopt;
}

}  // namespace

// The same address starts as both the current and the home address. homeURL_ is what
// authorizeThenOpen falls back to.
QDWebViewController::QDWebViewController(std::shared_ptr<NSURL> url)
    : URL_(url), homeURL_(std::move(url)), nativeInterceptionEnabled_(true) {}

std::shared_ptr<QDWebViewController> QDWebViewController::initWithURL(const std::string& url) {
    return std::make_shared<QDWebViewController>(NSURL::URLWithString(url));
}

QDWebViewController::~QDWebViewController() {
    // Clearing the delegate stops a web view that outlives this controller from calling back into
    // it.
    if (webView_) {
        webView_->stopLoading();
        webView_->setDelegate(nullptr);
    }
}

// ---------------------------------------------------------------- addresses

std::shared_ptr<NSURL> QDWebViewController::filledURLWithURL(const std::shared_ptr<NSURL>& url) {
    // A null address or one not of the site comes back unchanged, and its query is not touched.
    if (!url || !NSURLQDXAdditions::isQuendaURL(*url)) return url;
    Dictionary parameters = NSURLQDXAdditions::externalQueryParameters(*url);
    // A missing device id removes any udid already in the query instead of leaving a stale one.
    if (auto udid = IdentifierAddition::uniqueGlobalDeviceIdentifier()) parameters.set("udid", Value(*udid));
    else parameters.remove("udid");
    parameters.set("ttid", Value(VOX::wapTTID()));
    // The session goes only over TLS.
    const bool secure = NSString::lowercaseString(url->scheme()) == "https";
    if (secure && VOX::isLoggedIn()) parameters.set("sid", Value(VOX::wapSID()));
    else parameters.remove("sid");
    auto filled = NSURL::URLWithString(NSURLQDXAdditions::URLStringWithQueryParameters(*url, parameters));
    // If the rebuilt string does not parse, the unfilled address is returned, so callers still
    // have something to load.
    return filled ? filled : url;
}

void QDWebViewController::hideImageViewsInScrollViews(UIWebView& webView) {
    for (const auto& view : webView.subviews()) {
        // Only scroll views directly under the web view are searched, and only their direct
        // children are hidden.
        if (!view->isKindOfClass(UIScrollView::staticClass())) continue;
        for (const auto& inner : view->subviews())
            if (inner->isKindOfClass(UIImageView::staticClass())) inner->setHidden(true);
    }
}

std::shared_ptr<NSURL> QDWebViewController::URL() const {
    // URL_ holds the constructor's address until a load starts, and the last allowed address after
    // that. The web view's request is used only when URL_ is null.
    if (URL_) return URL_;
    if (webView_ && webView_->request()) return webView_->request()->URL();
    return nullptr;
}

// ---------------------------------------------------------------- loading

void QDWebViewController::loadView() {
    UIViewController::loadView();
    auto root = view();
    // The web view fills the root view and resizes with it.
    webView_ = std::make_shared<UIWebView>(root->bounds());
    webView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The delegate set here is cleared again in the destructor and in viewDidUnload.
    webView_->setDelegate(this);
    webView_->setScalesPageToFit(true);
    root->addSubview(webView_);
    // The first address opens as soon as the view exists. With no address, nothing loads.
    if (URL_) openURL(URL_);
}

void QDWebViewController::viewDidUnload() {
    UIViewController::viewDidUnload();
    if (webView_) {
        webView_->stopLoading();
        webView_->setDelegate(nullptr);
    }
    webView_.reset();
    // shouldLoadURL_ and the error view go with the dropped view. URL_ and homeURL_ stay, so a
    // reloaded view reopens URL_ through loadView.
    shouldLoadURL_.reset();
    errorView_.reset();
}

void QDWebViewController::openURL(const std::shared_ptr<NSURL>& url) {
    auto filled = filledURLWithURL(url);
    // A null address is ignored.
    if (!filled) return;
    openURLRequest(UIWebViewRequest(filled->absoluteString()));
}

void QDWebViewController::openURLRequest(const UIWebViewRequest& request) {
    // Touching view() loads the view if needed, so webView_ exists. If it is still null, the
    // request is dropped.
    view();
    if (!webView_) return;
    // Stopping first means a newer request replaces any load still in progress.
    webView_->stopLoading();
    webView_->loadRequest(request);
}

// ---------------------------------------------------------------- load decisions

bool QDWebViewController::openNativeScreenForURL(const std::shared_ptr<NSURL>& url) {
    if (!url) return false;
    auto action = QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(
        url->absoluteString(), NSURLQDXAdditions::generalTarget(*url), -1, webView_);
    action->setSkipWeb(true);
    if (action->transitionStyle() == 0)
        action->setTransitionStyle(QDTransitionStyle(QDGlobal::globalObject()->defaultTransitionStyle()));
    return QDUINavigator::navigator()->openURLAction(action);
}

bool QDWebViewController::webViewShouldStartLoadWithRequestNavigationType(UIWebView*, const UIWebViewRequest& request,
                                                                          UIWebViewNavigationType) {
    // Keeps this controller alive until the method returns, whatever the calls below release.
    auto keep = weak_from_this().lock();
    // Every request decision removes the error view. The login page shows it again through
    // interceptLoginPage.
    removeLoginErrorView();
    auto url = request.URL();
    if (nativeInterceptionEnabled_ && url) {
        // The navigator sees the normalized address. If it opens a native screen, the web view
        // loads nothing.
        if (openNativeScreenForURL(NSURLQDXAdditions::normalizeAsExternalURL(*url))) return false;
    }
    // The test runs on the raw request string, so scheme and host must match the configured prefix
    // exactly.
    if (NSString::hasPrefix(request.url, webLoginPagePrefix())) {
        interceptLoginPage(request);
        return false;
    }
    // Only remembered here. It is committed to URL_ in webViewDidStartLoad, so a load that never
    // starts leaves URL() unchanged.
    shouldLoadURL_ = url;
    return true;
}

void QDWebViewController::webViewDidStartLoad(UIWebView*) { URL_ = shouldLoadURL_; }

void QDWebViewController::webViewDidFinishLoad(UIWebView*) {}

void QDWebViewController::webViewDidFailLoadWithError(UIWebView* webView, const std::shared_ptr<NSError>&) {
    // Subclasses that override webViewDidFinishLoad therefore also see failed loads.
    webViewDidFinishLoad(webView);
}

// ---------------------------------------------------------------- the site's login page

void QDWebViewController::interceptLoginPage(const UIWebViewRequest& request) {
    // Cookies and session are cleared before the gate runs, so the gate starts from a logged-out
    // state.
    QDXUtility::cleanCookies();
    VOX::clearSession();
    auto errorView = _loginErrorView();
    view()->addSubview(errorView);
    auto url = request.URL();
    // A request with no URL, or with neither redirect parameter, falls back to homeURL_ after the
    // login.
    authorizeThenOpen(url ? webLoginRedirect(*url) : std::nullopt);
}

void QDWebViewController::_reLogin() { authorizeThenOpen(std::nullopt); }

void QDWebViewController::authorizeThenOpen(std::optional<std::string> redirect) {
    Class gate = NSClassFromString(kWebLoginGateClass);
    // Without the gate class or its selector nothing happens, and after interceptLoginPage the
    // error view stays shown.
    if (!gate || !respondsToClassSelector(gate, kWebLoginGateSelector)) return;
    auto done = NSBlock::blockWithFunction(
        [weak = weakSelf<QDWebViewController>(), redirect = std::move(redirect)](bool loggedIn) {
            auto self = weak.lock();
            if (!self || !loggedIn) return;
            std::shared_ptr<NSURL> target;
            // Only redirects starting with "http" are used (https included). For example, "/cart"
            // or a string that does not parse falls back to homeURL_.
            if (redirect && NSString::hasPrefix(*redirect, "http")) target = NSURL::URLWithString(*redirect);
            self->openURL(target ? target : self->homeURL_);
        });
    // The block is the gate's only argument, matching the one-colon selector.
    Value args[] = {Value(done)};
    performClassSelector(gate, kWebLoginGateSelector, args);
}

std::shared_ptr<QDErrorView> QDWebViewController::_loginErrorView() {
    // Made once and reused until removeLoginErrorView drops it.
    if (!errorView_) {
        errorView_ = QDErrorView::initWithImageTitleSubtitleActionButtonTitleTargetSelector(
            URLImageResponse::cachedImageForURL(kLoginErrorImageURL), kLoginErrorTitle, kLoginErrorSubtitle,
            kLoginErrorButtonTitle, this, "_reLogin");
        // Sized to the view when made; the autoresizing mask keeps it covering the view
        // afterwards.
        errorView_->setFrame(view()->bounds());
        errorView_->setBackgroundColor(UIColor::colorWithWhiteAlpha(kLoginErrorBackgroundWhite, 1));
        errorView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight |
                                        UIViewAutoresizingFlexibleRightMargin |
                                        UIViewAutoresizingFlexibleBottomMargin);
    }
    return errorView_;
}

void QDWebViewController::removeLoginErrorView() {
    // Calling this when no error view exists does nothing.
    if (!errorView_) return;
    errorView_->removeFromSuperview();
    errorView_.reset();
}

void QDWebViewController::performOnMainScreen(std::string_view selector, const Value& argument) {
    auto main = QDXVozContainerHelper::mainViewController();
    // Skips silently when there is no main screen or it does not answer the selector.
    if (!main || !main->respondsToSelector(selector)) return;
    main->performSelectorWithObject(selector, argument);
}
