/*
 * A view keeps its geometry, opacity, visibility and background in its CALayer, and each setter
 * that changes one of these reports the old and new values to UIViewAnimation while a block is
 * recording. The subview list and the sublayer list are kept in the same order, and every tree
 * change sends the superview and window callbacks in a fixed before/after order. When the bounds
 * change size, the subviews are autoresized. The layer calls back into the view as its delegate
 * for layout and drawing. The static methods open, configure and commit animation blocks.
 */
#include "Platform/UIKit/UIView.h"

#include <algorithm>
#include <cmath>

#include "Platform/QuartzCore/CAClock.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIViewAnimation.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

// Registers each listed property under its name with its getter and setter.
QD_REGISTER_CLASS(UIView, b) {
    b.property("tag", &UIView::tag, &UIView::setTag);
    b.property("alpha", &UIView::alpha, &UIView::setAlpha);
    b.property("hidden", &UIView::isHidden, &UIView::setHidden);
    b.property("userInteractionEnabled", &UIView::isUserInteractionEnabled, &UIView::setUserInteractionEnabled);
    b.property("clipsToBounds", &UIView::clipsToBounds, &UIView::setClipsToBounds);
    b.property("backgroundColor", &UIView::backgroundColor, &UIView::setBackgroundColor);
    b.property("contentMode", &UIView::contentMode, &UIView::setContentMode);
    b.property("frame", &UIView::frame, &UIView::setFrame);
    b.property("bounds", &UIView::bounds, &UIView::setBounds);
    b.property("center", &UIView::center, &UIView::setCenter);
}

