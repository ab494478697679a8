/*
 * Draws its style chain into the current graphics context over its bounds, and measures itself by
 * asking the style what it adds to a zero size within the offered frame. With no style it draws
 * nothing and accepts any size.
 */
#include "Platform/TableFramework/Views/StyledView.h"

#include "Platform/UIKit/UIGraphics.h"

QD_REGISTER_CLASS(StyledView, b) { b.property("style", &StyledView::style, &StyledView::setStyle); }

StyledView::StyledView() : StyledView(CGRectZero) {}

StyledView::StyledView(const CGRect& frame) : UIView(frame) { setContentMode(UIViewContentModeRedraw); }

void StyledView::setStyle(std::shared_ptr<Style> style) {
    style_ = std::move(style);
    setNeedsDisplay();
}

void StyledView::drawRect(const CGRect&) {
    if (!style_) return;
    StyleContext context;
    context.ctx = UIGraphicsGetCurrentContext();
    context.frame = context.contentFrame = bounds();
    context.delegate = this;
    // Nothing is drawn when no graphics context is current.
    if (context.ctx) style_->draw(context);
}

CGSize StyledView::sizeThatFits(CGSize size) const {
    if (!style_) return size;
    StyleContext context;
    context.frame = context.contentFrame = CGRectMake(0, 0, size.width, size.height);
    context.delegate = const_cast<StyledView*>(this);
    return style_->addToSize(CGSizeZero, context);
}
