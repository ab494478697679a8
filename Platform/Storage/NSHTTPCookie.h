// One HTTP cookie: name, value, domain, path, expiry and flags.
//
// A domain that begins with "." matches that domain and every host below it;
// any other domain matches that host alone (a cookie set without a Domain
// attribute).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class NSHTTPCookie : public NSObject {
    QD_CLASS(NSHTTPCookie, NSObject)
public:
    std::string name, value, domain, path = "/";
    std::optional<Date> expiresDate;  // nothing: a session cookie
    bool secure = false;
    bool httpOnly = false;

    bool isSessionOnly() const { return !expiresDate.has_value(); }
    bool isExpiredAt(double now) const { return expiresDate && expiresDate->timeIntervalSince1970 <= now; }
    // Whether the cookie goes with a request to this host and path (over TLS or not).
    bool matches(const std::string& host, const std::string& path, bool secureConnection) const;

    // A cookie from a "Set-Cookie" header value received from host for path; nothing
    // when the header is malformed or names a domain the host may not set.
    // `now` turns Max-Age into an expiry date.
    static std::shared_ptr<NSHTTPCookie> cookieFromSetCookieHeader(const std::string& header, const std::string& host,
                                                                   const std::string& requestPath, double now);
};