namespace {

// The geometry setters use these checks to drop rects and points that contain NaN or infinity, so
// such values never reach the layer.
bool finite(const CGRect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}
bool finite(CGPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

UIView::UIView() : UIView(CGRectZero) {}

UIView::UIView(const CGRect& frame) : UIView(frame, std::make_shared<CALayer>()) {}

// A null layer is replaced, so layer_ is never null afterwards. The view becomes the layer's
// delegate, which is how layout and drawing come back to it. A non-finite frame leaves the new
// layer's own frame.
UIView::UIView(const CGRect& frame, std::shared_ptr<CALayer> layer) : layer_(std::move(layer)) {
    if (!layer_) layer_ = std::make_shared<CALayer>();
    layer_->setDelegate(this);
    if (finite(frame)) layer_->setFrame(frame);
}

// The layer and the subviews may outlive this view, so their pointers back to it are cleared
// first.
UIView::~UIView() {
    layer_->setDelegate(nullptr);
    for (auto& s : subviews_) s->superview_ = nullptr;
    for (auto& g : gestureRecognizers_) g->setViewInternal(nullptr);
}

// ---------------------------------------------------------------- geometry

void UIView::animateLayerChange(const std::string& keyPath, const CAValue& from, const CAValue& to) {
    // Outside an animation block the layer already holds the new value and nothing is recorded.
    if (UIViewAnimation::isRecording()) UIViewAnimation::record(*layer_, keyPath, from, to);
}

// Writes the layer first and then records the old and new values. Subviews are autoresized only
// when the size changes: 100x50 to 100x80 triggers it, while a centre move or a bounds origin
// change does not.
void UIView::setGeometry(const CGRect& newBounds, CGPoint newCenter) {
    CGRect oldBounds = layer_->bounds();
    CGPoint oldCenter = layer_->position();
    layer_->setBounds(newBounds);
    layer_->setPosition(newCenter);
    animateLayerChange("bounds", oldBounds, newBounds);
    animateLayerChange("position", oldCenter, newCenter);
    if (oldBounds.size != newBounds.size && autoresizesSubviews_) resizeSubviewsWithOldSize(oldBounds.size);
}

void UIView::setFrame(const CGRect& frame) {
    if (!finite(frame)) return;
    CGRect oldBounds = layer_->bounds();
    CGPoint oldCenter = layer_->position();
    // The layer turns the frame into bounds and position.
    layer_->setFrame(frame);
    CGRect newBounds = layer_->bounds();
    CGPoint newCenter = layer_->position();
    // Let setGeometry record the change from the old values.
    layer_->setBounds(oldBounds);
    layer_->setPosition(oldCenter);
    setGeometry(newBounds, newCenter);
}

void UIView::setBounds(const CGRect& bounds) {
    if (!finite(bounds)) return;
    // A rect with negative width or height is standardised, and the position is kept.
    setGeometry(CGRectStandardize(bounds), layer_->position());
}

void UIView::setCenter(CGPoint center) {
    if (!finite(center)) return;
    setGeometry(layer_->bounds(), center);
}

void UIView::setTransform(const CGAffineTransform& t) {
    CATransform3D old = layer_->transform();
    CATransform3D now = CATransform3DMakeAffineTransform(t);
    layer_->setTransform(now);
    animateLayerChange("transform", old, now);
}

void UIView::setAlpha(double alpha) {
    if (!std::isfinite(alpha)) return;
    double old = layer_->opacity();
    // The recorded end value is read back from the layer, so it is the float the layer holds, not
    // the double that was passed in.
    layer_->setOpacity(float(alpha));
    animateLayerChange("opacity", old, double(layer_->opacity()));
}

void UIView::setHidden(bool hidden) {
    // Setting the same value again does nothing, not even the first-responder check.
    if (hidden == layer_->isHidden()) return;
    layer_->setHidden(hidden);
    // A hidden view gives up being first responder.
    if (hidden)
        if (auto fr = UIResponder::currentFirstResponder())
            if (auto v = std::dynamic_pointer_cast<UIView>(fr); v && (v.get() == this || v->isDescendantOfView(this)))
                v->resignFirstResponder();
}

void UIView::setBackgroundColor(std::shared_ptr<UIColor> colour) {
    // The old value is read before the colour is replaced. A null colour clears the layer's
    // colour, and a null or pattern colour records no animation.
    CAValue old = layer_->animatableValue("backgroundColor");
    backgroundColor_ = std::move(colour);
    if (backgroundColor_) layer_->setBackgroundColor(backgroundColor_->CGColor());
    else layer_->setBackgroundColor(std::nullopt);
    if (backgroundColor_ && !backgroundColor_->CGColor().isPattern())
        animateLayerChange("backgroundColor", old, backgroundColor_->CGColor());
}

// ---------------------------------------------------------------- autoresizing and layout

namespace {

// Splits the change in the superview's length among the flexible parts: the leading margin a, the
// size s and the trailing margin b. The split is proportional to the parts' current lengths, or
// equal when a flexible part is negative or all of them are 0. Only origin and size are written;
// the trailing margin takes what is left. Example: origin 10, size 100, total 200 to 300, size and
// trailing margin flexible gives parts 100 and 90, so the size grows by 100·100/190 ≈ 52.6.
void resizeAxis(CGFloat& origin, CGFloat& size, CGFloat oldTotal, CGFloat newTotal, bool flexA, bool flexS, bool flexB) {
    CGFloat delta = newTotal - oldTotal;
    int count = int(flexA) + int(flexS) + int(flexB);
    if (delta == 0 || count == 0) return;
    CGFloat a = origin, s = size, b = oldTotal - origin - size;
    CGFloat parts[3] = {flexA ? a : 0, flexS ? s : 0, flexB ? b : 0};
    bool proportional = parts[0] >= 0 && parts[1] >= 0 && parts[2] >= 0 && parts[0] + parts[1] + parts[2] > 0;
    CGFloat sum = parts[0] + parts[1] + parts[2];
    auto share = [&](bool flex, CGFloat part) {
        if (!flex) return CGFloat(0);
        return proportional ? delta * part / sum : delta / count;
    };
    CGFloat da = share(flexA, parts[0]), ds = share(flexS, parts[1]);
    origin += da;
    // The size is floored at 0 when the superview shrinks.
    size = std::max<CGFloat>(0, size + ds);
}

}  // namespace

void UIView::resizeWithOldSuperviewSize(CGSize oldSize) {
    auto sup = superview();
    // The new size is the superview's current bounds, and oldSize comes from the caller.
    if (!sup || autoresizingMask_ == UIViewAutoresizingNone) return;
    CGSize newSize = sup->bounds().size;
    CGRect f = frame();
    unsigned m = autoresizingMask_;
    resizeAxis(f.origin.x, f.size.width, oldSize.width, newSize.width, m & UIViewAutoresizingFlexibleLeftMargin,
               m & UIViewAutoresizingFlexibleWidth, m & UIViewAutoresizingFlexibleRightMargin);
    resizeAxis(f.origin.y, f.size.height, oldSize.height, newSize.height, m & UIViewAutoresizingFlexibleTopMargin,
               m & UIViewAutoresizingFlexibleHeight, m & UIViewAutoresizingFlexibleBottomMargin);
    setFrame(f);
}

void UIView::resizeSubviewsWithOldSize(CGSize oldSize) {
    // A copy is walked, so a subview that changes the tree while it resizes cannot invalidate the
    // loop.
    auto subs = subviews_;
    for (auto& s : subs) s->resizeWithOldSuperviewSize(oldSize);
}

// Layout is deferred through the layer; layoutIfNeeded runs it now, if one is pending, through
// layoutSublayersOfLayer.
void UIView::setNeedsLayout() { layer_->setNeedsLayout(); }
void UIView::layoutIfNeeded() { layer_->layoutIfNeeded(); }

void UIView::layoutSublayersOfLayer(CALayer& layer) {
    // Only the view's own layer triggers layoutSubviews.
    if (&layer == layer_.get()) layoutSubviews();
}

// The default keeps the current size, so sizeToFit changes nothing unless a subclass overrides
// this.
CGSize UIView::sizeThatFits(CGSize) const { return bounds().size; }

// The origin is kept and only the size changes.
void UIView::sizeToFit() {
    CGSize s = sizeThatFits(bounds().size);
    CGRect f = frame();
    f.size = s;
    setFrame(f);
}

// ---------------------------------------------------------------- tree

std::shared_ptr<UIView> UIView::superview() const {
    return superview_.lock();
}

std::shared_ptr<UIWindow> UIView::window() const {
    // Climbs to the root through superview_. The result is a window only if the root itself is a
    // UIWindow; otherwise it is null.
    const UIView* v = this;
    while (const UIView* up = v->superview_.get()) v = up;
    if (auto* w = dynamic_cast<const UIWindow*>(v))
        return std::static_pointer_cast<UIWindow>(const_cast<UIWindow*>(w)->weak_from_this().lock());
    return nullptr;
}

void UIView::notifyWindowChange(UIView& view, UIWindow* oldWindow, UIWindow* newWindow, bool after) {
    // Pre-order over the whole subtree: the view is told before its subviews, in both the will and
    // the did pass.
    if (after) view.didMoveToWindow();
    else view.willMoveToWindow(newWindow);
    auto subs = view.subviews_;
    for (auto& s : subs) notifyWindowChange(*s, oldWindow, newWindow, after);
}

void UIView::attachSubview(const std::shared_ptr<UIView>& view, size_t index) {
    // A null view, the view itself and any ancestor of this view are refused, because adding any
    // of them would make a cycle.
    if (!view || view.get() == this || isDescendantOfView(view.get())) return;
    // keep holds the view while it is erased from its old superview's list, which may hold the
    // last other reference.
    auto keep = view;
    UIView* oldSuper = keep->superview_.get();
    bool newParent = oldSuper != this;
    auto oldWindow = keep->window();
    auto newWindow = window();
    bool windowChanges = oldWindow != newWindow;
    // The order is: will-move callbacks, removal from the old list, insertion, layer placement,
    // then did-move callbacks. A move within the same superview skips the superview callbacks, and
    // the window callbacks run only when the window changes.
    if (newParent) keep->willMoveToSuperview(this);
    if (windowChanges) notifyWindowChange(*keep, oldWindow.get(), newWindow.get(), false);
    if (oldSuper) {
        // The layer leaves its old place too (it is inserted again below).
        if (newParent) oldSuper->willRemoveSubview(keep.get());
        auto& v = oldSuper->subviews_;
        v.erase(std::remove(v.begin(), v.end(), keep), v.end());
    }
    // SIZE_MAX and any other index past the end append, which puts the view in front.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + ptrdiff_t(index), keep);
    keep->superview_ = this;
    // The layer goes below the layer of the next subview, so the layer order matches subviews_.
    // The last subview's layer goes on top.
    if (index + 1 < subviews_.size()) layer_->insertSublayerBelow(keep->layer_, subviews_[index + 1]->layer_);
    else layer_->addSublayer(keep->layer_);
    if (windowChanges) notifyWindowChange(*keep, oldWindow.get(), newWindow.get(), true);
    if (newParent) {
        keep->didMoveToSuperview();
        didAddSubview(keep.get());
    }
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) { attachSubview(view, SIZE_MAX); }

void UIView::insertSubviewAtIndex(const std::shared_ptr<UIView>& view, size_t index) {
    if (view && view->superview_ == this) {
        // Moving within the same superview: the index counts the others.
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        // Example: for [A, B, C], inserting A at 2 becomes index 1 after A is taken out, giving
        // [B, A, C].
        if (it != subviews_.end() && size_t(it - subviews_.begin()) < index && index > 0) --index;
    }
    attachSubview(view, index);
}

void UIView::insertSubviewAboveSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling) {
    // A sibling that is not a subview makes this a plain addSubview, so the view goes in front.
    if (!view || view == sibling) return;
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end()) return addSubview(view);
    size_t index = size_t(it - subviews_.begin()) + 1;
    insertSubviewAtIndex(view, index);
}

