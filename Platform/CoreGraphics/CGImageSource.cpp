/*
 * Recognises image data by its leading bytes and decodes PNG, JPEG or GIF into a CGImageSource of
 * frames with delays. createWithData dispatches on typeOfData to one decoder per format. Each
 * decoder checks the declared size against CGImage::sizeIsAcceptable before allocating pixel
 * memory, then hands straight RGBA bytes or ARGB words to CGImage. GIF frames are composited in
 * file order on a shared canvas, so each frame is a full picture. Library failures come back as
 * NSError codes.
 */
#include "Platform/CoreGraphics/CGImageSource.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>

#include "Platform/CoreGraphics/JpegErrorManager.h"
#include <png.h>

namespace {

std::shared_ptr<NSError> imageError(int code, const std::string& message) {
    return NSError::make(kCGImageSourceErrorDomain, code, message);
}

}  // namespace

std::string CGImageSource::typeOfData(const uint8_t* d, size_t n) {
    // The eight-byte PNG signature; data shorter than a signature cannot match and falls through
    // to "".
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (n >= 8 && std::memcmp(d, png, 8) == 0) return "public.png";
    if (n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff) return "public.jpeg";
    if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0)) return "com.compuserve.gif";
    return "";
}

Result<std::shared_ptr<CGImageSource>> CGImageSource::createWithData(const Bytes& data) {
    return createWithData(data.data(), data.size());
}

Result<std::shared_ptr<CGImageSource>> CGImageSource::createWithData(const uint8_t* data, size_t size) {
    auto type = typeOfData(data, size);
    if (type == "public.png") return decodePNG(data, size);
    if (type == "public.jpeg") return decodeJPEG(data, size);
    if (type == "com.compuserve.gif") return decodeGIF(data, size);
    return imageError(UnknownType, "image data of an unknown type");
}

double CGImageSource::delayAtIndex(size_t index) const {
    double d = unclampedDelayAtIndex(index);
    // The small epsilon catches a one-centisecond GIF delay, 1 / 100.0. A delay of 0 or 0.01 s
    // reads as 0.1 s, while 0.02 s stays 0.02 s.
    return d <= 0.01 + 1e-9 ? 0.1 : d;
}

// ---------------------------------------------------------------- PNG

Result<std::shared_ptr<CGImageSource>> CGImageSource::decodePNG(const uint8_t* data, size_t size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // The begin call reads only the header, so the size check below runs before any pixel buffer
    // exists.
    if (!png_image_begin_read_from_memory(&image, data, size))
        return imageError(CorruptData, std::string("damaged PNG data: ") + image.message);
    if (!CGImage::sizeIsAcceptable(image.width, image.height)) {
        png_image_free(&image);
        return imageError(TooLarge, "PNG image too large");
    }
    image.format = PNG_FORMAT_RGBA;
    // With the format set to RGBA this is width * height * 4 bytes with rows packed, which matches
    // the stride passed to createFromRGBA.
    std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
        png_image_free(&image);
        return imageError(CorruptData, std::string("damaged PNG data: ") + image.message);
    }
    auto src = std::make_shared<CGImageSource>();
    src->type_ = "public.png";
    src->frames_.push_back({CGImage::createFromRGBA(int(image.width), int(image.height), buffer.data(), image.width * 4), 0});
    return src;
}

// ---------------------------------------------------------------- JPEG

