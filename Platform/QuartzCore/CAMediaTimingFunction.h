// Timing curves of animations: cubic Bezier curves from (0, 0) to (1, 1).
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

inline constexpr const char* kCAMediaTimingFunctionLinear = "linear";
inline constexpr const char* kCAMediaTimingFunctionEaseIn = "easeIn";
inline constexpr const char* kCAMediaTimingFunctionEaseOut = "easeOut";
inline constexpr const char* kCAMediaTimingFunctionEaseInEaseOut = "easeInEaseOut";
inline constexpr const char* kCAMediaTimingFunctionDefault = "default";

class CAMediaTimingFunction : public NSObject {
    QD_CLASS(CAMediaTimingFunction, NSObject)
public:
    CAMediaTimingFunction() = default;
    CAMediaTimingFunction(double c1x, double c1y, double c2x, double c2y, std::string name = "");
    // One of the names above; an unknown name gives the linear curve.
    static std::shared_ptr<CAMediaTimingFunction> functionWithName(const std::string& name);
    static std::shared_ptr<CAMediaTimingFunction> functionWithControlPoints(double c1x, double c1y, double c2x, double c2y);

    // "" for a curve made from control points.
    const std::string& name() const { return name_; }
    void getControlPoint(int index, double out[2]) const;
    // The curve's progress at time fraction t (both 0...1).
    double valueAtTime(double t) const;

private:
    double c1x_ = 0, c1y_ = 0, c2x_ = 1, c2y_ = 1;
    std::string name_ = kCAMediaTimingFunctionLinear;
};