void UIView::insertSubviewBelowSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling) {
    if (!view || view == sibling) return;
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end()) return addSubview(view);
    // If view comes before sibling in the same list, insertSubviewAtIndex lowers the index. For
    // [A, B, C], A below C gives [B, A, C].
    insertSubviewAtIndex(view, size_t(it - subviews_.begin()));
}

void UIView::exchangeSubviewAtIndexWithSubviewAtIndex(size_t a, size_t b) {
    // Out-of-range or equal indices do nothing. A swap sends no superview or window callbacks.
    if (a >= subviews_.size() || b >= subviews_.size() || a == b) return;
    std::swap(subviews_[a], subviews_[b]);
    // Re-stack the layers of the subviews in their new order, above any other sublayers.
    for (auto& s : subviews_) layer_->addSublayer(s->layer_);
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view) {
    // For a view of another superview, this and sendSubviewToBack do nothing.
    if (view && view->superview_ == this) attachSubview(view, SIZE_MAX);
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view) {
    if (view && view->superview_ == this) attachSubview(view, 0);
}

void UIView::removeFromSuperview() {
    UIView* sup = superview_.get();
    if (!sup) return;
    // keep stops this view from being destroyed once the superview's list drops it.
    auto keep = weak_from_this().lock();
    // A first responder in this subtree resigns before any removal callback.
    if (auto fr = std::dynamic_pointer_cast<UIView>(UIResponder::currentFirstResponder()))
        if (fr.get() == this || fr->isDescendantOfView(this)) fr->resignFirstResponder();
    auto oldWindow = window();
    // The superview hears willRemoveSubview first, then the view and its subtree hear willMove;
    // didMoveToWindow and didMoveToSuperview follow only once the list and the layer tree are
    // updated.
    sup->willRemoveSubview(this);
    willMoveToSuperview(nullptr);
    if (oldWindow) notifyWindowChange(*this, oldWindow.get(), nullptr, false);
    auto& v = sup->subviews_;
    v.erase(std::remove_if(v.begin(), v.end(), [this](auto& s) { return s.get() == this; }), v.end());
    superview_ = nullptr;
    layer_->removeFromSuperlayer();
    if (oldWindow) notifyWindowChange(*this, oldWindow.get(), nullptr, true);
    didMoveToSuperview();
}

