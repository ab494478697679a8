// Regular expressions in ICU's syntax. Ranges are in UTF-16 units of the text.
// Every match runs under a time limit (kDefaultTimeLimit unless set), so a pattern
// that comes from outside cannot hold a thread: a match that runs out of time
// counts as no match.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"

enum NSRegularExpressionOptions : uint32_t {
    NSRegularExpressionCaseInsensitive = 1 << 0,
    NSRegularExpressionAllowCommentsAndWhitespace = 1 << 1,
    NSRegularExpressionIgnoreMetacharacters = 1 << 2,
    NSRegularExpressionDotMatchesLineSeparators = 1 << 3,
    NSRegularExpressionAnchorsMatchLines = 1 << 4,
    NSRegularExpressionUseUnixLineSeparators = 1 << 5,
    NSRegularExpressionUseUnicodeWordBoundaries = 1 << 6,
};

// What a text-checking result found (bits of a 64-bit mask).
enum NSTextCheckingType : uint64_t {
    NSTextCheckingTypeLink = 1ull << 5,
    NSTextCheckingTypeRegularExpression = 1ull << 10,
    NSTextCheckingTypePhoneNumber = 1ull << 11,
};

// One match: ranges[0] is the whole match, ranges[i] capture group i
// ({NSNotFound, 0} for a group that took no part). A data detector's results
// (NSDataDetector) carry their type and the link's URL or the phone number.
struct NSTextCheckingResult {
    std::vector<NSRange> ranges;
    uint64_t resultType = NSTextCheckingTypeRegularExpression;
    std::string URL;          // links: the absolute address
    std::string phoneNumber;  // phone numbers: the text as written

    static NSTextCheckingResult linkCheckingResultWithRangeURL(NSRange range, std::string url) {
        NSTextCheckingResult r;
        r.ranges = {range};
        r.resultType = NSTextCheckingTypeLink;
        r.URL = std::move(url);
        return r;
    }
    NSRange range() const { return ranges.empty() ? NSRange{NSNotFound, 0} : ranges[0]; }
    NSRange rangeAtIndex(size_t i) const { return i < ranges.size() ? ranges[i] : NSRange{NSNotFound, 0}; }
    size_t numberOfRanges() const { return ranges.size(); }
};

class NSRegularExpression : public NSObject {
    QD_CLASS(NSRegularExpression, NSObject)
public:
    static constexpr const char* kErrorDomain = "NSCocoaErrorDomain";
    static constexpr int kErrorCode = 2048;  // the pattern is not valid
    // In ICU's work units, roughly milliseconds.
    static constexpr int kDefaultTimeLimit = 1000;

    NSRegularExpression();
    ~NSRegularExpression() override;
    static Result<std::shared_ptr<NSRegularExpression>> regularExpressionWithPatternOptions(std::string_view pattern,
                                                                                            uint32_t options = 0);

    const std::string& pattern() const { return pattern_; }
    uint32_t options() const { return options_; }
    int timeLimit() const { return timeLimit_; }
    void setTimeLimit(int limit) { timeLimit_ = limit; }

    std::vector<NSTextCheckingResult> matchesInString(std::string_view text) const;
    size_t numberOfMatchesInString(std::string_view text) const;
    std::optional<NSTextCheckingResult> firstMatchInString(std::string_view text) const;
    NSRange rangeOfFirstMatchInString(std::string_view text) const;
    // True when the pattern matches the whole text.
    bool matchesWholeString(std::string_view text) const;
    // Replaces every match by the template ("$1" is group 1, "\$" a dollar sign).
    // A match that runs out of time leaves the text as it was.
    std::string stringByReplacingMatchesInString(std::string_view text, std::string_view templ) const;

private:
    struct Impl;
    std::string pattern_;
    uint32_t options_ = 0;
    int timeLimit_ = kDefaultTimeLimit;
    std::unique_ptr<Impl> impl_;
};
