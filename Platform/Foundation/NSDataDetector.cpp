/*
 * Finds links with one regular expression of three alternatives and trims each match. It then
 * blanks the links out of a copy of the text and runs the phone pattern over that copy, filtering
 * matches by digit count and against a date shape. Links are collected even when they are not
 * wanted, because the blanking needs them. The two lists are merged by location at the end.
 */
#include "Platform/Foundation/NSDataDetector.h"

#include <algorithm>
#include <cctype>

#include "Platform/Foundation/NSString.h"

QD_REGISTER_CLASS(NSDataDetector, b) {}

namespace {

constexpr uint64_t kSupported = NSTextCheckingTypeLink | NSTextCheckingTypePhoneNumber;

// The characters a URL may hold.
#define QD_URL_CHARS "A-Za-z0-9\\-._~:/?#\\[\\]@!$&'()*+,;=%"

const NSRegularExpression& linkPattern() {
    static auto re = NSRegularExpression::regularExpressionWithPatternOptions(
                         "(?<![A-Za-z0-9.@])(?:"
                         "([A-Za-z0-9._%+\\-]+@[A-Za-z0-9\\-]+(?:\\.[A-Za-z0-9\\-]+)*\\.[A-Za-z]{2,})"  // 1: e-mail
                         "|((?:https?|ftp)://[A-Za-z0-9\\-._~%]+[" QD_URL_CHARS "]*)"                    // 2: scheme
                         "|(www\\.[A-Za-z0-9\\-]+\\.[" QD_URL_CHARS "]*))",                              // 3: www.
                         NSRegularExpressionCaseInsensitive)
                         .value();
    return *re;
}

// Matches an optional '+', an optional bracketed area code of 2-4 digits, then digits separated by
// at most one blank or dash each. No letter or digit may touch either end.
const NSRegularExpression& phonePattern() {
    static auto re = NSRegularExpression::regularExpressionWithPatternOptions(
                         "(?<![0-9A-Za-z+])\\+?(?:\\(\\d{2,4}\\)[ \\-]?)?\\d(?:[ \\-]?\\d)+(?![0-9A-Za-z])")
                         .value();
    return *re;
}

const NSRegularExpression& datePattern() {
    static auto re = NSRegularExpression::regularExpressionWithPatternOptions("\\d{4}-\\d{1,2}-\\d{1,2}").value();
    return *re;
}

// How many trailing ASCII characters of a found address are punctuation after it.
size_t trailingPunctuation(std::string_view s) {
    size_t n = 0;
    while (n < s.size()) {
        char c = s[s.size() - 1 - n];
        std::string_view kept = s.substr(0, s.size() - n);
        if (std::string_view(".,;:!?'\"*").find(c) != std::string_view::npos) {
            ++n;
            continue;
        }
        // A closing bracket is dropped only while the kept text holds more of it than of its
        // opener. So 'a.com/x).' loses the '.' and then the ')', while 'a.com/f(x)' keeps its ')'.
        if (c == ')' || c == ']') {
            char open = c == ')' ? '(' : '[';
            if (std::count(kept.begin(), kept.end(), c) > std::count(kept.begin(), kept.end(), open)) {
                ++n;
                continue;
            }
        }
        break;
    }
    return n;
}

size_t digitCount(std::string_view s) {
    return size_t(std::count_if(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }));
}

}  // namespace

Result<std::shared_ptr<NSDataDetector>> NSDataDetector::dataDetectorWithTypes(uint64_t checkingTypes) {
    if (!(checkingTypes & kSupported))
        return NSError::make(NSRegularExpression::kErrorDomain, NSRegularExpression::kErrorCode,
                             "a data detector finds links and phone numbers only");
    auto detector = std::make_shared<NSDataDetector>();
    detector->types_ = checkingTypes & kSupported;
    return detector;
}

std::vector<NSTextCheckingResult> NSDataDetector::matchesInString(std::string_view text) const {
    std::vector<NSTextCheckingResult> links, out;
    // Links are looked for even when only phone numbers are wanted (see below).
    for (const auto& m : linkPattern().matchesInString(text)) {
        // Every character the pattern takes is ASCII: UTF-16 units and bytes agree.
        std::string found = NSString::substringWithRange(text, m.range());
        size_t cut = trailingPunctuation(found);
        found.resize(found.size() - cut);
        // The cut characters are ASCII, so the byte count also shortens the UTF-16 length.
        NSRange range{m.range().location, m.range().length - cut};
        std::string url;
        if (m.rangeAtIndex(1).location != NSNotFound) url = "mailto:" + found;
        else if (m.rangeAtIndex(3).location != NSNotFound) url = "http://" + found;
        else url = found;
        if (found.empty()) continue;
        links.push_back(NSTextCheckingResult::linkCheckingResultWithRangeURL(range, std::move(url)));
    }
    if (types_ & NSTextCheckingTypeLink) out = links;
    if (types_ & NSTextCheckingTypePhoneNumber) {
        // The links are blotted out first (their characters are ASCII, so bytes and
        // UTF-16 units keep their places): digits in an address are no phone number.
        std::string masked(text);
        for (const auto& l : links) {
            size_t from = NSString::byteOffsetOfIndex(text, l.range().location);
            // The replacement has the same length, so every later offset stays put and the phone
            // matches' ranges still fit the original text.
            masked.replace(from, l.range().length, l.range().length, 'x');
        }
        for (const auto& m : phonePattern().matchesInString(masked)) {
            std::string number = NSString::substringWithRange(text, m.range());
            size_t digits = digitCount(number);
            // The date shape check is needed because '2013-01-01' has 8 digits and single dashes,
            // so it passes both the pattern and the digit count.
            if (digits < 7 || digits > 15 || datePattern().matchesWholeString(number)) continue;
            NSTextCheckingResult result;
            result.ranges = {m.range()};
            result.resultType = NSTextCheckingTypePhoneNumber;
            result.phoneNumber = std::move(number);
            out.push_back(std::move(result));
        }
    }
    // Each list is already in text order. Phone matches cannot contain the 'x' used for blanking,
    // so they never overlap a link, and a stable sort by location merges the lists.
    std::stable_sort(out.begin(), out.end(), [](const NSTextCheckingResult& a, const NSTextCheckingResult& b) {
        return a.range().location < b.range().location;
    });
    return out;
}
