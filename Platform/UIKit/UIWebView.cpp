#include "Platform/UIKit/UIWebView.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/UIKit/UIColor.h"

QD_REGISTER_CLASS(UIWebView, b) {
    b.property("scalesPageToFit", &UIWebView::scalesPageToFit, &UIWebView::setScalesPageToFit);
}

namespace {

std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (auto& [k, v] : fields) {
        if (!out.empty()) out += '&';
        out += NSString::stringByAddingPercentEscapes(k, NSUTF8StringEncoding, NSString::kURLReservedCharacters) + "=" +
               NSString::stringByAddingPercentEscapes(v, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
    }
    return out;
}

std::string htmlEscapeAttribute(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// The fields of a form-encoded body, decoded.
std::vector<std::pair<std::string, std::string>> formDecode(const Bytes& body) {
    std::vector<std::pair<std::string, std::string>> out;
    std::string text(body.begin(), body.end());
    auto decode = [](std::string part) {
        std::replace(part.begin(), part.end(), '+', ' ');
        return NSString::stringByReplacingPercentEscapesUsingEncoding(part, NSUTF8StringEncoding).value_or(part);
    };
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        std::string pair = text.substr(start, end - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            out.emplace_back(decode(pair.substr(0, eq)), eq == std::string::npos ? "" : decode(pair.substr(eq + 1)));
        }
        start = end + 1;
    }
    return out;
}

// The body of a POST form the page submitted itself: the engine's navigation request has
// none, the page noted the form's fields (UIWebEngine's form watch). A request for another
// address than the form's keeps no body.
void webViewTakePostedForm(UIWebEngineView& engine, UIWebViewRequest& request) {
    auto noted = JSON::parse(engine.runScript(
        "(function(){var f=window.__qdPostedForm;window.__qdPostedForm=null;return f?JSON.stringify(f):'';})()"));
    if (!noted || !noted->isDictionary()) return;
    auto withoutFragment = [](const std::string& url) { return url.substr(0, url.find('#')); };
    const auto action = (*noted)["action"].asString();
    const auto body = (*noted)["body"].asString();
    if (!action || !body || withoutFragment(*action) != withoutFragment(request.url)) return;
    request.body.assign(body->begin(), body->end());
    request.headers["Content-Type"] = "application/x-www-form-urlencoded";
}

}  // namespace

std::shared_ptr<NSURL> UIWebViewRequest::URL() const { return NSURL::URLWithString(url); }

UIWebView::UIWebView() : UIWebView(CGRectZero) {}

UIWebView::UIWebView(const CGRect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::whiteColor());
    scrollView_ = std::make_shared<UIScrollView>(bounds());
    scrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(scrollView_);
    // The engine draws the page as tall as the document: the scroll view scrolls it.
    engineView_ = std::make_shared<UIWebEngineView>(bounds());
    engineView_->setClient(this);
    scrollView_->addSubview(engineView_);
}

UIWebView::~UIWebView() { engineView_->setClient(nullptr); }

void UIWebView::layoutSubviews() {
    scrollView_->setFrame(bounds());
    if (bounds().size.width != engineView_->frame().size.width) layOutPage();
}

void UIWebView::layOutPage() {
    // The engine's page is as tall as its document (at least the view, at most
    // kMaximumEnginePageHeight); the scroll view's content follows the document.
    const double width = bounds().size.width;
    const double height = std::min(kMaximumEnginePageHeight, std::max(bounds().size.height, engineDocumentHeight_));
    const CGPoint origin = engineView_->frame().origin;
    engineView_->setFrame(CGRectMake(origin.x, origin.y, width, height));
    engineView_->resizeEngine();
    documentSize_ = CGSizeMake(width, engineDocumentHeight_);
    scrollView_->setContentSize(CGSizeMake(width, origin.y + documentSize_.height));
}

void UIWebView::setHeaderView(std::shared_ptr<UIView> view) {
    if (headerView_) headerView_->removeFromSuperview();
    headerView_ = std::move(view);
    double h = headerView_ ? headerView_->frame().size.height : 0;
    if (headerView_) {
        headerView_->setFrame(CGRectMake(0, -h, bounds().size.width, h));
        scrollView_->addSubview(headerView_);
    }
    UIEdgeInsets in = scrollView_->contentInset();
    in.top = h;
    scrollView_->setContentInset(in);
    scrollView_->setContentOffset({0, -h});
}

// ---------------------------------------------------------------- navigation

