// One piece of an SPDiscountLabel: a text and the colour it is drawn in.
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

class UIColor;

// A plain holder: the constructor or the setters fill both fields, and SPDiscountLabel reads them
// when it measures and draws.
class SPDiscountLabelElement : public NSObject {
    QD_CLASS(SPDiscountLabelElement, NSObject)
public:
    SPDiscountLabelElement() = default;
    SPDiscountLabelElement(std::string text, std::shared_ptr<UIColor> color)
        : text_(std::move(text)), color_(std::move(color)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const std::shared_ptr<UIColor>& color() const { return color_; }
    void setColor(std::shared_ptr<UIColor> color) { color_ = std::move(color); }

private:
    std::string text_;
    // May be null, in which case SPDiscountLabel draws the text in the colour set before it.
    std::shared_ptr<UIColor> color_;
};
