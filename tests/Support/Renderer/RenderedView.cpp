/*
 * Reads pixels from a renderer snapshot, turning point coordinates into pixel coordinates by
 * multiplying by the scale and rounding down. `at` reads one pixel. `countDiffering` and
 * `boundsOfDiffering` walk a rectangle through `forEachPixel`, clipped to the image, and compare
 * each pixel using `pixelNear`. `save` writes the image as a PNG. With no image they give a
 * default pixel, zero, an empty rectangle or an empty path.
 */
#include "Support/Renderer/RenderedView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Platform/Renderer/ViewSnapshot.h"
#include "Platform/UIKit/UIView.h"

bool pixelNear(CGPixel a, CGPixel b, int t) {
    return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t && std::abs(a.a - b.a) <= t;
}

void PrintTo(const CGPixel& p, std::ostream* os) {
    *os << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

// A scale of zero or below becomes 1, so pixel maths neither collapses nor divides by zero.
RenderedView::RenderedView(UIView& view, double scale)
    : image_(ViewSnapshot::imageOfView(view, scale)), scale_(scale > 0 ? scale : 1) {}

RenderedView::RenderedView(CGImageRef image, double scale) : image_(std::move(image)), scale_(scale > 0 ? scale : 1) {}

CGPixel RenderedView::at(double x, double y) const {
    if (!image_) return {};
    return image_->pixelAt(int(std::floor(x * scale_)), int(std::floor(y * scale_)));
}

namespace {

template <class F>
void forEachPixel(const CGImage& image, const CGRect& rect, double scale, F&& f) {
    CGRect r = CGRectStandardize(rect);
    // Partly covered pixels count: x from 1.2 to 3.6 at scale 2 gives pixels 2 up to 8
    // (exclusive), clamped to the image.
    int x0 = std::max(0, int(std::floor(r.origin.x * scale))), y0 = std::max(0, int(std::floor(r.origin.y * scale)));
    int x1 = std::min(image.width(), int(std::ceil(CGRectGetMaxX(r) * scale)));
    int y1 = std::min(image.height(), int(std::ceil(CGRectGetMaxY(r) * scale)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) f(x, y, image.pixelAt(x, y));
}

}  // namespace

int RenderedView::countDiffering(const CGRect& rect, CGPixel colour, int tolerance) const {
    int n = 0;
    if (image_)
        forEachPixel(*image_, rect, scale_, [&](int, int, CGPixel p) { n += pixelNear(p, colour, tolerance) ? 0 : 1; });
    return n;
}

CGRect RenderedView::boundsOfDiffering(const CGRect& rect, CGPixel colour, int tolerance) const {
    // x1 stays -1 when no pixel differs, which selects the empty result.
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
    if (image_)
        forEachPixel(*image_, rect, scale_, [&](int x, int y, CGPixel p) {
            if (pixelNear(p, colour, tolerance)) return;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        });
    if (x1 < 0) return CGRectZero;
    // Turns inclusive pixel bounds back into points: pixels 4..9 at scale 2 give x 2, width 3.
    return CGRectMake(x0 / scale_, y0 / scale_, (x1 - x0 + 1) / scale_, (y1 - y0 + 1) / scale_);
}

std::string RenderedView::save(const std::string& name) const {
    if (!image_) return "";
    const char* env = std::getenv("QD_SNAPSHOT_DIR");
    std::filesystem::path dir = env && *env ? env : QD_TEST_SNAPSHOT_DIR;
    std::error_code ec;
    // The error is ignored; a missing directory then makes writePNG fail, and the result is "".
    std::filesystem::create_directories(dir, ec);
    std::string path = (dir / (name + ".png")).string();
    return ViewSnapshot::writePNG(*image_, path).ok() ? path : "";
}
