// The base of every web page shown inside the app: a web view over the whole screen
// that adds the device and session parameters to the site's addresses, hands links
// that have a native screen to the navigator instead of loading them, and turns the
// site's login page into the app's own login.
//
//   auto page = QDWebViewController::initWithURL("https://h5.m.quenda.example/i123.htm");
//   container->addSubcontroller(page);       // the view loads and opens the address
//
// Filling (filledURLWithURL): an address of the site (its host ends with one of the
// configured domain suffixes) gets "udid" (the device's global id) and "ttid" (the
// channel); "sid" (the session) goes only to https addresses while logged in, and is
// removed otherwise. Other addresses stay as they are.
//
// Load decisions (webViewShouldStartLoadWithRequestNavigationType), in this order:
// the login-error view goes away; with nativeInterceptionEnabled the address goes to
// the installed navigator as an action marked skipWeb (target "_voz" for item, shop
// and search addresses), and an action the navigator carries out is not loaded; the
// mobile login page (hosts.mobileLoginBaseURL + "/login.htm") deletes every cookie,
// ends the session, shows the login-error view and asks the login gate (the class
// registered as "QDXUserAuthorizer", "authorizeBySessionWithCompletion:"); after a
// login the page's "tpl_redirect_url" (else "redirectURL") opens when it begins with
// "http", else the first address. Anything else loads. A failed load is reported to
// the subclasses as a finished one.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWebView.h"

class NSURL;
class QDErrorView;

class QDWebViewController : public UIViewController, public UIWebViewDelegate {
    QD_CLASS(QDWebViewController, UIViewController)
public:
    static constexpr const char* kLoginPagePath = "/login.htm";
    static constexpr const char* kLoginBaseURLKey = "hosts.mobileLoginBaseURL";
    static constexpr const char* kLoginErrorImageURL = "bundle://image_cry.png";
    static constexpr const char* kLoginErrorTitle = "状态异常";
    static constexpr const char* kLoginErrorSubtitle = "你的登录状态存在异常,请重新登录";
    static constexpr const char* kLoginErrorButtonTitle = "重新登录";
    static constexpr double kLoginErrorBackgroundWhite = 234.0 / 255;

    QDWebViewController() = default;
    // initWithURL: the address shown first and kept as homeURL; interception on.
    explicit QDWebViewController(std::shared_ptr<NSURL> url);
    static std::shared_ptr<QDWebViewController> initWithURL(const std::string& url);
    ~QDWebViewController() override;

    // The site's parameters added (see above); the address itself when it is not the site's.
    static std::shared_ptr<NSURL> filledURLWithURL(const std::shared_ptr<NSURL>& url);
    // Every image view directly inside the web view's scroll views is hidden (the page's
    // shadows).
    static void hideImageViewsInScrollViews(UIWebView& webView);

    // Loads the view when needed, then loads the filled address.
    void openURL(const std::shared_ptr<NSURL>& url);
    // Loads the view when needed, stops a load in progress and loads the request.
    void openURLRequest(const UIWebViewRequest& request);

    // The address of the page shown: the one the last load started with, else the web
    // view's current request.
    std::shared_ptr<NSURL> URL() const;
    const std::shared_ptr<NSURL>& homeURL() const { return homeURL_; }
    // The address of the last request allowed to load.
    const std::shared_ptr<NSURL>& shouldLoadURL() const { return shouldLoadURL_; }
    // Null until the view is loaded.
    const std::shared_ptr<UIWebView>& webView() const { return webView_; }
    bool nativeInterceptionEnabled() const { return nativeInterceptionEnabled_; }
    void setNativeInterceptionEnabled(bool enabled) { nativeInterceptionEnabled_ = enabled; }
    // The login-error view while it is shown.
    const std::shared_ptr<QDErrorView>& errorView() const { return errorView_; }

    // Asks the login gate; after a login the first address opens.
    void _reLogin();
    // The login-error view, made on first use.
    std::shared_ptr<QDErrorView> _loginErrorView();

    void loadView() override;
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }

    bool webViewShouldStartLoadWithRequestNavigationType(UIWebView* webView, const UIWebViewRequest& request,
                                                         UIWebViewNavigationType navigationType) override;
    void webViewDidStartLoad(UIWebView* webView) override;
    void webViewDidFinishLoad(UIWebView* webView) override;
    // Reports the failure as a finished load (webViewDidFinishLoad).
    void webViewDidFailLoadWithError(UIWebView* webView, const std::shared_ptr<NSError>& error) override;

protected:
    // Hands an address to the navigator as an action from the web view, skipWeb set and the
    // default transition style for 0; YES when the navigator carried it out.
    bool openNativeScreenForURL(const std::shared_ptr<NSURL>& url);
    // Sends a one-argument selector to the main screen (QDXVozContainerHelper) when it
    // answers it; nothing without a main screen.
    static void performOnMainScreen(std::string_view selector, const Value& argument);

private:
    // The site's login page: ends the session, shows the error view and asks for the login.
    void interceptLoginPage(const UIWebViewRequest& request);
    // Runs the login gate; after a login opens the address the block gives (homeURL when none).
    void authorizeThenOpen(std::optional<std::string> redirect);
    void removeLoginErrorView();

    std::shared_ptr<UIWebView> webView_;
    std::shared_ptr<NSURL> URL_;
    std::shared_ptr<NSURL> homeURL_;
    std::shared_ptr<NSURL> shouldLoadURL_;
    bool nativeInterceptionEnabled_ = false;
    std::shared_ptr<QDErrorView> errorView_;
};
