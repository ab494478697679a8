/*
 * Implements a layer tree: geometry (bounds, position, anchor point, transform) and point
 * conversion along the tree, sublayer ownership, a deferred layout queue, software rendering into
 * a CGContext, and key-path access for animation. setNeedsLayout queues a layer and posts one
 * transaction flush per main-loop turn. The flush calls layoutPendingLayers, which lays out each
 * affected tree from its root. addAnimation stores a copy, then schedules start and end callbacks
 * on the main-loop clock. presentationLayerAtTime copies the model properties and applies each
 * running property animation through the same key-path getters and setters.
 */
#include "Platform/QuartzCore/CALayer.h"

#include <algorithm>
#include <cmath>

#include "Platform/QuartzCore/CAClock.h"
#include "Platform/QuartzCore/CAPropertyAnimation.h"
#include "Platform/QuartzCore/CATransaction.h"

QD_IMPLEMENT_CLASS(CALayer)

namespace {

// ---------------------------------------------------------------- transform parts

// M = S * R * T * P: scale, rotation, translation, perspective (m34 = p).
struct TransformParts {
    // Any component of a transform can be read or set alone: decompose splits the matrix into
    // these parts, one is edited, and compose rebuilds the matrix.
    CGFloat scale[3] = {1, 1, 1};
    CGFloat rot[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    CGFloat translation[3] = {0, 0, 0};
    CGFloat perspective = 0;
};

// Each row of the upper 3x3 gives a scale (its length) and a unit rotation row. A zero row becomes
// the identity row.
TransformParts decompose(const CATransform3D& m) {
    TransformParts d;
    const CGFloat a[3][3] = {{m.m11, m.m12, m.m13}, {m.m21, m.m22, m.m23}, {m.m31, m.m32, m.m33}};
    for (int i = 0; i < 3; ++i) {
        CGFloat n = std::sqrt(a[i][0] * a[i][0] + a[i][1] * a[i][1] + a[i][2] * a[i][2]);
        d.scale[i] = n;
        for (int j = 0; j < 3; ++j) d.rot[i][j] = n > 0 ? a[i][j] / n : (i == j ? 1 : 0);
    }
    d.translation[0] = m.m41, d.translation[1] = m.m42, d.translation[2] = m.m43;
    const CGFloat col4[3] = {m.m14, m.m24, m.m34};
    CGFloat num = 0, den = 0;
    for (int i = 0; i < 3; ++i) {
        num += a[i][2] * col4[i];
        den += a[i][2] * a[i][2];
    }
    // For a transform built by compose with no rotation and a z scale of 2, m34 is 2p and num/den
    // is 4p/4, so p comes back. When the third column is all zero, the raw m34 is used.
    d.perspective = den > 1e-12 ? num / den : m.m34;
    return d;
}

CATransform3D compose(const TransformParts& d) {
    CATransform3D r;
    r.m11 = d.rot[0][0], r.m12 = d.rot[0][1], r.m13 = d.rot[0][2];
    r.m21 = d.rot[1][0], r.m22 = d.rot[1][1], r.m23 = d.rot[1][2];
    r.m31 = d.rot[2][0], r.m32 = d.rot[2][1], r.m33 = d.rot[2][2];
    CATransform3D m = CATransform3DConcat(CATransform3DMakeScale(d.scale[0], d.scale[1], d.scale[2]), r);
    m = CATransform3DConcat(m, CATransform3DMakeTranslation(d.translation[0], d.translation[1], d.translation[2]));
    CATransform3D p;
    p.m34 = d.perspective;
    return CATransform3DConcat(m, p);
}

// Overwrites the whole rotation, so setting the angle about one axis drops any rotation about the
// other two.
void setRotation(TransformParts& d, CGFloat angle, int axis) {
    auto r = CATransform3DMakeRotation(angle, axis == 0, axis == 1, axis == 2);
    const CGFloat v[3][3] = {{r.m11, r.m12, r.m13}, {r.m21, r.m22, r.m23}, {r.m31, r.m32, r.m33}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) d.rot[i][j] = v[i][j];
}

// Reads the angle about one axis from two entries of the rotation part.
CGFloat rotationAbout(const TransformParts& d, int axis) {
    if (axis == 0) return std::atan2(d.rot[1][2], d.rot[1][1]);
    if (axis == 1) return std::atan2(-d.rot[0][2], d.rot[0][0]);
    return std::atan2(d.rot[0][1], d.rot[0][0]);
}

int axisOf(const std::string& suffix) {
    if (suffix == "x") return 0;
    if (suffix == "y") return 1;
    // An empty suffix means z, the axis of plain "rotation". Any other unknown suffix gives -1,
    // and callers answer nil or false.
    if (suffix == "z" || suffix.empty()) return 2;
    return -1;
}

// ---------------------------------------------------------------- pending layout

std::vector<std::weak_ptr<CALayer>>& pendingLayout() {
    // Weak entries let a layer destroyed before the flush simply drop out. One layer can appear
    // several times.
    static std::vector<std::weak_ptr<CALayer>> v;
    return v;
}
// Makes sure only one flush is posted, however many layers ask for layout before the loop turns.
bool layoutFlushPosted = false;

CALayer::Renderer installedRenderer = nullptr;

}  // namespace

CGRect CALayer::contentsRectForGravity(const std::string& gravity, const CGRect& bounds, CGSize content) {
    // Example: bounds 100x50, content 200x200. Aspect fill scales by max(0.5, 0.25) = 0.5, giving
    // 100x100 at (0, -25). Any gravity other than the ones tested uses the smaller scale, 0.25,
    // giving 50x50 at (25, 0).
    if (gravity == kCAGravityResize || content.width <= 0 || content.height <= 0) return bounds;
    if (gravity == kCAGravityCenter)
        return CGRectMake(CGRectGetMidX(bounds) - content.width / 2, CGRectGetMidY(bounds) - content.height / 2,
                          content.width, content.height);
    if (gravity == kCAGravityTopLeft) return CGRectMake(bounds.origin.x, bounds.origin.y, content.width, content.height);
    double sx = bounds.size.width / content.width, sy = bounds.size.height / content.height;
    double s = gravity == kCAGravityResizeAspectFill ? std::max(sx, sy) : std::min(sx, sy);
    CGSize sz{content.width * s, content.height * s};
    return CGRectMake(CGRectGetMidX(bounds) - sz.width / 2, CGRectGetMidY(bounds) - sz.height / 2, sz.width, sz.height);
}

namespace {

void renderLayerContent(CALayer& l, CGContext& ctx) {
    ctx.saveGState();
    // Opacity multiplies the alpha inherited from the parent, so nested translucent layers
    // compound.
    ctx.setAlpha(ctx.alpha() * l.opacity());
    const CGRect b = l.bounds();
    if (l.backgroundColor() && l.backgroundColor()->alpha > 0) {
        ctx.setFillColor(*l.backgroundColor());
        ctx.beginPath();
        ctx.addRoundedRect(b, l.cornerRadius());
        ctx.fillPath();
    }
    // The clip is set after the background fill, so it limits the contents, the sublayers and the
    // border.
    if (l.masksToBounds()) {
        ctx.beginPath();
        ctx.addRoundedRect(b, l.cornerRadius());
        ctx.clip();
    }
    if (l.contents()) {
        const auto& img = *l.contents();
        CGSize sz{img.width() / l.contentsScale(), img.height() / l.contentsScale()};
        ctx.drawImage(CALayer::contentsRectForGravity(l.contentsGravity(), b, sz), img);
    }
    l.drawInContext(ctx);
    auto subs = l.sublayers();
    // A stable sort keeps sublayers with equal zPosition in insertion order.
    std::stable_sort(subs.begin(), subs.end(), [](auto& a, auto& c) { return a->zPosition() < c->zPosition(); });
    for (auto& s : subs) {
        if (s->isHidden()) continue;
        ctx.saveGState();
        ctx.translateCTM(s->position().x, s->position().y);
        ctx.concatCTM(s->affineTransform());
        // After moving to the position and applying the transform, shifts by the anchor offset so
        // the anchor point lands on position.
        ctx.translateCTM(-s->anchorPoint().x * s->bounds().size.width - s->bounds().origin.x,
                         -s->anchorPoint().y * s->bounds().size.height - s->bounds().origin.y);
        renderLayerContent(*s, ctx);
        ctx.restoreGState();
    }
    if (l.borderWidth() > 0 && l.borderColor()) {
        ctx.setStrokeColor(*l.borderColor());
        ctx.setLineWidth(l.borderWidth());
        ctx.beginPath();
        CGFloat w = l.borderWidth();
        // The stroke is inset by half its width so it stays inside the bounds and the clip.
        ctx.addRoundedRect(CGRectInset(b, w / 2, w / 2), std::max<CGFloat>(0, l.cornerRadius() - w / 2));
        ctx.strokePath();
    }
    ctx.restoreGState();
}

}  // namespace

CALayer::~CALayer() {
    // Clears the children's back links so none of them points at this layer once it is gone.
    for (auto& s : sublayers_) s->superlayer_ = nullptr;
}

std::shared_ptr<CALayer> CALayer::superlayer() const {
    return superlayer_.lock();
}

// ---------------------------------------------------------------- geometry

void CALayer::setBounds(const CGRect& b) {
    noteChange();
    bool resized = b.size != bounds_.size;
    bounds_ = b;
    // Layout is requested only when the size changes; moving the origin does not need it.
    if (resized) setNeedsLayout();
}

CGPoint CALayer::mapToSuperlayer(CGPoint p) const {
    // Example: bounds (0,0,100,40), anchor (0.5,0.5), position (60,30), no transform. The point
    // (0,0) becomes (-50,-20) from the anchor, then (10,10) in the superlayer.
    CGPoint q{p.x - bounds_.origin.x - anchorPoint_.x * bounds_.size.width,
              p.y - bounds_.origin.y - anchorPoint_.y * bounds_.size.height};
    if (!CATransform3DIsIdentity(transform_)) q = CAPlaneMapping::fromTransform(transform_).apply(q);
    return {q.x + position_.x, q.y + position_.y};
}

bool CALayer::mapFromSuperlayer(CGPoint p, CGPoint& out) const {
    CGPoint q{p.x - position_.x, p.y - position_.y};
    if (!CATransform3DIsIdentity(transform_)) {
        CAPlaneMapping inv;
        // Fails when the transform's plane mapping has no inverse or gives a non-finite point.
        // Callers turn that into an infinite point.
        if (!CAPlaneMapping::fromTransform(transform_).invert(inv)) return false;
        q = inv.apply(q);
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
    }
    out = {q.x + bounds_.origin.x + anchorPoint_.x * bounds_.size.width,
           q.y + bounds_.origin.y + anchorPoint_.y * bounds_.size.height};
    return true;
}

CGRect CALayer::frame() const {
    if (CATransform3DIsIdentity(transform_))
        return CGRectMake(position_.x - anchorPoint_.x * bounds_.size.width,
                          position_.y - anchorPoint_.y * bounds_.size.height, bounds_.size.width, bounds_.size.height);
    // With a transform, the frame is the bounding box of the four transformed corners. A 100x40
    // layer turned 90 degrees reports a 40x100 frame.
    CGRect b = bounds_;
    CGPoint corners[4] = {b.origin,
                          {b.origin.x + b.size.width, b.origin.y},
                          {b.origin.x, b.origin.y + b.size.height},
                          {b.origin.x + b.size.width, b.origin.y + b.size.height}};
    CGFloat x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (auto& c : corners) {
        auto q = mapToSuperlayer(c);
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

void CALayer::setFrame(const CGRect& rect) {
    noteChange();
    CGRect r = CGRectStandardize(rect);
    CGSize size = r.size;
    if (!CATransform3DIsIdentity(transform_)) {
        // Solve |linear part| * size = frame size for the untransformed size.
        auto t = affineTransform();
        CGFloat a = std::fabs(t.a), b = std::fabs(t.b), c = std::fabs(t.c), d = std::fabs(t.d);
        CGFloat det = a * d - b * c;
        if (std::fabs(det) > 1e-9) {
            // Example: an x scale of 2 gives a 2, d 1, b and c 0, det 2. A 100x40 frame then needs
            // bounds 50x40. A negative or singular solution keeps the current size.
            size = {(d * r.size.width - c * r.size.height) / det, (a * r.size.height - b * r.size.width) / det};
            if (size.width < 0 || size.height < 0) size = bounds_.size;
        } else {
            size = bounds_.size;
        }
        setBounds(CGRect{bounds_.origin, size});
        // The position moves so that the transformed box's origin lands on the frame's.
        CGRect now = frame();
        position_.x += r.origin.x - now.origin.x;
        position_.y += r.origin.y - now.origin.y;
        return;
    }
    setBounds(CGRect{bounds_.origin, size});
    // With no transform, the position is the frame origin plus the anchor's share of the size.
    position_ = {r.origin.x + anchorPoint_.x * size.width, r.origin.y + anchorPoint_.y * size.height};
}

std::vector<const CALayer*> CALayer::ancestry() const {
    std::vector<const CALayer*> chain;
    // Starts with this layer and ends with the root.
    for (const CALayer* l = this; l; l = l->superlayer_.get()) chain.push_back(l);
    return chain;
}

CGPoint CALayer::convertPointToLayer(CGPoint p, const CALayer* layer) const {
    if (layer == this) return p;
    // Up to the common ancestor (or to screen space), then down.
    auto up = ancestry();
    // A null target means screen space: the walk goes up through every ancestor, including the
    // root's own mapping.
    std::vector<const CALayer*> down = layer ? layer->ancestry() : std::vector<const CALayer*>{};
    const CALayer* common = nullptr;
    for (auto* a : up)
        if (std::find(down.begin(), down.end(), a) != down.end()) {
            common = a;
            break;
        }
    for (auto* a : up) {
        if (a == common) break;
        p = a->mapToSuperlayer(p);
    }
    if (!layer) return p;
    auto stop = common ? std::find(down.begin(), down.end(), common) : down.end();
    // down runs from the target up to the root. Iterating in reverse from the common ancestor
    // applies mapFromSuperlayer from the common ancestor's child down to the target. Layers in
    // different trees go through every layer of the target's chain.
    for (auto it = std::make_reverse_iterator(stop); it != down.rend(); ++it) {
        CGPoint q;
        if (!(*it)->mapFromSuperlayer(p, q)) return {INFINITY, INFINITY};
        p = q;
    }
    return p;
}

CGPoint CALayer::convertPointFromLayer(CGPoint p, const CALayer* layer) const {
    if (layer) return layer->convertPointToLayer(p, this);
    // From screen space down to this layer.
    auto chain = ancestry();
    // Applies every layer's inverse mapping from the root down to this one.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        CGPoint q;
        if (!(*it)->mapFromSuperlayer(p, q)) return {INFINITY, INFINITY};
        p = q;
    }
    return p;
}

namespace {
template <class F>
CGRect convertCorners(const CGRect& r, F f) {
    // A null rect passes through. Any other rect becomes the bounding box of its converted
    // corners, so a rotation enlarges it.
    if (CGRectIsNull(r)) return r;
    auto s = CGRectStandardize(r);
    CGPoint c[4] = {s.origin,
                    {CGRectGetMaxX(s), s.origin.y},
                    {s.origin.x, CGRectGetMaxY(s)},
                    {CGRectGetMaxX(s), CGRectGetMaxY(s)}};
    CGFloat x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (auto& p : c) {
        auto q = f(p);
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

CGRect CALayer::convertRectToLayer(const CGRect& r, const CALayer* layer) const {
    return convertCorners(r, [&](CGPoint p) { return convertPointToLayer(p, layer); });
}
CGRect CALayer::convertRectFromLayer(const CGRect& r, const CALayer* layer) const {
    return convertCorners(r, [&](CGPoint p) { return convertPointFromLayer(p, layer); });
}

// One counter shared by every layer.
uint64_t CALayer::changes_ = 0;

// ---------------------------------------------------------------- tree

void CALayer::detachFromSuper() {
    noteChange();
    CALayer* s = superlayer_.get();
    if (!s) return;
    auto& v = s->sublayers_;
    // The caller holds a reference, so erasing does not destroy this layer.
    v.erase(std::remove_if(v.begin(), v.end(), [this](auto& l) { return l.get() == this; }), v.end());
    superlayer_ = nullptr;
}

void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer) { insertSublayerAtIndex(layer, SIZE_MAX); }

void CALayer::insertSublayerAtIndex(const std::shared_ptr<CALayer>& layer, size_t index) {
    noteChange();
    // Refuses null, the layer itself and any ancestor of this layer, because any of them would
    // make the tree a cycle. The local reference keeps the layer alive while it is detached from
    // its old parent.
    if (!layer || layer.get() == this || isDescendantOf(layer.get())) return;
    auto keep = layer;
    keep->detachFromSuper();
    // SIZE_MAX, or any index past the end, appends.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + ptrdiff_t(index), keep);
    keep->superlayer_ = this;
    setNeedsLayout();
}

void CALayer::insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const std::shared_ptr<CALayer>& sibling) {
    if (!layer || layer == sibling) return;
    auto keep = layer;
    // Detaching first means the sibling's index is found in the list without the moved layer.
    // Example: moving C below B in [A, B, C] leaves [A, B], finds B at 1, and gives [A, C, B].
    keep->detachFromSuper();
    auto it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
    insertSublayerAtIndex(keep, it == sublayers_.end() ? SIZE_MAX : size_t(it - sublayers_.begin()));
}

void CALayer::insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const std::shared_ptr<CALayer>& sibling) {
    if (!layer || layer == sibling) return;
    auto keep = layer;
    keep->detachFromSuper();
    auto it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
    insertSublayerAtIndex(keep, it == sublayers_.end() ? SIZE_MAX : size_t(it - sublayers_.begin()) + 1);
}

void CALayer::replaceSublayerWith(const std::shared_ptr<CALayer>& old, const std::shared_ptr<CALayer>& replacement) {
    auto it = std::find(sublayers_.begin(), sublayers_.end(), old);
    if (it == sublayers_.end()) return;
    // The index is taken before the old layer leaves, so the replacement takes its slot. A null
    // replacement only removes the old layer.
    size_t index = size_t(it - sublayers_.begin());
    auto keepOld = old;
    keepOld->detachFromSuper();
    if (replacement) insertSublayerAtIndex(replacement, index);
}

void CALayer::removeFromSuperlayer() {
    // The parent's vector may hold the last owning reference. This keeps the layer alive until
    // detachFromSuper has finished using it.
    auto keep = weak_from_this().lock();
    detachFromSuper();
}

std::shared_ptr<CALayer> CALayer::rootLayer() {
    CALayer* l = this;
    while (CALayer* up = l->superlayer_.get()) l = up;
    // Empty when the top layer is not owned by a shared_ptr.
    return std::static_pointer_cast<CALayer>(l->weak_from_this().lock());
}

bool CALayer::isDescendantOf(const CALayer* other) const {
    // Strict: a layer is not its own descendant, and null has no descendants.
    if (!other) return false;
    for (CALayer* s = superlayer_.get(); s; s = s->superlayer_.get())
        if (s == other) return true;
    return false;
}

// ---------------------------------------------------------------- layout and display

void CALayer::setNeedsLayout() {
    noteChange();
    needsLayout_ = true;
    auto w = weak_from_this();
    // A layer not yet owned by a shared_ptr, as in its constructor, only gets the flag. It is laid
    // out when an ancestor's pass reaches it.
    if (w.expired()) return;
    pendingLayout().push_back(std::static_pointer_cast<CALayer>(w.lock()));
    if (!layoutFlushPosted) {
        layoutFlushPosted = true;
        CAPostToMainLoop([] { CATransaction::flush(); });
    }
}

void CALayer::layoutIfNeeded() {
    // Holds this layer while delegates run, since layout may remove it from its parent.
    auto keep = weak_from_this().lock();
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSublayers();
    }
    // Iterating a copy stops layout that adds or removes sublayers from invalidating the loop.
    // Every child is visited, whether or not this layer needed layout.
    auto subs = sublayers_;
    for (auto& s : subs) s->layoutIfNeeded();
}

void CALayer::layoutSublayers() {
    if (delegate_) delegate_->layoutSublayersOfLayer(*this);
}

void CALayer::layoutPendingLayers() {
    // Cleared first, so a setNeedsLayout made during these rounds posts a new flush for what the 8
    // rounds leave.
    layoutFlushPosted = false;
    // Layout may ask for more layout; a few rounds settle it, the rest waits for the next turn.
    for (int round = 0; round < 8 && !pendingLayout().empty(); ++round) {
        auto pending = std::move(pendingLayout());
        // The moved-from vector is cleared so it is empty before layout starts filling it again.
        pendingLayout().clear();
        // Each tree is walked once a round, however many of its layers asked: a screen that
        // makes a thousand views would otherwise walk its window a thousand times.
        std::vector<std::shared_ptr<CALayer>> roots;
        for (auto& w : pending)
            if (auto l = w.lock())
                if (auto root = l->rootLayer(); root && std::find(roots.begin(), roots.end(), root) == roots.end())
                    roots.push_back(std::move(root));
        for (auto& root : roots) root->layoutIfNeeded();
    }
}

void CALayer::drawInContext(CGContext& ctx) {
    if (delegate_) delegate_->drawLayerInContext(*this, ctx);
}

void CALayer::setRenderer(Renderer r) { installedRenderer = r; }

void CALayer::renderInContext(CGContext& ctx) {
    // An installed renderer replaces the built-in drawing completely.
    if (installedRenderer) return installedRenderer(*this, ctx);
    ctx.saveGState();
    // Puts the bounds origin at the context origin.
    ctx.translateCTM(-bounds_.origin.x, -bounds_.origin.y);
    renderLayerContent(*this, ctx);
    ctx.restoreGState();
}

// ---------------------------------------------------------------- key paths

CAValue CALayer::animatableValue(const std::string& k) const {
    if (k == "position") return position_;
    if (k == "position.x") return position_.x;
    if (k == "position.y") return position_.y;
    if (k == "bounds") return bounds_;
    if (k == "bounds.size") return bounds_.size;
    if (k == "bounds.origin") return bounds_.origin;
    if (k == "bounds.size.width") return bounds_.size.width;
    if (k == "bounds.size.height") return bounds_.size.height;
    if (k == "anchorPoint") return anchorPoint_;
    // Maps key paths onto fields. An unknown path gives a nil value; a missing colour reads as
    // clear; hidden reads as 1 or 0.
    if (k == "opacity") return double(opacity_);
    if (k == "zPosition") return zPosition_;
    if (k == "cornerRadius") return cornerRadius_;
    if (k == "borderWidth") return borderWidth_;
    if (k == "shadowOpacity") return double(shadowOpacity_);
    if (k == "shadowRadius") return shadowRadius_;
    if (k == "shadowOffset") return shadowOffset_;
    if (k == "hidden") return hidden_ ? 1.0 : 0.0;
    if (k == "backgroundColor") return backgroundColor_ ? CAValue(*backgroundColor_) : CAValue(CGColor::clear());
    if (k == "borderColor") return borderColor_ ? CAValue(*borderColor_) : CAValue(CGColor::clear());
    if (k == "transform") return transform_;
    if (k.rfind("transform.", 0) == 0) {
        // Transform sub-paths are read from a decomposition: "transform.scale" reports the x
        // scale, and "transform.translation" reports x and y as a size.
        auto parts = decompose(transform_);
        std::string rest = k.substr(10);
        if (rest == "rotation") return rotationAbout(parts, 2);
        if (rest.rfind("rotation.", 0) == 0) {
            int axis = axisOf(rest.substr(9));
            return axis < 0 ? CAValue() : CAValue(rotationAbout(parts, axis));
        }
        if (rest == "scale") return parts.scale[0];
        if (rest.rfind("scale.", 0) == 0) {
            int axis = axisOf(rest.substr(6));
            return axis < 0 ? CAValue() : CAValue(parts.scale[axis]);
        }
        if (rest == "translation") return CGSize{parts.translation[0], parts.translation[1]};
        if (rest.rfind("translation.", 0) == 0) {
            int axis = axisOf(rest.substr(12));
            return axis < 0 ? CAValue() : CAValue(parts.translation[axis]);
        }
    }
    return {};
}

bool CALayer::setAnimatableValue(const std::string& k, const CAValue& v) {
    auto num = [&](auto& field) {
        if (!v.isNumber()) return false;
        // decltype(+field) converts the number to the field's own arithmetic type.
        field = decltype(+field)(v.number());
        return true;
    };
    // Returns false for an unknown path or a value of the wrong kind, and leaves the layer
    // unchanged.
    if (k == "position") return v.isPoint() ? (position_ = v.point(), true) : false;
    if (k == "position.x") return num(position_.x);
    if (k == "position.y") return num(position_.y);
    // Size changes go through setBounds so layout is requested. Position, bounds origin and the
    // other fields are written directly.
    if (k == "bounds") return v.isRect() ? (setBounds(v.rect()), true) : false;
    if (k == "bounds.size") return v.isSize() ? (setBounds(CGRect{bounds_.origin, v.size()}), true) : false;
    if (k == "bounds.origin") return v.isPoint() ? (bounds_.origin = v.point(), true) : false;
    if (k == "bounds.size.width") return v.isNumber() ? (setBounds(CGRect{bounds_.origin, {v.number(), bounds_.size.height}}), true) : false;
    if (k == "bounds.size.height") return v.isNumber() ? (setBounds(CGRect{bounds_.origin, {bounds_.size.width, v.number()}}), true) : false;
    if (k == "anchorPoint") return v.isPoint() ? (anchorPoint_ = v.point(), true) : false;
    if (k == "opacity") return num(opacity_);
    if (k == "zPosition") return num(zPosition_);
    if (k == "cornerRadius") return num(cornerRadius_);
    if (k == "borderWidth") return num(borderWidth_);
    if (k == "shadowOpacity") return num(shadowOpacity_);
    if (k == "shadowRadius") return num(shadowRadius_);
    if (k == "shadowOffset") return v.isSize() ? (shadowOffset_ = v.size(), true) : false;
    if (k == "hidden") return v.isNumber() ? (hidden_ = v.number() != 0, true) : false;
    if (k == "backgroundColor") return v.isColor() ? (backgroundColor_ = v.color(), true) : false;
    if (k == "borderColor") return v.isColor() ? (borderColor_ = v.color(), true) : false;
    if (k == "transform") return v.isTransform() ? (transform_ = v.transform(), true) : false;
    if (k.rfind("transform.", 0) == 0) {
        // Sub-paths edit one part and rebuild the matrix. Example: setting "transform.scale" to 2
        // on a rotated layer keeps the rotation, but setting a rotation drops the other axes'
        // rotations.
        auto parts = decompose(transform_);
        std::string rest = k.substr(10);
        if (rest == "translation") {
            if (!v.isSize()) return false;
            parts.translation[0] = v.size().width;
            parts.translation[1] = v.size().height;
        } else {
            if (!v.isNumber()) return false;
            double x = v.number();
            if (rest == "rotation") {
                setRotation(parts, x, 2);
            } else if (rest.rfind("rotation.", 0) == 0 && axisOf(rest.substr(9)) >= 0) {
                setRotation(parts, x, axisOf(rest.substr(9)));
            } else if (rest == "scale") {
                parts.scale[0] = parts.scale[1] = parts.scale[2] = x;
            } else if (rest.rfind("scale.", 0) == 0 && axisOf(rest.substr(6)) >= 0) {
                parts.scale[axisOf(rest.substr(6))] = x;
            } else if (rest.rfind("translation.", 0) == 0 && axisOf(rest.substr(12)) >= 0) {
                parts.translation[axisOf(rest.substr(12))] = x;
            } else {
                return false;
            }
        }
        transform_ = compose(parts);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- animations

void CALayer::addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key) {
    noteChange();
    if (!animation) return;
    // The layer keeps a copy, so later changes to the caller's object have no effect. Zero
    // duration, a missing timing function and begin time 0 take the transaction's values or the
    // current time.
    auto copy = animation->copy();
    if (copy->duration() <= 0) copy->setDuration(CATransaction::animationDuration());
    if (!copy->timingFunction()) copy->setTimingFunction(CATransaction::animationTimingFunction());
    double now = CACurrentMediaTime();
    if (copy->beginTime() == 0) copy->setBeginTime(now);
    if (auto group = CATransaction::currentGroup()) {
        copy->completionGroup_ = group;
        // Joins the current transaction's completion group, which hears when the animation ends.
        group->animationAdded();
    }
    // An animation with the same key is replaced and finished first. Animations with an empty key
    // pile up and only removeAllAnimations removes them.
    if (!key.empty()) removeAnimationForKey(key);
    animations_.emplace_back(key, copy);

    std::weak_ptr<CALayer> weak = std::static_pointer_cast<CALayer>(weak_from_this().lock());
    auto start = [copy] {
        // The start runs at most once and never after the animation has finished.
        if (copy->started_ || copy->finished_) return;
        copy->started_ = true;
        if (auto d = copy->delegate()) d->animationDidStart(copy.get());
    };
    if (copy->beginTime() <= now) CAPostToMainLoop(start);
    else CAScheduleAtTime(copy->beginTime(), start);
    CAScheduleAtTime(copy->endTime(), [weak, copy] {
        if (auto layer = weak.lock()) layer->animationReachedEnd(copy);
        else if (!copy->finished_) finishAnimation(copy, true);
    });
}

void CALayer::animationReachedEnd(const std::shared_ptr<CAAnimation>& animation) {
    noteChange();
    // An animation removed before its end time was finished then, so its scheduled end does
    // nothing.
    if (animation->finished_) return;
    // An animation kept on completion stays in the list, so a forwards fill still shows in the
    // presentation layer.
    if (animation->isRemovedOnCompletion()) {
        animations_.erase(std::remove_if(animations_.begin(), animations_.end(),
                                         [&](auto& e) { return e.second == animation; }),
                          animations_.end());
    }
    finishAnimation(animation, true);
}

void CALayer::finishAnimation(const std::shared_ptr<CAAnimation>& animation, bool finished) {
    // Finishing again does nothing, so each delegate and group hears of an animation's end once.
    if (animation->finished_) return;
    animation->finished_ = true;
    if (auto d = animation->delegate()) {
        // The delegate always hears didStart before didStop, even when the animation ends before
        // its start callback has run.
        if (!animation->started_) {
            animation->started_ = true;
            d->animationDidStart(animation.get());
        }
        d->animationDidStop(animation.get(), finished);
    }
    if (auto g = animation->completionGroup_) {
        // The group is detached before it is told, so a re-entrant finish cannot count the same
        // animation twice.
        animation->completionGroup_.reset();
        g->animationEnded(finished);
    }
}

std::shared_ptr<CAAnimation> CALayer::animationForKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    for (auto& [k, a] : animations_)
        if (k == key) return a;
    return nullptr;
}

std::vector<std::string> CALayer::animationKeys() const {
    std::vector<std::string> keys;
    for (auto& [k, a] : animations_)
        if (!k.empty()) keys.push_back(k);
    return keys;
}

void CALayer::removeAnimationForKey(const std::string& key) {
    noteChange();
    if (key.empty()) return;
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](auto& e) { return e.first == key; });
    if (it == animations_.end()) return;
    auto anim = it->second;
    animations_.erase(it);
    // A running animation reports finished false. One already finished and still kept makes
    // finishAnimation return early.
    finishAnimation(anim, anim->isFinished());
}

