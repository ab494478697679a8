// The in-app browser: any http page that has no native screen (the navigator makes it by
// name with "initWithURL:" and the address as text; chat messages open their links in it
// with native interception off). Back, forward and refresh buttons in the lower right
// corner and a loading label above the bottom edge while a page loads.
//
// Before the user leaves for a page of the site (a link clicked or a form submitted to a
// host under one of the configured domain suffixes) whose host is not one of the site's
// official hosts, and, while onlyCheckShopURLWithQuendaVozLevelDomain is on (the default),
// only when that host has exactly three labels, the browser asks the page's server
// (QDShopURLChecker) whether the page is a shop. A shop opens as the native shop screen
// ("http://shop<id>.<hosts.siteDomain>" through the navigator) and the page is not
// loaded; anything else (no shop, a failed or timed-out check, a shop the navigator
// cannot open) loads the page. Reloads, back and forward and other loads never check.
//
// A load that fails (no connection, a time-out, an untrusted server; not a load cancelled
// by another or refused by a decision) says so over the page: the error view with "加载失败",
// "请检查您的网络是否连接" and "重新加载", under the buttons, until a page finishes loading.
// Meanwhile the refresh (and "重新加载") loads the address that failed, so that the page
// shows once its server is back.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDShell/Web/QDShopURLChecker.h"
#include "Libraries/QDShell/Web/QDWebViewController.h"

class UIButton;
class ActivityLabel;
class QDErrorView;

class QDWebBroswerViewController : public QDWebViewController, public QDShopURLCheckerDelegate {
    QD_CLASS(QDWebBroswerViewController, QDWebViewController)
public:
    static constexpr double kLoadingLabelWidth = 160;
    static constexpr double kLoadingLabelHeight = 50;
    static constexpr double kLoadingLabelBottomMargin = 20;

    QDWebBroswerViewController() = default;
    // initWithURL: onlyCheckShopURLWithQuendaVozLevelDomain YES.
    explicit QDWebBroswerViewController(std::shared_ptr<NSURL> url);
    static std::shared_ptr<QDWebBroswerViewController> initWithURL(const std::string& url);

    bool onlyCheckShopURLWithQuendaVozLevelDomain() const { return onlyCheckShopURLWithQuendaVozLevelDomain_; }
    void setOnlyCheckShopURLWithQuendaVozLevelDomain(bool only) { onlyCheckShopURLWithQuendaVozLevelDomain_ = only; }
    const std::shared_ptr<UIButton>& refreshButton() const { return refreshButton_; }
    const std::shared_ptr<UIButton>& forwardButton() const { return forwardButton_; }
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
    // Made on first use.
    std::shared_ptr<ActivityLabel> loadingActivityLabel();
    // Made on first use for the first address, with this screen as its delegate.
    std::shared_ptr<QDShopURLChecker> shopURLChecker();
    // The failure notice; nil until a load first fails. It is on the view while it shows.
    const std::shared_ptr<QDErrorView>& loadFailureView() const { return loadFailureView_; }
    bool showsLoadFailure() const;

    // Forward and back follow the web view; the loading label shows while it loads.
    void refreshToolbar();
    // Reloads the page; after a failed load (the notice shown, or no page shown) loads the
    // address that failed again.
    void refreshAction();
    void forwardAction();
    void backAction();

    void loadView() override;
    void didReceiveMemoryWarning() override;
    void viewDidUnload() override;

    bool webViewShouldStartLoadWithRequestNavigationType(UIWebView* webView, const UIWebViewRequest& request,
                                                         UIWebViewNavigationType navigationType) override;
    void webViewDidStartLoad(UIWebView* webView) override;
    void webViewDidFinishLoad(UIWebView* webView) override;
    void webViewDidFailLoadWithError(UIWebView* webView, const std::shared_ptr<NSError>& error) override;

    void didFinishCheck(const std::shared_ptr<QDShopURLChecker>& checker) override;

private:
    // YES when the load decision asks the page's server first.
    bool shouldCheckShop(const NSURL& url, UIWebViewNavigationType navigationType) const;
    void showLoadFailure(bool show);

    bool onlyCheckShopURLWithQuendaVozLevelDomain_ = false;
    std::shared_ptr<UIButton> refreshButton_, forwardButton_, backButton_;
    std::shared_ptr<ActivityLabel> loadingActivityLabel_;
    std::shared_ptr<QDErrorView> loadFailureView_;
    std::shared_ptr<QDShopURLChecker> shopURLChecker_;
};
