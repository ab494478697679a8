/*
 * Builds URLs from parsed components. When a base is given for a text without a scheme, it
 * resolves that reference against the base with the usual reference-resolution steps and keeps
 * both the given text and the resolved one. Parsing itself is left to NSURLComponents. This code
 * merges parts, normalises dot segments, decodes the path for display and splits query strings
 * into key-to-values dictionaries.
 */
#include "Platform/Foundation/NSURL.h"

#include <vector>

#include "Platform/Foundation/NSString.h"

QD_REGISTER_CLASS(NSURL, b) {
    b.readonlyProperty("absoluteString", &NSURL::absoluteString);
    b.readonlyProperty("scheme", &NSURL::scheme);
    b.readonlyProperty("host", &NSURL::host);
    b.readonlyProperty("path", &NSURL::path);
}

namespace {

// Removes "." and ".." segments of a path.
std::string removeDotSegments(std::string_view in) {
    // Splits on '/', drops "." and lets ".." pop the last kept segment, never going above the
    // start. Then it rejoins: "/a/b/../c/./" gives "/a/c/". A final "." or ".." leaves a trailing
    // slash, so "a/b/.." gives "a/".
    std::vector<std::string_view> out;
    bool absolute = in.starts_with("/");
    size_t i = absolute ? 1 : 0;
    bool trailingSlash = false;
    // Runs one step past the last '/' so that a final empty segment is kept, which is what
    // preserves a trailing slash.
    while (i <= in.size()) {
        size_t end = in.find('/', i);
        if (end == std::string_view::npos) end = in.size();
        std::string_view segment = in.substr(i, end - i);
        bool last = end == in.size();
        if (segment == ".") {
            trailingSlash = last;
        } else if (segment == "..") {
            if (!out.empty()) out.pop_back();
            trailingSlash = last;
        } else {
            out.push_back(segment);
            trailingSlash = false;
        }
        i = end + 1;
    }
    std::string result = absolute ? "/" : "";
    for (size_t k = 0; k < out.size(); ++k) {
        if (k) result += '/';
        result += out[k];
    }
    if (trailingSlash && !result.ends_with("/")) result += '/';
    return result;
}

// A reference with a scheme or an authority wins outright. Otherwise the base's authority is kept,
// and the path is the base's, the reference's absolute one, or the reference merged with the
// base's directory. An empty reference path keeps the base path and takes the base query unless
// the reference has its own.
NSURLComponents resolve(const NSURLComponents& base, const NSURLComponents& ref) {
    NSURLComponents t;
    if (!ref.scheme.empty()) {
        t = ref;
        t.path = removeDotSegments(ref.path);
        return t;
    }
    if (ref.hasAuthority) {
        t = ref;
        t.path = removeDotSegments(ref.path);
    } else {
        t.hasAuthority = base.hasAuthority;
        t.user = base.user;
        t.password = base.password;
        t.host = base.host;
        t.port = base.port;
        if (ref.path.empty()) {
            t.path = base.path;
            t.query = ref.query ? ref.query : base.query;
        } else {
            if (ref.path.starts_with("/")) {
                t.path = removeDotSegments(ref.path);
            } else {
                std::string merged;
                if (base.hasAuthority && base.path.empty()) {
                    // A base with a host but an empty path acts as "/", so "c" becomes "/c".
                    merged = "/" + ref.path;
                } else {
                    size_t slash = base.path.rfind('/');
                    // The merge keeps the base path through its last '/', so base "/a/b" and "c"
                    // give "/a/c"; a base path without any '/' is dropped entirely.
                    merged = (slash == std::string::npos ? std::string() : base.path.substr(0, slash + 1)) + ref.path;
                }
                t.path = removeDotSegments(merged);
            }
            t.query = ref.query;
        }
    }
    // The fragment comes from the reference alone, even when its path is empty and the base's path
    // is reused.
    t.scheme = base.scheme;
    t.fragment = ref.fragment;
    return t;
}

}  // namespace

std::shared_ptr<NSURL> NSURL::URLWithString(std::string_view text) { return URLWithStringRelativeToURL(text, nullptr); }

std::shared_ptr<NSURL> NSURL::URLWithStringRelativeToURL(std::string_view text, const std::shared_ptr<NSURL>& base) {
    auto parts = NSURLComponents::componentsWithString(text);
    if (!parts) return nullptr;
    auto url = std::make_shared<NSURL>();
    url->relative_ = std::string(text);
    url->base_ = base;
    // Only scheme-less texts are resolved; a text with its own scheme takes its parts and absolute
    // string from itself, though base_ is still stored.
    if (base && parts->scheme.empty()) {
        url->parts_ = resolve(base->parts_, *parts);
        url->absolute_ = url->parts_.string();
    } else {
        url->parts_ = std::move(*parts);
        url->absolute_ = url->relative_;
    }
    return url;
}

std::shared_ptr<NSURL> NSURL::absoluteURL() const {
    // With no base the URL is already absolute, so this object itself is returned; otherwise a new
    // base-free URL is parsed from the resolved text.
    if (!base_) return std::const_pointer_cast<NSURL>(std::static_pointer_cast<const NSURL>(shared_from_this()));
    return URLWithString(absolute_);
}

std::string NSURL::path() const {
    std::string raw = parts_.path;
    // The "/" is removed only when the path is longer than one character. If the escapes do not
    // decode as UTF-8, such as "%FF", the still-escaped path is returned.
    if (raw.size() > 1 && raw.ends_with("/")) raw.pop_back();
    auto decoded = NSString::stringByReplacingPercentEscapesUsingEncoding(raw, NSUTF8StringEncoding);
    return decoded ? *decoded : raw;
}

bool NSURL::isEqual(const std::shared_ptr<NSObject>& other) const {
    auto url = std::dynamic_pointer_cast<NSURL>(other);
    // Compares resolved texts, so a relative URL equals a base-free URL made from the same
    // absolute text.
    return url && url->absolute_ == absolute_;
}

Dictionary NSURL::parseQuery(std::string_view query, NSStringEncoding encoding) {
    Dictionary result;
    for (const std::string& piece : NSString::componentsSeparatedByString(query, "&")) {
        // Empty pieces, such as between "&&", are skipped.
        if (piece.empty()) continue;
        size_t eq = piece.find('=');
        auto key = NSString::stringByReplacingPercentEscapesUsingEncoding(std::string_view(piece).substr(0, eq), encoding);
        if (!key) continue;
        Value* values = result.find(*key);
        // The key's array is made before its value is looked at, so "k" and "k=%ZZ" both leave k
        // with an empty array.
        if (!values) {
            result.set(*key, Value::array());
            values = result.find(*key);
        }
        if (eq == std::string::npos) continue;
        if (auto value = NSString::stringByReplacingPercentEscapesUsingEncoding(std::string_view(piece).substr(eq + 1), encoding))
            values->addObject(Value(std::move(*value)));
    }
    return result;
}
