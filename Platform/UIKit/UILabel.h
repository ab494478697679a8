// A label: text in a font and colour, aligned, on one or more lines, cut as the
// line-break mode says, optionally shrunk to fit its width down to a minimum font
// size, with an optional shadow. Measured with the installed text measurer; drawn
// by the renderer through drawTextInRect.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Platform/UIKit/UIView.h"

enum UIBaselineAdjustment {
    UIBaselineAdjustmentAlignBaselines = 0,
    UIBaselineAdjustmentAlignCenters = 1,
    UIBaselineAdjustmentNone = 2,
};

class UILabel : public UIView {
    QD_CLASS(UILabel, UIView)
public:
    UILabel();
    explicit UILabel(const CGRect& frame);

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    // Never null: setting null gives the system font of 17 points.
    const std::shared_ptr<UIFont>& font() const { return font_; }
    void setFont(std::shared_ptr<UIFont> f);
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<UIColor> c);
    const std::shared_ptr<UIColor>& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::shared_ptr<UIColor> c) { highlightedTextColor_ = std::move(c); setNeedsDisplay(); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; setNeedsDisplay(); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; setNeedsDisplay(); }
    UITextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(UITextAlignment a) { alignment_ = a; setNeedsDisplay(); }
    UILineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(UILineBreakMode m) { lineBreakMode_ = m; setNeedsDisplay(); }
    // 0: as many lines as the height holds.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int n) { numberOfLines_ = n < 0 ? 0 : n; setNeedsDisplay(); }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool a) { adjustsFontSize_ = a; setNeedsDisplay(); }
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double s) { minimumFontSize_ = s; setNeedsDisplay(); }
    UIBaselineAdjustment baselineAdjustment() const { return baselineAdjustment_; }
    void setBaselineAdjustment(UIBaselineAdjustment b) { baselineAdjustment_ = b; }
    const std::shared_ptr<UIColor>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::shared_ptr<UIColor> c) { shadowColor_ = std::move(c); setNeedsDisplay(); }
    CGSize shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(CGSize o) { shadowOffset_ = o; setNeedsDisplay(); }

    // The font the text is drawn in: the label's font, made smaller when it adjusts
    // to fit a single line that is too wide.
    std::shared_ptr<UIFont> fittedFont() const;
    // The lines as they are drawn in the bounds.
    std::vector<UITextLayoutLine> textLines() const;
    // The rectangle the text takes in the bounds (vertically centred).
    virtual CGRect textRectForBoundsLimitedToNumberOfLines(const CGRect& bounds, int numberOfLines) const;
    // Draws the text in its rectangle within rect. drawRect hands it the bounds (moved
    // by the shadow offset for the shadow), so a subclass may inset the rectangle or
    // draw over the whole of it.
    virtual void drawTextInRect(const CGRect& rect);
    void drawRect(const CGRect& rect) override;
    CGSize sizeThatFits(CGSize size) const override;

private:
    std::string text_;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_, highlightedTextColor_, shadowColor_;
    bool highlighted_ = false, enabled_ = true;
    UITextAlignment alignment_ = UITextAlignmentLeft;
    UILineBreakMode lineBreakMode_ = UILineBreakModeTailTruncation;
    int numberOfLines_ = 1;
    bool adjustsFontSize_ = false;
    double minimumFontSize_ = 0;
    UIBaselineAdjustment baselineAdjustment_ = UIBaselineAdjustmentAlignBaselines;
    CGSize shadowOffset_{0, -1};
};
