// Pixel work the layer renderer needs beyond what cairo does: rectangles of device
// pixels, offscreen contexts that line up with a context's pixels, the blurred
// shadow of what was drawn, and drawing a bitmap through a perspective (a plane
// homography), which cairo's affine transforms cannot.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/QuartzCore/CATransform3D.h"

// A rectangle of whole device pixels.
struct DeviceBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    DeviceBox intersection(const DeviceBox& other) const;
    // The smallest box holding the points.
    static DeviceBox around(const std::vector<CGPoint>& points);
};

class RasterEffects {
public:
    // Bitmaps larger than this a side are not made for effects (the effect is left out).
    static constexpr int kMaxSide = 8192;

    // The device pixels the context's clip lets through.
    static DeviceBox clipBox(const CGContext& ctx);
    // The context's user space to device pixels, as a plane mapping (row vectors).
    static CAPlaneMapping userToDevice(const CGContext& ctx);
    // How many device pixels one unit of user space spans (the mean of both axes).
    static double deviceScale(const CGContext& ctx);
    // A transparent context covering the box whose user space is the given context's:
    // drawing into it gives the pixels the same drawing would give in the box.
    static CGContextRef makeAlignedOffscreen(const CGContext& like, const DeviceBox& box);

    // Paints the shadow of what the offscreen holds (its alpha, blurred as CGBlur does,
    // in the colour) and then the offscreen itself onto the context, offset by the
    // device distance.
    static void compositeWithShadow(CGContext& ctx, const CGContext& offscreen, const DeviceBox& box,
                                    const CGColor& shadowColour, CGSize deviceOffset, double deviceRadius);
    // Draws a bitmap through a homography: source pixel coordinates (in units of the
    // bitmap's points, scale pixels each) map to device pixels by toDevice. Only the
    // part inside the box is drawn; points behind the viewer are left out.
    static void drawWarped(CGContext& ctx, const CGImage& source, double scale, const CAPlaneMapping& toDevice,
                           const DeviceBox& box);
};
