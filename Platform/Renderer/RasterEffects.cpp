/*
 * Device-pixel helpers for effects that cairo does not do in one call: integer pixel boxes,
 * offscreen bitmaps aligned to a context's pixel grid, shadows blurred from an offscreen's alpha,
 * and images drawn through a projective plane mapping. clipBox bounds the work,
 * makeAlignedOffscreen gives a bitmap whose pixel (0, 0) is the box's corner, and
 * compositeWithShadow pastes that bitmap back at the box with its shadow under it. drawWarped
 * fills a box pixel by pixel from an image through the mapping's inverse. Compositing and warping
 * set the identity matrix, so boxes and offsets are in device pixels.
 */
#include "Platform/Renderer/RasterEffects.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "Platform/CoreGraphics/CGBlur.h"

// Empty when the boxes do not overlap: {0,0,10,10} with {5,5,10,10} gives {5,5,5,5}.
DeviceBox DeviceBox::intersection(const DeviceBox& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Any non-finite point gives an empty box. Floor and ceil widen the box to whole pixels: x from
// 1.2 to 3.7 gives x 1, width 3.
DeviceBox DeviceBox::around(const std::vector<CGPoint>& points) {
    if (points.empty()) return {};
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (auto& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Kept inside what an int holds; boxes are intersected with the clip afterwards.
    const double limit = 1 << 28;
    x0 = std::clamp(std::floor(x0), -limit, limit), y0 = std::clamp(std::floor(y0), -limit, limit);
    x1 = std::clamp(std::ceil(x1), -limit, limit), y1 = std::clamp(std::ceil(y1), -limit, limit);
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

// Clip extents are in user space; all four corners are mapped, since a rotation can put any of
// them at a device edge, and the box is limited to the surface's pixels.
DeviceBox RasterEffects::clipBox(const CGContext& ctx) {
    cairo_t* cr = ctx.cairo();
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    std::vector<CGPoint> corners{{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
    for (auto& c : corners) cairo_user_to_device(cr, &c.x, &c.y);
    return DeviceBox::around(corners).intersection({0, 0, ctx.pixelWidth(), ctx.pixelHeight()});
}

// Lays the cairo matrix out so that the row vector (x, y, 1) times h gives the device point, as
// drawWarped reads it. The third column is (0, 0, 1), so W is always 1.
CAPlaneMapping RasterEffects::userToDevice(const CGContext& ctx) {
    cairo_matrix_t m;
    cairo_get_matrix(ctx.cairo(), &m);
    CAPlaneMapping p;
    p.h[0][0] = m.xx, p.h[0][1] = m.yx, p.h[0][2] = 0;
    p.h[1][0] = m.xy, p.h[1][1] = m.yy, p.h[1][2] = 0;
    p.h[2][0] = m.x0, p.h[2][1] = m.y0, p.h[2][2] = 1;
    return p;
}

// The square root of the absolute determinant is the mean scale: a uniform ×2 gives determinant 4
// and scale 2, and a rotation leaves it unchanged.
double RasterEffects::deviceScale(const CGContext& ctx) {
    cairo_matrix_t m;
    cairo_get_matrix(ctx.cairo(), &m);
    return std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
}

// Gives null for an empty or oversized box or a failed bitmap. The size is in points at the
// context's scale, so the bitmap spans the box's pixels.
CGContextRef RasterEffects::makeAlignedOffscreen(const CGContext& like, const DeviceBox& box) {
    if (box.empty() || box.width > kMaxSide || box.height > kMaxSide) return nullptr;
    double scale = like.scale();
    auto off = CGContext::createBitmap({box.width / scale, box.height / scale}, scale);
    if (!off) return nullptr;
    cairo_matrix_t m;
    cairo_get_matrix(like.cairo(), &m);
    // Shifting the translation by the box origin makes user coordinates land on the same pixels,
    // less the box offset.
    m.x0 -= box.x;
    m.y0 -= box.y;
    cairo_set_matrix(off->cairo(), &m);
    return off;
}

void RasterEffects::compositeWithShadow(CGContext& ctx, const CGContext& offscreen, const DeviceBox& box,
                                        const CGColor& colour, CGSize offset, double radius) {
    cairo_surface_t* content = cairo_get_target(offscreen.cairo());
    // Flushed before the pixels are read; the alpha is the top byte of each 32-bit pixel.
    cairo_surface_flush(content);
    int w = cairo_image_surface_get_width(content), h = cairo_image_surface_get_height(content);
    int stride = cairo_image_surface_get_stride(content);
    const unsigned char* data = cairo_image_surface_get_data(content);
    std::vector<uint8_t> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) alpha[size_t(y) * size_t(w) + size_t(x)] = uint8_t(row[x] >> 24);
    }
    CGBlur::blurChannel(alpha, w, h, radius);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    int maskStride = cairo_image_surface_get_stride(mask);
    unsigned char* maskData = cairo_image_surface_get_data(mask);
    for (int y = 0; y < h; ++y) std::copy_n(&alpha[size_t(y) * size_t(w)], w, maskData + size_t(y) * size_t(maskStride));
    // Marks the mask as written so cairo reads the new bytes.
    cairo_surface_mark_dirty(mask);

    cairo_t* cr = ctx.cairo();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    // The shadow's alpha is the colour's alpha times the context's alpha, and it is placed at the
    // box moved by the offset in device pixels.
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha * ctx.alpha());
    cairo_mask_surface(cr, mask, box.x + offset.width, box.y + offset.height);
    // The content is painted after the mask, so it lies over its own shadow.
    cairo_set_source_surface(cr, content, box.x, box.y);
    cairo_paint_with_alpha(cr, ctx.alpha());
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

void RasterEffects::drawWarped(CGContext& ctx, const CGImage& source, double scale, const CAPlaneMapping& toDevice,
                               const DeviceBox& box) {
    if (box.empty() || box.width > kMaxSide || box.height > kMaxSide) return;
    CAPlaneMapping back;
    // A mapping that cannot be inverted draws nothing.
    if (!toDevice.invert(back)) return;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) return cairo_surface_destroy(out);
    auto* outData = cairo_image_surface_get_data(out);
    int outStride = cairo_image_surface_get_stride(out);
    const auto& words = source.words();
    const int sw = source.width(), sh = source.height();
    auto texel = [&](int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
        return words[size_t(y) * size_t(sw) + size_t(x)];
    };
    const auto& f = toDevice.h;
    const auto& g = back.h;
    for (int j = 0; j < box.height; ++j) {
        auto* row = reinterpret_cast<uint32_t*>(outData + size_t(j) * size_t(outStride));
        for (int i = 0; i < box.width; ++i) {
            // Each output pixel is sampled at its centre and mapped back into the layer's plane.
            double dx = box.x + i + 0.5, dy = box.y + j + 0.5;
            double X = dx * g[0][0] + dy * g[1][0] + g[2][0];
            double Y = dx * g[0][1] + dy * g[1][1] + g[2][1];
            double W = dx * g[0][2] + dy * g[1][2] + g[2][2];
            // Points where W is nearly zero map to infinity and stay transparent.
            if (std::fabs(W) < 1e-12) continue;
            double px = X / W, py = Y / W;
            // Only points in front of the viewer (positive depth in the forward mapping).
            if (px * f[0][2] + py * f[1][2] + f[2][2] <= 0) continue;
            // Layer points times the image scale give image pixels; subtracting 0.5 aligns them to
            // texel centres.
            double sx = px * scale - 0.5, sy = py * scale - 0.5;
            // Samples down to −1 are kept so edge pixels blend with the transparent texels that
            // texel returns outside the image.
            if (!(sx > -1 && sy > -1 && sx < sw && sy < sh)) continue;
            int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            double fx = sx - x0, fy = sy - y0;
            uint32_t p00 = texel(x0, y0), p10 = texel(x0 + 1, y0), p01 = texel(x0, y0 + 1), p11 = texel(x0 + 1, y0 + 1);
            uint32_t result = 0;
            // Each of the four 8-bit channels is interpolated bilinearly on its own and rounded
            // back into range.
            for (int shift = 0; shift < 32; shift += 8) {
                double c = ((p00 >> shift) & 255) * (1 - fx) * (1 - fy) + ((p10 >> shift) & 255) * fx * (1 - fy) +
                           ((p01 >> shift) & 255) * (1 - fx) * fy + ((p11 >> shift) & 255) * fx * fy;
                result |= uint32_t(std::clamp(std::lround(c), 0L, 255L)) << shift;
            }
            row[i] = result;
        }
    }
    // Marks the pixels as written before the surface is painted in device space with the context's
    // alpha.
    cairo_surface_mark_dirty(out);
    cairo_t* cr = ctx.cairo();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_set_source_surface(cr, out, box.x, box.y);
    cairo_paint_with_alpha(cr, ctx.alpha());
    cairo_restore(cr);
    cairo_surface_destroy(out);
}
