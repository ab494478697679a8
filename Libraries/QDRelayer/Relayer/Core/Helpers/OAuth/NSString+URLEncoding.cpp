#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSString+URLEncoding.h"

#include "Platform/Foundation/NSString.h"

namespace OAURLEncodingAdditions {

std::string URLEncodedString(std::string_view s) {
    // The characters allowed in a URL less the reserved ones are exactly "-._~".
    return NSString::stringByAddingPercentEscapes(s, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string URLDecodedString(std::string_view s) {
    std::string bytes;
    bytes.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            bytes += char(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else {
            bytes += s[i];
        }
    }
    if (!NSString::initWithDataEncoding(std::string_view(bytes), NSUTF8StringEncoding)) return std::string(s);
    return bytes;
}

std::vector<std::pair<std::string, std::string>> splitPairs(std::string_view text, char separator) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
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
        start = end + 1;
    }
    return pairs;
}

}  // namespace OAURLEncodingAdditions
