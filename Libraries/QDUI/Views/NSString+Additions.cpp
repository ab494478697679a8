/*
 * Three free functions on text; the encoding guess parses the query once per candidate and keeps
 * the one under which the most keys decode.
 */
#include "Libraries/QDUI/Views/NSString+Additions.h"

#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"

namespace NSStringAdditions {

std::string rectifyString(const std::optional<std::string>& string) {
    if (!string || *string == "null") return "";
    return *string;
}

bool isEmpty(std::string_view string) { return NSString::stringByTrimmingWhitespaceAndNewlines(string).empty(); }

NSStringEncoding encodingForQueryStringEncodingCandidates(std::string_view query,
                                                          const std::vector<NSStringEncoding>& candidates) {
    if (candidates.empty()) return QDGlobal::globalObject()->defaultEncoding();
    // Best starts at 0 and only a strictly higher score replaces it, so a candidate scoring 0 is
    // never chosen and a tie keeps the earlier candidate; for example, scores of 2 and 2 pick the
    // first.
    NSStringEncoding best = NSStringEncoding(0);
    size_t bestScore = 0;
    for (NSStringEncoding candidate : candidates) {
        size_t score = 0;
        for (const auto& [key, values] : NSURL::parseQuery(query, candidate))
            if (values.count() > 0) ++score;
        if (score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace NSStringAdditions
