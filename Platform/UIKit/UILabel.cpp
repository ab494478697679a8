/*
 * Implements the label. Setters store a value and ask for a redraw. Drawing runs drawRect →
 * drawTextInRect → textRectForBoundsLimitedToNumberOfLines, and each step measures with
 * fittedFont, so the shadow pass, the text pass and the measured rectangle share one font size.
 * fittedFont shrinks the font only for a single-line label that adjusts its size, while
 * sizeThatFits measures with the unshrunk font. Null fonts and text colours fall back to defaults,
 * so font_ and textColor_ stay set.
 */
#include "Platform/UIKit/UILabel.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"

// Each property is bound to its getter and setter pair by name.
QD_REGISTER_CLASS(UILabel, b) {
    b.property("text", &UILabel::text, &UILabel::setText);
    b.property("numberOfLines", &UILabel::numberOfLines, &UILabel::setNumberOfLines);
    b.property("font", &UILabel::font, &UILabel::setFont);
    b.property("textColor", &UILabel::textColor, &UILabel::setTextColor);
    b.property("highlightedTextColor", &UILabel::highlightedTextColor, &UILabel::setHighlightedTextColor);
    b.property("shadowColor", &UILabel::shadowColor, &UILabel::setShadowColor);
    b.property("shadowOffset", &UILabel::shadowOffset, &UILabel::setShadowOffset);
    b.property("textAlignment", &UILabel::textAlignment, &UILabel::setTextAlignment);
    b.property("lineBreakMode", &UILabel::lineBreakMode, &UILabel::setLineBreakMode);
}

UILabel::UILabel() : UILabel(CGRectZero) {}

// By default the label is opaque white with black text and takes no touches.
UILabel::UILabel(const CGRect& frame) : UIView(frame) {
    font_ = UIFont::systemFontOfSize(UIFont::labelFontSize());
    textColor_ = UIColor::blackColor();
    setBackgroundColor(UIColor::whiteColor());
    setOpaque(true);
    setUserInteractionEnabled(false);
}

void UILabel::setText(const std::string& t) {
    // The same text again costs no redraw.
    if (t == text_) return;
    text_ = t;
    setNeedsDisplay();
}

void UILabel::setFont(std::shared_ptr<UIFont> f) {
    // A null font gives the system font at the label font size.
    font_ = f ? std::move(f) : UIFont::systemFontOfSize(UIFont::labelFontSize());
    setNeedsDisplay();
    // A button sizes its title label by the font: it lays out again before it is drawn.
    if (auto* button = dynamic_cast<UIButton*>(superviewPointer())) button->setNeedsLayout();
}

void UILabel::setTextColor(std::shared_ptr<UIColor> c) {
    textColor_ = c ? std::move(c) : UIColor::blackColor();
    setNeedsDisplay();
}

std::shared_ptr<UIFont> UILabel::fittedFont() const {
    // Multi-line labels, labels that don't adjust and empty text keep the label's font.
    if (!adjustsFontSize_ || numberOfLines_ != 1 || text_.empty()) return font_;
    CGFloat actual = font_->pointSize();
    // The measurer writes into actual the size at which the text fits the bounds width, no smaller
    // than minimumFontSize_.
    sizeWithFontMinFontSizeActualFontSizeForWidthLineBreakMode(text_, *font_, minimumFontSize_, &actual,
                                                               bounds().size.width, lineBreakMode_);
    // When the size is unchanged, font_ itself is returned rather than a new font of the same
    // size.
    return actual == font_->pointSize() ? font_ : font_->fontWithSize(actual);
}

std::vector<UITextLayoutLine> UILabel::textLines() const {
    auto f = fittedFont();
    return layoutTextInSize(text_, *f, bounds().size, lineBreakMode_, numberOfLines_);
}

CGRect UILabel::textRectForBoundsLimitedToNumberOfLines(const CGRect& b, int lines) const {
    // Empty text takes a zero-size rectangle at the origin, so nothing is drawn.
    if (text_.empty()) return CGRect{b.origin, {0, 0}};
    auto f = fittedFont();
    auto laid = layoutTextInSize(text_, *f, b.size, lineBreakMode_, lines);
    CGFloat w = 0;
    for (auto& l : laid) w = std::max(w, l.width);
    w = std::min<CGFloat>(std::ceil(w - 1e-9), b.size.width);
    // For example, a line height of 20.3 over 2 lines gives 40.6, which rounds up to 41.
    CGFloat h = std::ceil(f->lineHeight() * double(laid.size()) - 1e-9);
    CGFloat x = b.origin.x;
    // In 100-point bounds, a 60-point-wide text is moved right by 20 when centred and by 40 when
    // right-aligned. Left alignment keeps the origin.
    if (alignment_ == UITextAlignmentCenter) x += (b.size.width - w) / 2;
    else if (alignment_ == UITextAlignmentRight) x += b.size.width - w;
    // The text is centred vertically. When the text is taller than the bounds, y falls above the
    // origin.
    return CGRectMake(x, b.origin.y + (b.size.height - h) / 2, w, h);
}

void UILabel::drawTextInRect(const CGRect& rect) {
    auto f = fittedFont();
    // The drawer gets the measured rectangle, not rect itself, so alignment and vertical centring
    // come from it.
    CGRect r = textRectForBoundsLimitedToNumberOfLines(rect, numberOfLines_);
    drawInRectWithFontLineBreakModeAlignment(text_, r, *f, lineBreakMode_, alignment_);
}

void UILabel::drawRect(const CGRect&) {
    CGRect r = bounds();
    // The shadow is drawn first, moved by shadowOffset_, and only when its colour is visible, so
    // the text lands over it.
    if (shadowColor_ && shadowColor_->alpha() > 0) {
        shadowColor_->set();
        drawTextInRect(CGRectOffset(r, shadowOffset_.width, shadowOffset_.height));
    }
    // The highlighted colour is used only while the label is highlighted and has one set.
    auto colour = highlighted_ && highlightedTextColor_ ? highlightedTextColor_ : textColor_;
    if (colour) colour->set();
    drawTextInRect(r);
}

CGSize UILabel::sizeThatFits(CGSize size) const {
    if (text_.empty()) return CGSizeZero;
    // One line takes its natural width with the unshrunk font, whatever size is offered.
    if (numberOfLines_ == 1) return sizeWithFont(text_, *font_);
    double lineHeight = font_->lineHeight();
    // Zero lines or a non-positive width mean no limit. For example, 3 lines at a line height of
    // 20 cap the height at 60.
    CGFloat height = numberOfLines_ > 0 ? lineHeight * numberOfLines_ : 1e9;
    CGFloat width = size.width > 0 ? size.width : 1e9;
    return sizeWithFontConstrainedToSizeLineBreakMode(text_, *font_, {width, height}, lineBreakMode_);
}
