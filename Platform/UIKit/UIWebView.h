// A web view stand-in: it loads pages and keeps their HTML and history, asks its
// delegate before every navigation and reports starts, finishes and failures as the
// platform's web view does. It lays out and draws the page's HTML in a simple way
// (UIWebPageView, UIWebPageLayout: text, lists, rules, pictures, links and form
// controls) but runs no scripts.
//
// Navigation: every request (a load, an HTML string, a followed link or form, a
// redirect, back, forward, reload) is first offered to the delegate's
// should-start with its navigation type; a refused navigation loads nothing (a
// refused redirect ends the load with the frame-load-interrupted error, code 102).
// Only http and https are ever fetched: an allowed request of another scheme fails
// with the unsupported-URL error (-1002), except "about:blank". A new load cancels
// the one running, which fails with the cancelled error (-999); so does
// stopLoading. Delegate reports come on the main run loop after the call that
// started the load.
//
// Pages are fetched by the page loader: the HTTP client (UIWebViewNetworkPageLoader)
// unless another one is installed (setPageLoader; tests install scripted sites). It
// receives the request with the shared cookie store's Cookie header and answers
// status, headers, Set-Cookie values and body; cookies it answers go into the shared
// store. A loader's failure reaches the delegate's did-fail as the loader gave it.
// The page's pictures come through the same loader.
//
// The page is laid out at the web view's width when it has loaded (before
// did-finish), when the width changes and when a picture arrives; it sits in the
// scroll view (at the top unless a subclass moves pageView), whose content size
// follows the page's height, and its laid-out size is the documentSize unless
// setDocumentSize gave one.
//
// Scripts are not run: stringByEvaluatingJavaScriptFromString answers
// "document.title" (the text of the page's <title>), "document.URL" /
// "location.href", "document.width" / "document.height" (whole points of the page's
// documentSize), and the empty text for anything else; every script is recorded.
// A tap on a link or a submit button does what clickLink and submitForm do; tests and
// the runner may call those directly too.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSError.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIWebEngineView.h"
#include "Platform/UIKit/WeakDelegate.h"

class UIWebView;
class UIWebPageView;
class NSURL;

enum UIWebViewNavigationType {
    UIWebViewNavigationTypeLinkClicked = 0,
    UIWebViewNavigationTypeFormSubmitted = 1,
    UIWebViewNavigationTypeBackForward = 2,
    UIWebViewNavigationTypeReload = 3,
    UIWebViewNavigationTypeFormResubmitted = 4,
    UIWebViewNavigationTypeOther = 5,
};

// What a navigation asks for.
struct UIWebViewRequest {
    std::string url;  // absolute
    std::string method = "GET";
    std::map<std::string, std::string> headers;
    Bytes body;

    UIWebViewRequest() = default;
    explicit UIWebViewRequest(std::string u) : url(std::move(u)) {}
    // Null when the text is no URL.
    std::shared_ptr<NSURL> URL() const;
};

// What a page loader answers for one request.
struct UIWebViewResponse {
    int statusCode = 200;
    // Header names as the server wrote them; a redirect carries "Location".
    std::map<std::string, std::string> headers;
    std::vector<std::string> setCookies;
    Bytes body;
    // "utf-8" unless the server names another charset ("gbk", "gb2312", "gb18030").
    std::string textEncodingName = "utf-8";
};

class UIWebViewPageLoader {
public:
    virtual ~UIWebViewPageLoader() = default;
    // Fetches an http or https request and calls done once, on any thread.
    virtual void loadRequest(const UIWebViewRequest& request,
                             std::function<void(const Result<UIWebViewResponse>&)> done) = 0;
};

// Optional messages.
class UIWebViewDelegate {
public:
    virtual ~UIWebViewDelegate() = default;
    virtual bool webViewShouldStartLoadWithRequestNavigationType(UIWebView* webView, const UIWebViewRequest& request,
                                                                 UIWebViewNavigationType navigationType) {
        return true;
    }
    virtual void webViewDidStartLoad(UIWebView* webView) {}
    virtual void webViewDidFinishLoad(UIWebView* webView) {}
    virtual void webViewDidFailLoadWithError(UIWebView* webView, const std::shared_ptr<NSError>& error) {}
};

class UIWebView : public UIView, private UIWebEngineViewClient {
    QD_CLASS(UIWebView, UIView)
public:
    static constexpr int kMaximumRedirects = 20;
    // The tallest page the engine draws whole (points); the rest of a longer one is cut.
    static constexpr double kMaximumEnginePageHeight = 4096;
    // The errors it reports: the URL loading system's domain and codes, and the
    // web engine's frame-load-interrupted.
    static constexpr const char* kURLErrorDomain = "NSURLErrorDomain";
    static constexpr const char* kWebKitErrorDomain = "WebKitErrorDomain";
    static constexpr int64_t kErrorCancelled = -999;
    static constexpr int64_t kErrorTimedOut = -1001;
    static constexpr int64_t kErrorUnsupportedURL = -1002;
    static constexpr int64_t kErrorCannotConnectToHost = -1004;
    static constexpr int64_t kErrorTooManyRedirects = -1007;
    static constexpr int64_t kErrorFrameLoadInterrupted = 102;

    UIWebView();
    explicit UIWebView(const CGRect& frame);
    ~UIWebView() override;

    // Whether web views made from now on draw with the web engine (UIWebEngineView:
    // style sheets, scripts, the engine's own loading, history and scrolling) instead of
    // the page layout of their own. Off unless switched on.
    static void setUsesWebEngine(bool uses);
    static bool usesWebEngine();
    // The engine-drawn page, null for a view made with the switch off.
    const std::shared_ptr<UIWebEngineView>& engineView() const { return engineView_; }

