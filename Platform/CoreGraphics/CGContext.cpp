/*
 * Draws into a cairo image surface and keeps its own stack of drawing state (colours, line width,
 * alpha, shadow) beside cairo's save stack. createBitmap sizes the surface as points times scale
 * and pre-scales cairo's matrix, so every later call works in points. Fills, strokes and text go
 * through paint(): it first casts the state's shadow through paintShadow, then sets the source and
 * applies the state alpha. saveGState and restoreGState move cairo's stack and states_ together,
 * so the two always have the same depth. pixelData and makeImage flush the surface before reading
 * its memory.
 */
#include "Platform/CoreGraphics/CGContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/CoreGraphics/CGBlur.h"

#include <cairo.h>

namespace {

// Shadows are not made for a bitmap larger than this a side (the shadow is left out).
constexpr int kMaxShadowSide = 8192;

// A cairo surface over the words of an image (read only for cairo's purposes).
cairo_surface_t* surfaceForImage(const CGImage& image) {
    // The surface borrows the image's words without copying them, with rows width * 4 bytes apart,
    // so the image must outlive the surface; every caller here destroys the surface right after
    // use.
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.words().data())), CAIRO_FORMAT_ARGB32,
        image.width(), image.height(), image.width() * 4);
}

}  // namespace

CGContextRef CGContext::createBitmap(CGSize size, double scale, bool opaque, CGColorSpace colorSpace) {
    // The negated test also catches NaN, so a zero, negative, NaN or infinite scale falls back to
    // 1.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    // Partial pixels round up: 10.2 points at scale 2 is 20.4, which becomes 21 pixels.
    double pw = std::ceil(size.width * scale), ph = std::ceil(size.height * scale);
    // Written as !(>= 1) so that NaN sizes fail too. Clamping to 1e9 keeps the int64_t conversion
    // in range for huge or infinite sizes before CGImage::sizeIsAcceptable judges them.
    if (!(pw >= 1 && ph >= 1) || !CGImage::sizeIsAcceptable(int64_t(std::min(pw, 1e9)), int64_t(std::min(ph, 1e9))))
        return nullptr;
    auto ctx = std::shared_ptr<CGContext>(new CGContext());
    ctx->size_ = size;
    ctx->scale_ = scale;
    ctx->pixelWidth_ = int(pw);
    ctx->pixelHeight_ = int(ph);
    ctx->opaque_ = opaque;
    ctx->colorSpace_ = colorSpace;
    // RGB24 leaves the alpha byte unused; makeImage forces it to 0xff.
    ctx->surface_ = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, ctx->pixelWidth_,
                                               ctx->pixelHeight_);
    // surface_ is already set, so releasing ctx here runs the destructor, which destroys the
    // failed surface.
    if (cairo_surface_status(ctx->surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
    ctx->cr_ = cairo_create(ctx->surface_);
    // Applied once at creation; getCTM divides it back out.
    cairo_scale(ctx->cr_, scale, scale);
    return ctx;
}

CGContext::~CGContext() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

// The top state is duplicated, so changes made after the save are undone by the matching restore.
void CGContext::saveGState() {
    cairo_save(cr_);
    states_.push_back(states_.back());
}

void CGContext::restoreGState() {
    // The bottom state is never popped, and no cairo_restore is issued without a matching save,
    // which cairo would flag as an error.
    if (states_.size() <= 1) return;
    cairo_restore(cr_);
    states_.pop_back();
}

void CGContext::translateCTM(CGFloat tx, CGFloat ty) { cairo_translate(cr_, tx, ty); }
void CGContext::scaleCTM(CGFloat sx, CGFloat sy) {
    // A zero factor is ignored because it would make the matrix singular.
    if (sx != 0 && sy != 0) cairo_scale(cr_, sx, sy);
}
void CGContext::rotateCTM(CGFloat angle) { cairo_rotate(cr_, angle); }
void CGContext::concatCTM(const CGAffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return;  // a singular transform would break the context
    // cairo_matrix_invert overwrote m with the inverse, so m is rebuilt from t before it is
    // applied.
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr_, &m);
}