bool UIView::isDescendantOfView(const UIView* view) const {
    if (!view) return false;
    // A view counts as its own descendant.
    if (view == this) return true;
    for (UIView* s = superview_.get(); s; s = s->superview_.get())
        if (s == view) return true;
    return false;
}

std::shared_ptr<UIView> UIView::viewWithTag(int64_t tag) {
    // Depth-first search with this view first and subviews in order. The first match wins.
    if (tag_ == tag) return std::static_pointer_cast<UIView>(shared_from_this());
    for (auto& s : subviews_)
        if (auto found = s->viewWithTag(tag)) return found;
    return nullptr;
}

// ---------------------------------------------------------------- coordinates and hit testing

CGPoint UIView::convertPointToView(CGPoint p, const UIView* view) const {
    // The four conversions go through the layers, and a null view passes a null layer.
    return layer_->convertPointToLayer(p, view ? view->layer_.get() : nullptr);
}
CGPoint UIView::convertPointFromView(CGPoint p, const UIView* view) const {
    return layer_->convertPointFromLayer(p, view ? view->layer_.get() : nullptr);
}
CGRect UIView::convertRectToView(const CGRect& r, const UIView* view) const {
    return layer_->convertRectToLayer(r, view ? view->layer_.get() : nullptr);
}
CGRect UIView::convertRectFromView(const CGRect& r, const UIView* view) const {
    return layer_->convertRectFromLayer(r, view ? view->layer_.get() : nullptr);
}

