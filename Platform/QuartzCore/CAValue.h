// The values that layer properties and their animations carry: numbers, points,
// sizes, rectangles, 3-D transforms and colours.
#pragma once

#include <string>
#include <variant>

#include "Platform/CoreGraphics/CGColor.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/QuartzCore/CATransform3D.h"

class CAValue {
public:
    CAValue() = default;
    CAValue(double d) : v_(d) {}
    CAValue(float d) : v_(double(d)) {}
    CAValue(int d) : v_(double(d)) {}
    CAValue(CGPoint p) : v_(p) {}
    CAValue(CGSize s) : v_(s) {}
    CAValue(const CGRect& r) : v_(r) {}
    CAValue(const CATransform3D& t) : v_(t) {}
    CAValue(const CGColor& c) : v_(c) {}

    bool isNil() const { return v_.index() == 0; }
    bool isNumber() const { return std::holds_alternative<double>(v_); }
    bool isPoint() const { return std::holds_alternative<CGPoint>(v_); }
    bool isSize() const { return std::holds_alternative<CGSize>(v_); }
    bool isRect() const { return std::holds_alternative<CGRect>(v_); }
    bool isTransform() const { return std::holds_alternative<CATransform3D>(v_); }
    bool isColor() const { return std::holds_alternative<CGColor>(v_); }

    // Typed access; a zero value of the type when the kind differs.
    double number() const { return isNumber() ? std::get<double>(v_) : 0; }
    CGPoint point() const { return isPoint() ? std::get<CGPoint>(v_) : CGPoint{}; }
    CGSize size() const { return isSize() ? std::get<CGSize>(v_) : CGSize{}; }
    CGRect rect() const { return isRect() ? std::get<CGRect>(v_) : CGRect{}; }
    CATransform3D transform() const { return isTransform() ? std::get<CATransform3D>(v_) : CATransform3DIdentity; }
    CGColor color() const { return isColor() ? std::get<CGColor>(v_) : CGColor::clear(); }

    // The value a fraction t (0...1) of the way from a to b. Transforms that are
    // both affine interpolate scale, rotation and translation; others interpolate
    // entry by entry. Values of different kinds jump at the end.
    static CAValue interpolate(const CAValue& a, const CAValue& b, double t);

    std::string description() const;
    bool operator==(const CAValue& o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, double, CGPoint, CGSize, CGRect, CATransform3D, CGColor> v_;
};
