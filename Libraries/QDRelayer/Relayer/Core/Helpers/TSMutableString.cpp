/*
 * Builds URL-encoded texts, whole-second Unix timestamps and UUID nonces. Both encoders run the
 * platform's percent escaping first, then replace further characters in a fixed order.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/TSMutableString.h"

#include <cmath>
#include <utility>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSUUID.h"

namespace {

// Each pair is applied to the whole string in list order, so later pairs see the output of earlier
// ones.
std::string replaceAll(std::string s, std::initializer_list<std::pair<std::string_view, std::string_view>> replacements) {
    for (const auto& [from, to] : replacements) s = NSString::stringByReplacingOccurrencesOfString(s, from, to);
    return s;
}

}  // namespace

std::string TSMutableString::urlEncodeStringEncoding(std::string_view s, NSStringEncoding encoding) {
    // No pair replaces "%", so the escapes added by the platform and by earlier pairs are never
    // escaped a second time.
    return replaceAll(NSString::stringByAddingPercentEscapesUsingEncoding(s, encoding),
                      {{"@", "%40"}, {"&", "%26"}, {"!", "%21"}, {"'", "%27"}, {"(", "%28"}, {")", "%29"}, {"*", "%2A"}});
}

// Order matters: "+" is replaced before any blank becomes "+", so a "+" in the text ends up as
// "%2B" and is not read back as a blank.
std::string TSMutableString::stringURLencode(std::string_view s, NSStringEncoding encoding) {
    // None of the replaced characters is a letter, so comparing without regard to case
    // is comparing literally.
    return replaceAll(NSString::stringByAddingPercentEscapesUsingEncoding(s, encoding),
                      {{"&", "%26"}, {"+", "%2B"}, {",", "%2C"}, {"/", "%2F"}, {":", "%3A"}, {";", "%3B"},
                       {"=", "%3D"}, {"?", "%3F"}, {"@", "%40"}, {" ", "+"}, {"\t", "%09"}, {"#", "%23"},
                       {"<", "%3C"}, {">", "%3E"}, {"\"", "%22"}, {"\n", "%0A"}});
}

std::string TSMutableString::_generateTimestamp() {
    // 64-bit, so the text stays right after 2038.
    return std::to_string(static_cast<long long>(std::floor(NSDateTimeIntervalSince1970())));
}

std::string TSMutableString::_generateNonce() { return NSUUID().UUIDString(); }
