/*
 * Draws the next style in the chain under a cairo compositing operator picked from an integer
 * blend mode, then restores the context's previous operator. The blendMode property is registered
 * so it can be set by name.
 */
#include "Platform/TableFramework/Style/BlendStyle.h"

#include <cairo.h>

#include "Platform/CoreGraphics/CGContext.h"

QD_REGISTER_CLASS(BlendStyle, b) { b.property("blendMode", &BlendStyle::blendMode, &BlendStyle::setBlendMode); }

namespace {

// Unlisted modes, such as 0, 12 to 15 or anything above 25, fall back to ordinary OVER
// compositing.
cairo_operator_t operatorForBlendMode(int mode) {
    switch (mode) {
        case 1: return CAIRO_OPERATOR_MULTIPLY;
        case 2: return CAIRO_OPERATOR_SCREEN;
        case 3: return CAIRO_OPERATOR_OVERLAY;
        case 4: return CAIRO_OPERATOR_DARKEN;
        case 5: return CAIRO_OPERATOR_LIGHTEN;
        case 6: return CAIRO_OPERATOR_COLOR_DODGE;
        case 7: return CAIRO_OPERATOR_COLOR_BURN;
        case 8: return CAIRO_OPERATOR_SOFT_LIGHT;
        case 9: return CAIRO_OPERATOR_HARD_LIGHT;
        case 10: return CAIRO_OPERATOR_DIFFERENCE;
        case 11: return CAIRO_OPERATOR_EXCLUSION;
        case 16: return CAIRO_OPERATOR_CLEAR;
        case 17: return CAIRO_OPERATOR_SOURCE;
        case 18: return CAIRO_OPERATOR_IN;
        case 19: return CAIRO_OPERATOR_OUT;
        case 20: return CAIRO_OPERATOR_ATOP;
        case 21: return CAIRO_OPERATOR_DEST_OVER;
        case 22: return CAIRO_OPERATOR_DEST_IN;
        case 23: return CAIRO_OPERATOR_DEST_OUT;
        case 24: return CAIRO_OPERATOR_DEST_ATOP;
        case 25: return CAIRO_OPERATOR_XOR;
        default: return CAIRO_OPERATOR_OVER;
    }
}

}  // namespace

std::shared_ptr<BlendStyle> BlendStyle::styleWithBlend(int blendMode, std::shared_ptr<Style> next) {
    auto s = std::make_shared<BlendStyle>();
    s->setBlendMode(blendMode);
    s->setNext(std::move(next));
    return s;
}

void BlendStyle::draw(StyleContext& context) {
    // Without a drawing context the chain is still walked, just without an operator change.
    if (!context.ctx) {
        drawNext(context);
        return;
    }
    cairo_t* cr = context.ctx->cairo();
    // The operator is saved so it applies only to the following styles, not to whatever draws
    // later on the same context.
    const cairo_operator_t previous = cairo_get_operator(cr);
    cairo_set_operator(cr, operatorForBlendMode(blendMode_));
    drawNext(context);
    cairo_set_operator(cr, previous);
}
