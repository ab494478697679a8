/*
 * Draws a layer tree into a Cairo-backed CGContext. Each outermost draw opens a pass that fixes
 * one media time and records whether anything drawn changes with time; lastDrawingChangesWithTime
 * reports that record afterwards. drawPlaced takes a layer's presentation copy while it has
 * animations and builds its placement as a plane homography. An affine placement is concatenated
 * onto the context; otherwise drawWarped renders the layer flat offscreen and maps the bitmap
 * through the homography. drawOwn adds opacity and shadow around drawBody, which paints the
 * background, contents, view drawing, sublayers by zPosition and border.
 */
#include "Platform/Renderer/LayerRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/QuartzCore/CAClock.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/Renderer/PangoTextDrawer.h"
#include "Platform/Renderer/PlatformViewPainter.h"
#include "Platform/Renderer/RasterEffects.h"
#include "Platform/UIKit/UIView.h"

namespace {

// One drawing from its outermost call.
struct Pass {
    // One media time shared by every layer in the pass, so all animations are sampled at the same
    // instant.
    double now = 0;
    // Set when an animation is still running or a view's painting changes with time. It is read
    // back through lastDrawingChangesWithTime after the pass.
    bool changesWithTime = false;
};
Pass* activePass = nullptr;
bool lastChangesWithTime = false;

// Runs the drawing inside a pass (a drawing started from within another joins it).
template <class F>
void inPass(F&& draw) {
    // A nested draw reuses the outer pass and leaves lastChangesWithTime alone.
    if (activePass) return draw(*activePass);
    Pass pass;
    pass.now = CACurrentMediaTime();
    activePass = &pass;
    draw(pass);
    activePass = nullptr;
    lastChangesWithTime = pass.changesWithTime;
}

// Row-vector 3x3 product: a applied first.
CAPlaneMapping concat(const CAPlaneMapping& a, const CAPlaneMapping& b) {
    CAPlaneMapping r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.h[i][j] = a.h[i][0] * b.h[0][j] + a.h[i][1] * b.h[1][j] + a.h[i][2] * b.h[2][j];
    return r;
}

CAPlaneMapping translation(double tx, double ty) {
    CAPlaneMapping m;
    // The offset sits in the bottom row, the row multiplied by the 1 in [x y 1].
    m.h[2][0] = tx, m.h[2][1] = ty;
    return m;
}

// The layer as seen now: the presentation copy while it has animations.
const CALayer& seenNow(CALayer& model, std::shared_ptr<CALayer>& holder, Pass& pass) {
    if (model.animations().empty()) return model;
    for (auto& [key, animation] : model.animations())
        if (!animation->isFinished() && pass.now <= animation->endTime()) pass.changesWithTime = true;
    // holder owns the presentation copy, which keeps the returned reference valid within the
    // caller's scope.
    holder = model.presentationLayerAtTime(pass.now);
    return *holder;
}

// From the layer's own space into its superlayer's.
CAPlaneMapping placement(const CALayer& look) {
    const CGRect& b = look.bounds();
    CGPoint a = look.anchorPoint();
    // Moves the anchor point to the origin. For bounds (0,0,100,50) and anchor (0.5,0.5) this is
    // (-50,-25), so the transform turns about the anchor before position moves the layer into
    // place.
    auto m = translation(-b.origin.x - a.x * b.size.width, -b.origin.y - a.y * b.size.height);
    if (!CATransform3DIsIdentity(look.transform())) m = concat(m, CAPlaneMapping::fromTransform(look.transform()));
    return concat(m, translation(look.position().x, look.position().y));
}

bool hasShadow(const CALayer& look) {
    return look.shadowOpacity() > 0 && look.shadowColor() && look.shadowColor()->alpha > 0;
}

void drawPlaced(CALayer& model, CGContext& ctx, Pass& pass);

// Background, clip, contents, the view's drawing, sublayers and border, in the layer's space.
void drawBody(CALayer& model, const CALayer& look, CGContext& ctx, Pass& pass) {
    const CGRect b = look.bounds();
    // Only a layer whose delegate is a UIView gets the view painter's background, content and
    // overlay.
    auto* view = dynamic_cast<UIView*>(model.delegate());
    if (view && PlatformViewPainter::changesWithTime(*view)) pass.changesWithTime = true;
    if (const auto& bg = look.backgroundColor(); bg && (bg->isPattern() || bg->alpha > 0)) {
        ctx.setFillColor(*bg);
        ctx.beginPath();
        ctx.addRoundedRect(b, look.cornerRadius());
        ctx.fillPath();
    }
    // This outer save limits the masksToBounds clip to contents, view drawing and sublayers; the
    // border, drawn after the restore, is not clipped.
    ctx.saveGState();
    if (look.masksToBounds()) {
        ctx.beginPath();
        ctx.addRoundedRect(b, look.cornerRadius());
        ctx.clip();
    }
    if (const auto& contents = model.contents()) {
        // Pixel size divided by contentsScale gives the size in points, so a 200x100 image at
        // scale 2 is 100x50.
        CGSize size{contents->width() / look.contentsScale(), contents->height() / look.contentsScale()};
        ctx.drawImage(CALayer::contentsRectForGravity(look.contentsGravity(), b, size), *contents);
    }
    // What a view draws stays inside its bounds, as its backing store would.
    ctx.saveGState();
    ctx.clipToRect(b);
    if (view) PlatformViewPainter::paintBackground(*view, ctx);
    model.drawInContext(ctx);
    if (view) PlatformViewPainter::paintContent(*view, ctx);
    ctx.restoreGState();
    model.clearNeedsDisplay();

    auto sublayers = model.sublayers();
    // stable_sort keeps the original order among equal zPosition values, so later siblings still
    // draw on top.
    std::stable_sort(sublayers.begin(), sublayers.end(),
                     [](const auto& x, const auto& y) { return x->zPosition() < y->zPosition(); });
    for (auto& s : sublayers) drawPlaced(*s, ctx, pass);
    if (view) PlatformViewPainter::paintOverlay(*view, ctx);
    ctx.restoreGState();

    if (look.borderWidth() > 0 && look.borderColor() && look.borderColor()->alpha > 0) {
        CGFloat w = look.borderWidth();
        ctx.setStrokeColor(*look.borderColor());
        ctx.setLineWidth(w);
        ctx.beginPath();
        // The rectangle is inset by half the line width so the stroke stays inside the bounds. The
        // radius shrinks by the same amount and is clamped at 0.
        ctx.addRoundedRect(CGRectInset(b, w / 2, w / 2), std::max<CGFloat>(0, look.cornerRadius() - w / 2));
        ctx.strokePath();
    }
}

// The layer with its shadow and opacity, in its own space.
void drawOwn(CALayer& model, const CALayer& look, CGContext& ctx, Pass& pass) {
    double opacity = std::clamp<double>(look.opacity(), 0, 1);
    cairo_t* cr = ctx.cairo();
    // Below full opacity, the layer is drawn into a group and painted once with alpha, so its
    // overlapping parts do not show through each other.
    if (opacity < 1) cairo_push_group(cr);
    bool drawn = false;
    if (hasShadow(look)) {
        DeviceBox box = RasterEffects::clipBox(ctx);
        // When no offscreen can be made, the body is drawn without a shadow.
        if (auto off = RasterEffects::makeAlignedOffscreen(ctx, box)) {
            drawBody(model, look, *off, pass);
            double ox = look.shadowOffset().width, oy = look.shadowOffset().height;
            // The offset is given in user space and is converted to device units for the
            // compositing.
            cairo_user_to_device_distance(cr, &ox, &oy);
            // The shadow's alpha is the colour's alpha times shadowOpacity.
            CGColor colour = look.shadowColor()->withAlpha(look.shadowColor()->alpha * look.shadowOpacity());
            RasterEffects::compositeWithShadow(ctx, *off, box, colour, {ox, oy},
                                               look.shadowRadius() * RasterEffects::deviceScale(ctx));
            drawn = true;
        }
    }
    if (!drawn) drawBody(model, look, ctx, pass);
    if (opacity < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    }
}

// A layer turned in perspective: drawn flat offscreen, then through its homography.
void drawWarped(CALayer& model, const CALayer& look, const CAPlaneMapping& toSuper, CGContext& ctx, Pass& pass) {
    const CGRect b = look.bounds();
    if (b.size.width <= 0 || b.size.height <= 0) return;
    // Maps offscreen points, whose origin is at the bounds corner, into device space.
    CAPlaneMapping toDevice = concat(concat(translation(b.origin.x, b.origin.y), toSuper),
                                     RasterEffects::userToDevice(ctx));
    std::vector<CGPoint> corners;
    for (CGPoint c : {CGPoint{0, 0}, CGPoint{b.size.width, 0}, CGPoint{0, b.size.height}, CGPoint{b.size.width, b.size.height}}) {
        const auto& h = toDevice.h;
        // w is the homogeneous coordinate. A value of zero or below means the corner is at or
        // behind the viewer.
        double w = c.x * h[0][2] + c.y * h[1][2] + h[2][2];
        // A layer reaching behind the viewer is not drawn.
        if (w <= 1e-9) return;
        corners.push_back(toDevice.apply(c));
    }
    DeviceBox box = DeviceBox::around(corners).intersection(RasterEffects::clipBox(ctx));
    if (box.empty()) return;
    // Enough source pixels for the larger of the context's scale and the quad's magnification.
    double quadArea = 0;
    // Shoelace formula over corners in the order 0, 1, 3, 2, which walks around the quad's edges
    // rather than across its diagonal.
    for (int i = 0, order[4] = {0, 1, 3, 2}; i < 4; ++i) {
        CGPoint p = corners[size_t(order[i])], q = corners[size_t(order[(i + 1) % 4])];
        quadArea += p.x * q.y - q.x * p.y;
    }
    // The square root of device area over bounds area is the linear magnification. For example, a
    // 100x100 layer covering 40000 device pixels needs a scale of 2.
    double scale = std::max(RasterEffects::deviceScale(ctx),
                            std::sqrt(std::fabs(quadArea) / 2 / (b.size.width * b.size.height)));
    // Capped so that the longer side stays within kMaxSide pixels.
    scale = std::min(scale, RasterEffects::kMaxSide / std::max(b.size.width, b.size.height));
    auto off = CGContext::createBitmap(b.size, scale);
    if (!off) return;
    // The bitmap starts at the bounds origin, matching the translation folded into toDevice.
    off->translateCTM(-b.origin.x, -b.origin.y);
    drawOwn(model, look, *off, pass);
    auto image = off->makeImage();
    // Pixels per point are taken from the bitmap as actually made.
    if (image) RasterEffects::drawWarped(ctx, *image, off->pixelWidth() / b.size.width, toDevice, box);
}

void drawPlaced(CALayer& model, CGContext& ctx, Pass& pass) {
    std::shared_ptr<CALayer> holder;
    const CALayer& look = seenNow(model, holder, pass);
    // Written as !(opacity > 0) so that a NaN opacity is skipped as well.
    if (look.isHidden() || !(look.opacity() > 0)) return;
    CAPlaneMapping m = placement(look);
    const auto& h = m.h;
    // With no perspective column, the mapping is affine up to the factor h22, which is divided
    // out.
    if (h[0][2] == 0 && h[1][2] == 0 && h[2][2] != 0) {
        double k = 1 / h[2][2];
        CGAffineTransform t{h[0][0] * k, h[0][1] * k, h[1][0] * k, h[1][1] * k, h[2][0] * k, h[2][1] * k};
        double det = t.a * t.d - t.b * t.c;
        // A layer squeezed to a line (a scale of 0) shows nothing.
        if (!(std::fabs(det) > 1e-12) || !std::isfinite(det) || !std::isfinite(t.tx) || !std::isfinite(t.ty)) return;
        ctx.saveGState();
        ctx.concatCTM(t);
        drawOwn(model, look, ctx, pass);
        ctx.restoreGState();
        return;
    }
    drawWarped(model, look, m, ctx, pass);
}

void render(CALayer& layer, CGContext& ctx) { LayerRenderer::drawLayer(layer, ctx); }

}  // namespace

void LayerRenderer::install() {
    // Registers render as the layer drawing hook and also installs text drawing.
    CALayer::setRenderer(&render);
    PangoTextDrawer::install();
}

void LayerRenderer::drawLayer(CALayer& layer, CGContext& ctx) {
    inPass([&](Pass& pass) {
        std::shared_ptr<CALayer> holder;
        const CALayer& look = seenNow(layer, holder, pass);
        ctx.saveGState();
        // Puts the layer's bounds origin at the context origin. Position and transform are ignored
        // here, unlike in drawPlacedLayer.
        ctx.translateCTM(-look.bounds().origin.x, -look.bounds().origin.y);
        drawOwn(layer, look, ctx, pass);
        ctx.restoreGState();
    });
}

void LayerRenderer::drawPlacedLayer(CALayer& layer, CGContext& ctx) {
    // Draws the layer with its placement into its superlayer's space.
    inPass([&](Pass& pass) { drawPlaced(layer, ctx, pass); });
}

bool LayerRenderer::lastDrawingChangesWithTime() { return lastChangesWithTime; }
