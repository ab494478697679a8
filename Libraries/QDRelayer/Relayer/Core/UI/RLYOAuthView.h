// The web login of an OAuth service: the service's authorise page in a web view, which
// is the screen's view, with a Cancel button on the left of the bar and a spinner on
// the right while a page loads. It watches every navigation for the service's return
// to the callback: an address with "oauth_verifier" (the last six characters of its
// query are kept as the user default "oauth_verifier"), or one with "oauth_token" that
// is neither the authorise page itself ("oauth_callback"), a status check
// ("checkStatus") nor a page of the QQ login ("qq"). The return is reported as success
// with the query's pairs (as they stand, not decoded) and is not loaded. A page that
// fails to load (other than a cancelled load, an interrupted frame or a missing file)
// is reported as a failure.
//
// The screen holds its delegate (the sharer) until it has reported success. Main
// thread only; the verifier is never logged.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWebView.h"

class NSURL;
class RLYOAuthView;
class UIActivityIndicatorView;

class RLYOAuthViewDelegate {
public:
    virtual ~RLYOAuthViewDelegate() = default;
    // success with the callback's query pairs (none without a query), or failure with the load error.
    virtual void tokenAuthorizeViewDidFinishWithSuccessQueryParamsError(const std::shared_ptr<RLYOAuthView>& view,
                                                                       bool success,
                                                                       const std::optional<Dictionary>& queryParams,
                                                                       const std::shared_ptr<NSError>& error) = 0;
    virtual void tokenAuthorizeCancelledView(const std::shared_ptr<RLYOAuthView>& view) = 0;
};

class RLYOAuthView : public UIViewController, public UIWebViewDelegate {
    QD_CLASS(RLYOAuthView, UIViewController)
public:
    static constexpr size_t kVerifierLength = 6;

    RLYOAuthView() = default;
    ~RLYOAuthView() override;
    // Starts loading the authorise page at once.
    static std::shared_ptr<RLYOAuthView> initWithURLDelegate(const std::shared_ptr<NSURL>& url,
                                                            std::shared_ptr<RLYOAuthViewDelegate> delegate);

    const std::shared_ptr<UIWebView>& webView() const { return webView_; }
    const std::shared_ptr<RLYOAuthViewDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<RLYOAuthViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Made on first use.
    std::shared_ptr<UIActivityIndicatorView> spinner();

    // Tells the delegate and closes the screen.
    void cancel();
    void startSpinner();
    void stopSpinner();

    // The query's pairs split at "&" and "=" (pieces that are no single pair are left
    // out); nothing without a query.
    static std::optional<Dictionary> queryParameters(const NSURL* url);

    void loadView() override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }

    bool webViewShouldStartLoadWithRequestNavigationType(UIWebView* webView, const UIWebViewRequest& request,
                                                         UIWebViewNavigationType navigationType) override;
    void webViewDidStartLoad(UIWebView* webView) override { startSpinner(); }
    void webViewDidFinishLoad(UIWebView* webView) override { stopSpinner(); }
    void webViewDidFailLoadWithError(UIWebView* webView, const std::shared_ptr<NSError>& error) override;

private:
    void reportSuccess(std::optional<Dictionary> queryParams);

    std::shared_ptr<UIWebView> webView_;
    std::shared_ptr<RLYOAuthViewDelegate> delegate_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
};