bool UIWebView::ask(const UIWebViewRequest& request, UIWebViewNavigationType type) {
    auto keep = weak_from_this().lock();
    auto* d = delegate_.get();
    return !d || d->webViewShouldStartLoadWithRequestNavigationType(this, request, type);
}

void UIWebView::loadRequest(const UIWebViewRequest& request) {
    if (request.method != "GET" || !request.body.empty()) return engineLoadPost(request);
    enginePost_.reset();
    engineAskedLink_.reset();
    // A page the engine never opens (a local file) starts no load.
    if (lower(request.url).rfind("file:", 0) != 0) loading_ = true;
    engineView_->loadURL(request.url, request.headers);
}

void UIWebView::loadHTMLStringBaseURL(const std::string& html, const std::string& baseURL) {
    enginePost_.reset();
    engineAskedLink_.reset();
    loading_ = true;
    engineView_->loadHTML(html, baseURL.empty() ? std::string("about:blank") : baseURL);
}

void UIWebView::stopLoading() {
    const bool wasLoading = isLoading();
    loading_ = false;
    engineView_->stopLoading();
    if (!wasLoading) return;
    // The engine reports the stopped load's end later, in real time, possibly after the next
    // load has started: the delegate hears of it now, in order, and the engine's own report
    // of that cancellation is dropped when it comes.
    ++engineStopsUnreported_;
    auto keep = weak_from_this().lock();
    request_ = shownRequest_;
    if (auto* d = delegate_.get())
        d->webViewDidFailLoadWithError(this, NSError::errorWithDomainCodeUserInfo(kURLErrorDomain, kErrorCancelled, Value()));
}

bool UIWebView::canGoBack() const { return engineView_->canGoBack(); }
bool UIWebView::canGoForward() const { return engineView_->canGoForward(); }
// The engine itself starts a load a little after the call that asks for it.
// A load stopped here is over for the delegate though the engine has yet to say so.
bool UIWebView::isLoading() const { return loading_ || (engineStopsUnreported_ == 0 && engineView_->isLoading()); }

void UIWebView::reload() {
    // After a POST that failed, the engine still holds the form that sent it: the page shown
    // is loaded again instead.
    if (shownRequest_ && engineView_->currentURL() != shownRequest_->url) return loadRequest(*shownRequest_);
    if (!engineView_->currentURL().empty()) loading_ = true;
    engineView_->reload();
}

void UIWebView::goBack() {
    if (engineView_->canGoBack()) loading_ = true;
    engineView_->goBack();
}

void UIWebView::goForward() {
    if (engineView_->canGoForward()) loading_ = true;
    engineView_->goForward();
}

void UIWebView::clickLink(const std::string& href) {
    auto base = shownRequest_ ? shownRequest_->URL() : nullptr;
    auto target = NSURL::URLWithStringRelativeToURL(href, base);
    if (!target) return;
    // The delegate is asked now, as for a link of the page; an allowed link is loaded
    // without asking again.
    UIWebViewRequest request(target->absoluteString());
    if (!ask(request, UIWebViewNavigationTypeLinkClicked)) return;
    enginePost_.reset();
    engineAskedLink_ = request.url;
    loading_ = true;
    engineView_->loadURL(request.url);
}

void UIWebView::submitForm(const std::string& action, const std::string& method,
                           const std::vector<std::pair<std::string, std::string>>& fields) {
    auto base = shownRequest_ ? shownRequest_->URL() : nullptr;
    auto target = NSURL::URLWithStringRelativeToURL(action, base);
    if (!target) return;
    std::string query = formEncode(fields);
    UIWebViewRequest request(target->absoluteString());
    if (lower(method) == "post") {
        request.method = "POST";
        request.body.assign(query.begin(), query.end());
        request.headers["Content-Type"] = "application/x-www-form-urlencoded";
    } else {
        std::string url = request.url.substr(0, request.url.find('#'));
        url = url.substr(0, url.find('?'));
        request.url = url + (query.empty() ? "" : "?" + query);
    }
    // The delegate is asked now, as for a form of the page; an allowed one is sent without
    // asking again.
    if (!ask(request, UIWebViewNavigationTypeFormSubmitted)) return;
    loading_ = true;
    if (request.method == "POST") {
        engineLoadPost(request);
        enginePostAsked_ = true;
        return;
    }
    enginePost_.reset();
    engineAskedLink_ = request.url;
    engineView_->loadURL(request.url);
}

