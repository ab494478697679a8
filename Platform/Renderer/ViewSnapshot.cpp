#include "Platform/Renderer/ViewSnapshot.h"

#include <cstdio>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/Renderer/LayerRenderer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIView.h"

CGImageRef ViewSnapshot::imageOfLayer(CALayer& layer, double scale) {
    LayerRenderer::install();
    if (scale <= 0) scale = UIScreen::mainScreen()->scale();
    CALayer::layoutPendingLayers();
    layer.layoutIfNeeded();
    auto ctx = CGContext::createBitmap(layer.bounds().size, scale);
    if (!ctx) return nullptr;
    LayerRenderer::drawLayer(layer, *ctx);
    return ctx->makeImage();
}

CGImageRef ViewSnapshot::imageOfView(UIView& view, double scale) { return imageOfLayer(*view.layer(), scale); }

Status ViewSnapshot::writePNG(const CGImage& image, const std::string& path) {
    auto png = CGImageEncodePNG(image);
    if (!png.ok()) return png.error();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return NSError::make(kErrorDomain, 2, "cannot write " + path);
    size_t written = std::fwrite(png->data(), 1, png->size(), f);
    bool closed = std::fclose(f) == 0;
    if (written != png->size() || !closed) return NSError::make(kErrorDomain, 3, "cannot write " + path);
    return Ok{};
}
