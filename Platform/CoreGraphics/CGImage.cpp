/*
 * Builds and transforms immutable premultiplied-ARGB bitmaps. Every factory funnels into create,
 * which checks the size and word count and works out opacity. The RGBA and fill factories
 * premultiply straight input first, while pixelAt and rgbaBytes unpremultiply on the way out. The
 * crop, grayscale and shade copies derive new word vectors from an existing image and hand them
 * back to create, so each result passes the same checks.
 */
#include "Platform/CoreGraphics/CGImage.h"

#include <algorithm>
#include <cmath>

bool CGImage::sizeIsAcceptable(int64_t width, int64_t height) {
    // The product is formed in int64_t, so it cannot overflow for any accepted side. Both sides at
    // 16384 give 268435456 pixels and are refused, while 16384 x 4096 is exactly kMaxPixels and
    // passes.
    return width > 0 && height > 0 && width <= kMaxDimension && height <= kMaxDimension && width * height <= kMaxPixels;
}

uint32_t CGPixelPremultiply(CGPixel p) {
    // Rounds to the nearest value: r 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    auto mul = [&](uint8_t c) { return uint32_t((c * p.a + 127) / 255); };
    return (uint32_t(p.a) << 24) | (mul(p.r) << 16) | (mul(p.g) << 8) | mul(p.b);
}

CGPixel CGPixelUnpremultiply(uint32_t w) {
    uint8_t a = uint8_t(w >> 24);
    if (a == 0) return {0, 0, 0, 0};
    // Rounds to the nearest value and caps at 255. The premultiplied 100 at alpha 128 returns
    // (25500 + 64) / 128 = 199, so a round trip from 200 can lose one step.
    auto un = [&](uint32_t c) { return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
    return {un((w >> 16) & 0xff), un((w >> 8) & 0xff), un(w & 0xff), a};
}

CGImageRef CGImage::create(int width, int height, std::vector<uint32_t> words, bool opaque) {
    if (!sizeIsAcceptable(width, height) || words.size() != size_t(width) * size_t(height)) return nullptr;
    auto img = std::shared_ptr<CGImage>(new CGImage());
    img->width_ = width;
    img->height_ = height;
    img->words_ = std::move(words);
    // Passing opaque as false does not force the flag false: the words are still scanned, and the
    // flag is set whenever every alpha byte is 0xff.
    img->opaque_ = opaque || std::all_of(img->words_.begin(), img->words_.end(), [](uint32_t w) { return (w >> 24) == 0xff; });
    return img;
}

CGImageRef CGImage::createFromRGBA(int width, int height, const uint8_t* rgba, size_t stride) {
    if (!sizeIsAcceptable(width, height)) return nullptr;
    std::vector<uint32_t> words(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        // stride is in bytes and may exceed width * 4 for padded rows.
        const uint8_t* row = rgba + size_t(y) * stride;
        for (int x = 0; x < width; ++x)
            words[size_t(y) * width + x] = CGPixelPremultiply({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
    }
    return create(width, height, std::move(words));
}

CGImageRef CGImage::createFilled(int width, int height, CGPixel colour) {
    if (!sizeIsAcceptable(width, height)) return nullptr;
    return create(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), CGPixelPremultiply(colour)));
}

CGPixel CGImage::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return CGPixelUnpremultiply(words_[size_t(y) * width_ + x]);
}

std::vector<uint8_t> CGImage::rgbaBytes() const {
    std::vector<uint8_t> out(words_.size() * 4);
    for (size_t i = 0; i < words_.size(); ++i) {
        auto p = CGPixelUnpremultiply(words_[i]);
        out[4 * i] = p.r;
        out[4 * i + 1] = p.g;
        out[4 * i + 2] = p.b;
        out[4 * i + 3] = p.a;
    }
    return out;
}

CGImageRef CGImage::createWithImageInRect(const CGRect& rect) const {
    // Clipping to the bounds keeps the copy loop inside words_. A rect wholly outside the image
    // ends up empty and gives nullptr.
    CGRect r = CGRectIntersection(CGRectIntegral(rect), CGRectMake(0, 0, width_, height_));
    if (CGRectIsEmpty(r)) return nullptr;
    int x0 = int(r.origin.x), y0 = int(r.origin.y), w = int(r.size.width), h = int(r.size.height);
    std::vector<uint32_t> words(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(words_.begin() + (size_t(y0 + y) * width_ + x0), w, words.begin() + size_t(y) * w);
    return create(w, h, std::move(words));
}

namespace {

// Each pixel word mapped on its own, alpha in the top byte.
template <class Map>
std::vector<uint32_t> cgImageMappedWords(const std::vector<uint32_t>& words, Map map) {
    std::vector<uint32_t> out(words.size());
    std::transform(words.begin(), words.end(), out.begin(), map);
    return out;
}

}  // namespace

CGImageRef CGImage::createGrayscaleCopy() const {
    return create(width_, height_, cgImageMappedWords(words_, [](uint32_t w) {
                      // Rec. 601 luma on premultiplied components keeps the premultiplication.
                      double l = 0.299 * ((w >> 16) & 0xff) + 0.587 * ((w >> 8) & 0xff) + 0.114 * (w & 0xff);
                      // Clamping to alpha keeps the component no larger than alpha, as
                      // premultiplied data needs. With alpha 128 and components 128, 0, 0 the luma
                      // is 38.27 and g is 38.
                      uint32_t g = uint32_t(std::lround(std::min(l, double(w >> 24))));
                      return (w & 0xff000000u) | (g << 16) | (g << 8) | g;
                  }),
                  opaque_);
}

CGImageRef CGImage::createShadedCopy(double keep) const {
    // With keep 0.5 a component of 200 becomes 100. opaque_ carries over because alpha is
    // untouched.
    return create(width_, height_, cgImageMappedWords(words_, [keep](uint32_t w) {
                      // Premultiplied components scaled down stay premultiplied.
                      auto shade = [&](int shift) { return uint32_t(std::lround(((w >> shift) & 0xff) * keep)) << shift; };
                      return (w & 0xff000000u) | shade(16) | shade(8) | shade(0);
                  }),
                  opaque_);
}
