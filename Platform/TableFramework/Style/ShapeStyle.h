// Sets the shape that the rest of the chain fills, borders and clips to.
#pragma once

#include "Platform/TableFramework/Style/Shape.h"
#include "Platform/TableFramework/Style/Style.h"

class ShapeStyle : public Style {
    QD_CLASS(ShapeStyle, Style)
public:
    ShapeStyle() = default;
    static std::shared_ptr<ShapeStyle> styleWithShape(std::shared_ptr<Shape> shape, std::shared_ptr<Style> next = nullptr);

    const std::shared_ptr<Shape>& shape() const { return shape_; }
    void setShape(std::shared_ptr<Shape> shape) { shape_ = std::move(shape); }

    void draw(StyleContext& context) override;

private:
    std::shared_ptr<Shape> shape_;
};
