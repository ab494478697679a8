// The parts of a URL as they are written in it (percent escapes kept), for
// reading a URL apart and for building one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class NSURL;

struct NSURLComponents {
    std::string scheme;  // without ":"; empty for a relative reference
    bool hasAuthority = false;  // "//" follows the scheme (set automatically by a host, user or port)
    std::optional<std::string> user;
    std::optional<std::string> password;
    std::string host;  // an IPv6 address without its brackets
    std::optional<int> port;
    std::string path;
    std::optional<std::string> query;     // without "?"
    std::optional<std::string> fragment;  // without "#"

    // Reads a URL or a relative reference with the strictness of the URL class: only
    // characters allowed in a URL, well-formed escapes, at most one "#", a numeric
    // port up to 65535. nullopt when the text is not one.
    static std::optional<NSURLComponents> componentsWithString(std::string_view text);

    // The URL text of the parts.
    std::string string() const;
    std::shared_ptr<NSURL> URL() const;

    bool operator==(const NSURLComponents&) const = default;
};
