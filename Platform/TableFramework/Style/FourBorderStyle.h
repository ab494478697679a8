// Straight borders along the four edges of the frame, each in its own colour (an
// edge without a colour has none), all of one width. The borders take room
// around the content.
#pragma once

#include "Platform/TableFramework/Style/Style.h"

class UIColor;

class FourBorderStyle : public Style {
    QD_CLASS(FourBorderStyle, Style)
public:
    FourBorderStyle() = default;
    static std::shared_ptr<FourBorderStyle> styleWithColors(std::shared_ptr<UIColor> voz, std::shared_ptr<UIColor> right,
                                                            std::shared_ptr<UIColor> bottom, std::shared_ptr<UIColor> left,
                                                            double width, std::shared_ptr<Style> next = nullptr);

    const std::shared_ptr<UIColor>& voz() const { return voz_; }
    void setVoz(std::shared_ptr<UIColor> c) { voz_ = std::move(c); }
    const std::shared_ptr<UIColor>& right() const { return right_; }
    void setRight(std::shared_ptr<UIColor> c) { right_ = std::move(c); }
    const std::shared_ptr<UIColor>& bottom() const { return bottom_; }
    void setBottom(std::shared_ptr<UIColor> c) { bottom_ = std::move(c); }
    const std::shared_ptr<UIColor>& left() const { return left_; }
    void setLeft(std::shared_ptr<UIColor> c) { left_ = std::move(c); }
    double width() const { return width_; }
    void setWidth(double w) { width_ = w; }

    void draw(StyleContext& context) override;
    UIEdgeInsets addToInsets(UIEdgeInsets insets, const CGRect& frame) const override;
    CGSize addToSize(CGSize size, StyleContext& context) const override;

private:
    std::shared_ptr<UIColor> voz_, right_, bottom_, left_;
    double width_ = 1;
};