Result<std::shared_ptr<CGImageSource>> CGImageSource::decodeJPEG(const uint8_t* data, size_t size) {
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    cinfo.err = err.install();
    // Everything that must be freed on a decoding error lives outside the jump.
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return imageError(CorruptData, std::string("damaged JPEG data: ") + err.message);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, (unsigned long)size);
    jpeg_read_header(&cinfo, TRUE);
    // The size is checked after the header and before jpeg_start_decompress, so an oversized image
    // allocates nothing.
    if (!CGImage::sizeIsAcceptable(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return imageError(TooLarge, "JPEG image too large");
    }
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // Both branches give four components per pixel, so row holds width * 4 bytes and the RGBA
    // branch can copy it whole.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    int w = int(cinfo.output_width), h = int(cinfo.output_height);
    pixels.resize(size_t(w) * size_t(h) * 4);
    row.resize(size_t(w) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        size_t y = cinfo.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        uint8_t* out = pixels.data() + y * size_t(w) * 4;
        if (cmyk) {
            // Adobe writes CMYK inverted; each channel times K gives RGB.
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = row.data() + 4 * x;
                // Channels 255, 128, 0 with K 255 give 255, 128, 0; with K 0 every channel is 0.
                out[4 * x] = uint8_t(p[0] * p[3] / 255);
                out[4 * x + 1] = uint8_t(p[1] * p[3] / 255);
                out[4 * x + 2] = uint8_t(p[2] * p[3] / 255);
                out[4 * x + 3] = 255;
            }
        } else {
            std::memcpy(out, row.data(), size_t(w) * 4);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    auto src = std::make_shared<CGImageSource>();
    src->type_ = "public.jpeg";
    src->frames_.push_back({CGImage::createFromRGBA(w, h, pixels.data(), size_t(w) * 4), 0});
    return src;
}

// ---------------------------------------------------------------- GIF

namespace {

struct GifReader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

int gifRead(GifFileType* gif, GifByteType* buf, int len) {
    auto* r = static_cast<GifReader*>(gif->UserData);
    // A request past the end is shortened to the remaining bytes, so giflib sees a short read
    // rather than reading beyond the data.
    size_t n = std::min(size_t(len < 0 ? 0 : len), r->size - r->pos);
    std::memcpy(buf, r->data + r->pos, n);
    r->pos += n;
    return int(n);
}

}  // namespace

Result<std::shared_ptr<CGImageSource>> CGImageSource::decodeGIF(const uint8_t* data, size_t size) {
    GifReader reader{data, size};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, gifRead, &error);
    if (!gif) return imageError(CorruptData, "damaged GIF data");
    // Closes the GIF handle on every return after a successful open.
    struct Closer {
        GifFileType* g;
        ~Closer() {
            int e = 0;
            DGifCloseFile(g, &e);
        }
    } closer{gif};
    int canvasW = gif->SWidth, canvasH = gif->SHeight;
    // The canvas size is checked before DGifSlurp decodes any raster.
    if (!CGImage::sizeIsAcceptable(canvasW, canvasH)) return imageError(TooLarge, "GIF image too large");
    // A partial decode is kept as long as at least one image was read.
    if (DGifSlurp(gif) != GIF_OK && gif->ImageCount == 0) return imageError(CorruptData, "damaged GIF data");
    if (gif->ImageCount <= 0) return imageError(CorruptData, "GIF without images");
    // All frames together stay within the same pixel budget as one large image.
    if (int64_t(gif->ImageCount) * canvasW * canvasH > CGImage::kMaxPixels)
        return imageError(TooLarge, "GIF animation too large");

    auto src = std::make_shared<CGImageSource>();
    src->type_ = "com.compuserve.gif";
    src->loopCount_ = 1;
    // NETSCAPE2.0 application extension: the loop count.
    for (int i = 0; i < gif->ImageCount && src->loopCount_ == 1; ++i) {
        const SavedImage& s = gif->SavedImages[i];
        for (int e = 0; e + 1 < s.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = s.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount >= 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0) {
                const ExtensionBlock& sub = s.ExtensionBlocks[e + 1];
                // A first sub-block byte of 1 marks a loop count, stored little-endian: bytes 1,
                // 5, 0 give 5.
                if (sub.ByteCount >= 3 && sub.Bytes[0] == 1) src->loopCount_ = sub.Bytes[1] | (sub.Bytes[2] << 8);
            }
        }
    }

    // The canvas starts fully transparent and carries its pixels from frame to frame.
    std::vector<uint32_t> canvas(size_t(canvasW) * canvasH, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& s = gif->SavedImages[i];
        // These defaults hold when the frame has no graphics control data: no disposal, no
        // transparent index and zero delay.
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif, i, &gcb);
        const ColorMapObject* map = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : gif->SColorMap;
        std::vector<uint32_t> previous;
        // A snapshot taken before drawing lets DISPOSE_PREVIOUS restore the canvas afterwards.
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) previous = canvas;
        int left = s.ImageDesc.Left, top = s.ImageDesc.Top, w = s.ImageDesc.Width, h = s.ImageDesc.Height;
        if (s.RasterBits && map && w > 0 && h > 0) {
            for (int y = 0; y < h; ++y) {
                int cy = top + y;
                if (cy < 0 || cy >= canvasH) continue;
                for (int x = 0; x < w; ++x) {
                    int cx = left + x;
                    if (cx < 0 || cx >= canvasW) continue;
                    int index = s.RasterBits[size_t(y) * w + x];
                    // A transparent or out-of-palette index leaves the canvas pixel as earlier
                    // frames left it.
                    if (index == gcb.TransparentColor || index >= map->ColorCount) continue;
                    const GifColorType& c = map->Colors[index];
                    // An opaque colour is the same premultiplied or straight, so it is written as
                    // a word directly.
                    canvas[size_t(cy) * canvasW + cx] = 0xff000000u | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
                }
            }
        }
        // The canvas is copied into the frame, so later drawing does not change it. The delay is
        // in hundredths of a second, so 10 becomes 0.1 s.
        src->frames_.push_back({CGImage::create(canvasW, canvasH, canvas), gcb.DelayTime / 100.0});
        // Disposal runs after the frame is stored, so it only affects later frames.
        // DISPOSE_BACKGROUND clears the frame's rectangle, clipped to the canvas, to transparent.
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = std::max(0, top); y < std::min(canvasH, top + h); ++y)
                for (int x = std::max(0, left); x < std::min(canvasW, left + w); ++x) canvas[size_t(y) * canvasW + x] = 0;
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = std::move(previous);
        }
    }
    return src;
}
