// The item's full-screen description: the description's HTML shown in a web view.
// Links that the navigator turns into native screens open them; other web links do
// nothing.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDShell/Web/QDWebViewController.h"

class QDXDetailZoomWebViewController : public QDWebViewController {
    QD_CLASS(QDXDetailZoomWebViewController, QDWebViewController)
public:
    QDXDetailZoomWebViewController() = default;
    // initWithDetailHtml: no address, interception on.
    explicit QDXDetailZoomWebViewController(std::string detailHtml);
    // The same, registered by name (the item detail reaches it so).
    static std::shared_ptr<QDXDetailZoomWebViewController> initWithDetailHtml(std::string detailHtml);

    const std::string& detailHtml() const { return detailHtml_; }

    // The base's steps, then the HTML with no base address.
    void loadView() override;
    bool webViewShouldStartLoadWithRequestNavigationType(UIWebView* webView, const UIWebViewRequest& request,
                                                         UIWebViewNavigationType navigationType) override;

private:
    std::string detailHtml_;
};
