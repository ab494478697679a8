// The web view's page loader on the HTTP client: what every web view fetches with
// unless another loader is installed (UIWebView::setPageLoader).
//
// It sends the web view's request as it stands (method, header fields with the
// Cookie header the web view has put in, body) and answers the server's status,
// header fields, Set-Cookie values and body. It follows no redirect and keeps no
// cookie itself: the web view offers every redirect to its delegate, counts them
// and files the cookies in the shared store. Transport failures are answered in
// the URL loading system's terms (cannot connect -1004, timed out -1001, cancelled
// -999, unsupported URL -1002, any other -1005), the HTTP client's error kept
// under "NSUnderlyingError".
#pragma once

#include "Platform/UIKit/UIWebView.h"

class UIWebViewNetworkPageLoader : public UIWebViewPageLoader {
public:
    // No progress for this long fails the load with -1001.
    static constexpr double kTimeOutSeconds = 60.0;

    void loadRequest(const UIWebViewRequest& request,
                     std::function<void(const Result<UIWebViewResponse>&)> done) override;
};
