#include "Platform/UIKit/UIStringDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <unicode/utf8.h>

#include "Platform/UIKit/ShrinkToFit.h"
#include "Platform/UIKit/TextMeasurementCache.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"

namespace {

UITextDrawer& drawer() {
    static UITextDrawer d;
    return d;
}

CGFloat roundUp(CGFloat v) { return std::ceil(v - 1e-9); }

// Byte offsets of the code point boundaries of a text.
std::vector<size_t> boundaries(std::string_view text) {
    std::vector<size_t> b;
    int32_t i = 0, n = int32_t(text.size());
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    while (i < n) {
        b.push_back(size_t(i));
        UChar32 c;
        U8_NEXT(s, i, n, c);
        (void)c;
    }
    b.push_back(text.size());
    return b;
}

const char* const kEllipsis = "\u2026";

std::string trimTrailingBlanks(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// A first guess at the bytes of text that fill `lines` lines of the width: three bytes a point
// of width (a wide character is about the point size and three bytes, a narrow one half of it
// and one byte). A guess too small is doubled; SIZE_MAX for a width that does not bound a line.
size_t bytesForLines(const UIFont& font, double width, size_t lines) {
    const double perLine = std::max(4.0, 3 * width / std::max(1.0, double(font.pointSize())));
    const double bytes = perLine * double(lines);
    return bytes < 1e15 ? size_t(bytes) : SIZE_MAX;
}

size_t doubled(size_t bytes) { return bytes > SIZE_MAX / 2 ? SIZE_MAX : bytes * 2; }

bool isContinuationByte(char c) { return (uint8_t(c) & 0xC0) == 0x80; }

// The code point boundary at or before a byte offset, and at or after one.
size_t boundaryAtOrBefore(std::string_view text, size_t at) {
    if (at >= text.size()) return text.size();
    while (at > 0 && isContinuationByte(text[at])) --at;
    return at;
}
size_t boundaryAtOrAfter(std::string_view text, size_t at) {
    while (at < text.size() && isContinuationByte(text[at])) ++at;
    return at;
}

// The width of a text on one line, up to kUIMaxLineWidth. Of a long text only beginnings are
// measured, doubling, until one is wider than that: a title of a million characters is not
// shaped whole to learn that it is wider than any screen.
double boundedLineWidth(std::string_view text, const UIFont& font) {
    auto& m = TextMeasurer::shared();
    for (size_t bytes = bytesForLines(font, kUIMaxLineWidth, 1); bytes < text.size(); bytes = doubled(bytes))
        if (m.lineWidth(text.substr(0, boundaryAtOrBefore(text, bytes)), font) > kUIMaxLineWidth) return kUIMaxLineWidth;
    return std::min<double>(m.lineWidth(text, font), kUIMaxLineWidth);
}

// The cut of a text that does not fit: of the candidates the mode makes (the first `keep`
// code points, the last ones, or both halves, with "…" but for the cutting modes), the longest
// that fits, or the shortest. Widths grow with the characters kept, so the longest that fits
// is found by halving.
std::string cutToFit(std::string_view text, const UIFont& font, CGFloat width, UILineBreakMode mode) {
    auto b = boundaries(text);
    size_t n = b.size() - 1;  // code points
    // The trial cuts are measured but not remembered: only the layout they end in is.
    auto& m = TextMeasurer::installed();
    auto fits = [&](const std::string& s) { return m.lineWidth(s, font) <= width + 1e-9; };
    const bool cutsOnly =
        mode == UILineBreakModeClip || mode == UILineBreakModeWordWrap || mode == UILineBreakModeCharacterWrap;
    auto candidate = [&](size_t keep) -> std::string {
        if (cutsOnly) return std::string(text.substr(0, b[keep]));
        if (mode == UILineBreakModeHeadTruncation) return kEllipsis + std::string(text.substr(b[n - keep]));
        if (mode == UILineBreakModeMiddleTruncation) {
            size_t head = (keep + 1) / 2, tail = keep - head;
            return trimTrailingBlanks(std::string(text.substr(0, b[head]))) + kEllipsis +
                   std::string(text.substr(b[n - tail]));
        }
        return trimTrailingBlanks(std::string(text.substr(0, b[keep]))) + kEllipsis;
    };
    // The whole text does not fit: with "…" at most all but one code point are kept.
    size_t low = 0, high = cutsOnly ? n : (n > 0 ? n - 1 : 0);
    while (low < high) {
        const size_t middle = low + (high - low + 1) / 2;
        if (fits(candidate(middle))) low = middle;
        else high = middle - 1;
    }
    return candidate(low);
}

}  // namespace

CGSize sizeWithFont(std::string_view text, const UIFont& font) {
    if (text.empty()) return CGSizeZero;
    return {roundUp(boundedLineWidth(text, font)), roundUp(TextMeasurer::shared().metrics(font).lineHeight)};
}

std::string truncateLine(std::string_view text, const UIFont& font, CGFloat width, UILineBreakMode mode) {
    // Of a long text only what can reach into the line is looked at: a beginning wider than
    // the line (an ending for the head mode, both for the middle) holds every cut that can fit.
    auto& m = TextMeasurer::installed();
    const bool fromEnd = mode == UILineBreakModeHeadTruncation, bothEnds = mode == UILineBreakModeMiddleTruncation;
    const size_t room = bothEnds ? text.size() / 2 : text.size();
    for (size_t bytes = bytesForLines(font, width, 1); bytes < room; bytes = doubled(bytes)) {
        const std::string_view head = text.substr(0, boundaryAtOrBefore(text, bytes));
        const std::string_view tail = text.substr(boundaryAtOrAfter(text, text.size() - bytes));
        if (bothEnds) {
            if (m.lineWidth(head, font) > width + 1e-9 && m.lineWidth(tail, font) > width + 1e-9)
                return cutToFit(std::string(head) + std::string(tail), font, width, mode);
        } else if (const std::string_view part = fromEnd ? tail : head; m.lineWidth(part, font) > width + 1e-9) {
            return cutToFit(part, font, width, mode);
        }
    }
    if (TextMeasurer::shared().lineWidth(text, font) <= width + 1e-9) return std::string(text);
    return cutToFit(text, font, width, mode);
}

CGSize sizeWithFontForWidthLineBreakMode(std::string_view text, const UIFont& font, CGFloat width, UILineBreakMode mode) {
    if (text.empty()) return CGSizeZero;
    auto& m = TextMeasurer::shared();
    std::string line = truncateLine(text, font, width, mode);
    return {roundUp(std::min<CGFloat>(m.lineWidth(line, font), width)), roundUp(m.metrics(font).lineHeight)};
}

namespace {

// The text's lines, up to `limit` of them and one more when text remains after those. A long
// text is wrapped a piece at a time: of a piece's lines all but the last are the text's own
// (the piece's end may cut the last line's word), and the next piece starts where that last
// line starts, its length guessed from the bytes the lines so far took.
std::vector<TextLine> wrapAtMost(TextMeasurer& m, std::string_view text, const UIFont& font, double width,
                                 UILineBreakMode mode, size_t limit) {
    if (limit >= SIZE_MAX - 2) return m.wrap(text, font, width, mode);
    std::vector<TextLine> lines;
    size_t from = 0, guess = bytesForLines(font, width, limit + 2);
    while (guess < text.size() - from) {
        const size_t end = boundaryAtOrBefore(text, from + guess);
        auto piece = end > from ? m.wrap(text.substr(from, end - from), font, width, mode) : std::vector<TextLine>{};
        if (piece.size() < 2) {
            guess = doubled(guess);  // one line longer than the piece
            continue;
        }
        for (size_t i = 0; i + 1 < piece.size(); ++i)
            lines.push_back({piece[i].begin + from, piece[i].end + from, piece[i].width});
        if (lines.size() > limit) {
            lines.resize(limit + 1);
            return lines;
        }
        from += piece.back().begin;
        const size_t perLine = std::max<size_t>(1, from / lines.size());
        const size_t wanted = limit + 2 - lines.size();
        guess = perLine < SIZE_MAX / 2 / wanted ? std::max(guess / 2, perLine * wanted + perLine / 2 * wanted) : SIZE_MAX;
    }
    for (const auto& line : m.wrap(text.substr(from), font, width, mode))
        lines.push_back({line.begin + from, line.end + from, line.width});
    return lines;
}

std::vector<UITextLayoutLine> layOut(std::string_view text, const UIFont& font, CGSize size, UILineBreakMode mode,
                                     int maxLines) {
    std::vector<UITextLayoutLine> out;
    auto& m = TextMeasurer::shared();
    double lineHeight = m.metrics(font).lineHeight;
    if (maxLines == 1) {
        // One line: line feeds read as blanks and the text is cut to the width.
        std::string flat(text);
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        std::replace(flat.begin(), flat.end(), '\r', ' ');
        std::string line = truncateLine(flat, font, size.width, mode);
        out.push_back({line, m.lineWidth(line, font)});
        return out;
    }
    size_t limit = SIZE_MAX;
    if (maxLines > 0) limit = size_t(maxLines);
    if (size.height > 0 && lineHeight > 0) {
        const double fit = std::floor((size.height + 1e-9) / lineHeight);
        if (fit < 1e15) limit = std::min(limit, std::max<size_t>(1, size_t(fit)));
    }
    auto lines = wrapAtMost(m, text, font, size.width, mode, limit);
    limit = std::min(limit, lines.size());
    for (size_t i = 0; i < limit; ++i) {
        std::string t(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
        double w = lines[i].width;
        if (i + 1 == limit && limit < lines.size()) {
            // Text remains: the last line takes the rest and is cut to the width.
            std::string rest(text.substr(lines[i].begin));
            std::replace(rest.begin(), rest.end(), '\n', ' ');
            UILineBreakMode cut = mode == UILineBreakModeHeadTruncation || mode == UILineBreakModeMiddleTruncation
                                      ? UILineBreakModeTailTruncation
                                      : mode;
            t = truncateLine(rest, font, size.width, cut);
            w = m.lineWidth(t, font);
        }
        // A carriage return before the line feed (CR LF) ends the line with it: not drawn.
        while (!t.empty() && t.back() == '\r') t.pop_back();
        out.push_back({t, w});
    }
    return out;
}

}  // namespace

std::vector<UITextLayoutLine> layoutTextInSize(std::string_view text, const UIFont& font, CGSize size,
                                               UILineBreakMode mode, int maxLines) {
    if (text.empty()) return {};
    return TextMeasurer::cache().layout(text, font, size, mode, maxLines,
                                        [&] { return layOut(text, font, size, mode, maxLines); });
}

CGSize sizeWithFontConstrainedToSizeLineBreakMode(std::string_view text, const UIFont& font, CGSize size,
                                                  UILineBreakMode mode) {
    if (text.empty()) return CGSizeZero;
    auto lines = layoutTextInSize(text, font, size, mode, 0);
    CGFloat w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    double lineHeight = TextMeasurer::shared().metrics(font).lineHeight;
    return {roundUp(std::min(w, size.width)), roundUp(lineHeight * double(lines.size()))};
}

CGSize sizeWithFontConstrainedToSize(std::string_view text, const UIFont& font, CGSize size) {
    return sizeWithFontConstrainedToSizeLineBreakMode(text, font, size, UILineBreakModeWordWrap);
}

namespace {

// Whether a text fits one line of the width. Of a long text only beginnings are measured,
// doubling, until one is wider than the width: what a try costs follows the width, not the
// text's length.
bool fitsOneLine(std::string_view text, const UIFont& font, CGFloat width) {
    if (width + 1e-9 >= kUIMaxLineWidth) return true;  // no line is measured wider
    auto& m = TextMeasurer::shared();
    for (size_t bytes = bytesForLines(font, width, 1); bytes < text.size(); bytes = doubled(bytes))
        if (m.lineWidth(text.substr(0, boundaryAtOrBefore(text, bytes)), font) > width + 1e-9) return false;
    return m.lineWidth(text, font) <= width + 1e-9;
}

// The sizes a text shrinking to fit may take, largest first: the font's size less a point a
// step (index k: size - k) while above the smallest, and the smallest at the last index.
// Subtracting a whole number from a size below 2^53 is exact, so these are the sizes a point
// at a time would meet.
struct ShrinkSizes {
    double size = 0, smallest = 0;
    double last = 0;  // the index of the smallest (0: the font's size is the smallest)
    double at(double k) const { return k >= last ? smallest : size - k; }
};

ShrinkSizes shrinkSizes(double pointSize, double minFontSize) {
    ShrinkSizes s;
    s.size = pointSize;
    s.smallest = std::min<double>(std::max<double>(minFontSize, 1), pointSize);
    // The first whole step that is not above the smallest (the difference rounded, so checked).
    double last = std::ceil(s.size - s.smallest);
    if (last < 0x1p52) {
        while (last > 0 && s.size - (last - 1) <= s.smallest) --last;
        while (s.size - last > s.smallest) ++last;
    }
    s.last = last;
    return s;
}

// More sizes than halving can tell apart below 2^53 are not looked at: a font of a size that
// large is beyond any screen.
constexpr int kMaxShrinkHalvings = 60;

// How many halvings find one of the sizes after the font's own (indices 1 to last, the last
// taken without a try).
int shrinkHalvings(const ShrinkSizes& s) {
    int halvings = 0;
    for (double span = s.last; span > 1 && halvings < kMaxShrinkHalvings; span = std::ceil(span / 2)) ++halvings;
    return halvings;
}

}  // namespace

size_t fontsToShrinkToFit(double pointSize, double minFontSize) {
    if (!std::isfinite(pointSize)) return 1;
    const ShrinkSizes s = shrinkSizes(pointSize, minFontSize);
    // The font's own, each size a halving tries, and the smallest, taken without a try.
    return s.last > 0 ? size_t(shrinkHalvings(s)) + 2 : 1;
}

double sizesToShrinkThrough(double pointSize, double minFontSize) {
    return std::isfinite(pointSize) ? std::max(0.0, shrinkSizes(pointSize, minFontSize).last) : 0;
}

CGSize sizeWithFontMinFontSizeActualFontSizeForWidthLineBreakMode(std::string_view text, const UIFont& font,
                                                                  CGFloat minFontSize, CGFloat* actualFontSize,
                                                                  CGFloat width, UILineBreakMode mode) {
    const ShrinkSizes sizes = shrinkSizes(font.pointSize(), minFontSize);
    double size = sizes.size;
    std::shared_ptr<UIFont> fitted;
    if (sizes.last > 0 && std::isfinite(size) && !fitsOneLine(text, font, width)) {
        // The text is wider at a larger size: the largest size at which it fits is found by
        // halving the sizes after the font's own; the smallest is taken when none fits.
        double fits = sizes.last, wider = 0;  // the size at index `fits` is taken; at `wider` the text is too wide
        for (int halvings = 0; fits - wider > 1 && halvings < kMaxShrinkHalvings; ++halvings) {
            const double middle = std::floor(wider + (fits - wider) / 2);
            auto tried = font.fontWithSize(sizes.at(middle));
            if (fitsOneLine(text, *tried, width)) {
                fits = middle;
                fitted = std::move(tried);
            } else {
                wider = middle;
            }
        }
        size = sizes.at(fits);
        if (!fitted) fitted = font.fontWithSize(size);
    }
    if (actualFontSize) *actualFontSize = size;
    return sizeWithFontForWidthLineBreakMode(text, fitted ? *fitted : font, width, mode);
}

void setTextDrawer(UITextDrawer d) { drawer() = std::move(d); }

CGSize drawInRectWithFontLineBreakModeAlignment(std::string_view text, const CGRect& rect, const UIFont& font,
                                                 UILineBreakMode mode, UITextAlignment alignment) {
    CGSize size = sizeWithFontConstrainedToSizeLineBreakMode(text, font, rect.size, mode);
    if (auto* ctx = UIGraphicsGetCurrentContext(); ctx && drawer())
        drawer()(*ctx, UITextDrawRequest{std::string(text), &font, rect, mode, alignment});
    return size;
}

CGSize drawAtPointWithFont(std::string_view text, CGPoint point, const UIFont& font) {
    CGSize size = sizeWithFont(text, font);
    if (auto* ctx = UIGraphicsGetCurrentContext(); ctx && drawer())
        drawer()(*ctx, UITextDrawRequest{std::string(text), &font, CGRect{point, size}, UILineBreakModeClip,
                                         UITextAlignmentLeft});
    return size;
}
