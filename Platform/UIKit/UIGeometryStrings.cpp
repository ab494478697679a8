/*
 * Parses the braced text forms into sizes and insets through one reader, readBracedNumbers. The
 * reader checks the whole "{a, b, ...}" shape before writing anything, and the public functions
 * start from zeros, so any failure yields a zero size or zero insets.
 */
#include "Platform/UIKit/UIGeometryStrings.h"

#include <charconv>
#include <cmath>

namespace {

bool isGeometryTextBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads exactly `count` numbers in braces into `out`; false (out untouched) when the text has another form.
bool readBracedNumbers(std::string_view text, double* out, size_t count) {
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && isGeometryTextBlank(text[i])) ++i;
    };
    // Numbers go into this scratch array first so that a failure halfway leaves out untouched;
    // count must be at most 4.
    double values[4] = {0, 0, 0, 0};
    skip();
    if (i >= text.size() || text[i] != '{') return false;
    ++i;
    for (size_t k = 0; k < count; ++k) {
        skip();
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), values[k]);
        if (ec != std::errc() || !std::isfinite(values[k])) return false;
        i = size_t(end - text.data());
        skip();
        // The last number must be followed by a closing brace and the others by a comma. So
        // "{1,2,3}" read as a size fails at the second comma.
        const char expected = k + 1 == count ? '}' : ',';
        if (i >= text.size() || text[i] != expected) return false;
        ++i;
    }
    for (size_t k = 0; k < count; ++k) out[k] = values[k];
    return true;
}

}  // namespace

CGSize CGSizeFromString(std::string_view text) {
    double v[2] = {0, 0};
    readBracedNumbers(text, v, 2);
    return CGSizeMake(v[0], v[1]);
}

UIEdgeInsets UIEdgeInsetsFromString(std::string_view text) {
    double v[4] = {0, 0, 0, 0};
    readBracedNumbers(text, v, 4);
    return UIEdgeInsetsMake(v[0], v[1], v[2], v[3]);
}