CGAffineTransform CGContext::getCTM() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // cairo's matrix includes the context's scale as its outermost factor, so all six entries are
    // divided by it. For example, at scale 2 after translateCTM(5, 0), cairo holds x0 = 10 and tx
    // comes back as 5.
    return CGAffineTransformMake(m.xx / scale_, m.yx / scale_, m.xy / scale_, m.yy / scale_, m.x0 / scale_, m.y0 / scale_);
}

void CGContext::setFillColor(const CGColor& c) { states_.back().fill = c; }
void CGContext::setStrokeColor(const CGColor& c) { states_.back().stroke = c; }
void CGContext::setLineWidth(CGFloat w) { states_.back().lineWidth = std::max<CGFloat>(0, w); }
void CGContext::setAlpha(CGFloat a) { states_.back().alpha = std::clamp<CGFloat>(a, 0, 1); }
CGFloat CGContext::alpha() const { return states_.back().alpha; }

void CGContext::setShadowWithColor(CGSize offset, CGFloat blur, std::optional<CGColor> colour) {
    State& st = states_.back();
    // A non-finite offset becomes zero, and a negative or non-finite blur becomes 0; nullopt turns
    // shadows off.
    st.shadowOffset = std::isfinite(offset.width) && std::isfinite(offset.height) ? offset : CGSize{};
    st.shadowBlur = std::isfinite(blur) ? std::max<CGFloat>(0, blur) : 0;
    st.shadowColour = std::move(colour);
}

void CGContext::applySource(const CGColor& c) {
    if (c.pattern) {
        // cairo keeps its own reference to the source, so the local pattern and surface handles
        // can be dropped at once. The tiles repeat from the user-space origin.
        cairo_surface_t* s = surfaceForImage(*c.pattern);
        cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_set_source(cr_, p);
        cairo_pattern_destroy(p);
        cairo_surface_destroy(s);
    } else {
        cairo_set_source_rgba(cr_, c.red, c.green, c.blue, c.alpha);
    }
}

void CGContext::paint(const CGColor& colour, const std::function<void(cairo_t*)>& draw) {
    const State& st = states_.back();
    // The shadow is painted first so the shape lands on top of it. A clear shadow colour skips
    // this step.
    if (st.shadowColour && st.shadowColour->alpha > 0) paintShadow(colour, draw);
    applySource(colour);
    // cairo_fill and cairo_stroke take no opacity, so the shape is drawn into a group and painted
    // at the state alpha, which fades everything draw() does once, as a whole.
    if (st.alpha < 1) {
        // The path and the source survive push_group.
        cairo_push_group(cr_);
        draw(cr_);
        cairo_pop_group_to_source(cr_);
        cairo_paint_with_alpha(cr_, st.alpha);
    } else {
        draw(cr_);
    }
}

