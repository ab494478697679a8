/*
 * Shows a block of HTML and refuses any load of an address beginning with "http". The base class
 * can still divert links to native screens first.
 */
#include "Libraries/QDShell/Web/QDXDetailZoomWebViewController.h"

#include "Platform/Foundation/NSString.h"

QD_REGISTER_CLASS(QDXDetailZoomWebViewController, b) {
    b.initializer("initWithDetailHtml:", &QDXDetailZoomWebViewController::initWithDetailHtml);
}

std::shared_ptr<QDXDetailZoomWebViewController> QDXDetailZoomWebViewController::initWithDetailHtml(
    std::string detailHtml) {
    return std::make_shared<QDXDetailZoomWebViewController>(std::move(detailHtml));
}

QDXDetailZoomWebViewController::QDXDetailZoomWebViewController(std::string detailHtml)
    : detailHtml_(std::move(detailHtml)) {
    // The base class's default constructor leaves interception off, so it is turned on here.
    setNativeInterceptionEnabled(true);
}

void QDXDetailZoomWebViewController::loadView() {
    QDWebViewController::loadView();
    // The HTML is loaded after the base loadView, which opens nothing because no address was
    // given.
    webView()->loadHTMLStringBaseURL(detailHtml_, "");
}

bool QDXDetailZoomWebViewController::webViewShouldStartLoadWithRequestNavigationType(
    UIWebView* webView, const UIWebViewRequest& request, UIWebViewNavigationType navigationType) {
    if (!QDWebViewController::webViewShouldStartLoadWithRequestNavigationType(webView, request, navigationType))
        return false;
    // Reached only when the base class allowed the request. Any address beginning with "http"
    // (https too) is then refused.
    return !NSString::hasPrefix(request.url, "http");
}
