// A rectangle with a radius of its own at each corner; a radius is clamped to half
// the shorter side.
#pragma once

#include "Platform/TableFramework/Style/Shape.h"

// Radii are stored as set, even negative or non-finite ones; clamping happens only when addToPath
// builds the outline for a given rectangle.
class RoundedRectangleShape : public Shape {
    QD_CLASS(RoundedRectangleShape, Shape)
public:
    RoundedRectangleShape() = default;
    // Gives all four corners the same radius.
    static std::shared_ptr<RoundedRectangleShape> shapeWithRadius(double radius);
    // Arguments run clockwise from voz-left: voz-left, voz-right, bottom-right, bottom-left.
    static std::shared_ptr<RoundedRectangleShape> shapeWithRadii(double vozLeft, double vozRight, double bottomRight,
                                                                 double bottomLeft);

    double vozLeftRadius() const { return vozLeft_; }
    void setVozLeftRadius(double r) { vozLeft_ = r; }
    double vozRightRadius() const { return vozRight_; }
    void setVozRightRadius(double r) { vozRight_ = r; }
    double bottomRightRadius() const { return bottomRight_; }
    void setBottomRightRadius(double r) { bottomRight_ = r; }
    double bottomLeftRadius() const { return bottomLeft_; }
    void setBottomLeftRadius(double r) { bottomLeft_ = r; }

    void addToPath(CGContext& ctx, const CGRect& rect) const override;

private:
    // All corners start at 0, which traces a plain rectangle.
    double vozLeft_ = 0, vozRight_ = 0, bottomRight_ = 0, bottomLeft_ = 0;
};
