// A text measurer with fixed metrics, for tests: every character advances by a
// fixed fraction of the point size according to its class, and every font has the
// same line metrics relative to its size.
//   - East Asian wide and full-width characters (CJK ideographs, kana, hangul,
//     full-width forms and punctuation): 1.0 x size
//   - combining marks and line feeds: 0
//   - every other character (Latin letters, digits, spaces, punctuation): 0.5 x size
//   - ascender 0.9 x size, descender -0.3 x size, no leading: line height 1.2 x size
//   - cap height 0.7 x size, x-height 0.5 x size
// Word wrap breaks after blanks and before or after wide characters; a word wider
// than the line is broken between characters; blanks at the end of a line hang
// outside it and are not counted.
#pragma once

#include "Platform/UIKit/TextMeasurer.h"

class FixedMetricTextMeasurer : public TextMeasurer {
public:
    static constexpr double kNarrowAdvance = 0.5;
    static constexpr double kWideAdvance = 1.0;
    static constexpr double kAscender = 0.9;
    static constexpr double kDescender = -0.3;
    static constexpr double kLineHeight = 1.2;

    FontMetrics metrics(const UIFont& font) override;
    double lineWidth(std::string_view text, const UIFont& font) override;
    std::vector<TextLine> wrap(std::string_view text, const UIFont& font, double width, UILineBreakMode mode) override;

    // The advance of one code point at a point size.
    static double advance(char32_t c, double pointSize);
};
