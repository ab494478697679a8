/*
 * Measures UTF-8 text with fixed advances per character. decode turns the bytes into code points
 * with their byte spans and advances, lineWidth sums those, and wrap walks them once, cutting
 * lines at line feeds, at the last word break before the limit, or between characters. Line
 * boundaries go back as byte offsets into the given text.
 */
#include "Platform/UIKit/FixedMetricTextMeasurer.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "Platform/UIKit/UIFont.h"

namespace {

struct CodePoint {
    char32_t c;
    size_t begin, end;
    double advance;
};

std::vector<CodePoint> decode(std::string_view text, double size) {
    std::vector<CodePoint> out;
    int32_t i = 0, n = int32_t(text.size());
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    while (i < n) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, n, c);
        // U8_NEXT gives a negative value for an ill-formed sequence and still moves i forward, so
        // the loop keeps advancing.
        if (c < 0) c = 0xFFFD;  // an invalid byte measures as a replacement character
        out.push_back({char32_t(c), size_t(start), size_t(i), FixedMetricTextMeasurer::advance(char32_t(c), size)});
    }
    return out;
}

bool isWide(char32_t c) {
    int w = u_getIntPropertyValue(UChar32(c), UCHAR_EAST_ASIAN_WIDTH);
    return w == U_EA_WIDE || w == U_EA_FULLWIDTH;
}

bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

}  // namespace

double FixedMetricTextMeasurer::advance(char32_t c, double size) {
    // Carriage returns as well as line feeds take no width.
    if (c == '\n' || c == '\r') return 0;
    int8_t type = u_charType(UChar32(c));
    if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK) return 0;
    // Example at size 20: 'A' advances 10, a CJK ideograph 20.
    return (isWide(c) ? kWideAdvance : kNarrowAdvance) * size;
}

FontMetrics FixedMetricTextMeasurer::metrics(const UIFont& font) {
    double s = font.pointSize();
    // Every metric scales with the point size: at 10 points, ascender 9, descender -3, cap height
    // 7, x-height 5.
    return {kAscender * s, kDescender * s, 0, kLineHeight * s, 0.7 * s, 0.5 * s};
}

double FixedMetricTextMeasurer::lineWidth(std::string_view text, const UIFont& font) {
    double w = 0;
    for (auto& cp : decode(text, font.pointSize())) w += cp.advance;
    return w;
}

std::vector<TextLine> FixedMetricTextMeasurer::wrap(std::string_view text, const UIFont& font, double maxWidth,
                                                    UILineBreakMode mode) {
    auto cps = decode(text, font.pointSize());
    std::vector<TextLine> lines;
    const bool byWord = mode != UILineBreakModeCharacterWrap;
    // The tolerance keeps a line whose advances sum to exactly maxWidth from breaking through
    // floating-point rounding.
    const double limit = maxWidth + 1e-9;
    size_t i = 0, n = cps.size();
    // widthOf measures the code points in [from, to) without the blanks at their end; this is the
    // width recorded for each line.
    auto widthOf = [&](size_t from, size_t to) {
        while (to > from && isBlank(cps[to - 1].c)) --to;  // trailing blanks hang
        double w = 0;
        for (size_t k = from; k < to; ++k) w += cps[k].advance;
        return w;
    };
    // Maps a code point index to its byte offset; n maps to the end of the text.
    auto byteAt = [&](size_t k) { return k < n ? cps[k].begin : text.size(); };
    while (i < n) {
        // end is where a line's text stops and next is where the following line starts; they
        // differ only at a line feed, which belongs to neither.
        size_t start = i, j = i, end = n, next = n;
        // A break is used only when it lies beyond start, so 0 here means none has been seen.
        size_t lastBreak = 0;
        double width = 0;
        bool ended = false;
        while (j < n) {
            const auto& cp = cps[j];
            if (cp.c == '\n') {
                end = j, next = j + 1, ended = true;
                break;
            }
            // A word break lies before a non-blank that follows a blank, or next to a wide
            // character; character wrap never records one.
            if (byWord && j > start && !isBlank(cp.c) &&
                (isBlank(cps[j - 1].c) || isWide(cps[j - 1].c) || isWide(cp.c)))
                lastBreak = j;
            // Blanks never break a line and always add their width, so they pile up past the limit
            // and hang.
            if (isBlank(cp.c)) {
                width += cp.advance;
                ++j;
                continue;
            }
            // The first character of a line is always taken, so a character wider than the limit
            // still forms a line. Example: size 10 and limit 15 with "ab cd": 'c' would reach 20,
            // and the break before it gives "ab " at width 10, then "cd".
            if (j > start && width + cp.advance > limit) {
                end = next = (byWord && lastBreak > start) ? lastBreak : j;
                ended = true;
                break;
            }
            width += cp.advance;
            ++j;
        }
        // The text ran out without a break, so the rest is the last line; a final line feed leaves
        // no empty line after it.
        if (!ended) end = next = n;
        lines.push_back({byteAt(start), byteAt(end), widthOf(start, end)});
        i = next;
    }
    return lines;
}
