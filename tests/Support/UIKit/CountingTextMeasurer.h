// A fixed-metric text measurer that counts the bytes of text it is given to measure, on one
// line or wrapped, and keeps the font sizes it measured with: tests install it to check that a
// layout measures what it shows, not all of a long text, and at a few sizes. Header only
// (include "Support/UIKit/CountingTextMeasurer.h").
#pragma once

#include <set>
#include <string_view>
#include <vector>

#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIFont.h"

class CountingTextMeasurer : public FixedMetricTextMeasurer {
public:
    size_t bytes = 0;
    std::set<double> sizes;
    double lineWidth(std::string_view text, const UIFont& font) override {
        bytes += text.size();
        sizes.insert(font.pointSize());
        return FixedMetricTextMeasurer::lineWidth(text, font);
    }
    std::vector<TextLine> wrap(std::string_view text, const UIFont& font, double width, UILineBreakMode mode) override {
        bytes += text.size();
        sizes.insert(font.pointSize());
        return FixedMetricTextMeasurer::wrap(text, font, width, mode);
    }
};
