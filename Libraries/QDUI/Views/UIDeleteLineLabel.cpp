/*
 * Strikes the label through in drawTextInRect, after the base class has drawn the text; changing
 * the colour schedules a redraw.
 */
#include "Libraries/QDUI/Views/UIDeleteLineLabel.h"

#include <cmath>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"

QD_IMPLEMENT_CLASS(UIDeleteLineLabel)

void UIDeleteLineLabel::setDeleteLineColor(std::shared_ptr<UIColor> color) {
    deleteLineColor_ = std::move(color);
    setNeedsDisplay();
}

void UIDeleteLineLabel::drawTextInRect(const CGRect& rect) {
    UILabel::drawTextInRect(rect);
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    if (deleteLineColor_) deleteLineColor_->setFill();
    // y is the rounded-up half of the height, with no rect.origin.y added: a rect 21 high puts the
    // line at y 11.
    context->fillRect(CGRectMake(rect.origin.x, std::ceil(rect.size.height * 0.5), rect.size.width, kDeleteLineHeight));
}