std::vector<std::string> UIWebView::links() const {
    std::vector<std::string> out;
    auto list = JSON::parse(engineView_->runScript(
        "JSON.stringify(Array.prototype.map.call(document.querySelectorAll('a[href]'),"
        "function(a){return a.getAttribute('href');}))"));
    if (!list || !list->isArray()) return out;
    for (size_t i = 0; i < list->count(); ++i) out.push_back((*list)[i].stringValue());
    return out;
}

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    scripts_.push_back(script);
    return engineView_->runScript(script);
}

// ---------------------------------------------------------------- the engine's side

void UIWebView::engineLoadPost(const UIWebViewRequest& request) {
    // The engine's requests carry no method or body: the POST goes as a form that
    // submits itself, its fields from the form-encoded body.
    enginePost_ = request;
    enginePostAsked_ = false;
    loading_ = true;
    std::string form = "<!DOCTYPE html><html><body><form method=\"post\" action=\"" +
                       htmlEscapeAttribute(request.url) + "\">";
    for (auto& [name, value] : formDecode(request.body))
        form += "<input type=\"hidden\" name=\"" + htmlEscapeAttribute(name) + "\" value=\"" +
                htmlEscapeAttribute(value) + "\">";
    form += "</form><script>document.forms[0].submit();</script></body></html>";
    engineView_->loadHTML(form, "about:blank");
}

bool UIWebView::webEngineViewShouldNavigate(const Navigation& navigation) {
    auto keep = weak_from_this().lock();
    UIWebViewRequest request(navigation.url);
    request.method = navigation.method;
    request.headers = navigation.headers;
    auto type = UIWebViewNavigationType(navigation.type);
    if (engineAskedLink_) {
        const bool asked = navigation.url == *engineAskedLink_;
        engineAskedLink_.reset();
        if (asked) {
            request.method = "GET";
            if (navigation.mainFrame) request_ = request;
            return true;
        }
    }
    if (enginePost_) {
        // The self-submitting form's own page is ours; its submission is the POST asked for.
        if (navigation.url == "about:blank" && navigation.method == "GET") return true;
        const bool asked = enginePostAsked_;
        if (navigation.method == "POST" && navigation.url == enginePost_->url) {
            request = *enginePost_;
            type = UIWebViewNavigationTypeOther;
            enginePost_.reset();
            if (asked) {
                if (navigation.mainFrame) request_ = request;
                return true;
            }
        }
        enginePost_.reset();
    }
    if (navigation.method == "POST" && navigation.mainFrame && request.body.empty())
        webViewTakePostedForm(*engineView_, request);
    if (!ask(request, type)) {
        // A refused page never starts: nothing is loading unless the engine still is.
        if (navigation.mainFrame && !navigation.redirect) loading_ = false;
        return false;
    }
    if (navigation.mainFrame) request_ = request;
    return true;
}

void UIWebView::webEngineViewDidStartLoad() {
    if (enginePost_) return;
    auto keep = weak_from_this().lock();
    loading_ = true;
    if (auto* d = delegate_.get()) d->webViewDidStartLoad(this);
}

void UIWebView::webEngineViewDidFinishLoad() {
    if (enginePost_) return;
    auto keep = weak_from_this().lock();
    // A page has finished: no stopped load before it reports any more.
    engineStopsUnreported_ = 0;
    loading_ = false;
    UIWebViewRequest shown = request_ && request_->url == engineView_->currentURL() ? *request_
                                                                                     : UIWebViewRequest(engineView_->currentURL());
    request_ = shown;
    shownRequest_ = shown;
    html_ = engineView_->runScript("document.documentElement?document.documentElement.outerHTML:''");
    engineDocumentHeight_ = std::atof(engineView_->runScript("String(document.height)").c_str());
    layOutPage();
    scrollView_->setContentOffset({0, -scrollView_->contentInset().top});
    if (auto* d = delegate_.get()) d->webViewDidFinishLoad(this);
}

void UIWebView::webEngineViewDidFailLoad(const std::shared_ptr<NSError>& error) {
    if (enginePost_) return;
    if (engineStopsUnreported_ > 0 && error && error->code() == kErrorCancelled) {
        --engineStopsUnreported_;  // told when the load was stopped
        return;
    }
    auto keep = weak_from_this().lock();
    loading_ = false;
    request_ = shownRequest_;
    if (auto* d = delegate_.get()) d->webViewDidFailLoadWithError(this, error);
}

void UIWebView::webEngineViewProcessDidTerminate(const std::shared_ptr<NSError>& error) {
    // Whatever the engine was carrying (a POST's form, a stopped load's late report) ends with
    // its process: the delegate hears of one failure.
    enginePost_.reset();
    engineAskedLink_.reset();
    engineStopsUnreported_ = 0;
    webEngineViewDidFailLoad(error);
}
