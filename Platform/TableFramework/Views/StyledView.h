// A view drawn by a style chain (fills, borders, shapes, images); it measures
// itself by what its style needs.
#pragma once

#include "Platform/TableFramework/Style/Style.h"
#include "Platform/UIKit/UIView.h"

class StyledView : public UIView, public StyleDelegate {
    QD_CLASS(StyledView, UIView)
public:
    StyledView();
    explicit StyledView(const CGRect& frame);

    const std::shared_ptr<Style>& style() const { return style_; }
    void setStyle(std::shared_ptr<Style> style);

    void drawRect(const CGRect& rect) override;
    // What the style adds to a zero size; the given size without a style.
    CGSize sizeThatFits(CGSize size) const override;

private:
    std::shared_ptr<Style> style_;
};
