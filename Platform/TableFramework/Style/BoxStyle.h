// Room around what follows: the margin shrinks the frame of the rest of the chain,
// the padding shrinks its content frame.
#pragma once

#include "Platform/TableFramework/Style/Style.h"

class BoxStyle : public Style {
    QD_CLASS(BoxStyle, Style)
public:
    BoxStyle() = default;
    static std::shared_ptr<BoxStyle> styleWithMarginPadding(UIEdgeInsets margin, UIEdgeInsets padding,
                                                            std::shared_ptr<Style> next = nullptr);

    UIEdgeInsets margin() const { return margin_; }
    void setMargin(UIEdgeInsets m) { margin_ = m; }
    UIEdgeInsets padding() const { return padding_; }
    void setPadding(UIEdgeInsets p) { padding_ = p; }

    void draw(StyleContext& context) override;
    UIEdgeInsets addToInsets(UIEdgeInsets insets, const CGRect& frame) const override;
    CGSize addToSize(CGSize size, StyleContext& context) const override;

private:
    UIEdgeInsets margin_{}, padding_{};
};
