/*
 * Registers TextStyle's properties so they can be set by name, and draws or measures the
 * delegate's text within a StyleContext. draw picks a font, may shrink it to fit one line, places
 * the measured text vertically, paints an offset shadow copy and then the text, and always passes
 * on to the next style. addToSize adds the text's size at unlimited width before the chained
 * styles add theirs.
 */
#include "Platform/TableFramework/Style/TextStyle.h"

#include <cmath>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"

QD_REGISTER_CLASS(TextStyle, b) {
    b.property("font", &TextStyle::font, &TextStyle::setFont);
    b.property("color", &TextStyle::color, &TextStyle::setColor);
    b.property("minimumFontSize", &TextStyle::minimumFontSize, &TextStyle::setMinimumFontSize);
    b.property("shadowColor", &TextStyle::shadowColor, &TextStyle::setShadowColor);
    b.property("numberOfLines", &TextStyle::numberOfLines, &TextStyle::setNumberOfLines);
}

std::shared_ptr<TextStyle> TextStyle::styleWithFontColor(std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> color,
                                                         std::shared_ptr<Style> next) {
    auto s = std::make_shared<TextStyle>();
    s->setFont(std::move(font));
    s->setColor(std::move(color));
    s->setNext(std::move(next));
    return s;
}

// The style's own font comes first, then the owner's font from the context, then the system font,
// so a font is always returned.
std::shared_ptr<UIFont> TextStyle::fontForContext(const StyleContext& context) const {
    if (font_) return font_;
    if (context.font) return context.font;
    return UIFont::systemFontOfSize(UIFont::systemFontSize());
}

CGSize TextStyle::sizeOfText(const std::string& text, const UIFont& font, double width) const {
    if (text.empty()) return {};
    const double w = width > 0 ? width : 1e7;
    if (numberOfLines_ == 1) return sizeWithFontForWidthLineBreakMode(text, font, w, lineBreakMode_);
    // With 3 lines of 17-point line height the cap is 51 points; numberOfLines_ 0 lifts it to 1e7.
    const double h = numberOfLines_ > 0 ? font.lineHeight() * numberOfLines_ : 1e7;
    return sizeWithFontConstrainedToSizeLineBreakMode(text, font, CGSizeMake(w, h), lineBreakMode_);
}

void TextStyle::draw(StyleContext& context) {
    // Without a context or a delegate nothing is drawn here, yet the chained styles still get
    // their turn below.
    if (context.ctx && context.delegate) {
        const std::string text = context.delegate->textForLayerWithStyle(*this);
        if (!text.empty()) {
            auto font = fontForContext(context);
            const CGRect frame = context.contentFrame;
            // The measuring call writes the fitting point size into actual; a smaller font is made
            // only when that size came out below the current one.
            if (numberOfLines_ == 1 && minimumFontSize_ > 0) {
                CGFloat actual = font->pointSize();
                sizeWithFontMinFontSizeActualFontSizeForWidthLineBreakMode(text, *font, minimumFontSize_, &actual,
                                                                          frame.size.width, lineBreakMode_);
                if (actual < font->pointSize()) font = font->fontWithSize(actual);
            }
            const CGSize size = sizeOfText(text, *font, frame.size.width);
            double y = frame.origin.y;
            // Centring floors half the spare height: a 44-point frame with 17-point text starts 13
            // points down.
            if (verticalAlignment_ == UIControlContentVerticalAlignmentCenter)
                y += std::floor((frame.size.height - size.height) / 2);
            else if (verticalAlignment_ == UIControlContentVerticalAlignmentBottom)
                y += frame.size.height - size.height;
            const CGRect rect = CGRectMake(frame.origin.x, y, frame.size.width, size.height);
            CGContext& ctx = *context.ctx;
            // The pushed context serves the string-drawing helpers, and the saved state keeps the
            // fill colour from leaking to later styles.
            UIGraphicsPushContext(&ctx);
            ctx.saveGState();
            if (shadowColor_) {
                ctx.setFillColor(shadowColor_->CGColor());
                CGRect shadow = rect;
                shadow.origin.x += shadowOffset_.width;
                shadow.origin.y += shadowOffset_.height;
                drawInRectWithFontLineBreakModeAlignment(text, shadow, *font, lineBreakMode_, textAlignment_);
            }
            ctx.setFillColor((color_ ? color_ : UIColor::blackColor())->CGColor());
            drawInRectWithFontLineBreakModeAlignment(text, rect, *font, lineBreakMode_, textAlignment_);
            ctx.restoreGState();
            UIGraphicsPopContext();
            // Tells later styles in the chain that content has been drawn.
            context.didDrawContent = true;
        }
    }
    drawNext(context);
}

CGSize TextStyle::addToSize(CGSize size, StyleContext& context) const {
    if (context.delegate) {
        const std::string text = context.delegate->textForLayerWithStyle(*this);
        const CGSize s = sizeOfText(text, *fontForContext(context), 0);
        size.width += s.width;
        size.height += s.height;
    }
    return Style::addToSize(size, context);
}