// The shape draw() makes of the current path, as a coverage mask in device pixels
// around the clip, blurred and painted in the shadow colour at the offset. The path
// stays for the shape itself.
void CGContext::paintShadow(const CGColor& colour, const std::function<void(cairo_t*)>& draw) {
    const State& st = states_.back();
    // Blur and offset are converted from points to device pixels by the context scale only, so the
    // current transform does not change them.
    const double blur = st.shadowBlur * scale_;
    const double dx = st.shadowOffset.width * scale_, dy = st.shadowOffset.height * scale_;
    // Shapes up to this far outside the clip still shade what is inside it.
    const double margin = std::ceil(2 * blur + std::max(std::fabs(dx), std::fabs(dy))) + 1;
    double x1, y1, x2, y2;
    // The clip extents are in user space. The bounding box of their four corners in device space
    // still covers the clip when the transform rotates.
    cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
    double xs[4] = {x1, x2, x1, x2}, ys[4] = {y1, y1, y2, y2};
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr_, &xs[i], &ys[i]);
        left = std::min(left, xs[i]), right = std::max(right, xs[i]);
        top = std::min(top, ys[i]), bottom = std::max(bottom, ys[i]);
    }
    // The box is clamped to the bitmap and then widened by the margin. Example: a full 100x100
    // clip with 3 px of blur and dx 4 gives a margin of ceil(6 + 4) + 1 = 11, a box from -11 to
    // 111, and bw = 122.
    left = std::max(std::floor(left), 0.0) - margin, top = std::max(std::floor(top), 0.0) - margin;
    right = std::min(std::ceil(right), double(pixelWidth_)) + margin;
    bottom = std::min(std::ceil(bottom), double(pixelHeight_)) + margin;
    // An empty box, or a side over kMaxShadowSide, means no shadow is drawn at all.
    if (!(right > left && bottom > top) || right - left > kMaxShadowSide || bottom - top > kMaxShadowSide) return;
    const int bx = int(left), by = int(top), bw = int(right - left), bh = int(bottom - top);

    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, bw, bh);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) return cairo_surface_destroy(mask);
    cairo_t* shape = cairo_create(mask);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Shifting the device translation by (-bx, -by) puts device pixel (bx, by) at the mask's
    // origin.
    m.x0 -= bx;
    m.y0 -= by;
    cairo_set_matrix(shape, &m);
    // The path is copied rather than consumed, so cr_ still holds it for painting the shape
    // itself.
    cairo_path_t* path = cairo_copy_path(cr_);
    cairo_append_path(shape, path);
    cairo_path_destroy(path);
    // The stroke settings are copied so a stroked mask matches the real stroke; paintPath has
    // already set the line width on cr_.
    cairo_set_line_width(shape, cairo_get_line_width(cr_));
    cairo_set_line_cap(shape, cairo_get_line_cap(cr_));
    cairo_set_line_join(shape, cairo_get_line_join(cr_));
    cairo_set_miter_limit(shape, cairo_get_miter_limit(cr_));
    cairo_set_fill_rule(shape, cairo_get_fill_rule(cr_));
    // A half-transparent solid colour casts a half-strength shadow; a pattern colour counts as
    // fully opaque.
    cairo_set_source_rgba(shape, 0, 0, 0, colour.pattern ? 1 : colour.alpha);
    draw(shape);
    cairo_destroy(shape);
    // The flush before reading and mark_dirty after writing are needed because the pixels are
    // edited directly, outside cairo.
    cairo_surface_flush(mask);

    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    // A8 rows are padded out to the stride, so the coverage is packed into bw-wide rows for
    // blurChannel and then copied back row by row.
    std::vector<uint8_t> coverage(size_t(bw) * size_t(bh));
    for (int y = 0; y < bh; ++y) std::copy_n(data + size_t(y) * size_t(stride), bw, &coverage[size_t(y) * size_t(bw)]);
    CGBlur::blurChannel(coverage, bw, bh, blur);
    for (int y = 0; y < bh; ++y) std::copy_n(&coverage[size_t(y) * size_t(bw)], bw, data + size_t(y) * size_t(stride));
    cairo_surface_mark_dirty(mask);

    const CGColor& shade = *st.shadowColour;
    cairo_save(cr_);
    // With the identity matrix, the mask position is in device pixels: the box origin plus the
    // scaled offset. The clip still applies.
    cairo_identity_matrix(cr_);
    // The state alpha scales the shadow, just as it scales the shape.
    cairo_set_source_rgba(cr_, shade.red, shade.green, shade.blue, shade.alpha * st.alpha);
    cairo_mask_surface(cr_, mask, bx + dx, by + dy);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
}

void CGContext::paintPath(bool fill) {
    const State& st = states_.back();
    // This is set before paint() so the shadow's copy of the line width matches.
    if (!fill) cairo_set_line_width(cr_, st.lineWidth);
    paint(fill ? st.fill : st.stroke, [fill](cairo_t* cr) { fill ? cairo_fill(cr) : cairo_stroke(cr); });
}

