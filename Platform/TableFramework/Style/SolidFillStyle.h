// Fills the context's shape with a colour.
#pragma once

#include "Platform/TableFramework/Style/Style.h"

class UIColor;

// Registered with its "color" property. The fill covers context.frame, not the content frame, and
// the step adds nothing when measuring.
class SolidFillStyle : public Style {
    QD_CLASS(SolidFillStyle, Style)
public:
    SolidFillStyle() = default;
    static std::shared_ptr<SolidFillStyle> styleWithColor(std::shared_ptr<UIColor> color, std::shared_ptr<Style> next = nullptr);

    const std::shared_ptr<UIColor>& color() const { return color_; }
    void setColor(std::shared_ptr<UIColor> color) { color_ = std::move(color); }

    void draw(StyleContext& context) override;

private:
    // Null until set; a null colour draws nothing.
    std::shared_ptr<UIColor> color_;
};
