// A URL request for NSURLConnection: URL, method, body, header fields, cache policy
// and time-out (no progress for that many seconds). Immutable; NSMutableURLRequest
// adds the setters.
#pragma once

#include <memory>
#include <string>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/NSObject.h"

// The platform's cache policies. Connections keep no response cache of their own, so
// every policy loads from the network.
enum NSURLRequestCachePolicy : unsigned {
    NSURLRequestUseProtocolCachePolicy = 0,
    NSURLRequestReloadIgnoringLocalCacheData = 1,
    NSURLRequestReturnCacheDataElseLoad = 2,
    NSURLRequestReturnCacheDataDontLoad = 3,
    NSURLRequestReloadIgnoringLocalAndRemoteCacheData = 4,
};

class NSURLRequest : public NSObject {
    QD_CLASS(NSURLRequest, NSObject)
public:
    static constexpr double kDefaultTimeoutInterval = 60.0;

    NSURLRequest() = default;
    explicit NSURLRequest(std::shared_ptr<NSURL> url, NSURLRequestCachePolicy policy = NSURLRequestUseProtocolCachePolicy,
                          double timeoutInterval = kDefaultTimeoutInterval)
        : url_(std::move(url)), cachePolicy_(policy), timeoutInterval_(timeoutInterval) {}
    static std::shared_ptr<NSURLRequest> requestWithURL(std::shared_ptr<NSURL> url);
    static std::shared_ptr<NSURLRequest> requestWithURLCachePolicyTimeoutInterval(std::shared_ptr<NSURL> url,
                                                                                 NSURLRequestCachePolicy policy,
                                                                                 double timeoutInterval);

    const std::shared_ptr<NSURL>& URL() const { return url_; }
    const std::string& HTTPMethod() const { return method_; }
    const Bytes& HTTPBody() const { return body_; }
    const Dictionary& allHTTPHeaderFields() const { return headers_; }
    // By name, without regard to case; empty when absent.
    std::string valueForHTTPHeaderField(std::string_view field) const;
    NSURLRequestCachePolicy cachePolicy() const { return cachePolicy_; }
    double timeoutInterval() const { return timeoutInterval_; }
    bool HTTPShouldHandleCookies() const { return handleCookies_; }

protected:
    std::shared_ptr<NSURL> url_;
    std::string method_ = "GET";
    Bytes body_;
    Dictionary headers_;
    NSURLRequestCachePolicy cachePolicy_ = NSURLRequestUseProtocolCachePolicy;
    double timeoutInterval_ = kDefaultTimeoutInterval;
    bool handleCookies_ = true;
};
