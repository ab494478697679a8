// The answer to a URL request: final URL, status, header fields and what they say
// about the body.
#pragma once

#include <memory>
#include <string>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Runtime/NSObject.h"

class NSHTTPURLResponse : public NSObject {
    QD_CLASS(NSHTTPURLResponse, NSObject)
public:
    NSHTTPURLResponse() = default;
    explicit NSHTTPURLResponse(const HTTPResponseHead& head) : head_(head) {}

    std::shared_ptr<NSURL> URL() const { return NSURL::URLWithString(head_.url); }
    int statusCode() const { return head_.statusCode; }
    const std::string& statusLine() const { return head_.statusLine; }
    const Dictionary& allHeaderFields() const { return head_.headers; }
    // By name, without regard to case; empty when absent.
    std::string valueForHTTPHeaderField(std::string_view field) const { return head_.header(field); }
    // The Content-Length, or -1 when unknown.
    int64_t expectedContentLength() const;
    // "text/html" of "text/html; charset=utf-8" (lower case), empty when absent.
    std::string MIMEType() const;
    // "utf-8" of the same, empty when absent.
    std::string textEncodingName() const;

private:
    HTTPResponseHead head_;
};
