// A screen that shows one web page: a web view over the whole view loading the URL it
// was made with. Only http and https addresses are loaded; any other address leaves the
// page empty (an order form's link, a server text, must not open local files or schemes).
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIViewController.h"

class UIWebView;

class WebController : public UIViewController {
    QD_CLASS(WebController, UIViewController)
public:
    WebController() = default;
    // initWithURL:
    static std::shared_ptr<WebController> initWithURL(std::string url);

    const std::string& url() const { return url_; }
    // Made with the view.
    const std::shared_ptr<UIWebView>& webView() const { return webView_; }
    // Whether an address is one the screen loads (http or https).
    static bool isLoadableURL(const std::string& url);

    void loadView() override;
    void viewDidUnload() override;

private:
    std::string url_;
    std::shared_ptr<UIWebView> webView_;
};
