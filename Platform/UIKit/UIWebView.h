// The web view: a page of the web engine (UIWebEngineView, WPE WebKit: style sheets,
// scripts, frames, the engine's own loading, cookies, history and scrolling) in a scroll
// view, as tall as its document, so that a header view above it and the owner's moves of
// the page scroll with it.
//
// Navigation: every navigation (a load, a followed link or form, a redirect, back,
// forward, reload) is first offered to the delegate's should-start with its navigation
// type; a refused one loads nothing (a refused redirect ends the load with the
// frame-load-interrupted error, code 102). A new load cancels the one running, which
// fails with the cancelled error (-999); so does stopLoading, which reports it before it
// returns (the engine's own later report of it is dropped). When the engine's web process
// ends, the page is gone: a running load, or the page shown, fails as a lost connection
// does (kErrorCannotConnectToHost) and the next load starts a new process. Other delegate reports come
// on the main run loop after the call that started the load; isLoading holds from that
// call until the finish or failure is reported.
//
// A POST (loadRequest with a form-encoded body) is sent as a form that submits itself;
// other headers go with GET loads only. Scripts run in the page:
// stringByEvaluatingJavaScriptFromString answers the script's value as text,
// synchronously (the engine alone is iterated, with a time limit); every script is
// recorded. Pages also answer "document.width" / "document.height" (the scrolled size).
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
    static constexpr int64_t kErrorFrameLoadInterrupted = 102;

    UIWebView();
    explicit UIWebView(const CGRect& frame);
    ~UIWebView() override;

    // The engine's page, in the scroll view; its owner may move its origin.
    const std::shared_ptr<UIWebEngineView>& engineView() const { return engineView_; }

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
    // The HTML of the page shown (its document as the engine holds it once loaded).
    const std::string& pageHTML() const { return html_; }
    // The links of the page shown (the href of each <a>, as written), in order.
    std::vector<std::string> links() const;

    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
    // The size the page reports to scripts ("document.width", "document.height"), 0 x 0
    // before a page is shown.
    const CGSize& documentSize() const { return documentSize_; }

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
    bool ask(const UIWebViewRequest& request, UIWebViewNavigationType type);
    void layOutPage();
    // The engine's side.
    bool webEngineViewShouldNavigate(const Navigation& navigation) override;
    void webEngineViewDidStartLoad() override;
    void webEngineViewDidFinishLoad() override;
    void webEngineViewDidFailLoad(const std::shared_ptr<NSError>& error) override;
    void webEngineViewProcessDidTerminate(const std::shared_ptr<NSError>& error) override;
    void engineLoadPost(const UIWebViewRequest& request);

    WeakDelegate<UIWebViewDelegate> delegate_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UIWebEngineView> engineView_;
    // A POST the engine carries as a self-submitting form: its reports wait until the
    // delegate has been asked about the POST itself.
    std::optional<UIWebViewRequest> enginePost_;
    // Whether the delegate has been asked about that POST already (a submitted form).
    bool enginePostAsked_ = false;
    // A link clickLink has asked the delegate about, until the engine asks about it.
    std::optional<std::string> engineAskedLink_;
    double engineDocumentHeight_ = 0;
    std::optional<UIWebViewRequest> request_, shownRequest_;
    std::string html_;
    bool loading_ = false;
    // Loads stopped by stopLoading whose cancellation the engine has yet to report.
    int engineStopsUnreported_ = 0;
    std::vector<std::string> scripts_;
    bool scalesPageToFit_ = false, inlineMedia_ = false, mediaNeedsAction_ = true;
    unsigned dataDetectorTypes_ = 0;
    CGSize documentSize_{0, 0};
};
