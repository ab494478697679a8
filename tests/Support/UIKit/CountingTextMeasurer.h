// A fixed-metric text measurer that counts the bytes of text it is given to measure, on one
// line or wrapped: tests install it to check that a layout measures what it shows, not all
// of a long text. Header only (include "Support/UIKit/CountingTextMeasurer.h").
#pragma once

#include <string_view>
#include <vector>

#include "Platform/UIKit/FixedMetricTextMeasurer.h"

class CountingTextMeasurer : public FixedMetricTextMeasurer {
public:
    size_t bytes = 0;
    double lineWidth(std::string_view text, const UIFont& font) override {
        bytes += text.size();
        return FixedMetricTextMeasurer::lineWidth(text, font);
    }
    std::vector<TextLine> wrap(std::string_view text, const UIFont& font, double width, UILineBreakMode mode) override {
        bytes += text.size();
        return FixedMetricTextMeasurer::wrap(text, font, width, mode);
    }
};
