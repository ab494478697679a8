// 4x4 transforms of layers, in row-vector form like CGAffineTransform:
// [x y z 1] * M. m34 = -1/d gives a perspective seen from distance d.
#pragma once

#include "Platform/CoreGraphics/CGGeometry.h"

struct CATransform3D {
    CGFloat m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    CGFloat m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    CGFloat m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    CGFloat m41 = 0, m42 = 0, m43 = 0, m44 = 1;
    bool operator==(const CATransform3D&) const = default;
};

inline constexpr CATransform3D CATransform3DIdentity{};

bool CATransform3DIsIdentity(const CATransform3D& t);
bool CATransform3DEqualToTransform(const CATransform3D& a, const CATransform3D& b);
CATransform3D CATransform3DMakeTranslation(CGFloat tx, CGFloat ty, CGFloat tz);
CATransform3D CATransform3DMakeScale(CGFloat sx, CGFloat sy, CGFloat sz);
// A rotation by angle (radians) about the axis (x, y, z); the identity for a zero axis.
CATransform3D CATransform3DMakeRotation(CGFloat angle, CGFloat x, CGFloat y, CGFloat z);
// a applied first, then b.
CATransform3D CATransform3DConcat(const CATransform3D& a, const CATransform3D& b);
// Each of these applies the new operation before t.
CATransform3D CATransform3DTranslate(const CATransform3D& t, CGFloat tx, CGFloat ty, CGFloat tz);
CATransform3D CATransform3DScale(const CATransform3D& t, CGFloat sx, CGFloat sy, CGFloat sz);
CATransform3D CATransform3DRotate(const CATransform3D& t, CGFloat angle, CGFloat x, CGFloat y, CGFloat z);
// The inverse, or t itself when it cannot be inverted.
CATransform3D CATransform3DInvert(const CATransform3D& t);
bool CATransform3DIsAffine(const CATransform3D& t);
CGAffineTransform CATransform3DGetAffineTransform(const CATransform3D& t);
CATransform3D CATransform3DMakeAffineTransform(const CGAffineTransform& t);

// The mapping of the plane z = 0 by t, projected back onto that plane: a 3x3
// homography. Used for hit testing and coordinate conversion through layers
// that are turned in perspective.
struct CAPlaneMapping {
    // [x y 1] * h
    CGFloat h[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    static CAPlaneMapping fromTransform(const CATransform3D& t);
    CGPoint apply(CGPoint p) const;
    // False when the mapping cannot be inverted (a layer seen edge-on).
    bool invert(CAPlaneMapping& out) const;
};
