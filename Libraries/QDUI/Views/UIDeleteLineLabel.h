// A label that strikes its text through: after the text, a line one point high across
// the whole text rectangle at half its height (rounded up), in deleteLineColor or,
// without one, the text's colour. Shows the price before a promotion.
#pragma once

#include <memory>

#include "Platform/UIKit/UILabel.h"

class UIColor;

class UIDeleteLineLabel : public UILabel {
    QD_CLASS(UIDeleteLineLabel, UILabel)
public:
    static constexpr double kDeleteLineHeight = 1;

    UIDeleteLineLabel() : UIDeleteLineLabel(CGRectZero) {}
    explicit UIDeleteLineLabel(const CGRect& frame) : UILabel(frame) {}

    const std::shared_ptr<UIColor>& deleteLineColor() const { return deleteLineColor_; }
    void setDeleteLineColor(std::shared_ptr<UIColor> color);

    void drawTextInRect(const CGRect& rect) override;

private:
    std::shared_ptr<UIColor> deleteLineColor_;
};