void CALayer::removeAllAnimations() {
    noteChange();
    // The list is moved out first, so animations added by delegate callbacks go into a fresh list
    // and survive.
    auto all = std::move(animations_);
    animations_.clear();
    for (auto& [k, a] : all) finishAnimation(a, false);
}

std::shared_ptr<CALayer> CALayer::makeCopy() const {
    auto c = std::make_shared<CALayer>();
    // The copy gets only the listed properties; sublayers, superlayer, animations and delegate are
    // left out.
    copyPropertiesInto(*c);
    return c;
}

void CALayer::copyPropertiesInto(CALayer& c) const {
    c.bounds_ = bounds_;
    c.position_ = position_;
    c.anchorPoint_ = anchorPoint_;
    c.zPosition_ = zPosition_;
    c.transform_ = transform_;
    c.hidden_ = hidden_;
    c.opacity_ = opacity_;
    c.masksToBounds_ = masksToBounds_;
    c.cornerRadius_ = cornerRadius_;
    c.borderWidth_ = borderWidth_;
    c.borderColor_ = borderColor_;
    c.backgroundColor_ = backgroundColor_;
    c.opaque_ = opaque_;
    c.contents_ = contents_;
    c.contentsGravity_ = contentsGravity_;
    c.contentsScale_ = contentsScale_;
    c.shadowColor_ = shadowColor_;
    c.shadowOpacity_ = shadowOpacity_;
    c.shadowOffset_ = shadowOffset_;
    c.shadowRadius_ = shadowRadius_;
    c.name_ = name_;
}

std::shared_ptr<CALayer> CALayer::presentationLayer() const { return presentationLayerAtTime(CACurrentMediaTime()); }

std::shared_ptr<CALayer> CALayer::presentationLayerAtTime(double time) const {
    auto copy = makeCopy();
    // Animations apply in insertion order, each to the copy's current value, so a later animation
    // on the same path receives the earlier one's output as its underlying value.
    for (auto& [key, anim] : animations_) {
        auto* prop = dynamic_cast<CAPropertyAnimation*>(anim.get());
        if (!prop) continue;
        auto progress = anim->progressAtTime(time);
        // Animations outside their active time (no fill) leave the model value in place.
        if (!progress) continue;
        CAValue underlying = copy->animatableValue(prop->keyPath());
        copy->setAnimatableValue(prop->keyPath(), prop->valueAtProgress(*progress, underlying));
    }
    return copy;
}

CAValue CALayer::presentationValue(const std::string& keyPath) const {
    return presentationLayer()->animatableValue(keyPath);
}
