// A screen that times a web page: it loads a fixed mobile page (the resource
// "TestH5Page.html") with no base URL each time it will appear, keeping when it started
// (start) and when the page finished (end). Reached only by a "controller" URL naming it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSDate.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWebView.h"

class TestH5WebViewController : public UIViewController, public UIWebViewDelegate {
    QD_CLASS(TestH5WebViewController, UIViewController)
public:
    static constexpr const char* kPageResource = "TestH5Page";

    TestH5WebViewController() = default;

    void loadView() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void webViewDidFinishLoad(UIWebView* webView) override;

    void markAsBegining();
    void markAsEnding();

    const std::shared_ptr<UIWebView>& webView() const { return webView_; }
    const std::optional<Date>& start() const { return start_; }
    const std::optional<Date>& end() const { return end_; }
    // The page it shows (empty when the resource is missing).
    static std::string pageHTML();

private:
    std::shared_ptr<UIWebView> webView_;
    std::optional<Date> start_, end_;
};
