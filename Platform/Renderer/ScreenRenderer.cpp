#include "Platform/Renderer/ScreenRenderer.h"

#include <ctime>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/Renderer/LayerRenderer.h"
#include "Platform/Renderer/ViewSnapshot.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

// The bar the system draws: black, the device's name at the left, the time of day
// (on the run loop's clock) in the middle.
void drawStatusBar(CGContext& ctx, const CGRect& bar) {
    ctx.setFillColor(CGColor::white(0));
    ctx.fillRect(bar);
    std::time_t now = std::time_t(Clock::currentTimeIntervalSince1970());
    std::tm local{};
    localtime_r(&now, &local);
    char clock[8];
    std::strftime(clock, sizeof clock, "%H:%M", &local);
    auto font = UIFont::boldSystemFontOfSize(14);
    CGFloat textHeight = font->lineHeight();
    CGRect line = CGRectMake(bar.origin.x + 6, bar.origin.y + (bar.size.height - textHeight) / 2,
                             bar.size.width - 12, textHeight);
    ctx.setFillColor(CGColor::white(1));
    UIGraphicsPushContext(&ctx);
    drawInRectWithFontLineBreakModeAlignment("iPad", line, *font, UILineBreakModeClip, UITextAlignmentLeft);
    drawInRectWithFontLineBreakModeAlignment(clock, line, *font, UILineBreakModeClip, UITextAlignmentCenter);
    UIGraphicsPopContext();
}

}  // namespace

void ScreenRenderer::drawDisplay(CGContext& ctx, const DisplayGeometry& geometry) {
    LayerRenderer::install();
    auto app = UIApplication::sharedApplication();
    auto windows = app->windows();
    CALayer::layoutPendingLayers();
    for (auto& w : windows) w->layer()->layoutIfNeeded();
    CGSize size = geometry.size();
    ctx.setFillColor(CGColor::white(0));
    ctx.fillRect(CGRectMake(0, 0, size.width, size.height));
    ctx.saveGState();
    ctx.concatCTM(geometry.screenToDisplay());
    for (auto& w : windows) LayerRenderer::drawPlacedLayer(*w->layer(), ctx);
    ctx.restoreGState();
    if (!app->isStatusBarHidden()) drawStatusBar(ctx, geometry.statusBarRect());
}

CGImageRef ScreenRenderer::renderDisplay(double scale) {
    if (scale <= 0) scale = UIScreen::mainScreen()->scale();
    DisplayGeometry geometry = DisplayGeometry::current();
    auto ctx = CGContext::createBitmap(geometry.size(), scale, true);
    if (!ctx) return nullptr;
    drawDisplay(*ctx, geometry);
    return ctx->makeImage();
}

Status ScreenRenderer::writeDisplayPNG(const std::string& path, double scale) {
    auto image = renderDisplay(scale);
    if (!image) return NSError::make(ViewSnapshot::kErrorDomain, 1, "the display could not be drawn");
    return ViewSnapshot::writePNG(*image, path);
}
