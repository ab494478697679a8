/*
 * Builds animation timing curves, cubic Bezier curves from (0, 0) to (1, 1) whose two inner
 * control points have their x clamped to 0...1, either from a preset name or from given points.
 * valueAtTime treats t as the curve's x, finds the Bezier parameter giving that x by bisection,
 * and returns y at that parameter.
 */
#include "Platform/QuartzCore/CAMediaTimingFunction.h"

#include <algorithm>
#include <cmath>

QD_IMPLEMENT_CLASS(CAMediaTimingFunction)

CAMediaTimingFunction::CAMediaTimingFunction(double c1x, double c1y, double c2x, double c2y, std::string name)
    : c1x_(std::clamp(c1x, 0.0, 1.0)), c1y_(c1y), c2x_(std::clamp(c2x, 0.0, 1.0)), c2y_(c2y), name_(std::move(name)) {}

std::shared_ptr<CAMediaTimingFunction> CAMediaTimingFunction::functionWithName(const std::string& name) {
    if (name == kCAMediaTimingFunctionEaseIn) return std::make_shared<CAMediaTimingFunction>(0.42, 0, 1, 1, name);
    if (name == kCAMediaTimingFunctionEaseOut) return std::make_shared<CAMediaTimingFunction>(0, 0, 0.58, 1, name);
    if (name == kCAMediaTimingFunctionEaseInEaseOut) return std::make_shared<CAMediaTimingFunction>(0.42, 0, 0.58, 1, name);
    if (name == kCAMediaTimingFunctionDefault) return std::make_shared<CAMediaTimingFunction>(0.25, 0.1, 0.25, 1, name);
    // An unknown name falls through to linear and is stored as the linear name, so name() never
    // reports the unknown one.
    return std::make_shared<CAMediaTimingFunction>(0, 0, 1, 1, kCAMediaTimingFunctionLinear);
}

std::shared_ptr<CAMediaTimingFunction> CAMediaTimingFunction::functionWithControlPoints(double c1x, double c1y, double c2x,
                                                                                          double c2y) {
    return std::make_shared<CAMediaTimingFunction>(c1x, c1y, c2x, c2y, "");
}

void CAMediaTimingFunction::getControlPoint(int index, double out[2]) const {
    const double points[4][2] = {{0, 0}, {c1x_, c1y_}, {c2x_, c2y_}, {1, 1}};
    // An index outside 0...3 is clamped: -1 gives the start (0, 0) and 7 gives the end (1, 1).
    int i = std::clamp(index, 0, 3);
    out[0] = points[i][0];
    out[1] = points[i][1];
}

double CAMediaTimingFunction::valueAtTime(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    if (t == 0 || t == 1) return t;
    auto bez = [](double a, double b, double s) {
        double u = 1 - s;
        // This is one coordinate of the Bezier polynomial; the start term is absent because that
        // coordinate is 0, and the end term is s³ because that coordinate is 1.
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    // Find s with x(s) = t by bisection (x is monotonic for control x in 0...1).
    double lo = 0, hi = 1, s = t;
    // For the linear curve and t = 0.5, the first midpoint is s = 0.5 and x = 0.375 + 0.125 = 0.5,
    // so the loop stops at once. Sixty halvings are more than double precision can resolve.
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2;
        double x = bez(c1x_, c2x_, s);
        if (std::fabs(x - t) < 1e-9) break;
        (x < t ? lo : hi) = s;
    }
    // Control y values are not clamped, so the result can leave 0...1 and overshoot.
    return bez(c1y_, c2y_, s);
}
