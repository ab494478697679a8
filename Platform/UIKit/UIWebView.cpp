#include "Platform/UIKit/UIWebView.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/QuartzCore/CAClock.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIWebPageLayout.h"
#include "Platform/UIKit/UIWebPageView.h"
#include "Platform/UIKit/UIWebViewNetworkPageLoader.h"

QD_REGISTER_CLASS(UIWebView, b) {
    b.property("scalesPageToFit", &UIWebView::scalesPageToFit, &UIWebView::setScalesPageToFit);
}

namespace {

std::mutex loaderMutex;
std::atomic<bool> webViewUsesEngine{false};
std::shared_ptr<UIWebViewPageLoader>& loaderSlot() {
    static std::shared_ptr<UIWebViewPageLoader> loader;
    return loader;
}

std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::optional<std::string> header(const std::map<std::string, std::string>& headers, const std::string& name) {
    for (auto& [k, v] : headers)
        if (lower(k) == name) return v;
    return std::nullopt;
}

// Where a tag's attribute value is, as written (quoted or not).
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
    std::string low = lower(std::string(tag));
    size_t pos = 0;
    while ((pos = low.find(name, pos)) != std::string::npos) {
        bool boundary = pos > 0 && (std::isspace(static_cast<unsigned char>(low[pos - 1])) || low[pos - 1] == '"' || low[pos - 1] == '\'');
        size_t p = pos + name.size();
        while (p < low.size() && std::isspace(static_cast<unsigned char>(low[p]))) ++p;
        if (!boundary || p >= low.size() || low[p] != '=') {
            pos += name.size();
            continue;
        }
        ++p;
        while (p < low.size() && std::isspace(static_cast<unsigned char>(low[p]))) ++p;
        if (p >= low.size()) return std::nullopt;
        char quote = tag[p];
        if (quote == '"' || quote == '\'') {
            size_t end = tag.find(quote, p + 1);
            if (end == std::string_view::npos) return std::nullopt;
            return std::string(tag.substr(p + 1, end - p - 1));
        }
        size_t end = p;
        while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>') ++end;
        return std::string(tag.substr(p, end - p));
    }
    return std::nullopt;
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

bool isHTTP(const std::shared_ptr<NSURL>& url) {
    if (!url) return false;
    std::string scheme = lower(url->scheme());
    return (scheme == "http" || scheme == "https") && !url->host().empty();
}

}  // namespace

std::shared_ptr<NSURL> UIWebViewRequest::URL() const { return NSURL::URLWithString(url); }

void UIWebView::setPageLoader(std::shared_ptr<UIWebViewPageLoader> loader) {
    std::lock_guard<std::mutex> lock(loaderMutex);
    loaderSlot() = std::move(loader);
}

std::shared_ptr<UIWebViewPageLoader> UIWebView::pageLoader() {
    std::lock_guard<std::mutex> lock(loaderMutex);
    if (!loaderSlot()) loaderSlot() = std::make_shared<UIWebViewNetworkPageLoader>();
    return loaderSlot();
}

void UIWebView::setUsesWebEngine(bool uses) { webViewUsesEngine = uses; }
bool UIWebView::usesWebEngine() { return webViewUsesEngine.load(); }

UIWebView::UIWebView() : UIWebView(CGRectZero) {}

UIWebView::UIWebView(const CGRect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::whiteColor());
    scrollView_ = std::make_shared<UIScrollView>(bounds());
    scrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(scrollView_);
    pageView_ = std::make_shared<UIWebPageView>(this);
    scrollView_->addSubview(pageView_);
    if (usesWebEngine()) {
        // The engine draws the page in the page view, as tall as the document: the scroll
        // view scrolls it as it scrolls a laid-out page.
        engineView_ = std::make_shared<UIWebEngineView>(bounds());
        engineView_->setClient(this);
        pageView_->addSubview(engineView_);
        pageView_->setFrame(bounds());
    }
}

UIWebView::~UIWebView() {
    ++generation_;
    if (engineView_) engineView_->setClient(nullptr);
}

void UIWebView::layoutSubviews() {
    scrollView_->setFrame(bounds());
    if (engineView_) {
        if (bounds().size.width != engineView_->frame().size.width) layOutPage();
        return;
    }
    if (bounds().size.width != pageView_->laidOutWidth()) layOutPage();
}

