/*
 * Margin and padding step. Draw narrows the frame by the margin and derives the content frame from
 * that narrowed frame by the padding. It then draws the rest of the chain and restores both
 * frames, so the caller's context comes back unchanged. Measuring adds both on every side. With
 * margin 5 and padding 10 all round, content 70×20 grows to 100×50, and a 100×50 frame draws its
 * content at (15,15,70,20).
 */
#include "Platform/TableFramework/Style/BoxStyle.h"

QD_IMPLEMENT_CLASS(BoxStyle)

std::shared_ptr<BoxStyle> BoxStyle::styleWithMarginPadding(UIEdgeInsets margin, UIEdgeInsets padding,
                                                           std::shared_ptr<Style> next) {
    auto s = std::make_shared<BoxStyle>();
    s->margin_ = margin;
    s->padding_ = padding;
    s->setNext(std::move(next));
    return s;
}

void BoxStyle::draw(StyleContext& context) {
    const CGRect frame = context.frame, content = context.contentFrame;
    context.frame = UIEdgeInsetsInsetRect(frame, margin_);
    context.contentFrame = UIEdgeInsetsInsetRect(context.frame, padding_);
    drawNext(context);
    context.frame = frame;
    context.contentFrame = content;
}

UIEdgeInsets BoxStyle::addToInsets(UIEdgeInsets insets, const CGRect& frame) const {
    insets.top += margin_.top + padding_.top;
    insets.left += margin_.left + padding_.left;
    insets.bottom += margin_.bottom + padding_.bottom;
    insets.right += margin_.right + padding_.right;
    return Style::addToInsets(insets, frame);
}

CGSize BoxStyle::addToSize(CGSize size, StyleContext& context) const {
    size.width += margin_.left + margin_.right + padding_.left + padding_.right;
    size.height += margin_.top + margin_.bottom + padding_.top + padding_.bottom;
    return Style::addToSize(size, context);
}
