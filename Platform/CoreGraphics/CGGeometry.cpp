/*
 * Provides rectangle and affine-transform arithmetic. Rectangles may have negative sizes, so most
 * operations standardize first to get the minimum corner as the origin. A null rectangle is marked
 * by an infinite origin and checked before any arithmetic; most functions return it unchanged or
 * treat it as absent. Transforms use row vectors, so the order of concatenation matters.
 */
#include "Platform/CoreGraphics/CGGeometry.h"

#include <algorithm>

#include "Platform/Runtime/Value.h"

CGRect CGRectStandardize(const CGRect& r) {
    CGRect s = r;
    // Example: {10, 0, -4, 5} becomes {6, 0, 4, 5}.
    if (s.size.width < 0) {
        s.origin.x += s.size.width;
        s.size.width = -s.size.width;
    }
    if (s.size.height < 0) {
        s.origin.y += s.size.height;
        s.size.height = -s.size.height;
    }
    return s;
}

// Any infinite origin coordinate of either sign counts as null, not only CGRectNull itself.
bool CGRectIsNull(const CGRect& r) { return std::isinf(r.origin.x) || std::isinf(r.origin.y); }

bool CGRectIsEmpty(const CGRect& r) { return CGRectIsNull(r) || r.size.width == 0 || r.size.height == 0; }

bool CGRectContainsPoint(const CGRect& r, CGPoint p) {
    if (CGRectIsEmpty(r)) return false;
    auto s = CGRectStandardize(r);
    // The far edges are excluded: {0, 0, 10, 10} contains (0, 0) but not (10, 5).
    return p.x >= s.origin.x && p.x < s.origin.x + s.size.width && p.y >= s.origin.y && p.y < s.origin.y + s.size.height;
}

bool CGRectContainsRect(const CGRect& outer, const CGRect& inner) {
    // Empty rectangles are not rejected, so a zero-size inner rectangle inside outer counts as
    // contained.
    if (CGRectIsNull(outer) || CGRectIsNull(inner)) return false;
    auto o = CGRectStandardize(outer), i = CGRectStandardize(inner);
    return i.origin.x >= o.origin.x && i.origin.y >= o.origin.y && CGRectGetMaxX(i) <= CGRectGetMaxX(o) &&
           CGRectGetMaxY(i) <= CGRectGetMaxY(o);
}

// Rectangles that only touch give a zero-width intersection, which is empty, so they do not
// intersect.
bool CGRectIntersectsRect(const CGRect& a, const CGRect& b) { return !CGRectIsEmpty(CGRectIntersection(a, b)); }

