// Insets and the geometry helpers of the UI kit.
#pragma once

#include "Platform/CoreGraphics/CGGeometry.h"

// Distances inward from each edge of a rectangle, in the same units as CGRect.
struct UIEdgeInsets {
    CGFloat top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const UIEdgeInsets&) const = default;
};

inline constexpr UIEdgeInsets UIEdgeInsetsZero{};
inline UIEdgeInsets UIEdgeInsetsMake(CGFloat top, CGFloat left, CGFloat bottom, CGFloat right) {
    return {top, left, bottom, right};
}
inline bool UIEdgeInsetsEqualToEdgeInsets(const UIEdgeInsets& a, const UIEdgeInsets& b) { return a == b; }
// Moves the origin by left and top, and shrinks each size by the two insets on its axis. For
// example, {0,0,100,50} inset by top 5, left 10, bottom 5, right 10 gives {10,5,80,40}. Negative
// sizes are not clamped.
inline CGRect UIEdgeInsetsInsetRect(const CGRect& r, const UIEdgeInsets& i) {
    return CGRectMake(r.origin.x + i.left, r.origin.y + i.top, r.size.width - i.left - i.right,
                      r.size.height - i.top - i.bottom);
}
