// An immutable bitmap: width x height pixels of 32 bits, premultiplied alpha,
// stored as native-endian 0xAARRGGBB words (the layout cairo calls ARGB32), so
// bitmap contexts and the renderer use the pixels as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"

class CGImage;
using CGImageRef = std::shared_ptr<const CGImage>;

// A pixel with straight (not premultiplied) components 0...255.
struct CGPixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const CGPixel&) const = default;
};

class CGImage {
public:
    // The largest bitmap accepted from a decoder or a context: 16384 points a side
    // and 64 million pixels, so that a hostile header cannot ask for gigabytes.
    static constexpr int kMaxDimension = 16384;
    static constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;
    static bool sizeIsAcceptable(int64_t width, int64_t height);

    // words: width * height premultiplied ARGB words, row after row.
    static CGImageRef create(int width, int height, std::vector<uint32_t> words, bool opaque = false);
    // A bitmap from straight RGBA bytes (4 per pixel), as decoders produce them.
    static CGImageRef createFromRGBA(int width, int height, const uint8_t* rgba, size_t stride);
    // A bitmap filled with one straight colour.
    static CGImageRef createFilled(int width, int height, CGPixel colour);

    int width() const { return width_; }
    int height() const { return height_; }
    // No pixel has alpha below 255.
    bool isOpaque() const { return opaque_; }
    const std::vector<uint32_t>& words() const { return words_; }

    // Straight components of one pixel; a transparent black pixel outside the bitmap.
    CGPixel pixelAt(int x, int y) const;
    // Straight RGBA bytes of the whole bitmap.
    std::vector<uint8_t> rgbaBytes() const;

    // The part of the image inside rect (pixels), clipped to the image; nullptr when empty.
    CGImageRef createWithImageInRect(const CGRect& rect) const;
    // A copy in which every pixel is the luminance of the original, alpha kept.
    CGImageRef createGrayscaleCopy() const;
    // A copy with every colour component scaled by keep (0 to 1): darker, alpha kept.
    CGImageRef createShadedCopy(double keep) const;

    bool equalPixels(const CGImage& other) const {
        return width_ == other.width_ && height_ == other.height_ && words_ == other.words_;
    }

private:
    CGImage() = default;
    int width_ = 0, height_ = 0;
    bool opaque_ = false;
    std::vector<uint32_t> words_;
};

// Conversions between straight and premultiplied pixels.
uint32_t CGPixelPremultiply(CGPixel p);
CGPixel CGPixelUnpremultiply(uint32_t word);
