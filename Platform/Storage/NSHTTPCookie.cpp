/*
 * Turns Set-Cookie header values into cookies and decides whether a cookie goes with a request.
 * Parsing splits the header on semicolons, reads name=value from the first part, sets the domain
 * and path from the request, and then lets the attributes override them. Matching checks the
 * secure flag first, then the domain rule on lower-cased names, then the path-prefix rule.
 */
#include "NSHTTPCookie.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <vector>

QD_REGISTER_CLASS(NSHTTPCookie, b) {
    b.property("name", &NSHTTPCookie::name);
    b.property("value", &NSHTTPCookie::value);
    b.property("domain", &NSHTTPCookie::domain);
    b.property("path", &NSHTTPCookie::path);
    b.property("secure", &NSHTTPCookie::secure);
    b.property("httpOnly", &NSHTTPCookie::httpOnly);
}

namespace {

std::string lower(std::string s) {
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool domainMatches(const std::string& host, const std::string& domain) {
    if (domain.empty()) return false;
    if (domain[0] != '.') return host == domain;
    if (host == domain.substr(1)) return true;
    // For ".example.com", "example.com" and "a.example.com" match, but "badexample.com" does not,
    // because its last 12 characters are "dexample.com".
    return host.size() > domain.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0;
}

bool pathMatches(const std::string& requestPath, const std::string& cookiePath) {
    if (requestPath == cookiePath) return true;
    if (requestPath.rfind(cookiePath, 0) != 0) return false;
    // Cookie "/docs" matches "/docs/a" but not "/docsx"; cookie "/docs/" matches "/docs/a" through
    // its trailing slash.
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

std::string defaultPath(const std::string& requestPath) {
    if (requestPath.empty() || requestPath[0] != '/') return "/";
    auto slash = requestPath.rfind('/');
    // "/a/b/c" gives "/a/b" and "/a" gives "/".
    return slash == 0 ? "/" : requestPath.substr(0, slash);
}

// The date forms servers send in Expires.
std::optional<double> parseHttpDate(const std::string& text) {
    static const char* formats[] = {"%a, %d %b %Y %H:%M:%S", "%a, %d-%b-%Y %H:%M:%S", "%A, %d-%b-%y %H:%M:%S",
                                    "%a, %d-%b-%y %H:%M:%S", "%a %b %d %H:%M:%S %Y"};
    for (const char* f : formats) {
        std::tm tm{};
        const char* end = strptime(text.c_str(), f, &tm);
        if (!end) continue;
        std::string rest = trim(end);
        // Only GMT, UTC or nothing may follow the date, because timegm reads the fields as UTC.
        if (!rest.empty() && rest != "GMT" && rest != "UTC") continue;
        return double(timegm(&tm));
    }
    return std::nullopt;
}

}  // namespace

bool NSHTTPCookie::matches(const std::string& host, const std::string& requestPath, bool secureConnection) const {
    if (secure && !secureConnection) return false;
    return domainMatches(lower(host), lower(domain)) && pathMatches(requestPath.empty() ? "/" : requestPath, path);
}

std::shared_ptr<NSHTTPCookie> NSHTTPCookie::cookieFromSetCookieHeader(const std::string& header, const std::string& rawHost,
                                                                      const std::string& requestPath, double now) {
    std::vector<std::string> parts;
    size_t start = 0;
    // start <= size lets the loop run even on an empty header, so parts always has at least one
    // element.
    while (start <= header.size()) {
        size_t semi = header.find(';', start);
        parts.push_back(header.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    auto eq = parts[0].find('=');
    if (eq == std::string::npos) return nullptr;
    auto cookie = std::make_shared<NSHTTPCookie>();
    cookie->name = trim(parts[0].substr(0, eq));
    cookie->value = trim(parts[0].substr(eq + 1));
    // An empty value ("a=") is allowed, but a missing '=' or an empty name rejects the header.
    if (cookie->name.empty()) return nullptr;
    std::string host = lower(rawHost);
    // Without a Domain attribute the domain has no leading dot, so the cookie matches this host
    // alone.
    cookie->domain = host;
    cookie->path = defaultPath(requestPath);
    std::optional<double> maxAge;
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string attr = trim(parts[i]);
        auto aeq = attr.find('=');
        // An attribute with no '=' such as "Secure" becomes the key, with an empty value.
        std::string key = lower(trim(attr.substr(0, aeq)));
        std::string val = aeq == std::string::npos ? "" : trim(attr.substr(aeq + 1));
        if (key == "domain" && !val.empty()) {
            std::string d = lower(val[0] == '.' ? val : "." + val);
            // The host must lie in the domain, and the domain must have an inner dot.
            if (!domainMatches(host, d) || d.find('.', 1) == std::string::npos) return nullptr;
            cookie->domain = d;
        } else if (key == "path" && !val.empty() && val[0] == '/') {
            cookie->path = val;
        } else if (key == "expires") {
            if (auto t = parseHttpDate(val)) cookie->expiresDate = Date{*t};
        } else if (key == "max-age") {
            char* end = nullptr;
            long long seconds = std::strtoll(val.c_str(), &end, 10);
            // The whole value must be a number: with now = 1000, 60 gives 1060, and 0 or less
            // gives 999, so the cookie is already expired.
            if (end && *end == '\0' && !val.empty()) maxAge = seconds <= 0 ? now - 1 : now + double(seconds);
        } else if (key == "secure") {
            cookie->secure = true;
        } else if (key == "httponly") {
            cookie->httpOnly = true;
        }
    }
    // Applied after the loop, so Max-Age overrides Expires whichever comes first in the header.
    if (maxAge) cookie->expiresDate = Date{*maxAge};
    return cookie;
}