// Only the bounds count, so parts of subviews outside this view's bounds cannot be hit.
bool UIView::pointInside(CGPoint point, UIEvent*) const { return CGRectContainsPoint(bounds(), point); }

std::shared_ptr<UIView> UIView::hitTest(CGPoint point, UIEvent* event) {
    // A hidden, non-interactive or nearly transparent view (alpha below 0.01) hides its whole
    // subtree from hits.
    if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01 || !pointInside(point, event)) return nullptr;
    auto subs = subviews_;
    // Subviews are tried from last to first, front to back. The point is mapped into each
    // subview's space, and a subview whose layer gives no mapping is skipped.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        CGPoint q;
        if (!(*it)->layer_->mapFromSuperlayer(point, q)) continue;
        if (auto hit = (*it)->hitTest(q, event)) return hit;
    }
    // No subview took the point, so this view is the hit.
    return std::static_pointer_cast<UIView>(shared_from_this());
}

// ---------------------------------------------------------------- gestures and responders

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& r) {
    if (!r) return;
    // A recognizer belongs to one view at a time: it is taken from its old view and is never added
    // twice.
    if (auto* old = r->viewPointer(); old && old != this) old->removeGestureRecognizer(r);
    if (std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), r) == gestureRecognizers_.end())
        gestureRecognizers_.push_back(r);
    r->setViewInternal(this);
}

void UIView::removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& r) {
    auto it = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), r);
    if (it == gestureRecognizers_.end()) return;
    // keep holds the recognizer until its back pointer is cleared.
    auto keep = *it;
    gestureRecognizers_.erase(it);
    keep->setViewInternal(nullptr);
}

void UIView::setViewController(UIViewController* vc) { viewController_ = vc; }

namespace {
// Set only while endEditing resigns, so a responder can ask isEndingEditingByForce whether it may
// refuse.
bool endingByForce = false;
}

bool UIView::isEndingEditingByForce() { return endingByForce; }

bool UIView::endEditing(bool force) {
    auto fr = std::dynamic_pointer_cast<UIView>(UIResponder::currentFirstResponder());
    // No first responder inside this view counts as success.
    if (!fr || !fr->isDescendantOfView(this)) return true;
    // The earlier value is restored, so nested calls keep the outer setting.
    bool before = endingByForce;
    endingByForce = force;
    bool resigned = fr->resignFirstResponder();
    endingByForce = before;
    return resigned;
}

std::shared_ptr<UIViewController> UIView::viewController() const {
    return viewController_.lock();
}

std::shared_ptr<UIResponder> UIView::nextResponder() const {
    // The controller comes next only when this view is its loaded root view; any other view passes
    // to its superview.
    if (auto* vc = viewController_.get(); vc && vc->viewIfLoaded().get() == this)
        if (auto vc = viewController()) return vc;
    return superview();
}

void UIView::drawLayerInContext(CALayer& layer, CGContext& ctx) {
    if (&layer != layer_.get()) return;
    // drawRect runs with the layer's context pushed as the current UIGraphics context, for the
    // whole bounds.
    UIGraphicsPushContext(&ctx);
    drawRect(bounds());
    UIGraphicsPopContext();
}

// ---------------------------------------------------------------- animations

void UIView::beginAnimationsContext(const std::string& animationID, const Value& context) {
    // Opens a block in the begin/commit style. The setAnimation setters below change the open
    // block's settings and do nothing when no block is open.
    UIViewAnimation::Settings s;
    s.animationID = animationID;
    s.context = context;
    UIViewAnimation::begin(std::move(s));
}

