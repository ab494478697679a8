// A colour as layers and bitmap contexts take it: device RGB components and
// alpha in 0...1, or a pattern image tiled from the origin of what it fills.
#pragma once

#include <memory>

class CGImage;

struct CGColor {
    double red = 0, green = 0, blue = 0, alpha = 1;
    // When set, the colour is this image tiled; the components are ignored.
    std::shared_ptr<const CGImage> pattern;

    static CGColor rgba(double r, double g, double b, double a = 1) { return CGColor{r, g, b, a, nullptr}; }
    static CGColor white(double w, double a = 1) { return CGColor{w, w, w, a, nullptr}; }
    static CGColor clear() { return CGColor{0, 0, 0, 0, nullptr}; }

    bool isPattern() const { return pattern != nullptr; }
    // The same colour with another alpha.
    CGColor withAlpha(double a) const {
        CGColor c = *this;
        c.alpha = a;
        return c;
    }
    bool operator==(const CGColor& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha && pattern == o.pattern;
    }
};
