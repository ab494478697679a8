/*
 * Draws the whole display and keeps the result in one frame surface that lives across calls.
 * drawDisplay paints every window's layer tree through the screen-to-display transform, then the
 * status bar on top. renderFrame remakes the surface only when its scale or size changes, draws
 * into it, and records what the frame was drawn from in the shared Frame. renderFrameIfChanged
 * compares those records with the current state to decide whether a new frame is needed. The
 * snapshot functions always draw a fresh frame first and then copy or encode it.
 */
#include "Platform/Renderer/ScreenRenderer.h"

#include <ctime>
#include <string>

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

// The time of day the status bar shows (on the run loop's clock).
std::string statusBarClock() {
    // The current time is truncated to whole seconds and turned into the local time zone, so a
    // virtual clock in tests also moves the bar's clock.
    std::time_t now = std::time_t(Clock::currentTimeIntervalSince1970());
    std::tm local{};
    localtime_r(&now, &local);
    // "%H:%M" needs six bytes with its terminator, for example "09:05", so eight is enough.
    char clock[8];
    std::strftime(clock, sizeof clock, "%H:%M", &local);
    return clock;
}

// The bar the system draws: black, the device's name at the left, the time of day
// in the middle.
void drawStatusBar(CGContext& ctx, const CGRect& bar, const std::string& clock) {
    ctx.setFillColor(CGColor::white(0));
    ctx.fillRect(bar);
    auto font = UIFont::boldSystemFontOfSize(14);
    CGFloat textHeight = font->lineHeight();
    // The text line is inset 6 points on each side and centred vertically: with a 20-point bar and
    // a 17-point line height it starts 1.5 points down.
    CGRect line = CGRectMake(bar.origin.x + 6, bar.origin.y + (bar.size.height - textHeight) / 2,
                             bar.size.width - 12, textHeight);
    ctx.setFillColor(CGColor::white(1));
    // The string-drawing calls draw into the pushed context, so the push and pop must bracket both
    // calls.
    UIGraphicsPushContext(&ctx);
    drawInRectWithFontLineBreakModeAlignment("iPad", line, *font, UILineBreakModeClip, UITextAlignmentLeft);
    drawInRectWithFontLineBreakModeAlignment(clock, line, *font, UILineBreakModeClip, UITextAlignmentCenter);
    UIGraphicsPopContext();
}

// The kept frame and what it was drawn from.
struct Frame {
    // Made anew by renderFrame whenever it is absent or its scale or size differs from the
    // display's.
    CGContextRef surface;
    // False until a frame finishes drawing, and again after a failed surface creation or
    // invalidateFrame; frameSurface answers nullptr while it is false.
    bool valid = false;
    uint64_t changeCount = 0;
    // Set from the last drawing; while true, renderFrameIfChanged always draws again.
    bool changesWithTime = false;
    UIInterfaceOrientation orientation = UIInterfaceOrientationPortrait;
    bool statusBarHidden = false;
    // Empty while the status bar is hidden, so it is compared only when the bar is shown.
    std::string clock;
};

Frame& frame() {
    static Frame f;
    return f;
}

// Zero or a negative scale stands for the main screen's scale.
double scaleOrScreens(double scale) { return scale > 0 ? scale : UIScreen::mainScreen()->scale(); }

}  // namespace

void ScreenRenderer::drawDisplay(CGContext& ctx, const DisplayGeometry& geometry) {
    // Layout runs before anything is painted: first the pending layers, then each window's tree,
    // so the drawing sees this frame's layout.
    LayerRenderer::install();
    auto app = UIApplication::sharedApplication();
    auto windows = app->windows();
    CALayer::layoutPendingLayers();
    for (auto& w : windows) w->layer()->layoutIfNeeded();
    CGSize size = geometry.size();
    // The whole display is first cleared to black, covering any area the windows leave undrawn.
    ctx.setFillColor(CGColor::white(0));
    ctx.fillRect(CGRectMake(0, 0, size.width, size.height));
    // The screen-to-display transform applies only to the windows; the status bar is drawn
    // afterwards in display coordinates, outside this save and restore.
    ctx.saveGState();
    ctx.concatCTM(geometry.screenToDisplay());
    for (auto& w : windows) LayerRenderer::drawPlacedLayer(*w->layer(), ctx);
    ctx.restoreGState();
    if (!app->isStatusBarHidden()) drawStatusBar(ctx, geometry.statusBarRect(), statusBarClock());
}

CGContext* ScreenRenderer::renderFrame(double scale) {
    scale = scaleOrScreens(scale);
    DisplayGeometry geometry = DisplayGeometry::current();
    Frame& f = frame();
    CGSize size = geometry.size();
    if (!f.surface || f.surface->scale() != scale || f.surface->size().width != size.width ||
        f.surface->size().height != size.height) {
        f.surface = CGContext::createBitmap(size, scale, true);
        f.valid = false;
        // The surface stays null, so the next call tries to make it again.
        if (!f.surface) return nullptr;
    }
    drawDisplay(*f.surface, geometry);
    // Taken after drawing: the layout the drawing ran belongs to this frame.
    f.valid = true;
    f.changeCount = CALayer::changeCount();
    f.changesWithTime = LayerRenderer::lastDrawingChangesWithTime();
    f.orientation = geometry.orientation();
    f.statusBarHidden = UIApplication::sharedApplication()->isStatusBarHidden();
    f.clock = f.statusBarHidden ? std::string() : statusBarClock();
    return f.surface.get();
}

bool ScreenRenderer::renderFrameIfChanged(double scale) {
    const Frame& f = frame();
    auto app = UIApplication::sharedApplication();
    // Every condition must hold to skip the frame; the clock's minute counts only while the bar is
    // shown.
    bool same = f.valid && f.surface && f.surface->scale() == scaleOrScreens(scale) && !f.changesWithTime &&
                f.changeCount == CALayer::changeCount() && f.orientation == app->statusBarOrientation() &&
                f.statusBarHidden == app->isStatusBarHidden() && (f.statusBarHidden || f.clock == statusBarClock());
    // Answers false both when nothing changed and when drawing failed.
    return !same && renderFrame(scale) != nullptr;
}

// Answers nullptr whenever the frame is not valid, including after invalidateFrame.
CGContext* ScreenRenderer::frameSurface() { return frame().valid ? frame().surface.get() : nullptr; }

void ScreenRenderer::invalidateFrame() { frame().valid = false; }

CGImageRef ScreenRenderer::renderDisplay(double scale) {
    // Always draws a new frame; the image is then copied from the surface.
    CGContext* surface = renderFrame(scale);
    return surface ? surface->makeImage() : nullptr;
}

Status ScreenRenderer::writeDisplayPNG(const std::string& path, double scale) {
    auto image = renderDisplay(scale);
    // Error code 1 in the snapshot domain means the frame could not be drawn.
    if (!image) return NSError::make(ViewSnapshot::kErrorDomain, 1, "the display could not be drawn");
    return ViewSnapshot::writePNG(*image, path);
}
