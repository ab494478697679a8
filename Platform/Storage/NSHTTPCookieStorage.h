// The process-wide cookie store, shared by the HTTP client and the web view.
// Cookies live for the process (the system clears them at start-up anyway);
// expired ones are dropped when met. Safe from any thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "NSHTTPCookie.h"

class NSHTTPCookieStorage : public NSObject {
    QD_CLASS(NSHTTPCookieStorage, NSObject)
public:
    static std::shared_ptr<NSHTTPCookieStorage> sharedHTTPCookieStorage();

    // All cookies, in the order they were first set.
    std::vector<std::shared_ptr<NSHTTPCookie>> cookies();
    // The cookies that go with a request to host and path, longer paths first.
    std::vector<std::shared_ptr<NSHTTPCookie>> cookiesForHost(const std::string& host, const std::string& path,
                                                              bool secureConnection);
    // "a=1; b=2" for a request, or the empty string.
    std::string cookieHeaderForHost(const std::string& host, const std::string& path, bool secureConnection);

    // Adds the cookie or replaces the one with the same name, domain and path; an
    // expired cookie removes that one instead.
    void setCookie(std::shared_ptr<NSHTTPCookie> cookie);
    // Takes every "Set-Cookie" value of a response from host for path.
    void setCookiesFromResponseHeaders(const std::vector<std::string>& setCookieValues, const std::string& host,
                                       const std::string& path);

    void deleteCookie(const std::shared_ptr<NSHTTPCookie>& cookie);
    void deleteAllCookies();
    // Deletes the cookies whose domain is exactly this text (".m.example.com" and
    // "m.example.com" are different domains).
    void deleteCookiesForDomain(const std::string& domain);

    // The clock that decides expiry (seconds since 1970); the run loop's clock unless set.
    void setClock(std::function<double()> now);

private:
    double now() const;
    void dropExpiredLocked(double now);

    std::mutex mutex_;
    std::vector<std::shared_ptr<NSHTTPCookie>> cookies_;
    std::function<double()> now_;
};
