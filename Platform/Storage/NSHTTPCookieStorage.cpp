/*
 * Keeps cookies in one vector behind a mutex, and every public method except cookieHeaderForHost
 * takes that lock, which it reaches through cookiesForHost. Expired cookies are not removed on a
 * timer; cookies and cookiesForHost drop them each time they read the list, using the clock set by
 * setClock or else the run loop's clock. Header building goes through cookiesForHost, and response
 * parsing goes through setCookie, so the match, replace and expiry rules are applied in one place
 * each.
 */
#include "NSHTTPCookieStorage.h"

#include <algorithm>

#include "Platform/RunLoop/Clock.h"

QD_IMPLEMENT_CLASS(NSHTTPCookieStorage)

std::shared_ptr<NSHTTPCookieStorage> NSHTTPCookieStorage::sharedHTTPCookieStorage() {
    // A function-local static is made once, with thread-safe start-up, so every caller shares this
    // one store.
    static const auto storage = std::make_shared<NSHTTPCookieStorage>();
    return storage;
}

// Each caller holds mutex_ when it calls this, and setClock writes now_ under the same lock, so
// reading now_ here does not race.
double NSHTTPCookieStorage::now() const {
    if (now_) return now_();
    return Clock::currentTimeIntervalSince1970();
}

void NSHTTPCookieStorage::setClock(std::function<double()> now) {
    std::lock_guard lock(mutex_);
    now_ = std::move(now);
}

void NSHTTPCookieStorage::dropExpiredLocked(double t) {
    std::erase_if(cookies_, [t](const auto& c) { return c->isExpiredAt(t); });
}

std::vector<std::shared_ptr<NSHTTPCookie>> NSHTTPCookieStorage::cookies() {
    std::lock_guard lock(mutex_);
    dropExpiredLocked(now());
    return cookies_;
}

std::vector<std::shared_ptr<NSHTTPCookie>> NSHTTPCookieStorage::cookiesForHost(const std::string& host, const std::string& path,
                                                                               bool secureConnection) {
    std::lock_guard lock(mutex_);
    dropExpiredLocked(now());
    std::vector<std::shared_ptr<NSHTTPCookie>> out;
    for (const auto& c : cookies_)
        if (c->matches(host, path, secureConnection)) out.push_back(c);
    // A longer path sorts first, and stable_sort keeps first-set order among equal lengths: "/a/b"
    // (4) comes before "/" (1), and two "/" cookies keep the order they were stored in.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->path.size() > b->path.size(); });
    return out;
}

// No lock here, because cookiesForHost takes it. Cookies a=1 on "/x" and b=2 on "/" give "a=1;
// b=2"; no match gives "".
std::string NSHTTPCookieStorage::cookieHeaderForHost(const std::string& host, const std::string& path, bool secureConnection) {
    std::string header;
    for (const auto& c : cookiesForHost(host, path, secureConnection)) {
        if (!header.empty()) header += "; ";
        header += c->name + "=" + c->value;
    }
    return header;
}

void NSHTTPCookieStorage::setCookie(std::shared_ptr<NSHTTPCookie> cookie) {
    // A cookie with no name or no domain is dropped without any error.
    if (!cookie || cookie->name.empty() || cookie->domain.empty()) return;
    std::lock_guard lock(mutex_);
    double t = now();
    // A cookie's identity is name, domain and path; replacing in place keeps its first position in
    // cookies().
    auto same = [&](const auto& c) { return c->name == cookie->name && c->domain == cookie->domain && c->path == cookie->path; };
    auto it = std::find_if(cookies_.begin(), cookies_.end(), same);
    // An incoming cookie that is already expired only deletes the stored match and is never kept.
    if (cookie->isExpiredAt(t)) {
        if (it != cookies_.end()) cookies_.erase(it);
        return;
    }
    if (it != cookies_.end()) *it = std::move(cookie);
    else cookies_.push_back(std::move(cookie));
}

void NSHTTPCookieStorage::setCookiesFromResponseHeaders(const std::vector<std::string>& values, const std::string& host,
                                                        const std::string& path) {
    // The time is read once under the lock, so every value in this response is parsed against the
    // same instant. The lock is released before the loop because setCookie locks the same
    // non-recursive mutex.
    double t;
    {
        std::lock_guard lock(mutex_);
        t = now();
    }
    for (const auto& v : values)
        if (auto c = NSHTTPCookie::cookieFromSetCookieHeader(v, host, path, t)) setCookie(std::move(c));
}

void NSHTTPCookieStorage::deleteCookie(const std::shared_ptr<NSHTTPCookie>& cookie) {
    if (!cookie) return;
    std::lock_guard lock(mutex_);
    // Removes the same object, or any stored cookie with the same name, domain and path.
    std::erase_if(cookies_, [&](const auto& c) {
        return c == cookie || (c->name == cookie->name && c->domain == cookie->domain && c->path == cookie->path);
    });
}

void NSHTTPCookieStorage::deleteAllCookies() {
    std::lock_guard lock(mutex_);
    cookies_.clear();
}

void NSHTTPCookieStorage::deleteCookiesForDomain(const std::string& domain) {
    std::lock_guard lock(mutex_);
    std::erase_if(cookies_, [&](const auto& c) { return c->domain == domain; });
}
