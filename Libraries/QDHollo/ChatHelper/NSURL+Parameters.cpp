/*
 * Turns a URL's query string into a dictionary of decoded keys and values. The anonymous helpers
 * split the text at a separator and decode one part.
 */
#include "Libraries/QDHollo/ChatHelper/NSURL+Parameters.h"

#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"

namespace {

// Every separator ends a part, so empty parts are kept. For example, "a=1&&b" split at '&' gives
// "a=1", "" and "b". Empty text gives one empty part.
std::vector<std::string_view> splitURLQueryAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// A part whose escapes fail to decode is returned as written rather than dropped.
std::string unescapedURLQueryPart(std::string_view part) {
    auto decoded = NSString::stringByReplacingPercentEscapesUsingEncoding(part, NSUTF8StringEncoding);
    return decoded ? *decoded : std::string(part);
}

}  // namespace

namespace NSURLParameters {

Dictionary queryParameyersDictionary(const NSURL& url) {
    Dictionary parameters;
    const auto& query = url.query();
    if (!query) return parameters;
    for (std::string_view piece : splitURLQueryAt(*query, '&')) {
        auto parts = splitURLQueryAt(piece, '=');
        // A piece with no "=" gives one part and is skipped. "k=" gives "k" and an empty value. In
        // "a=b=c" the key is "a", the value is "b", and "c" is ignored.
        if (parts.size() < 2) continue;
        parameters.set(unescapedURLQueryPart(parts[0]), Value(unescapedURLQueryPart(parts[1])));
    }
    return parameters;
}

}  // namespace NSURLParameters