void UIWebView::layOutPage() {
    const double width = bounds().size.width;
    if (engineView_) {
        // The engine's page is as tall as its document (at least the view, at most
        // kMaximumEnginePageHeight); the scroll view's content follows the document.
        const double height = std::min(kMaximumEnginePageHeight, std::max(bounds().size.height, engineDocumentHeight_));
        const CGPoint origin = pageView_->frame().origin;
        pageView_->setFrame(CGRectMake(origin.x, origin.y, width, height));
        engineView_->setFrame(CGRectMake(0, 0, width, height));
        engineView_->resizeEngine();
        if (!documentSizeSet_) documentSize_ = CGSizeMake(width, engineDocumentHeight_);
        scrollView_->setContentSize(CGSizeMake(width, origin.y + documentSize_.height));
        return;
    }
    // Nothing is laid out before a page is shown.
    if (width <= 0 || !shownRequest_) return;
    const double height = pageView_->layOutAtWidth(width);
    const CGPoint origin = pageView_->frame().origin;
    pageView_->setFrame(CGRectMake(origin.x, origin.y, width, height));
    if (!documentSizeSet_) documentSize_ = CGSizeMake(width, height);
    scrollView_->setContentSize(CGSizeMake(width, origin.y + documentSize_.height));
}

void UIWebView::setNeedsPageLayout() {
    if (pageLayoutPosted_) return;
    pageLayoutPosted_ = true;
    std::weak_ptr<NSObject> weak = weak_from_this();
    CAPostToMainLoop([weak] {
        auto self = std::static_pointer_cast<UIWebView>(weak.lock());
        if (!self) return;
        self->pageLayoutPosted_ = false;
        self->layOutPage();
    });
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

void UIWebView::cancelRunning() {
    if (!loading_) return;
    ++generation_;
    loading_ = false;
    request_ = shownRequest_;
    std::weak_ptr<NSObject> weak = weak_from_this();
    CAPostToMainLoop([weak] {
        auto self = std::static_pointer_cast<UIWebView>(weak.lock());
        if (!self) return;
        if (auto* d = self->delegate_.get())
            d->webViewDidFailLoadWithError(self.get(), NSError::make(kURLErrorDomain, kErrorCancelled, "cancelled"));
    });
}

void UIWebView::navigate(const UIWebViewRequest& request, UIWebViewNavigationType type, History history,
                         std::optional<std::string> html, size_t targetIndex) {
    auto keep = weak_from_this().lock();
    if (!ask(request, type)) return;
    auto url = request.URL();
    bool blank = request.url == "about:blank";
    cancelRunning();
    uint64_t gen = ++generation_;
    std::weak_ptr<NSObject> weak = weak_from_this();
    if (!html && !blank && !isHTTP(url)) {
        // Never fetched: only http and https go to the network.
        CAPostToMainLoop([weak, gen] {
            auto self = std::static_pointer_cast<UIWebView>(weak.lock());
            if (self && self->generation_ == gen)
                self->fail(kErrorUnsupportedURL, kURLErrorDomain, "unsupported URL");
        });
        return;
    }
    loading_ = true;
    request_ = request;
    CAPostToMainLoop([weak] {
        auto self = std::static_pointer_cast<UIWebView>(weak.lock());
        if (!self) return;
        if (auto* d = self->delegate_.get()) d->webViewDidStartLoad(self.get());
    });
    if (html || blank) {
        CAPostToMainLoop([weak, gen, request, html, history, targetIndex] {
            auto self = std::static_pointer_cast<UIWebView>(weak.lock());
            if (self && self->generation_ == gen) self->finish(request, html.value_or(""), history, targetIndex, html);
        });
        return;
    }
    fetch(request, gen, 0, history, targetIndex);
}

void UIWebView::fetch(UIWebViewRequest request, uint64_t gen, int redirects, History history, size_t targetIndex) {
    std::weak_ptr<NSObject> weak = weak_from_this();
    auto loader = pageLoader();
    // The cookies go with what is sent, not with the request the history keeps.
    UIWebViewRequest sent = request;
    if (auto url = request.URL(); url && !header(request.headers, "cookie")) {
        std::string path = url->percentEncodedPath().empty() ? "/" : url->percentEncodedPath();
        std::string cookies = NSHTTPCookieStorage::sharedHTTPCookieStorage()->cookieHeaderForHost(
            lower(url->host()), path, lower(url->scheme()) == "https");
        if (!cookies.empty()) sent.headers["Cookie"] = cookies;
    }
    loader->loadRequest(sent, [weak, request, gen, redirects, history, targetIndex](const Result<UIWebViewResponse>& r) {
        auto result = std::make_shared<Result<UIWebViewResponse>>(r);
        CAPostToMainLoop([weak, result, request, gen, redirects, history, targetIndex] {
            auto self = std::static_pointer_cast<UIWebView>(weak.lock());
            if (self) self->received(*result, request, gen, redirects, history, targetIndex);
        });
    });
}

void UIWebView::received(const Result<UIWebViewResponse>& result, UIWebViewRequest request, uint64_t gen,
                         int redirects, History history, size_t targetIndex) {
    if (gen != generation_) return;
    auto keep = weak_from_this().lock();
    if (!result) return fail(result.error());
    const auto& response = *result;
    auto url = request.URL();
    if (url && !response.setCookies.empty()) {
        std::string path = url->percentEncodedPath().empty() ? "/" : url->percentEncodedPath();
        NSHTTPCookieStorage::sharedHTTPCookieStorage()->setCookiesFromResponseHeaders(response.setCookies, lower(url->host()),
                                                                                     path);
    }
    auto location = header(response.headers, "location");
    if (response.statusCode >= 300 && response.statusCode < 400 && location) {
        auto target = NSURL::URLWithStringRelativeToURL(*location, url);
        if (!target) return fail(kErrorUnsupportedURL, kURLErrorDomain, "bad redirect address");
        if (redirects >= kMaximumRedirects) return fail(kErrorTooManyRedirects, kURLErrorDomain, "too many redirects");
        UIWebViewRequest next(target->absoluteString());
        if (response.statusCode == 307 || response.statusCode == 308) {
            next.method = request.method;
            next.body = request.body;
            if (auto type = header(request.headers, "content-type")) next.headers["Content-Type"] = *type;
        }
        // The redirect is a navigation of its own: the delegate may stop it (an OAuth
        // callback address is caught here).
        if (!ask(next, UIWebViewNavigationTypeOther)) {
            // A delegate that started another load meanwhile has had this one cancelled.
            if (gen != generation_) return;
            return fail(kErrorFrameLoadInterrupted, kWebKitErrorDomain, "frame load interrupted");
        }
        if (gen != generation_) return;
        if (!isHTTP(target)) return fail(kErrorUnsupportedURL, kURLErrorDomain, "unsupported URL");
        request_ = next;
        fetch(next, gen, redirects + 1, history, targetIndex);
        return;
    }
    std::string encoding = lower(response.textEncodingName);
    std::optional<std::string> text;
    if (encoding == "gbk" || encoding == "gb2312" || encoding == "gb18030")
        text = NSString::initWithDataEncoding(response.body, NSGB18030StringEncoding);
    else text = NSString::initWithDataEncoding(response.body, NSUTF8StringEncoding);
    finish(request, text.value_or(std::string(response.body.begin(), response.body.end())), history, targetIndex,
           std::nullopt);
}

void UIWebView::finish(const UIWebViewRequest& request, std::string html, History history, size_t targetIndex,
                       const std::optional<std::string>& givenHTML) {
    auto keep = weak_from_this().lock();
    loading_ = false;
    html_ = std::move(html);
    request_ = request;
    shownRequest_ = request;
    if (history == History::Push) {
        if (!history_.empty()) history_.resize(index_ + 1);
        history_.push_back({request, givenHTML});
        index_ = history_.size() - 1;
    } else if (targetIndex < history_.size()) {
        index_ = targetIndex;
    }
    pageView_->showPage(html_, request.URL());
    layOutPage();
    scrollView_->setContentOffset({0, -scrollView_->contentInset().top});
    if (auto* d = delegate_.get()) d->webViewDidFinishLoad(this);
}

void UIWebView::fail(int64_t code, const std::string& domain, const std::string& message) {
    fail(NSError::make(domain, code, message));
}

void UIWebView::fail(const std::shared_ptr<NSError>& error) {
    auto keep = weak_from_this().lock();
    loading_ = false;
    request_ = shownRequest_;
    if (auto* d = delegate_.get()) d->webViewDidFailLoadWithError(this, error);
}

void UIWebView::loadRequest(const UIWebViewRequest& request) {
    if (engineView_) {
        if (request.method != "GET" || !request.body.empty()) return engineLoadPost(request);
        enginePost_.reset();
        engineAskedLink_.reset();
        // A page the engine never opens (a local file) starts no load.
        if (lower(request.url).rfind("file:", 0) != 0) loading_ = true;
        std::map<std::string, std::string> headers = request.headers;
        return engineView_->loadURL(request.url, headers);
    }
    navigate(request, UIWebViewNavigationTypeOther, History::Push);
}

void UIWebView::loadHTMLStringBaseURL(const std::string& html, const std::string& baseURL) {
    if (engineView_) {
        enginePost_.reset();
        engineAskedLink_.reset();
        loading_ = true;
        return engineView_->loadHTML(html, baseURL.empty() ? std::string("about:blank") : baseURL);
    }
    UIWebViewRequest request(baseURL.empty() ? std::string("about:blank") : baseURL);
    navigate(request, UIWebViewNavigationTypeOther, History::Push, html);
}

void UIWebView::stopLoading() {
    if (engineView_) {
        loading_ = false;
        return engineView_->stopLoading();
    }
    cancelRunning();
}

bool UIWebView::canGoBack() const { return engineView_ ? engineView_->canGoBack() : index_ > 0; }
bool UIWebView::canGoForward() const {
    return engineView_ ? engineView_->canGoForward() : index_ + 1 < history_.size();
}
// An engine-drawn view is loading from the call that starts a load until its finish or
// failure is reported (the engine itself starts a little later).
bool UIWebView::isLoading() const { return loading_ || (engineView_ && engineView_->isLoading()); }

void UIWebView::reload() {
    if (engineView_) {
        if (!engineView_->currentURL().empty()) loading_ = true;
        return engineView_->reload();
    }
    if (history_.empty()) return;
    auto entry = history_[index_];
    auto type = entry.request.method == "POST" ? UIWebViewNavigationTypeFormResubmitted : UIWebViewNavigationTypeReload;
    navigate(entry.request, type, History::Keep, entry.html, index_);
}

void UIWebView::goBack() {
    if (engineView_) {
        if (engineView_->canGoBack()) loading_ = true;
        return engineView_->goBack();
    }
    if (!canGoBack()) return;
    auto entry = history_[index_ - 1];
    navigate(entry.request, UIWebViewNavigationTypeBackForward, History::Keep, entry.html, index_ - 1);
}

void UIWebView::goForward() {
    if (engineView_) {
        if (engineView_->canGoForward()) loading_ = true;
        return engineView_->goForward();
    }
    if (!canGoForward()) return;
    auto entry = history_[index_ + 1];
    navigate(entry.request, UIWebViewNavigationTypeBackForward, History::Keep, entry.html, index_ + 1);
}

void UIWebView::clickLink(const std::string& href) {
    auto base = shownRequest_ ? shownRequest_->URL() : nullptr;
    auto target = NSURL::URLWithStringRelativeToURL(href, base);
    if (!target) return;
    if (engineView_) {
        // The delegate is asked now, as for a link of the page; an allowed link is loaded
        // without asking again.
        UIWebViewRequest request(target->absoluteString());
        if (!ask(request, UIWebViewNavigationTypeLinkClicked)) return;
        enginePost_.reset();
        engineAskedLink_ = request.url;
        loading_ = true;
        engineView_->loadURL(request.url);
        return;
    }
    navigate(UIWebViewRequest(target->absoluteString()), UIWebViewNavigationTypeLinkClicked, History::Push);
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
    if (engineView_) {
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
        return;
    }
    navigate(request, UIWebViewNavigationTypeFormSubmitted, History::Push);
}

std::vector<std::string> UIWebView::links() const {
    std::vector<std::string> out;
    std::string low = lower(html_);
    size_t pos = 0;
    while ((pos = low.find("<a", pos)) != std::string::npos) {
        size_t end = low.find('>', pos);
        if (end == std::string::npos) break;
        if (pos + 2 < low.size() && (std::isspace(static_cast<unsigned char>(low[pos + 2])))) {
            if (auto href = attribute(std::string_view(html_).substr(pos, end - pos), "href"))
                out.push_back(UIWebPageDecodeEntities(*href));
        }
        pos = end;
    }
    return out;
}

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    scripts_.push_back(script);
    if (engineView_) return engineView_->runScript(script);
    std::string s = script;
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == ';')) s.pop_back();
    if (s == "document.title") {
        std::string low = lower(html_);
        size_t open = low.find("<title");
        if (open == std::string::npos) return "";
        size_t start = low.find('>', open);
        size_t close = low.find("</title", start == std::string::npos ? open : start);
        if (start == std::string::npos || close == std::string::npos) return "";
        // Runs of white space read as one blank, none at the ends.
        return UIWebPageCollapseWhiteSpace(
            UIWebPageDecodeEntities(std::string_view(html_).substr(start + 1, close - start - 1)));
    }
    if (s == "document.URL" || s == "location.href" || s == "window.location.href" || s == "document.location.href")
        return shownRequest_ ? shownRequest_->url : "";
    if (s == "document.height") return std::to_string(static_cast<long long>(documentSize_.height));
    if (s == "document.width") return std::to_string(static_cast<long long>(documentSize_.width));
    return "";
}

// ---------------------------------------------------------------- engine-drawn pages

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
    auto keep = weak_from_this().lock();
    loading_ = false;
    request_ = shownRequest_;
    if (auto* d = delegate_.get()) d->webViewDidFailLoadWithError(this, error);
}
