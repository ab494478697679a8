/*
 * Derives facts about the body from the header fields of the stored response head.
 */
#include "Platform/Network/NSHTTPURLResponse.h"

#include "Platform/Foundation/NSString.h"

QD_REGISTER_CLASS(NSHTTPURLResponse, b) {
    b.readonlyProperty("statusCode", &NSHTTPURLResponse::statusCode);
}

int64_t NSHTTPURLResponse::expectedContentLength() const {
    std::string length = head_.header("Content-Length");
    // A Content-Encoding means the length counts encoded bytes, so -1 is answered then.
    if (length.empty() || !head_.header("Content-Encoding").empty()) return -1;
    return text::leadingInteger(length);
}

std::string NSHTTPURLResponse::MIMEType() const {
    std::string type = NSString::lowercaseString(head_.header("Content-Type"));
    // Example: "Text/HTML; charset=UTF-8" is lowercased, cut at ';' and trimmed to "text/html".
    return NSString::stringByTrimmingWhitespace(type.substr(0, type.find(';')));
}

std::string NSHTTPURLResponse::textEncodingName() const { return head_.charset(); }
