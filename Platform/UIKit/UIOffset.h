// A horizontal and a vertical displacement in points (what slides move views by).
#pragma once

#include "Platform/CoreGraphics/CGGeometry.h"

struct UIOffset {
    CGFloat horizontal = 0, vertical = 0;
    bool operator==(const UIOffset&) const = default;
};

inline constexpr UIOffset UIOffsetZero{};
inline UIOffset UIOffsetMake(CGFloat horizontal, CGFloat vertical) { return {horizontal, vertical}; }
inline bool UIOffsetEqualToOffset(const UIOffset& a, const UIOffset& b) { return a == b; }
