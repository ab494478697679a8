/*
 * Wraps the platform's percent-escaping for OAuth and splits "name=value" texts. splitPairs only
 * cuts the text and leaves decoding to the caller.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSString+URLEncoding.h"

#include "Platform/Foundation/NSString.h"

namespace OAURLEncodingAdditions {

std::string URLEncodedString(std::string_view s) {
    // The characters allowed in a URL less the reserved ones are exactly "-._~".
    return NSString::stringByAddingPercentEscapes(s, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
}

std::string URLDecodedString(std::string_view s) {
    // A malformed escape makes the platform call return nothing, and the input is then returned as
    // it was, so "100%" stays "100%".
    return NSString::stringByReplacingPercentEscapesUsingEncoding(s, NSUTF8StringEncoding).value_or(std::string(s));
}

std::vector<std::pair<std::string, std::string>> splitPairs(std::string_view text, char separator) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    // The "<=" lets the piece after the last separator be read. With "a=1&b", the pieces "a=1" and
    // "b" give (a,1) and (b,""). With "a&", the empty last piece is skipped, and an empty text
    // gives no pairs.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            size_t eq = piece.find('=');
            if (eq == std::string_view::npos) {
                pairs.emplace_back(std::string(piece), std::string());
            } else {
                pairs.emplace_back(std::string(piece.substr(0, eq)), std::string(piece.substr(eq + 1)));
            }
        }
        // After the last piece, end equals the text's size, so start passes it and the loop stops.
        start = end + 1;
    }
    return pairs;
}

}  // namespace OAURLEncodingAdditions
