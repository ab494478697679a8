/*
 * Implements the 3-D layer transforms in row-vector form, along with the 3x3 plane homography
 * taken from a transform. Matrix work copies the sixteen fields into a 4x4 array and back. This
 * relies on m11 to m44 lying next to each other in row order. Translate, Scale and Rotate build
 * the new operation and concatenate it before t. Invert uses Gauss-Jordan elimination and returns
 * its input when the matrix is singular. CAPlaneMapping keeps only the x, y and w rows and
 * columns, so points on z = 0 can be mapped forward and back.
 */
#include "Platform/QuartzCore/CATransform3D.h"

#include <cmath>

namespace {

using M = CGFloat[4][4];

void toArray(const CATransform3D& t, M m) {
    const CGFloat* p = &t.m11;
    // Entry i goes to row i/4, column i%4. For example, i = 6 is m23, at row 1, column 2.
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = p[i];
}

CATransform3D fromArray(const M m) {
    CATransform3D t;
    CGFloat* p = &t.m11;
    for (int i = 0; i < 16; ++i) p[i] = m[i / 4][i % 4];
    return t;
}

}  // namespace

bool CATransform3DIsIdentity(const CATransform3D& t) { return t == CATransform3DIdentity; }
bool CATransform3DEqualToTransform(const CATransform3D& a, const CATransform3D& b) { return a == b; }

CATransform3D CATransform3DMakeTranslation(CGFloat tx, CGFloat ty, CGFloat tz) {
    CATransform3D t;
    // In row-vector form the translation sits in the bottom row, so [x y z 1] gains tx, ty and tz.
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}

CATransform3D CATransform3DMakeScale(CGFloat sx, CGFloat sy, CGFloat sz) {
    CATransform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

CATransform3D CATransform3DMakeRotation(CGFloat angle, CGFloat x, CGFloat y, CGFloat z) {
    CGFloat len = std::sqrt(x * x + y * y + z * z);
    // With a zero or non-finite length the divisions below would give NaN, so the identity is
    // returned instead.
    if (len == 0 || !std::isfinite(len)) return CATransform3DIdentity;
    x /= len;
    y /= len;
    z /= len;
    // t is 1 - cos. For angle pi/2 about (0,0,1): c = 0 and s = 1, so m11 = 0, m12 = 1 and m21 =
    // -1, and [1 0 0 1] maps to (0, 1).
    CGFloat c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    CATransform3D r;
    r.m11 = c + x * x * t;
    r.m12 = x * y * t + z * s;
    r.m13 = x * z * t - y * s;
    r.m21 = x * y * t - z * s;
    r.m22 = c + y * y * t;
    r.m23 = y * z * t + x * s;
    r.m31 = x * z * t + y * s;
    r.m32 = y * z * t - x * s;
    r.m33 = c + z * z * t;
    return r;
}

CATransform3D CATransform3DConcat(const CATransform3D& a, const CATransform3D& b) {
    M ma, mb, mr;
    toArray(a, ma);
    toArray(b, mb);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            CGFloat s = 0;
            // Row i of a times column j of b. With row vectors, p * a * b applies a first.
            for (int k = 0; k < 4; ++k) s += ma[i][k] * mb[k][j];
            mr[i][j] = s;
        }
    return fromArray(mr);
}

CATransform3D CATransform3DTranslate(const CATransform3D& t, CGFloat tx, CGFloat ty, CGFloat tz) {
    // The translation comes first, so point p becomes (p + translation) * t.
    return CATransform3DConcat(CATransform3DMakeTranslation(tx, ty, tz), t);
}
CATransform3D CATransform3DScale(const CATransform3D& t, CGFloat sx, CGFloat sy, CGFloat sz) {
    return CATransform3DConcat(CATransform3DMakeScale(sx, sy, sz), t);
}
CATransform3D CATransform3DRotate(const CATransform3D& t, CGFloat angle, CGFloat x, CGFloat y, CGFloat z) {
    return CATransform3DConcat(CATransform3DMakeRotation(angle, x, y, z), t);
}

