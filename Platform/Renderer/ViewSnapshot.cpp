/*
 * Draws a layer or view with the layer renderer into a new bitmap at a scale and encodes images as
 * PNG files written atomically.
 */
#include "Platform/Renderer/ViewSnapshot.h"

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/Renderer/LayerRenderer.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIView.h"

CGImageRef ViewSnapshot::imageOfLayer(CALayer& layer, double scale) {
    LayerRenderer::install();
    // Zero or a negative scale takes the main screen's scale.
    if (scale <= 0) scale = UIScreen::mainScreen()->scale();
    CALayer::layoutPendingLayers();
    layer.layoutIfNeeded();
    // The bitmap covers the layer's bounds; nullptr is answered when it cannot be made.
    auto ctx = CGContext::createBitmap(layer.bounds().size, scale);
    if (!ctx) return nullptr;
    LayerRenderer::drawLayer(layer, *ctx);
    return ctx->makeImage();
}

CGImageRef ViewSnapshot::imageOfView(UIView& view, double scale) { return imageOfLayer(*view.layer(), scale); }

Status ViewSnapshot::writePNG(const CGImage& image, const std::string& path) {
    auto png = CGImageEncodePNG(image);
    // An encoding failure is passed on as it is, and no file is written.
    if (!png.ok()) return png.error();
    // A picture to look at, not something the application keeps: readable by others.
    return AtomicFile::write(path, std::span<const uint8_t>(png->data(), png->size()), 0644);
}
