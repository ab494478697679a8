/*
 * Colour-fill step: paints the shape's outline over the full frame, then passes on.
 */
#include "Platform/TableFramework/Style/SolidFillStyle.h"

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/TableFramework/Style/Shape.h"
#include "Platform/UIKit/UIColor.h"

QD_REGISTER_CLASS(SolidFillStyle, b) { b.property("color", &SolidFillStyle::color, &SolidFillStyle::setColor); }

std::shared_ptr<SolidFillStyle> SolidFillStyle::styleWithColor(std::shared_ptr<UIColor> color, std::shared_ptr<Style> next) {
    auto s = std::make_shared<SolidFillStyle>();
    s->setColor(std::move(color));
    s->setNext(std::move(next));
    return s;
}

void SolidFillStyle::draw(StyleContext& context) {
    // Skipped while measuring (null ctx) or when there is no colour; the chain still continues.
    if (context.ctx && color_) {
        CGContext& ctx = *context.ctx;
        // beginPath drops any earlier path, and the saved state keeps the fill colour from
        // reaching later steps.
        ctx.saveGState();
        ctx.beginPath();
        if (context.shape) context.shape->addToPath(ctx, context.frame);
        else ctx.addRect(context.frame);
        ctx.setFillColor(color_->CGColor());
        ctx.fillPath();
        ctx.restoreGState();
    }
    drawNext(context);
}