CATransform3D CATransform3DInvert(const CATransform3D& t) {
    // Gauss-Jordan elimination with partial pivoting.
    M a, inv;
    toArray(t, a);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) inv[i][j] = i == j ? 1 : 0;
    for (int col = 0; col < 4; ++col) {
        // Picks the row with the largest magnitude in this column, which keeps rounding error
        // small.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // A pivot below 1e-12 is treated as singular, and t is returned unchanged.
        if (std::fabs(a[pivot][col]) < 1e-12) return t;
        // The same swap is made in inv so that both matrices receive the same row operations.
        for (int j = 0; j < 4; ++j) {
            std::swap(a[col][j], a[pivot][j]);
            std::swap(inv[col][j], inv[pivot][j]);
        }
        // Dividing the pivot row makes its diagonal entry 1.
        CGFloat d = a[col][col];
        for (int j = 0; j < 4; ++j) {
            a[col][j] /= d;
            inv[col][j] /= d;
        }
        // Clears this column in every other row. After all four columns, a is the identity and inv
        // holds the inverse.
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            CGFloat f = a[r][col];
            if (f == 0) continue;
            for (int j = 0; j < 4; ++j) {
                a[r][j] -= f * a[col][j];
                inv[r][j] -= f * inv[col][j];
            }
        }
    }
    return fromArray(inv);
}

bool CATransform3DIsAffine(const CATransform3D& t) {
    // True only when z passes through unchanged and there is no perspective: only m11, m12, m21,
    // m22, m41 and m42 may differ from the identity.
    return t.m13 == 0 && t.m14 == 0 && t.m23 == 0 && t.m24 == 0 && t.m31 == 0 && t.m32 == 0 && t.m33 == 1 &&
           t.m34 == 0 && t.m43 == 0 && t.m44 == 1;
}

CGAffineTransform CATransform3DGetAffineTransform(const CATransform3D& t) {
    // Keeps only the 2-D part, so z terms, perspective and z translation are dropped.
    return {t.m11, t.m12, t.m21, t.m22, t.m41, t.m42};
}

CATransform3D CATransform3DMakeAffineTransform(const CGAffineTransform& a) {
    CATransform3D t;
    t.m11 = a.a;
    t.m12 = a.b;
    t.m21 = a.c;
    t.m22 = a.d;
    t.m41 = a.tx;
    t.m42 = a.ty;
    return t;
}

CAPlaneMapping CAPlaneMapping::fromTransform(const CATransform3D& t) {
    CAPlaneMapping m;
    // The z row and z column are dropped because the points lie on z = 0 and only x, y and w are
    // needed afterwards.
    m.h[0][0] = t.m11, m.h[0][1] = t.m12, m.h[0][2] = t.m14;
    m.h[1][0] = t.m21, m.h[1][1] = t.m22, m.h[1][2] = t.m24;
    m.h[2][0] = t.m41, m.h[2][1] = t.m42, m.h[2][2] = t.m44;
    return m;
}

CGPoint CAPlaneMapping::apply(CGPoint p) const {
    CGFloat x = p.x * h[0][0] + p.y * h[1][0] + h[2][0];
    CGFloat y = p.x * h[0][1] + p.y * h[1][1] + h[2][1];
    CGFloat w = p.x * h[0][2] + p.y * h[1][2] + h[2][2];
    // The affine case, where w is exactly 1, skips the division.
    if (w == 1) return {x, y};
    // When w is near zero the point maps to infinity.
    if (std::fabs(w) < 1e-12) return {INFINITY, INFINITY};
    return {x / w, y / w};
}

bool CAPlaneMapping::invert(CAPlaneMapping& out) const {
    const auto& a = h;
    // Cofactor expansion along the first row.
    CGFloat det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                  a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (std::fabs(det) < 1e-12 || !std::isfinite(det)) return false;
    auto& r = out.h;
    // Each entry is a cofactor of the transposed matrix (the adjugate) divided by the determinant.
    r[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
    r[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
    r[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
    r[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / det;
    r[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
    r[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
    r[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
    r[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
    r[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
    return true;
}
