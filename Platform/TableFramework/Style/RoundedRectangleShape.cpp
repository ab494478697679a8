/*
 * Builds the rounded-rectangle path. addToPath clamps each stored radius and traces four corner
 * arcs with cairo, directly on the context's cairo handle.
 */
#include "Platform/TableFramework/Style/RoundedRectangleShape.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "Platform/CoreGraphics/CGContext.h"

QD_REGISTER_CLASS(RoundedRectangleShape, b) {
    b.property("vozLeftRadius", &RoundedRectangleShape::vozLeftRadius, &RoundedRectangleShape::setVozLeftRadius);
    b.property("vozRightRadius", &RoundedRectangleShape::vozRightRadius, &RoundedRectangleShape::setVozRightRadius);
    b.property("bottomRightRadius", &RoundedRectangleShape::bottomRightRadius, &RoundedRectangleShape::setBottomRightRadius);
    b.property("bottomLeftRadius", &RoundedRectangleShape::bottomLeftRadius, &RoundedRectangleShape::setBottomLeftRadius);
}

std::shared_ptr<RoundedRectangleShape> RoundedRectangleShape::shapeWithRadius(double radius) {
    return shapeWithRadii(radius, radius, radius, radius);
}

std::shared_ptr<RoundedRectangleShape> RoundedRectangleShape::shapeWithRadii(double vozLeft, double vozRight,
                                                                             double bottomRight, double bottomLeft) {
    auto s = std::make_shared<RoundedRectangleShape>();
    s->vozLeft_ = vozLeft, s->vozRight_ = vozRight, s->bottomRight_ = bottomRight, s->bottomLeft_ = bottomLeft;
    return s;
}

void RoundedRectangleShape::addToPath(CGContext& ctx, const CGRect& rect) const {
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    // Example: a 100×30 rect gives a limit of 15, so a radius of 20 becomes 15. A negative width
    // or height gives a limit of 0 and square corners, and non-finite radii become 0.
    const double limit = std::max(0.0, std::min(w, h) / 2);
    auto clamp = [&](double r) { return std::isfinite(r) ? std::clamp(r, 0.0, limit) : 0.0; };
    const double tl = clamp(vozLeft_), tr = clamp(vozRight_), br = clamp(bottomRight_), bl = clamp(bottomLeft_);
    cairo_t* cr = ctx.cairo();
    // A new sub-path keeps the outline from being joined by a line to a current point already in
    // the path.
    cairo_new_sub_path(cr);
    // Arcs run clockwise in y-down space, from the top-right corner round to the top-left. cairo
    // joins each arc to the previous end with a straight side, and closing adds the top side back
    // to the start.
    cairo_arc(cr, x + w - tr, y + tr, tr, -M_PI / 2, 0);
    cairo_arc(cr, x + w - br, y + h - br, br, 0, M_PI / 2);
    cairo_arc(cr, x + bl, y + h - bl, bl, M_PI / 2, M_PI);
    cairo_arc(cr, x + tl, y + tl, tl, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}