CGRect CGRectIntersection(const CGRect& a, const CGRect& b) {
    if (CGRectIsNull(a) || CGRectIsNull(b)) return CGRectNull;
    auto sa = CGRectStandardize(a), sb = CGRectStandardize(b);
    CGFloat x0 = std::max(sa.origin.x, sb.origin.x), y0 = std::max(sa.origin.y, sb.origin.y);
    CGFloat x1 = std::min(CGRectGetMaxX(sa), CGRectGetMaxX(sb)), y1 = std::min(CGRectGetMaxY(sa), CGRectGetMaxY(sb));
    // Touching edges (x1 == x0) give a zero-width rectangle rather than null.
    if (x1 < x0 || y1 < y0) return CGRectNull;
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

CGRect CGRectUnion(const CGRect& a, const CGRect& b) {
    // The other rectangle is returned as given, without standardizing.
    if (CGRectIsNull(a)) return b;
    if (CGRectIsNull(b)) return a;
    auto sa = CGRectStandardize(a), sb = CGRectStandardize(b);
    CGFloat x0 = std::min(sa.origin.x, sb.origin.x), y0 = std::min(sa.origin.y, sb.origin.y);
    CGFloat x1 = std::max(CGRectGetMaxX(sa), CGRectGetMaxX(sb)), y1 = std::max(CGRectGetMaxY(sa), CGRectGetMaxY(sb));
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

CGRect CGRectInset(const CGRect& r, CGFloat dx, CGFloat dy) {
    if (CGRectIsNull(r)) return r;
    auto s = CGRectStandardize(r);
    s.origin.x += dx;
    s.origin.y += dy;
    s.size.width -= 2 * dx;
    s.size.height -= 2 * dy;
    // Insetting past the middle gives null: a 10-wide rectangle inset by 6 would be -2 wide. A
    // negative inset grows the rectangle.
    if (s.size.width < 0 || s.size.height < 0) return CGRectNull;
    return s;
}

CGRect CGRectOffset(const CGRect& r, CGFloat dx, CGFloat dy) {
    if (CGRectIsNull(r)) return r;
    return CGRectMake(r.origin.x + dx, r.origin.y + dy, r.size.width, r.size.height);
}

CGRect CGRectIntegral(const CGRect& r) {
    if (CGRectIsNull(r)) return r;
    auto s = CGRectStandardize(r);
    // Rounding outwards makes the result cover the input: {0.5, 0.5, 1, 1} becomes {0, 0, 2, 2}.
    CGFloat x0 = std::floor(s.origin.x), y0 = std::floor(s.origin.y);
    CGFloat x1 = std::ceil(CGRectGetMaxX(s)), y1 = std::ceil(CGRectGetMaxY(s));
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

bool CGRectEqualToRect(const CGRect& a, const CGRect& b) {
    // Two null rectangles are equal whatever their sizes; otherwise {10, 0, -4, 5} equals {6, 0,
    // 4, 5}.
    if (CGRectIsNull(a) || CGRectIsNull(b)) return CGRectIsNull(a) && CGRectIsNull(b);
    return CGRectStandardize(a) == CGRectStandardize(b);
}

CGAffineTransform CGAffineTransformMake(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx, CGFloat ty) {
    return {a, b, c, d, tx, ty};
}
CGAffineTransform CGAffineTransformMakeTranslation(CGFloat tx, CGFloat ty) { return {1, 0, 0, 1, tx, ty}; }
CGAffineTransform CGAffineTransformMakeScale(CGFloat sx, CGFloat sy) { return {sx, 0, 0, sy, 0, 0}; }
CGAffineTransform CGAffineTransformMakeRotation(CGFloat angle) {
    CGFloat c = std::cos(angle), s = std::sin(angle);
    return {c, s, -s, c, 0, 0};
}

CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1, const CGAffineTransform& t2) {
    // This is the row-vector product t1 * t2, so a point goes through t1 first.
    return {t1.a * t2.a + t1.b * t2.c,        t1.a * t2.b + t1.b * t2.d,        t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d,        t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}
CGAffineTransform CGAffineTransformTranslate(const CGAffineTransform& t, CGFloat tx, CGFloat ty) {
    return CGAffineTransformConcat(CGAffineTransformMakeTranslation(tx, ty), t);
}
CGAffineTransform CGAffineTransformScale(const CGAffineTransform& t, CGFloat sx, CGFloat sy) {
    return CGAffineTransformConcat(CGAffineTransformMakeScale(sx, sy), t);
}
CGAffineTransform CGAffineTransformRotate(const CGAffineTransform& t, CGFloat angle) {
    return CGAffineTransformConcat(CGAffineTransformMakeRotation(angle), t);
}

CGAffineTransform CGAffineTransformInvert(const CGAffineTransform& t) {
    CGFloat det = t.a * t.d - t.b * t.c;
    // A singular or non-finite determinant leaves t unchanged.
    if (det == 0 || !std::isfinite(det)) return t;
    CGAffineTransform r;
    r.a = t.d / det;
    r.b = -t.b / det;
    r.c = -t.c / det;
    r.d = t.a / det;
    // The translation part sends the image of the origin, (tx, ty), back to the origin.
    r.tx = -(t.tx * r.a + t.ty * r.c);
    r.ty = -(t.tx * r.b + t.ty * r.d);
    return r;
}

bool CGAffineTransformIsIdentity(const CGAffineTransform& t) { return t == CGAffineTransformIdentity; }

CGPoint CGPointApplyAffineTransform(CGPoint p, const CGAffineTransform& t) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}
CGSize CGSizeApplyAffineTransform(CGSize s, const CGAffineTransform& t) {
    // A size is a vector, so the translation is ignored.
    return {t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}

CGRect CGRectApplyAffineTransform(const CGRect& r, const CGAffineTransform& t) {
    if (CGRectIsNull(r)) return r;
    auto s = CGRectStandardize(r);
    // All four corners are needed because a rotation moves the extremes. A 90-degree rotation of
    // {0, 0, 10, 20} gives {-20, 0, 20, 10}.
    CGPoint pts[4] = {s.origin,
                      {CGRectGetMaxX(s), s.origin.y},
                      {s.origin.x, CGRectGetMaxY(s)},
                      {CGRectGetMaxX(s), CGRectGetMaxY(s)}};
    CGFloat x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (auto& p : pts) {
        auto q = CGPointApplyAffineTransform(p, t);
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

std::string NSStringFromCGPoint(CGPoint p) {
    return "{" + text::formatDouble(p.x) + ", " + text::formatDouble(p.y) + "}";
}
std::string NSStringFromCGSize(CGSize s) {
    return "{" + text::formatDouble(s.width) + ", " + text::formatDouble(s.height) + "}";
}
std::string NSStringFromCGRect(const CGRect& r) {
    return "{" + NSStringFromCGPoint(r.origin) + ", " + NSStringFromCGSize(r.size) + "}";
}
