/*
 * Draws the image into an opaque bitmap at scale 1. It then rebuilds each pixel from its green
 * byte into a tightly packed buffer, which becomes a new opaque CGImage of the same width and
 * height.
 */
#include "Libraries/QDUI/Views/UIImage+Greyscale.h"

#include <vector>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/UIKit/UIImage.h"

namespace UIImageGreyscale {

std::shared_ptr<UIImage> grayscaleImage(const UIImage& image) {
    if (!image.CGImage()) return nullptr;
    const int width = int(image.size().width);
    const int height = int(image.size().height);
    // Opaque: drawn over black, each word is 0xFFRRGGBB with straight components.
    auto ctx = CGContext::createBitmap(CGSizeMake(width, height), 1, true);
    if (!ctx) return nullptr;
    ctx->drawImage(CGRectMake(0, 0, width, height), *image.CGImage());
    // The output has exactly width words per row, with no padding.
    std::vector<uint32_t> grey(size_t(width) * size_t(height));
    const uint8_t* rows = ctx->pixelData();
    for (int y = 0; y < height; ++y) {
        // Source rows are stepped by bytesPerRow, which may be more than width * 4, so a row does
        // not start at y * width words.
        const auto* row = reinterpret_cast<const uint32_t*>(rows + size_t(y) * size_t(ctx->bytesPerRow()));
        for (int x = 0; x < width; ++x) {
            // Bits 8 to 15 of 0xFFRRGGBB hold green: 0xFF3080C0 gives 0x80, written out as
            // 0xFF808080.
            const uint32_t green = (row[x] >> 8) & 0xFF;
            grey[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000u | (green << 16) | (green << 8) | green;
        }
    }
    return UIImage::imageWithCGImage(CGImage::create(width, height, std::move(grey), true), 1);
}

}  // namespace UIImageGreyscale
