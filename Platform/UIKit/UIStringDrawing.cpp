#include "Platform/UIKit/UIStringDrawing.h"

#include <algorithm>
#include <cmath>

#include <unicode/utf8.h>

#include "Platform/UIKit/TextMeasurementCache.h"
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

}  // namespace

CGSize sizeWithFont(std::string_view text, const UIFont& font) {
    if (text.empty()) return CGSizeZero;
    auto& m = TextMeasurer::shared();
    return {roundUp(m.lineWidth(text, font)), roundUp(m.metrics(font).lineHeight)};
}

std::string truncateLine(std::string_view text, const UIFont& font, CGFloat width, UILineBreakMode mode) {
    if (TextMeasurer::shared().lineWidth(text, font) <= width + 1e-9) return std::string(text);
    auto b = boundaries(text);
    size_t n = b.size() - 1;  // code points
    // The trial cuts are measured but not remembered: only the layout they end in is.
    auto& m = TextMeasurer::installed();
    auto fits = [&](const std::string& s) { return m.lineWidth(s, font) <= width + 1e-9; };
    if (mode == UILineBreakModeClip || mode == UILineBreakModeWordWrap || mode == UILineBreakModeCharacterWrap) {
        // Cut at the last code point that fits, without an ellipsis.
        size_t keep = n;
        while (keep > 0 && !fits(std::string(text.substr(0, b[keep])))) --keep;
        return std::string(text.substr(0, b[keep]));
    }
    for (size_t keep = n; keep-- > 0;) {
        std::string candidate;
        if (mode == UILineBreakModeHeadTruncation) {
            candidate = kEllipsis + std::string(text.substr(b[n - keep]));
        } else if (mode == UILineBreakModeMiddleTruncation) {
            size_t head = (keep + 1) / 2, tail = keep - head;
            candidate = trimTrailingBlanks(std::string(text.substr(0, b[head]))) + kEllipsis +
                        std::string(text.substr(b[n - tail]));
        } else {
            candidate = trimTrailingBlanks(std::string(text.substr(0, b[keep]))) + kEllipsis;
        }
        if (fits(candidate) || keep == 0) return candidate;
    }
    return kEllipsis;
}

CGSize sizeWithFontForWidthLineBreakMode(std::string_view text, const UIFont& font, CGFloat width, UILineBreakMode mode) {
    if (text.empty()) return CGSizeZero;
    auto& m = TextMeasurer::shared();
    std::string line = truncateLine(text, font, width, mode);
    return {roundUp(std::min<CGFloat>(m.lineWidth(line, font), width)), roundUp(m.metrics(font).lineHeight)};
}

namespace {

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
    auto lines = m.wrap(text, font, size.width, mode);
    size_t limit = lines.size();
    if (maxLines > 0) limit = std::min(limit, size_t(maxLines));
    if (size.height > 0 && lineHeight > 0)
        limit = std::min(limit, std::max<size_t>(1, size_t(std::floor((size.height + 1e-9) / lineHeight))));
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

CGSize sizeWithFontMinFontSizeActualFontSizeForWidthLineBreakMode(std::string_view text, const UIFont& font,
                                                                  CGFloat minFontSize, CGFloat* actualFontSize,
                                                                  CGFloat width, UILineBreakMode mode) {
    auto& m = TextMeasurer::shared();
    double size = font.pointSize();
    double minSize = std::min<double>(std::max<CGFloat>(minFontSize, 1), size);
    auto f = font.fontWithSize(size);
    while (size > minSize && m.lineWidth(text, *f) > width + 1e-9) {
        size = std::max(minSize, size - 1);
        f = font.fontWithSize(size);
    }
    if (actualFontSize) *actualFontSize = size;
    return sizeWithFontForWidthLineBreakMode(text, *f, width, mode);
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
