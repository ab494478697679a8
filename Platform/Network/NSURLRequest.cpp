/*
 * Factories and the case-insensitive header lookup of the immutable request.
 */
#include "Platform/Network/NSURLRequest.h"

#include <strings.h>

QD_IMPLEMENT_CLASS(NSURLRequest)

std::shared_ptr<NSURLRequest> NSURLRequest::requestWithURL(std::shared_ptr<NSURL> url) {
    return std::make_shared<NSURLRequest>(std::move(url));
}

std::shared_ptr<NSURLRequest> NSURLRequest::requestWithURLCachePolicyTimeoutInterval(std::shared_ptr<NSURL> url,
                                                                                    NSURLRequestCachePolicy policy,
                                                                                    double timeoutInterval) {
    return std::make_shared<NSURLRequest>(std::move(url), policy, timeoutInterval);
}

std::string NSURLRequest::valueForHTTPHeaderField(std::string_view field) const {
    // Returns the first entry whose name matches field without regard to case. Lengths are
    // compared first, so a prefix never matches. Non-string values come back as their description,
    // and no match gives an empty string.
    for (const auto& [name, value] : headers_) {
        if (name.size() == field.size() && strncasecmp(name.data(), field.data(), name.size()) == 0)
            return value.isString() ? value.stringValue() : value.description();
    }
    return {};
}
