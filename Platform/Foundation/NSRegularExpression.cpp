/*
 * Wraps a compiled ICU pattern and runs it over UTF-8 text converted to a UnicodeString, so every
 * reported range is in UTF-16 units. regularExpressionWithPatternOptions is the one place that
 * fills impl_; an object made by the default constructor answers no matches, false, or the text
 * unchanged. Each query builds a fresh matcher from the shared pattern and sets the object's time
 * limit on it. It treats any ICU failure, running out of time included, as no match.
 */
#include "Platform/Foundation/NSRegularExpression.h"

#include <unicode/regex.h>

#include "Platform/Foundation/ICUText.h"

QD_REGISTER_CLASS(NSRegularExpression, b) {
    b.readonlyProperty("pattern", &NSRegularExpression::pattern);
}

// Declared only here, so the header carries no ICU types.
struct NSRegularExpression::Impl {
    std::unique_ptr<icu::RegexPattern> pattern;  // compiled once; matchers are made per call
};

NSRegularExpression::NSRegularExpression() = default;
NSRegularExpression::~NSRegularExpression() = default;

Result<std::shared_ptr<NSRegularExpression>> NSRegularExpression::regularExpressionWithPatternOptions(std::string_view pattern,
                                                                                                      uint32_t options) {
    // Each option bit maps to one ICU flag; bits outside these seven are kept in options_ but do
    // not affect matching.
    uint32_t flags = 0;
    if (options & NSRegularExpressionCaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options & NSRegularExpressionAllowCommentsAndWhitespace) flags |= UREGEX_COMMENTS;
    if (options & NSRegularExpressionIgnoreMetacharacters) flags |= UREGEX_LITERAL;
    if (options & NSRegularExpressionDotMatchesLineSeparators) flags |= UREGEX_DOTALL;
    if (options & NSRegularExpressionAnchorsMatchLines) flags |= UREGEX_MULTILINE;
    if (options & NSRegularExpressionUseUnixLineSeparators) flags |= UREGEX_UNIX_LINES;
    if (options & NSRegularExpressionUseUnicodeWordBoundaries) flags |= UREGEX_UWORD;
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(foundation_detail::toUnicode(pattern), flags, parseError, status));
    // A failed compile yields an NSError in kErrorDomain with kErrorCode, and the message carries
    // ICU's error name and the offset ICU reported.
    if (U_FAILURE(status) || !compiled)
        return NSError::make(kErrorDomain, kErrorCode,
                             "invalid regular expression (" + std::string(u_errorName(status)) + " at offset " +
                                 std::to_string(parseError.offset) + ")");
    auto re = std::make_shared<NSRegularExpression>();
    re->pattern_ = std::string(pattern);
    re->options_ = options;
    re->impl_ = std::make_unique<Impl>();
    re->impl_->pattern = std::move(compiled);
    return re;
}

namespace {

// Runs the matcher over the text; visit(matcher) answers false to stop early.
// Answers false when the match failed (out of time, out of stack).
template <class Visit>
bool eachMatch(const icu::RegexPattern& pattern, int timeLimit, const icu::UnicodeString& text, Visit visit) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(pattern.matcher(text, status));
    if (U_FAILURE(status) || !m) return false;
    // If status has already failed here, find does nothing and returns false, so the function
    // answers false.
    m->setTimeLimit(timeLimit, status);
    while (m->find(status)) {
        if (U_FAILURE(status)) return false;
        // Stopping at the visitor's request counts as success even though the scan did not reach
        // the end.
        if (!visit(*m)) return true;
    }
    // find returns false both at the end of the text and on a time-out; only the status tells them
    // apart.
    return U_SUCCESS(status);
}

NSTextCheckingResult resultOf(icu::RegexMatcher& m) {
    NSTextCheckingResult r;
    UErrorCode status = U_ZERO_ERROR;
    int32_t groups = m.groupCount();
    r.ranges.reserve(size_t(groups) + 1);
    // Group 0 is the whole match, so groups + 1 ranges are made. A group that took no part has
    // start -1: for "(a)|(b)" on "b" the ranges are {0,1}, {NSNotFound,0}, {0,1}.
    for (int32_t g = 0; g <= groups; ++g) {
        int32_t start = m.start(g, status), end = m.end(g, status);
        if (U_FAILURE(status) || start < 0) r.ranges.push_back({NSNotFound, 0});
        else r.ranges.push_back({size_t(start), size_t(end - start)});
    }
    return r;
}

}  // namespace

std::vector<NSTextCheckingResult> NSRegularExpression::matchesInString(std::string_view text) const {
    std::vector<NSTextCheckingResult> out;
    if (!impl_) return out;
    // The converted text is a temporary that lives until eachMatch returns, which outlasts the
    // matcher referring to it.
    bool ok = eachMatch(*impl_->pattern, timeLimit_, foundation_detail::toUnicode(text), [&](icu::RegexMatcher& m) {
        out.push_back(resultOf(m));
        return true;
    });
    // A failure partway drops the matches already collected, so callers see all matches or none.
    if (!ok) out.clear();
    return out;
}

// Builds the full result vector just to count it, under the same time limit.
size_t NSRegularExpression::numberOfMatchesInString(std::string_view text) const { return matchesInString(text).size(); }

std::optional<NSTextCheckingResult> NSRegularExpression::firstMatchInString(std::string_view text) const {
    std::optional<NSTextCheckingResult> out;
    if (!impl_) return out;
    bool ok = eachMatch(*impl_->pattern, timeLimit_, foundation_detail::toUnicode(text), [&](icu::RegexMatcher& m) {
        out = resultOf(m);
        // Returning false stops the scan after the first match.
        return false;
    });
    if (!ok) out.reset();
    return out;
}

NSRange NSRegularExpression::rangeOfFirstMatchInString(std::string_view text) const {
    auto r = firstMatchInString(text);
    return r ? r->range() : NSRange{NSNotFound, 0};
}

bool NSRegularExpression::matchesWholeString(std::string_view text) const {
    if (!impl_) return false;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString u = foundation_detail::toUnicode(text);
    std::unique_ptr<icu::RegexMatcher> m(impl_->pattern->matcher(u, status));
    if (U_FAILURE(status) || !m) return false;
    m->setTimeLimit(timeLimit_, status);
    // matches requires the pattern to cover the whole input, unlike find.
    bool matched = m->matches(status);
    return U_SUCCESS(status) && matched;
}

std::string NSRegularExpression::stringByReplacingMatchesInString(std::string_view text, std::string_view templ) const {
    if (!impl_) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString u = foundation_detail::toUnicode(text);
    std::unique_ptr<icu::RegexMatcher> m(impl_->pattern->matcher(u, status));
    if (U_FAILURE(status) || !m) return std::string(text);
    m->setTimeLimit(timeLimit_, status);
    icu::UnicodeString out = m->replaceAll(foundation_detail::toUnicode(templ), status);
    // Any failure, not only a time-out, returns the input bytes untouched.
    if (U_FAILURE(status)) return std::string(text);
    // The result is rebuilt from UTF-16, so invalid input bytes come back as U+FFFD even outside
    // any match.
    return foundation_detail::toUTF8(out);
}
