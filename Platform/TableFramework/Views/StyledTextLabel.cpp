/*
 * Shows a StyledText inside content insets. The setters store the text, font, colours or insets
 * and mark the view for layout and display. layoutSubviews and drawRect both call prepareText,
 * which gives the text the current font and the inner width; drawRect then draws it at the
 * top-left inset with an alignment factor. The label becomes the text's delegate, so changes the
 * text reports trigger a new layout and redraw, and that link is cut when the text is replaced or
 * the label is destroyed.
 */
#include "Platform/TableFramework/Views/StyledTextLabel.h"

#include <algorithm>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"

QD_REGISTER_CLASS(StyledTextLabel, b) {
    b.property("html", &StyledTextLabel::html, &StyledTextLabel::setHtml);
    b.property("font", &StyledTextLabel::font, &StyledTextLabel::setFont);
    b.property("textColor", &StyledTextLabel::textColor, &StyledTextLabel::setTextColor);
}

StyledTextLabel::StyledTextLabel() : StyledTextLabel(CGRectZero) {}

StyledTextLabel::StyledTextLabel(const CGRect& frame)
    : UIView(frame), font_(UIFont::systemFontOfSize(UIFont::systemFontSize())), textColor_(UIColor::blackColor()),
      highlightedTextColor_(UIColor::whiteColor()) {
    // Redraws on resize, because line breaks depend on the width.
    setContentMode(UIViewContentModeRedraw);
}

StyledTextLabel::~StyledTextLabel() {
    // Clears the link only if this label still holds it, so a text that another label has since
    // taken over keeps its delegate.
    if (text_ && text_->delegate() == this) text_->setDelegate(nullptr);
}

void StyledTextLabel::setText(std::shared_ptr<StyledText> text) {
    if (text_ && text_->delegate() == this) text_->setDelegate(nullptr);
    text_ = std::move(text);
    if (text_) {
        text_->setDelegate(this);
        text_->setFont(font_);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void StyledTextLabel::setHtml(const std::string& html) {
    html_ = html;
    setText(StyledText::textFromXHTML(html));
}

void StyledTextLabel::setFont(std::shared_ptr<UIFont> font) {
    if (!font) return;
    font_ = std::move(font);
    if (text_) text_->setFont(font_);
    setNeedsLayout();
    setNeedsDisplay();
}

void StyledTextLabel::setTextColor(std::shared_ptr<UIColor> color) {
    textColor_ = std::move(color);
    setNeedsDisplay();
}

void StyledTextLabel::setContentInset(UIEdgeInsets insets) {
    contentInset_ = insets;
    setNeedsLayout();
    setNeedsDisplay();
}

void StyledTextLabel::prepareText(double width) const {
    if (!text_) return;
    text_->setFont(font_);
    // Lines break in the width left after the insets, never below zero: a 200-wide label with
    // insets of 10 and 10 gives 180, and a 15-wide one gives 0.
    text_->setWidth(std::max(0.0, width - contentInset_.left - contentInset_.right));
}

CGSize StyledTextLabel::sizeThatFits(CGSize size) const {
    // Without text, the label is only as big as its insets.
    if (!text_) return CGSizeMake(contentInset_.left + contentInset_.right, contentInset_.top + contentInset_.bottom);
    prepareText(size.width);
    const CGSize s = text_->size();
    return CGSizeMake(s.width + contentInset_.left + contentInset_.right, s.height + contentInset_.top + contentInset_.bottom);
}

void StyledTextLabel::layoutSubviews() { prepareText(bounds().size.width); }

void StyledTextLabel::drawRect(const CGRect&) {
    if (!text_) return;
    prepareText(bounds().size.width);
    const double room = bounds().size.width - contentInset_.left - contentInset_.right;
    // Maps the alignment to a factor that is passed along with the room: 0 for left, 0.5 for
    // centre, 1 for right.
    const double factor = textAlignment_ == UITextAlignmentCenter ? 0.5 : textAlignment_ == UITextAlignmentRight ? 1 : 0;
    text_->drawAtPoint(CGPointMake(contentInset_.left, contentInset_.top),
                       highlighted_ && highlightedTextColor_ ? highlightedTextColor_ : textColor_, room, factor);
}

void StyledTextLabel::styledTextNeedsDisplay(StyledText*) {
    setNeedsLayout();
    // A change the text reports may alter its measured size as well as its pixels, so both layout
    // and display are requested.
    setNeedsDisplay();
}