    // The process-wide page loader; null puts the HTTP client's loader back.
    static void setPageLoader(std::shared_ptr<UIWebViewPageLoader> loader);
    static std::shared_ptr<UIWebViewPageLoader> pageLoader();

    UIWebViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<UIWebViewDelegate> d) { delegate_ = std::move(d); }

    void loadRequest(const UIWebViewRequest& request);
    // The HTML is shown as if it came from the base URL ("about:blank" without one).
    void loadHTMLStringBaseURL(const std::string& html, const std::string& baseURL);
    void stopLoading();
    void reload();
    void goBack();
    void goForward();
    bool canGoBack() const;
    bool canGoForward() const;
    bool isLoading() const;
    // The request being loaded, else the one shown.
    const std::optional<UIWebViewRequest>& request() const { return request_; }
    // The HTML of the page shown.
    const std::string& pageHTML() const { return html_; }
    // The links of the page shown (the href of each <a>), in order.
    std::vector<std::string> links() const;

    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
    // The size the page reports to scripts: the laid-out page's (0 x 0 before one is
    // shown) unless set here, which holds from then on.
    const CGSize& documentSize() const { return documentSize_; }
    void setDocumentSize(const CGSize& size) {
        documentSize_ = size;
        documentSizeSet_ = true;
    }
    // The view that draws the page, in the scroll view; its owner may move its origin.
    const std::shared_ptr<UIWebPageView>& pageView() const { return pageView_; }
    // Lays the page out again on the main run loop (a picture arrived).
    void setNeedsPageLayout();

    // What the user's finger does on the page: a link (resolved against the page's
    // address) or a form submission (POST fields form-encoded, GET as the query). The
    // delegate is asked before either returns.
    void clickLink(const std::string& href);
    void submitForm(const std::string& action, const std::string& method,
                    const std::vector<std::pair<std::string, std::string>>& fields);

    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool s) { scalesPageToFit_ = s; }
    unsigned dataDetectorTypes() const { return dataDetectorTypes_; }
    void setDataDetectorTypes(unsigned t) { dataDetectorTypes_ = t; }
    bool allowsInlineMediaPlayback() const { return inlineMedia_; }
    void setAllowsInlineMediaPlayback(bool a) { inlineMedia_ = a; }
    bool mediaPlaybackRequiresUserAction() const { return mediaNeedsAction_; }
    void setMediaPlaybackRequiresUserAction(bool m) { mediaNeedsAction_ = m; }
    // The scroll view that holds the page.
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    // A view shown above the page inside the scroll view (the page moves down by its height).
    const std::shared_ptr<UIView>& headerView() const { return headerView_; }
    void setHeaderView(std::shared_ptr<UIView> view);

    void layoutSubviews() override;

private:
    struct Entry {
        UIWebViewRequest request;
        std::optional<std::string> html;  // pages given as HTML strings are shown again as they were
    };
    enum class History { Push, Keep };

    void navigate(const UIWebViewRequest& request, UIWebViewNavigationType type, History history,
                  std::optional<std::string> html = std::nullopt, size_t targetIndex = 0);
    void fetch(UIWebViewRequest request, uint64_t generation, int redirects, History history, size_t targetIndex);
    void received(const Result<UIWebViewResponse>& result, UIWebViewRequest request, uint64_t generation, int redirects,
                  History history, size_t targetIndex);
    // givenHTML: the page came as an HTML string (its history entry keeps it).
    void finish(const UIWebViewRequest& request, std::string html, History history, size_t targetIndex,
                const std::optional<std::string>& givenHTML);
    void fail(int64_t code, const std::string& domain, const std::string& message);
    void fail(const std::shared_ptr<NSError>& error);
    void cancelRunning();
    bool ask(const UIWebViewRequest& request, UIWebViewNavigationType type);
    void layOutPage();
    // The engine's side (engine-drawn views only).
    bool webEngineViewShouldNavigate(const Navigation& navigation) override;
    void webEngineViewDidStartLoad() override;
    void webEngineViewDidFinishLoad() override;
    void webEngineViewDidFailLoad(const std::shared_ptr<NSError>& error) override;
    void engineLoadPost(const UIWebViewRequest& request);

    WeakDelegate<UIWebViewDelegate> delegate_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UIWebPageView> pageView_;
    std::shared_ptr<UIWebEngineView> engineView_;
    // A POST the engine carries as a self-submitting form: its reports wait until the
    // delegate has been asked about the POST itself.
    std::optional<UIWebViewRequest> enginePost_;
    // Whether the delegate has been asked about that POST already (a submitted form).
    bool enginePostAsked_ = false;
    // A link clickLink has asked the delegate about, until the engine asks about it.
    std::optional<std::string> engineAskedLink_;
    double engineDocumentHeight_ = 0;
    bool pageLayoutPosted_ = false;
    std::vector<Entry> history_;
    size_t index_ = 0;
    std::optional<UIWebViewRequest> request_, shownRequest_;
    std::string html_;
    bool loading_ = false;
    uint64_t generation_ = 0;
    std::vector<std::string> scripts_;
    bool scalesPageToFit_ = false, inlineMedia_ = false, mediaNeedsAction_ = true;
    unsigned dataDetectorTypes_ = 0;
    CGSize documentSize_{0, 0};
    bool documentSizeSet_ = false;
};
