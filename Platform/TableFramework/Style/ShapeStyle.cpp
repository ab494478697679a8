/*
 * Sets the shape that the rest of the chain uses.
 */
#include "Platform/TableFramework/Style/ShapeStyle.h"

QD_REGISTER_CLASS(ShapeStyle, b) { b.property("shape", &ShapeStyle::shape, &ShapeStyle::setShape); }

std::shared_ptr<ShapeStyle> ShapeStyle::styleWithShape(std::shared_ptr<Shape> shape, std::shared_ptr<Style> next) {
    auto s = std::make_shared<ShapeStyle>();
    s->setShape(std::move(shape));
    s->setNext(std::move(next));
    return s;
}

void ShapeStyle::draw(StyleContext& context) {
    auto previous = context.shape;
    // A null shape keeps the inherited one. The earlier shape is put back after drawing, so the
    // caller's context is unchanged.
    if (shape_) context.shape = shape_;
    drawNext(context);
    context.shape = previous;
}
