/*
 * Factories and the header setter for the changeable request.
 */
#include "Platform/Network/NSMutableURLRequest.h"

#include <strings.h>

QD_IMPLEMENT_CLASS(NSMutableURLRequest)

std::shared_ptr<NSMutableURLRequest> NSMutableURLRequest::requestWithURL(std::shared_ptr<NSURL> url) {
    return std::make_shared<NSMutableURLRequest>(std::move(url));
}

std::shared_ptr<NSMutableURLRequest> NSMutableURLRequest::requestWithURLCachePolicyTimeoutInterval(
    std::shared_ptr<NSURL> url, NSURLRequestCachePolicy policy, double timeoutInterval) {
    return std::make_shared<NSMutableURLRequest>(std::move(url), policy, timeoutInterval);
}

void NSMutableURLRequest::setValueForHTTPHeaderField(std::string value, std::string field) {
    for (const auto& [name, existing] : headers_.entries()) {
        // A case-insensitive match keeps the stored name's spelling: with "Content-Type" stored,
        // setting "content-type" replaces the value under "Content-Type". The size check stops a
        // mere prefix from matching.
        if (name.size() == field.size() && strncasecmp(name.data(), field.data(), name.size()) == 0) {
            headers_.set(name, Value(std::move(value)));
            return;
        }
    }
    headers_.set(std::move(field), Value(std::move(value)));
}
