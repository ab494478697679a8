// Animated GIF data made in tests (include as "Support/CoreGraphics/TestGif.h"; the
// test links GIFLIB through platform_coregraphics).
#pragma once

#include <gif_lib.h>

#include <vector>

#include "Platform/Runtime/Value.h"

// One frame: a rectangle filled with one palette colour over a transparent canvas.
struct TestGifFrame {
    int left, top, width, height;
    int colour;   // palette index: 1 red, 2 green, 3 blue; 0 is transparent
    int delayCs;  // delay in 1/100 s
};

// A GIF of width x height with the frames in order.
inline Bytes makeTestGif(int width, int height, const std::vector<TestGifFrame>& frames) {
    Bytes out;
    auto writer = [](GifFileType* gif, const GifByteType* buf, int len) -> int {
        auto* o = static_cast<Bytes*>(gif->UserData);
        o->insert(o->end(), buf, buf + len);
        return len;
    };
    int err = 0;
    GifFileType* gif = EGifOpen(&out, writer, &err);
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 2, 0, map);
    for (auto& f : frames) {
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, f.delayCs, 0};
        GifByteType ext[4];
        size_t n = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr);
        std::vector<GifPixelType> line(f.width, GifPixelType(f.colour));
        for (int y = 0; y < f.height; ++y) EGifPutLine(gif, line.data(), f.width);
    }
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}
