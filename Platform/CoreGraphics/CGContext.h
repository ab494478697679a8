// A drawing context on a bitmap (cairo underneath). Coordinates are points with
// the origin at the upper-left corner; a context made for a scale draws each point
// as scale x scale pixels. Drawing state (transform, colours, clip, alpha) is saved
// and restored as a stack.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/CoreGraphics/CGColor.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreGraphics/CGImage.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class CGContext;
using CGContextRef = std::shared_ptr<CGContext>;

enum class CGColorSpace { DeviceRGB, DeviceGray };

class CGContext {
public:
    // A transparent (or, when opaque, black) bitmap of size x scale pixels. nullptr
    // for an empty or oversized bitmap.
    static CGContextRef createBitmap(CGSize size, double scale = 1, bool opaque = false,
                                     CGColorSpace colorSpace = CGColorSpace::DeviceRGB);
    ~CGContext();
    CGContext(const CGContext&) = delete;
    CGContext& operator=(const CGContext&) = delete;

    CGSize size() const { return size_; }
    double scale() const { return scale_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    bool isOpaque() const { return opaque_; }
    CGColorSpace colorSpace() const { return colorSpace_; }

    void saveGState();
    void restoreGState();

    void translateCTM(CGFloat tx, CGFloat ty);
    void scaleCTM(CGFloat sx, CGFloat sy);
    void rotateCTM(CGFloat angle);
    void concatCTM(const CGAffineTransform& t);
    // The user-space transform (without the context's scale).
    CGAffineTransform getCTM() const;

    void setFillColor(const CGColor& c);
    const CGColor& fillColor() const { return states_.back().fill; }
    void setStrokeColor(const CGColor& c);
    void setLineWidth(CGFloat w);
    // Multiplies everything drawn afterwards.
    void setAlpha(CGFloat a);
    CGFloat alpha() const;
    // Fills, strokes and text drawn afterwards cast a shadow first: their shape in the
    // colour, blurred by blur points (a Gaussian of standard deviation blur / 2) and
    // moved by the offset. The offset and blur are in the context's points whatever the
    // transform. No colour (or a clear one) casts none. Part of the saved state.
    void setShadowWithColor(CGSize offset, CGFloat blur, std::optional<CGColor> colour);

    void fillRect(const CGRect& r);
    void strokeRect(const CGRect& r);
    // Makes the rectangle transparent.
    void clearRect(const CGRect& r);
    void fillEllipseInRect(const CGRect& r);

    // Paths.
    void beginPath();
    void moveToPoint(CGFloat x, CGFloat y);
    void addLineToPoint(CGFloat x, CGFloat y);
    void addRect(const CGRect& r);
    // A rectangle with quarter-circle corners of the radius (clamped to half the shorter side).
    void addRoundedRect(const CGRect& r, CGFloat radius);
    // From the current point a line to where a circle of the radius touches the line to
    // (x1, y1), then the arc along that circle to where it touches the line from (x1, y1)
    // to (x2, y2). Without a current point the path starts at (x1, y1); when the three
    // points are on one line (or the radius is 0) it is a line to (x1, y1).
    void addArcToPoint(CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius);
    void closePath();
    void fillPath();
    void strokePath();
    // Intersects the clip with the current path and clears the path.
    void clip();
    void clipToRect(const CGRect& r);

    // Draws the image scaled into the rectangle, upright.
    void drawImage(const CGRect& rect, const CGImage& image);
    // Fills the rectangle with the image repeated from the origin, each copy tileSize large.
    void drawTiledImage(const CGRect& rect, CGSize tileSize, const CGImage& image);

    // A bitmap of what was drawn so far (grey for a grey context).
    CGImageRef makeImage() const;
    // What was drawn so far, without a copy: rows bytesPerRow apart of 0xAARRGGBB words
    // in the machine's byte order, colours premultiplied by alpha (the alpha byte is
    // unused in an opaque context).
    const uint8_t* pixelData() const;
    int bytesPerRow() const;

    // Paints what draw() puts on the cairo context with the fill colour as source
    // (a pattern colour tiles) and the context's alpha: the renderer draws text this way.
    void paintWithFillColor(const std::function<void(cairo_t*)>& draw);

    // For the renderer.
    cairo_t* cairo() const { return cr_; }

private:
    CGContext() = default;
    void applySource(const CGColor& c);
    void paintPath(bool fill);
    void paint(const CGColor& colour, const std::function<void(cairo_t*)>& draw);
    void paintShadow(const CGColor& colour, const std::function<void(cairo_t*)>& draw);

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    CGSize size_;
    double scale_ = 1;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    bool opaque_ = false;
    CGColorSpace colorSpace_ = CGColorSpace::DeviceRGB;
    struct State {
        CGColor fill = CGColor::rgba(0, 0, 0, 1);
        CGColor stroke = CGColor::rgba(0, 0, 0, 1);
        CGFloat lineWidth = 1;
        CGFloat alpha = 1;
        std::optional<CGColor> shadowColour;
        CGSize shadowOffset{};
        CGFloat shadowBlur = 0;
    };
    std::vector<State> states_{State{}};
};
