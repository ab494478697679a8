/*
 * A transparent view holding a text and a font. It hands drawing and sizing to its style, passing
 * itself as the context's delegate and its font as the fallback font. Without a style, drawRect
 * does nothing and sizeThatFits returns the proposed size.
 */
#include "Platform/TableFramework/Views/Label.h"

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"

QD_REGISTER_CLASS(Label, b) {
    b.property("text", &Label::text, &Label::setText);
    b.property("font", &Label::font, &Label::setFont);
}

namespace {
constexpr double kLabelDefaultFontSize = 14;
}

Label::Label() : font_(UIFont::systemFontOfSize(kLabelDefaultFontSize)) {
    setOpaque(false);
    setBackgroundColor(UIColor::clearColor());
}

Label::Label(const std::string& text) : Label() { text_ = text; }

void Label::setText(const std::string& text) {
    // Equal text returns early to skip a redraw.
    if (text == text_) return;
    text_ = text;
    setNeedsDisplay();
}

void Label::setFont(std::shared_ptr<UIFont> font) {
    // Null restores the 14-point system font, so the context always gets a font.
    font_ = font ? std::move(font) : UIFont::systemFontOfSize(kLabelDefaultFontSize);
    setNeedsDisplay();
}

void Label::drawRect(const CGRect&) {
    if (!style()) return;
    StyleContext context;
    context.ctx = UIGraphicsGetCurrentContext();
    context.frame = context.contentFrame = bounds();
    context.font = font_;
    context.delegate = this;
    if (context.ctx) style()->draw(context);
}

CGSize Label::sizeThatFits(CGSize size) const {
    if (!style()) return size;
    StyleContext context;
    context.frame = context.contentFrame = CGRectMake(0, 0, size.width, size.height);
    context.font = font_;
    context.delegate = const_cast<Label*>(this);
    return style()->addToSize(CGSizeZero, context);
}