void UIView::commitAnimations() { UIViewAnimation::commit(); }

void UIView::setAnimationDuration(double d) {
    if (auto* s = UIViewAnimation::current()) s->duration = d;
}
void UIView::setAnimationDelay(double d) {
    if (auto* s = UIViewAnimation::current()) s->delay = d;
}
void UIView::setAnimationCurve(UIViewAnimationCurve c) {
    if (auto* s = UIViewAnimation::current()) s->curve = c;
}
void UIView::setAnimationBeginsFromCurrentState(bool f) {
    if (auto* s = UIViewAnimation::current()) s->beginsFromCurrentState = f;
}
void UIView::setAnimationDelegate(const std::shared_ptr<NSObject>& d) {
    if (auto* s = UIViewAnimation::current()) s->delegate = d;
}
void UIView::setAnimationWillStartSelector(const std::string& sel) {
    if (auto* s = UIViewAnimation::current()) s->willStartSelector = sel;
}
void UIView::setAnimationDidStopSelector(const std::string& sel) {
    if (auto* s = UIViewAnimation::current()) s->didStopSelector = sel;
}
void UIView::setAnimationsEnabled(bool e) { UIViewAnimation::setEnabled(e); }
bool UIView::areAnimationsEnabled() { return UIViewAnimation::isEnabled(); }

void UIView::animateWithDurationDelayOptionsAnimationsCompletion(double duration, double delay, unsigned options,
                                                                 const std::function<void()>& animations,
                                                                 std::function<void(bool)> completion) {
    UIViewAnimation::Settings s;
    s.duration = duration;
    s.delay = delay;
    // Bits 16 and 17 of options give the curve. The animations run between begin and commit, so
    // their changes are recorded into this block.
    s.curve = UIViewAnimationCurve((options >> 16) & 3);
    s.beginsFromCurrentState = (options & UIViewAnimationOptionBeginFromCurrentState) != 0;
    s.completion = std::move(completion);
    UIViewAnimation::begin(std::move(s));
    if (animations) animations();
    UIViewAnimation::commit();
}

void UIView::animateWithDurationAnimationsCompletion(double duration, const std::function<void()>& animations,
                                                     std::function<void(bool)> completion) {
    animateWithDurationDelayOptionsAnimationsCompletion(duration, 0, 0, animations, std::move(completion));
}

void UIView::animateWithDurationAnimations(double duration, const std::function<void()>& animations) {
    animateWithDurationDelayOptionsAnimationsCompletion(duration, 0, 0, animations, nullptr);
}

void UIView::transitionWithViewDurationOptionsAnimationsCompletion(const std::shared_ptr<UIView>& view, double duration,
                                                                  unsigned options,
                                                                  const std::function<void()>& animations,
                                                                  std::function<void(bool)> completion) {
    UIViewAnimation::Settings s;
    s.duration = duration;
    s.curve = UIViewAnimationCurve((options >> 16) & 3);
    s.completion = std::move(completion);
    // Changes made by animations apply directly without being recorded. The visible effect comes
    // from a CATransition on the view's layer.
    s.recordChanges = false;
    UIViewAnimation::begin(std::move(s));
    if (animations) animations();
    if (view && duration > 0) {
        auto t = CATransition::animation();
        // Bits 20 to 22 of options pick an entry in each of the two tables, and bits 16 and 17
        // pick the curve. No transition is added for a null view or a zero duration.
        unsigned kind = (options >> 20) & 7;
        static const char* kinds[] = {"fade", "oglFlip", "oglFlip", "pageCurl", "pageUnCurl", "fade", "oglFlip", "oglFlip"};
        static const char* subtypes[] = {"", "fromLeft", "fromRight", "fromBottom", "fromTop", "", "fromTop", "fromBottom"};
        t->setType(kinds[kind]);
        t->setSubtype(subtypes[kind]);
        t->setDuration(duration);
        t->setTimingFunction(UIViewAnimation::timingFunctionForCurve(UIViewAnimationCurve((options >> 16) & 3)));
        view->layer()->addAnimation(t, "transition");
    }
    UIViewAnimation::commit();
}
