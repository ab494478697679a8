/*
 * Encodes a CGImage to PNG through libpng's simplified memory writer, or to JPEG through libjpeg
 * with a memory destination. Both return the encoded bytes, or an NSError in
 * kCGImageDestinationErrorDomain.
 */
#include "Platform/CoreGraphics/CGImageDestination.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "Platform/CoreGraphics/JpegErrorManager.h"
#include <png.h>

Result<Bytes> CGImageEncodePNG(const CGImage& image) {
    // The PNG writer takes straight RGBA, so the premultiplied words are unpremultiplied first.
    auto rgba = image.rgbaBytes();
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(image.width());
    img.height = png_uint_32(image.height());
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer this first call only works out the encoded size; the second call then
    // fills a buffer of that size.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, rgba.data(), 0, nullptr))
        return NSError::make(kCGImageDestinationErrorDomain, 1, std::string("PNG encoding failed: ") + img.message);
    Bytes out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, rgba.data(), 0, nullptr))
        return NSError::make(kCGImageDestinationErrorDomain, 1, std::string("PNG encoding failed: ") + img.message);
    out.resize(size);
    return out;
}

Result<Bytes> CGImageEncodeJPEG(const CGImage& image, double quality) {
    // A NaN or infinite quality falls back to best. 0.75 becomes libjpeg quality 75, and 0 is
    // raised to 1.
    if (!std::isfinite(quality)) quality = 1;
    quality = std::clamp(quality, 0.0, 1.0);
    int w = image.width(), h = image.height();
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    const auto& words = image.words();
    for (size_t i = 0; i < words.size(); ++i) {
        // Premultiplied components are the colour composited over black.
        rgb[3 * i] = uint8_t((words[i] >> 16) & 0xff);
        rgb[3 * i + 1] = uint8_t((words[i] >> 8) & 0xff);
        rgb[3 * i + 2] = uint8_t(words[i] & 0xff);
    }
    jpeg_compress_struct cinfo;
    JpegErrorManager err;
    cinfo.err = err.install();
    // jpeg_mem_dest allocates this buffer, and it is released with free on both the success path
    // and the error path.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // A libjpeg error in any call below returns here through JpegErrorManager::errorExit, carrying
    // the library's message.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return NSError::make(kCGImageDestinationErrorDomain, 1, std::string("JPEG encoding failed: ") + err.message);
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::max(1, int(std::lround(quality * 100))), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = rgb.data() + size_t(cinfo.next_scanline) * size_t(w) * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}
