// The changeable URL request.
#pragma once

#include "Platform/Network/NSURLRequest.h"

// Adds only setters; each writes a protected field of NSURLRequest, so the getters there see the
// new value.
class NSMutableURLRequest : public NSURLRequest {
    QD_CLASS(NSMutableURLRequest, NSURLRequest)
public:
    using NSURLRequest::NSURLRequest;
    // Both factories forward to the inherited constructors, leaving method GET, no body, no
    // headers and cookies on.
    static std::shared_ptr<NSMutableURLRequest> requestWithURL(std::shared_ptr<NSURL> url);
    static std::shared_ptr<NSMutableURLRequest> requestWithURLCachePolicyTimeoutInterval(std::shared_ptr<NSURL> url,
                                                                                        NSURLRequestCachePolicy policy,
                                                                                        double timeoutInterval);

    // A null URL, or one that is not http/https with a host, makes NSURLConnection refuse the
    // request.
    void setURL(std::shared_ptr<NSURL> url) { url_ = std::move(url); }
    void setHTTPMethod(std::string method) { method_ = std::move(method); }
    // NSURLConnection sends the body only when the method is neither GET nor HEAD.
    void setHTTPBody(Bytes body) { body_ = std::move(body); }
    // Replaces every header field.
    void setAllHTTPHeaderFields(Dictionary fields) { headers_ = std::move(fields); }
    // Sets one field (replacing a field of that name in any case).
    void setValueForHTTPHeaderField(std::string value, std::string field);
    void setCachePolicy(NSURLRequestCachePolicy policy) { cachePolicy_ = policy; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
    void setHTTPShouldHandleCookies(bool handle) { handleCookies_ = handle; }
};