void CGContext::paintWithFillColor(const std::function<void(cairo_t*)>& draw) {
    // Clearing first means draw() starts from an empty path, and the shadow sees only what draw()
    // adds.
    cairo_new_path(cr_);
    paint(states_.back().fill, draw);
}

void CGContext::fillRect(const CGRect& r) {
    cairo_new_path(cr_);
    addRect(r);
    paintPath(true);
}

void CGContext::strokeRect(const CGRect& r) {
    cairo_new_path(cr_);
    addRect(r);
    paintPath(false);
}

// CLEAR zeroes the pixels whatever the source, alpha or shadow; save and restore put the operator
// back. In an opaque context the zeroed pixels read back as black.
void CGContext::clearRect(const CGRect& r) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    addRect(r);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void CGContext::fillEllipseInRect(const CGRect& r) {
    if (CGRectIsEmpty(r)) return;
    auto s = CGRectStandardize(r);
    cairo_new_path(cr_);
    // The unit circle is added under a temporary scale, which makes it the ellipse. Restoring
    // before painting leaves the path in place, while the shadow and paint run under the normal
    // matrix.
    cairo_save(cr_);
    cairo_translate(cr_, CGRectGetMidX(s), CGRectGetMidY(s));
    cairo_scale(cr_, s.size.width / 2, s.size.height / 2);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
    paintPath(true);
}

void CGContext::beginPath() { cairo_new_path(cr_); }
void CGContext::moveToPoint(CGFloat x, CGFloat y) { cairo_move_to(cr_, x, y); }
void CGContext::addLineToPoint(CGFloat x, CGFloat y) { cairo_line_to(cr_, x, y); }
void CGContext::addRect(const CGRect& r) {
    if (CGRectIsNull(r)) return;
    auto s = CGRectStandardize(r);
    cairo_rectangle(cr_, s.origin.x, s.origin.y, s.size.width, s.size.height);
}

void CGContext::addRoundedRect(const CGRect& r, CGFloat radius) {
    if (CGRectIsNull(r)) return;
    auto s = CGRectStandardize(r);
    // Example: a 100x40 rectangle with radius 30 gets corners of radius 20.
    CGFloat rad = std::clamp<CGFloat>(radius, 0, std::min(s.size.width, s.size.height) / 2);
    if (rad <= 0) return addRect(s);
    CGFloat x0 = s.origin.x, y0 = s.origin.y, x1 = CGRectGetMaxX(s), y1 = CGRectGetMaxY(s);
    // A new sub-path stops the first arc from joining the previous current point with a line.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x1 - rad, y0 + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr_, x1 - rad, y1 - rad, rad, 0, M_PI / 2);
    cairo_arc(cr_, x0 + rad, y1 - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr_, x0 + rad, y0 + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void CGContext::addArcToPoint(CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) || !std::isfinite(radius))
        return;
    // With no current point the arc has nowhere to start, so the call only moves to (x1, y1).
    if (!cairo_has_current_point(cr_)) return cairo_move_to(cr_, x1, y1);
    double x0, y0;
    cairo_get_current_point(cr_, &x0, &y0);
    // Unit directions from the corner towards both neighbours.
    double ux = x0 - x1, uy = y0 - y1, vx = x2 - x1, vy = y2 - y1;
    double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    double cross = ux * vy - uy * vx;
    // Collinear or coincident points have no corner to round, so the path just goes to the corner.
    if (radius <= 0 || lu == 0 || lv == 0 || std::fabs(cross) < 1e-12 * lu * lv) return cairo_line_to(cr_, x1, y1);
    ux /= lu, uy /= lu, vx /= lv, vy /= lv;
    // angle is the angle at the corner. Each tangent point lies radius / tan(angle / 2) from the
    // corner, and the centre lies on the bisector at radius / sin(angle / 2). For a right angle
    // with radius 10, those distances are 10 and about 14.14.
    double angle = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0));
    double along = radius / std::tan(angle / 2);
    double tx1 = x1 + ux * along, ty1 = y1 + uy * along, tx2 = x1 + vx * along, ty2 = y1 + vy * along;
    double bx = ux + vx, by = uy + vy, lb = std::hypot(bx, by);
    double reach = radius / std::sin(angle / 2);
    double cx = x1 + bx / lb * reach, cy = y1 + by / lb * reach;
    double a1 = std::atan2(ty1 - cy, tx1 - cx), a2 = std::atan2(ty2 - cy, tx2 - cx);
    // remainder maps the difference into [-pi, pi], so the shorter arc is taken, and its sign
    // picks the direction.
    double sweep = std::remainder(a2 - a1, 2 * M_PI);
    cairo_line_to(cr_, tx1, ty1);
    // cairo_arc runs towards increasing angles and cairo_arc_negative towards decreasing ones.
    if (sweep >= 0) cairo_arc(cr_, cx, cy, radius, a1, a1 + sweep);
    else cairo_arc_negative(cr_, cx, cy, radius, a1, a1 + sweep);
}

