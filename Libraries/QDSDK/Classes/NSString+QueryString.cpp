/*
 * Splits a URL's query into a dictionary and joins a dictionary back into a query string. Both
 * directions percent-code as UTF-8. The writer also escapes URL-reserved characters, so "&" or "="
 * inside a key or value does not split it when read back.
 */
#include "NSString+QueryString.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"

namespace QueryString {

std::optional<Dictionary> queryParamsFromString(std::string_view urlText) {
    auto url = NSURL::URLWithString(NSString::stringByTrimmingWhitespace(urlText));
    if (!url || !url->query() || url->query()->empty()) return std::nullopt;
    Dictionary params;
    for (auto& piece : NSString::componentsSeparatedByString(*url->query(), "&")) {
        auto parts = NSString::componentsSeparatedByString(piece, "=");
        // Pieces such as "a=b=c" and a bare "flag" are dropped, so an unescaped "=" inside a value
        // loses the whole pair.
        if (parts.size() != 2) continue;
        auto key = NSString::stringByReplacingPercentEscapesUsingEncoding(parts[0], NSUTF8StringEncoding);
        auto value = NSString::stringByReplacingPercentEscapesUsingEncoding(parts[1], NSUTF8StringEncoding);
        // set replaces an existing key, so the last duplicate key wins.
        if (key && value) params.set(std::move(*key), Value(std::move(*value)));
    }
    return params;
}

std::string queryStringFromParams(const Dictionary& params) {
    std::string out;
    for (auto& [key, value] : params) {
        if (!out.empty()) out += '&';
        out += stringForHttpRequest(key);
        out += '=';
        // Non-text values, such as numbers, are written as their description.
        out += stringForHttpRequest(value.asString().value_or(value.description()));
    }
    return out;
}

std::string stringForHttpRequest(std::string_view text) {
    return NSString::stringByAddingPercentEscapes(text, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
}

}  // namespace QueryString
