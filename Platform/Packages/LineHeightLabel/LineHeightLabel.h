// A label whose lines stand a fixed distance apart (lineHeight, in points), each
// line's text centred vertically in its band; 0 keeps the font's own line height.
// The number of lines and the line-break mode work as for any label; the label
// measures itself in whole bands.
#pragma once

#include "Platform/UIKit/UILabel.h"

class LineHeightLabel : public UILabel {
    QD_CLASS(LineHeightLabel, UILabel)
public:
    LineHeightLabel() = default;
    explicit LineHeightLabel(const CGRect& frame) : UILabel(frame) {}

    double lineHeight() const { return lineHeight_; }
    void setLineHeight(double height);

    // The lines the label shows in its bounds.
    std::vector<UITextLayoutLine> linesInWidth(double width) const;
    // The distance between two lines' tops.
    double effectiveLineHeight() const;

    CGSize sizeThatFits(CGSize size) const override;
    // The bounds' width, as high as the lines' bands, centred vertically.
    CGRect textRectForBoundsLimitedToNumberOfLines(const CGRect& bounds, int numberOfLines) const override;
    void drawTextInRect(const CGRect& rect) override;

private:
    double lineHeight_ = 0;
};