void CGContext::closePath() { cairo_close_path(cr_); }
void CGContext::fillPath() { paintPath(true); }
void CGContext::strokePath() { paintPath(false); }
void CGContext::clip() { cairo_clip(cr_); }
void CGContext::clipToRect(const CGRect& r) {
    cairo_new_path(cr_);
    addRect(r);
    cairo_clip(cr_);
}

void CGContext::drawImage(const CGRect& rect, const CGImage& image) {
    // This path skips paint(), so drawn images cast no shadow.
    if (CGRectIsEmpty(rect)) return;
    auto r = CGRectStandardize(rect);
    cairo_surface_t* s = surfaceForImage(image);
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_clip(cr_);
    cairo_translate(cr_, r.origin.x, r.origin.y);
    // The scale maps the image's pixels onto the rectangle: a 200x100 image in a 50x50 rectangle
    // is scaled by 0.25 and 0.5.
    cairo_scale(cr_, r.size.width / image.width(), r.size.height / image.height());
    cairo_set_source_surface(cr_, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    // Pixels beyond the edge repeat the edge instead of fading to transparent.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr_, states_.back().alpha);
    cairo_restore(cr_);
    cairo_surface_destroy(s);
}

void CGContext::drawTiledImage(const CGRect& rect, CGSize tileSize, const CGImage& image) {
    if (CGRectIsEmpty(rect) || tileSize.width <= 0 || tileSize.height <= 0) return;
    auto r = CGRectStandardize(rect);
    cairo_surface_t* s = surfaceForImage(image);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    // A pattern matrix maps user space to pattern space, so it uses pixels per point. A 64-pixel
    // image with a 32-point tile gives a factor of 2, and each copy spans 32 points from the user
    // origin.
    cairo_matrix_init_scale(&m, image.width() / tileSize.width, image.height() / tileSize.height);
    cairo_pattern_set_matrix(p, &m);
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_clip(cr_);
    cairo_set_source(cr_, p);
    cairo_paint_with_alpha(cr_, states_.back().alpha);
    cairo_restore(cr_);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(s);
}

const uint8_t* CGContext::pixelData() const {
    // The flush pushes pending cairo drawing into memory before the pointer is handed out.
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int CGContext::bytesPerRow() const { return cairo_image_surface_get_stride(surface_); }

CGImageRef CGContext::makeImage() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    // The words are packed with no stride padding, unlike the surface rows.
    std::vector<uint32_t> words(size_t(pixelWidth_) * pixelHeight_);
    for (int y = 0; y < pixelHeight_; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        // RGB24 leaves the alpha byte undefined, so it is forced to opaque.
        for (int x = 0; x < pixelWidth_; ++x) words[size_t(y) * pixelWidth_ + x] = opaque_ ? (row[x] | 0xff000000u) : row[x];
    }
    auto image = CGImage::create(pixelWidth_, pixelHeight_, std::move(words), opaque_);
    // Drawing always happens in RGB; a grey context converts only when an image is made.
    if (image && colorSpace_ == CGColorSpace::DeviceGray) return image->createGrayscaleCopy();
    return image;
}
