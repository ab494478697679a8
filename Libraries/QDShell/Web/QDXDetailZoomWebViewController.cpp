#include "Libraries/QDShell/Web/QDXDetailZoomWebViewController.h"

#include "Platform/Foundation/NSString.h"

QD_IMPLEMENT_CLASS(QDXDetailZoomWebViewController)

QDXDetailZoomWebViewController::QDXDetailZoomWebViewController(std::string detailHtml)
    : detailHtml_(std::move(detailHtml)) {
    setNativeInterceptionEnabled(true);
}

void QDXDetailZoomWebViewController::loadView() {
    QDWebViewController::loadView();
    webView()->loadHTMLStringBaseURL(detailHtml_, "");
}

bool QDXDetailZoomWebViewController::webViewShouldStartLoadWithRequestNavigationType(
    UIWebView* webView, const UIWebViewRequest& request, UIWebViewNavigationType navigationType) {
    if (!QDWebViewController::webViewShouldStartLoadWithRequestNavigationType(webView, request, navigationType))
        return false;
    return !NSString::hasPrefix(request.url, "http");
}
