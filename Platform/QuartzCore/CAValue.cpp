/*
 * Interpolates and prints the animatable values held in a variant. interpolate blends matching
 * kinds field by field. Two affine transforms are first split into scale, rotation and
 * translation, so that a turn passes through the angles in between. Mixed kinds, pattern colours
 * and any other kind instead switch from a to b at t = 1.
 */
#include "Platform/QuartzCore/CAValue.h"

#include <cmath>

#include "Platform/Runtime/Value.h"

namespace {

double lerp(double a, double b, double t) { return a + (b - a) * t; }

struct Affine2D {
    double sx, sy, angle, tx, ty;
};

Affine2D decompose(const CATransform3D& m) {
    // sx is the length of the first row and angle is its direction. sy comes from the determinant,
    // so a reflection shows as a negative sy. For a quarter turn scaled by 2: m11 = 0 and m12 = 2,
    // so sx = 2, angle = pi/2 and det = 4, which gives sy = 2.
    double sx = std::hypot(m.m11, m.m12);
    double angle = std::atan2(m.m12, m.m11);
    double det = m.m11 * m.m22 - m.m12 * m.m21;
    // When the first row is zero, det / sx would divide by zero, so sy falls back to the length of
    // the second row.
    double sy = sx == 0 ? std::hypot(m.m21, m.m22) : det / sx;
    return {sx, sy, angle, m.m41, m.m42};
}

CATransform3D compose(const Affine2D& d) {
    // Scale first, then rotation, matching how decompose reads them. Translation is assigned
    // directly because both parts have none.
    CGAffineTransform t = CGAffineTransformMakeScale(d.sx, d.sy);
    t = CGAffineTransformConcat(t, CGAffineTransformMakeRotation(d.angle));
    t.tx = d.tx;
    t.ty = d.ty;
    return CATransform3DMakeAffineTransform(t);
}

}  // namespace

CAValue CAValue::interpolate(const CAValue& a, const CAValue& b, double t) {
    // Different kinds do not blend: the result is a until t reaches 1, then b.
    if (a.v_.index() != b.v_.index()) return t < 1 ? a : b;
    if (a.isNumber()) return lerp(a.number(), b.number(), t);
    if (a.isPoint()) return CGPoint{lerp(a.point().x, b.point().x, t), lerp(a.point().y, b.point().y, t)};
    if (a.isSize()) return CGSize{lerp(a.size().width, b.size().width, t), lerp(a.size().height, b.size().height, t)};
    if (a.isRect()) {
        CGRect ra = a.rect(), rb = b.rect();
        return CGRectMake(lerp(ra.origin.x, rb.origin.x, t), lerp(ra.origin.y, rb.origin.y, t),
                          lerp(ra.size.width, rb.size.width, t), lerp(ra.size.height, rb.size.height, t));
    }
    if (a.isColor()) {
        CGColor ca = a.color(), cb = b.color();
        // Pattern colours cannot be blended channel by channel, so they switch like mismatched
        // kinds.
        if (ca.pattern || cb.pattern) return t < 1 ? a : b;
        return CGColor::rgba(lerp(ca.red, cb.red, t), lerp(ca.green, cb.green, t), lerp(ca.blue, cb.blue, t),
                             lerp(ca.alpha, cb.alpha, t));
    }
    if (a.isTransform()) {
        CATransform3D ta = a.transform(), tb = b.transform();
        if (CATransform3DIsAffine(ta) && CATransform3DIsAffine(tb)) {
            Affine2D da = decompose(ta), db = decompose(tb);
            return compose({lerp(da.sx, db.sx, t), lerp(da.sy, db.sy, t), lerp(da.angle, db.angle, t),
                            lerp(da.tx, db.tx, t), lerp(da.ty, db.ty, t)});
        }
        CATransform3D r;
        const CGFloat* pa = &ta.m11;
        const CGFloat* pb = &tb.m11;
        CGFloat* pr = &r.m11;
        // A non-affine pair blends all sixteen entries in memory order.
        for (int i = 0; i < 16; ++i) pr[i] = lerp(pa[i], pb[i], t);
        return r;
    }
    return t < 1 ? a : b;
}

std::string CAValue::description() const {
    if (isNumber()) return text::formatDouble(number());
    if (isPoint()) return NSStringFromCGPoint(point());
    if (isSize()) return NSStringFromCGSize(size());
    if (isRect()) return NSStringFromCGRect(rect());
    if (isColor()) {
        auto c = color();
        return "rgba(" + text::formatDouble(c.red) + ", " + text::formatDouble(c.green) + ", " +
               text::formatDouble(c.blue) + ", " + text::formatDouble(c.alpha) + ")";
    }
    if (isTransform()) {
        auto t = transform();
        const CGFloat* p = &t.m11;
        std::string s = "[";
        // Entries are printed row by row with spaces between them and no space before the first.
        for (int i = 0; i < 16; ++i) s += (i ? " " : "") + text::formatDouble(p[i]);
        return s + "]";
    }
    return "nil";
}
