/*
 * Checks a URL text character by character, then cuts it apart from the outside in: the fragment
 * at the first "#", the query at the first "?" before that, and the scheme before a ":" that comes
 * ahead of any "/". After that it reads an authority following "//" and keeps whatever remains as
 * the path. The parts keep their percent escapes as written. string() puts the separators back to
 * rebuild the text, and URL() passes that text to NSURL.
 */
#include "Platform/Foundation/NSURLComponents.h"

#include "Platform/Foundation/NSURL.h"

#include <array>

namespace {

constexpr bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Letters, digits and the URL punctuation are allowed. "%" is not in the list, so an escape gets
// through only by the separate "%" check in componentsWithString.
constexpr bool allowedCharacter(char c) {
    if (isAlpha(c) || isDigit(c)) return true;
    return std::string_view("-._~!$&'()*+,;=:@/?#[]").find(c) != std::string_view::npos;
}

// The characters that stand as they are anywhere in the text ("%" and "#" are read apart).
constexpr std::array<bool, 256> kPlainCharacters = [] {
    std::array<bool, 256> table{};
    // Only the ASCII half is filled. Bytes 128 to 255 stay false and fall through to
    // allowedCharacter, which refuses them, so any non-ASCII byte makes the text invalid.
    for (int c = 0; c < 128; ++c) table[size_t(c)] = allowedCharacter(char(c)) && c != '#';
    return table;
}();

// A scheme must start with a letter and continue with letters, digits, "+", "-" or "." only. An
// empty scheme, as in ":x", fails.
bool validScheme(std::string_view s) {
    if (s.empty() || !isAlpha(s[0])) return false;
    for (char c : s)
        if (!(isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.')) return false;
    return true;
}

}  // namespace

std::optional<NSURLComponents> NSURLComponents::componentsWithString(std::string_view text) {
    if (text.empty()) return std::nullopt;
    bool seenHash = false;
    const char* bytes = text.data();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = bytes[i];
        if (kPlainCharacters[uint8_t(c)]) continue;
        if (c == '%') {
            // An escape needs two hex digits after the "%". For "a%4", with the "%" at index 1 and
            // a size of 3, i + 2 is 3, which is not below the size, so the text is refused.
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return std::nullopt;
            i += 2;
            continue;
        }
        if (!allowedCharacter(c)) return std::nullopt;
        // Among allowed characters, only "#" reaches this point, because the table admits every
        // other one. A second "#" rejects the text, so a fragment can never contain one.
        if (c == '#') {
            if (seenHash) return std::nullopt;
            seenHash = true;
        }
    }

    NSURLComponents parts;
    std::string_view rest = text;
    size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        parts.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        parts.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    size_t colon = rest.find(':');
    size_t slash = rest.find('/');
    // A colon counts as the scheme separator only before the first slash. So "a/b:c" stays a path,
    // while "mailto:x" gets the scheme "mailto".
    if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash)) {
        std::string_view scheme = rest.substr(0, colon);
        if (!validScheme(scheme)) return std::nullopt;
        parts.scheme = std::string(scheme);
        rest = rest.substr(colon + 1);
    }
    if (rest.starts_with("//")) {
        parts.hasAuthority = true;
        rest = rest.substr(2);
        size_t end = rest.find('/');
        std::string_view authority = rest.substr(0, end);
        // The authority ends at the next "/" or at the end of the text. The path keeps that slash,
        // and "//host" on its own leaves an empty path.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        // The last "@" splits the user info from the host, so "a@b@h" gives the user "a@b". The
        // user info then splits at its first ":" into user and password.
        size_t at = authority.rfind('@');
        if (at != std::string_view::npos) {
            std::string_view userInfo = authority.substr(0, at);
            authority = authority.substr(at + 1);
            size_t c = userInfo.find(':');
            parts.user = std::string(userInfo.substr(0, c));
            if (c != std::string_view::npos) parts.password = std::string(userInfo.substr(c + 1));
        }
        std::string_view portText;
        // A bracketed host is taken up to "]", and only ":port" may follow it. Without brackets,
        // the first ":" ends the host.
        if (authority.starts_with("[")) {
            size_t close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            parts.host = std::string(authority.substr(1, close - 1));
            std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after[0] != ':') return std::nullopt;
                portText = after.substr(1);
            }
        } else {
            size_t c = authority.find(':');
            parts.host = std::string(authority.substr(0, c));
            if (c != std::string_view::npos) portText = authority.substr(c + 1);
        }
        // Brackets or an "@" left in the host, as in "a[b]" without a leading bracket, make the
        // text invalid.
        if (parts.host.find_first_of("[]@") != std::string::npos) return std::nullopt;
        if (!portText.empty()) {
            // More than five digits are refused before the loop, so the sum is at most 99999 and
            // cannot overflow; the check below then rejects anything above 65535. A bare "host:"
            // leaves the port unset.
            if (portText.size() > 5) return std::nullopt;
            int port = 0;
            for (char c : portText) {
                if (!isDigit(c)) return std::nullopt;
                port = port * 10 + (c - '0');
            }
            if (port > 65535) return std::nullopt;
            parts.port = port;
        }
    }
    // Brackets are allowed only around a host, so any left in the path reject the text.
    if (rest.find_first_of("[]") != std::string_view::npos) return std::nullopt;
    parts.path = std::string(rest);
    return parts;
}

std::string NSURLComponents::string() const {
    std::string out;
    if (!scheme.empty()) out += scheme + ":";
    // "//" is written when an authority was read or when a host, user or port is set. For example,
    // a port of 8080 alone yields "//:8080".
    if (hasAuthority || !host.empty() || user || port) {
        out += "//";
        if (user) {
            out += *user;
            if (password) out += ":" + *password;
            out += "@";
        }
        // A host containing ":" is taken as an IPv6 address and wrapped in brackets again, undoing
        // the stripping done when reading.
        out += host.find(':') != std::string::npos ? "[" + host + "]" : host;
        if (port) out += ":" + std::to_string(*port);
        // After an authority the path must start with "/", so the path "a" with the host "h"
        // becomes "//h/a".
        if (!path.empty() && path[0] != '/') out += '/';
    }
    out += path;
    if (query) out += "?" + *query;
    if (fragment) out += "#" + *fragment;
    return out;
}

std::shared_ptr<NSURL> NSURLComponents::URL() const { return NSURL::URLWithString(string()); }
