// Draws the rest of the chain with a blend mode (the platform's numbering: 0
// normal, 1 multiply, 2 screen, 3 overlay, 4 darken, 5 lighten, 6 colour dodge,
// 7 colour burn, 8 soft light, 9 hard light, 10 difference, 11 exclusion, 16 clear,
// 17 copy, 18 source in, 19 source out, 20 source atop, 21 destination over,
// 22 destination in, 23 destination out, 24 destination atop, 25 xor; others draw
// normally). Source atop (20) over an image darkens only its opaque pixels.
#pragma once

#include "Platform/TableFramework/Style/Style.h"

class BlendStyle : public Style {
    QD_CLASS(BlendStyle, Style)
public:
    BlendStyle() = default;
    static std::shared_ptr<BlendStyle> styleWithBlend(int blendMode, std::shared_ptr<Style> next = nullptr);

    int blendMode() const { return blendMode_; }
    void setBlendMode(int mode) { blendMode_ = mode; }

    void draw(StyleContext& context) override;

private:
    int blendMode_ = 0;
};
