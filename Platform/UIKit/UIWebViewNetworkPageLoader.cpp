/*
 * Fetches a web view request with the HTTP client and turns the outcome into the web view's terms.
 * loadRequest builds and starts the HTTP request; its completion block passes a UIWebViewResponse
 * built by responseOf to done, and its failure block passes the URL-loading error built by
 * webError.
 */
#include "Platform/UIKit/UIWebViewNetworkPageLoader.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPRequest.h"

namespace {

// A null cause, a cause outside the HTTP client's domain, or a client code not listed keeps -1005.
// A null cause also gets a fixed description and no underlying error.
std::shared_ptr<NSError> webError(const std::shared_ptr<NSError>& cause) {
    int64_t code = -1005;  // the network connection was lost
    if (cause && cause->domain() == HTTPRequestErrorDomain) {
        switch (cause->code()) {
            case HTTPConnectionFailureErrorType: code = UIWebView::kErrorCannotConnectToHost; break;
            case HTTPRequestTimedOutErrorType: code = UIWebView::kErrorTimedOut; break;
            case HTTPRequestCancelledErrorType: code = UIWebView::kErrorCancelled; break;
            case HTTPUnableToCreateRequestErrorType: code = UIWebView::kErrorUnsupportedURL; break;
            default: break;
        }
    }
    Dictionary info;
    info.set(NSLocalizedDescriptionKey, Value(cause ? cause->localizedDescription() : std::string("the page could not be loaded")));
    if (cause) info.set("NSUnderlyingError", Value(std::static_pointer_cast<NSObject>(cause)));
    return NSError::errorWithDomainCodeUserInfo(UIWebView::kURLErrorDomain, code, Value(std::move(info)));
}

UIWebViewResponse responseOf(const HTTPRequest& http) {
    UIWebViewResponse response;
    response.statusCode = http.responseStatusCode();
    // Set-Cookie is left out of the header map in any letter case, for example "set-cookie". Its
    // values come from responseSetCookies instead, with empty ones dropped. Header values that are
    // not strings are skipped.
    for (const auto& [name, value] : http.responseHeaders()) {
        if (value.isString() && NSString::caseInsensitiveCompare(name, "Set-Cookie") != NSOrderedSame)
            response.headers[name] = value.stringValue();
    }
    for (const auto& cookie : http.responseSetCookies()) {
        if (!cookie.empty()) response.setCookies.push_back(cookie);
    }
    response.body = http.responseData();
    // Only GB18030 is named as itself; every other encoding the client reports is labelled utf-8.
    response.textEncodingName = http.responseEncoding() == NSGB18030StringEncoding ? "gb18030" : "utf-8";
    return response;
}

}  // namespace

void UIWebViewNetworkPageLoader::loadRequest(const UIWebViewRequest& request,
                                             std::function<void(const Result<UIWebViewResponse>&)> done) {
    auto http = HTTPRequest::requestWithURL(request.URL());
    http->setRequestMethod(request.method);
    for (const auto& [name, value] : request.headers) http->addRequestHeaderValue(name, value);
    if (!request.body.empty()) http->setPostBody(request.body);
    // A 3xx response comes back as the response itself, and the client stores no cookies.
    http->setShouldRedirect(false);
    http->setUseCookiePersistence(false);
    http->setTimeOutSeconds(kTimeOutSeconds);
    // The request keeps itself alive until it has reported; the blocks must not keep it.
    HTTPRequest* raw = http.get();
    http->setCompletionBlock([raw, done] { done(responseOf(*raw)); });
    http->setFailedBlock([raw, done] { done(webError(raw->error())); });
    http->startAsynchronous();
}
