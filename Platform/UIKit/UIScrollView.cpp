/*
 * Scrolls and zooms content by moving the view's bounds origin, the content offset, within limits
 * set by the content size and insets. A private pan recognizer drives dragging through handlePan,
 * and a pinch, enabled only when the zoom limits differ, drives zooming through handlePinch with
 * the delegate's zoom view. Animations, deceleration, paging and bounce-backs run as one Motion at
 * a time, stepped by ticks scheduled on the media clock. A generation counter, bumped whenever a
 * motion starts, ends or stops, turns any stale tick into a no-op.
 */
#include "Platform/UIKit/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "Platform/QuartzCore/CAClock.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIPinchGestureRecognizer.h"
#include "Platform/UIKit/UITouch.h"

// Exposes these properties by name through their getter and setter pairs.
QD_REGISTER_CLASS(UIScrollView, b) {
    b.property("scrollEnabled", &UIScrollView::isScrollEnabled, &UIScrollView::setScrollEnabled);
    b.property("pagingEnabled", &UIScrollView::isPagingEnabled, &UIScrollView::setPagingEnabled);
    b.property("bounces", &UIScrollView::bounces, &UIScrollView::setBounces);
    b.property("showsHorizontalScrollIndicator", &UIScrollView::showsHorizontalScrollIndicator,
               &UIScrollView::setShowsHorizontalScrollIndicator);
    b.property("showsVerticalScrollIndicator", &UIScrollView::showsVerticalScrollIndicator,
               &UIScrollView::setShowsVerticalScrollIndicator);
    b.property("contentSize", &UIScrollView::contentSize, &UIScrollView::setContentSize);
    b.property("contentInset", &UIScrollView::contentInset, &UIScrollView::setContentInset);
    b.property("contentOffset", &UIScrollView::contentOffset, &UIScrollView::setContentOffset);
    b.property("scrollIndicatorInsets", &UIScrollView::scrollIndicatorInsets, &UIScrollView::setScrollIndicatorInsets);
}

// The scroll view's own pan: it follows every touch of the content (for the
// tracking state and to stop a running deceleration), and it leaves two-finger
// touches to the pinch when the view can zoom.
class UIScrollViewPanRecognizer : public UIPanGestureRecognizer {
public:
    // Holds the scroll view through WeakRef, so once the view is gone the recognizer falls back to
    // the plain pan behaviour.
    explicit UIScrollViewPanRecognizer(UIScrollView* owner) : owner_(owner) {}

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override {
        if (auto* s = owner_.get()) {
            // With exactly one touch tracked, the drag state begins and the start point for the
            // hysteresis check in touchesMoved is recorded.
            if (trackedTouches().size() == 1) {
                s->touchesDown();
                // The axes are the scroll view's own (a turned window's space is not).
                start_ = touches.front()->locationInView(s);
            }
            // A second finger before the pan has recognized fails it while the pinch is enabled,
            // so two fingers zoom instead of scrolling; once recognized, the pan keeps going.
            if (trackedTouches().size() > 1 && !hasRecognized() && s->pinch_->isEnabled()) {
                setState(UIGestureRecognizerStateFailed);
                return;
            }
        }
        UIPanGestureRecognizer::touchesBegan(touches, event);
    }
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override {
        // The checks run only while the pan is undecided; once it has begun, moves pass straight
        // to the base pan.
        if (state() == UIGestureRecognizerStatePossible)
            if (auto* s = owner_.get()) {
                // A content view that keeps its touch keeps the scroll view from dragging.
                bool refused = touches.front()->view() &&
                               !s->touchesShouldCancelInContentView(touches.front()->view().get());
                // A move along an axis the content cannot scroll is left to other gestures.
                CGPoint p = touches.front()->locationInView(s);
                double dx = std::fabs(p.x - start_.x), dy = std::fabs(p.y - start_.y);
                // The axis test waits until the finger is kHysteresis from its start; a move with
                // dx equal to dy counts as vertical.
                if (std::hypot(dx, dy) >= kHysteresis)
                    refused = refused || (dx > dy && !s->scrollsHorizontally()) || (dy >= dx && !s->scrollsVertically());
                if (refused) {
                    setState(UIGestureRecognizerStateFailed);
                    return;
                }
            }
        UIPanGestureRecognizer::touchesMoved(touches, event);
    }
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override {
        UIPanGestureRecognizer::touchesEnded(touches, event);
        // Tracking ends once one touch or none is tracked after the base pan has handled the end.
        if (trackedTouches().size() <= 1)
            if (auto* s = owner_.get()) s->touchesUp();
    }
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override {
        UIPanGestureRecognizer::touchesCancelled(touches, event);
        if (trackedTouches().size() <= 1)
            if (auto* s = owner_.get()) s->touchesUp();
    }

private:
    WeakRef<UIScrollView> owner_;
    CGPoint start_{};
};

namespace {

// Both map 0..1 onto 0..1: easeInOut is quadratic on each half and gives 0.5 at t = 0.5; easeOut
// is cubic, starts fast and gives 0.875 at t = 0.5.
double easeInOut(double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }
double easeOut(double t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

// Past a limit a drag (or a pinch) goes half as far; without bounce it stops at the limit.
double rubberBandValue(double v, double lo, double hi, bool bounces) {
    // Example with limits 0 and 100: 140 becomes 120 and -20 becomes -10; a value inside the
    // limits is unchanged.
    if (!bounces) return std::clamp(v, lo, hi);
    if (v < lo) return lo - (lo - v) / 2;
    if (v > hi) return hi + (v - hi) / 2;
    return v;
}

}  // namespace

UIScrollView::UIScrollView() : UIScrollView(CGRectZero) {}

UIScrollView::UIScrollView(const CGRect& frame) : UIView(frame) {
    // Clipping hides content outside the visible bounds, and multiple touches let the pinch
    // receive two fingers.
    setClipsToBounds(true);
    setMultipleTouchEnabled(true);
    // The actions capture the view through WeakRef and do nothing once it is gone.
    WeakRef<UIScrollView> self(this);
    pan_ = std::make_shared<UIScrollViewPanRecognizer>(this);
    pan_->addAction([self](UIGestureRecognizer&) {
        if (auto* s = self.get()) s->handlePan();
    });
    pinch_ = std::make_shared<UIPinchGestureRecognizer>();
    pinch_->addAction([self](UIGestureRecognizer&) {
        if (auto* s = self.get()) s->handlePinch();
    });
    // The pinch stays off until setMinimumZoomScale or setMaximumZoomScale sets the maximum above
    // the minimum.
    pinch_->setEnabled(false);
    addGestureRecognizer(pan_);
    addGestureRecognizer(pinch_);
}

// Bumping the generation makes a tick already scheduled return without touching this view.
UIScrollView::~UIScrollView() { ++generation_; }

const std::shared_ptr<UIPanGestureRecognizer>& UIScrollView::panGestureRecognizer() const { return pan_; }
const std::shared_ptr<UIPinchGestureRecognizer>& UIScrollView::pinchGestureRecognizer() const { return pinch_; }

// ---------------------------------------------------------------- content

void UIScrollView::setBounds(const CGRect& b) {
    // Only a change of origin is a scroll, which relays out and tells the delegate; a size change
    // alone only relays out.
    CGPoint old = bounds().origin;
    bool resized = b.size != bounds().size;
    UIView::setBounds(b);
    if (bounds().origin != old) {
        setNeedsLayout();
        contentOffsetDidChange();
        if (auto* d = delegate_.get()) d->scrollViewDidScroll(this);
    } else if (resized) {
        setNeedsLayout();
    }
}

void UIScrollView::moveTo(CGPoint offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    CGRect b = bounds();
    b.origin = offset;
    setBounds(b);
}

void UIScrollView::setContentOffsetAnimated(CGPoint offset, bool animated) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    // Any running motion stops first; an animated move to the current offset is done at once
    // instead.
    stopScrolling();
    if (animated && offset != contentOffset()) startMotion(Motion::Animation, offset, kAnimationDuration);
    else moveTo(offset);
}

void UIScrollView::setContentSize(CGSize size) {
    if (!std::isfinite(size.width) || !std::isfinite(size.height)) return;
    // Negative sides are raised to zero.
    contentSize_ = {std::max<CGFloat>(0, size.width), std::max<CGFloat>(0, size.height)};
    setNeedsLayout();
}

void UIScrollView::setContentInset(const UIEdgeInsets& insets) {
    contentInset_ = insets;
    setNeedsLayout();
}

// The offset may go as far negative as the left and top insets, so the inset area can show before
// the content.
CGPoint UIScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// Example: content 1000 wide, right inset 0 and bounds 300 wide give a largest x of 700; content
// narrower than the bounds gives the minimum, so the range never inverts.
CGPoint UIScrollView::maximumContentOffset() const {
    CGSize s = bounds().size;
    CGPoint min = minimumContentOffset();
    return {std::max(min.x, contentSize_.width + contentInset_.right - s.width),
            std::max(min.y, contentSize_.height + contentInset_.bottom - s.height)};
}

CGPoint UIScrollView::clampOffset(CGPoint p) const {
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

void UIScrollView::scrollRectToVisibleAnimated(const CGRect& rect, bool animated) {
    CGRect r = CGRectStandardize(rect);
    CGRect visible = bounds();
    CGPoint target = visible.origin;
    auto axis = [](CGFloat origin, CGFloat size, CGFloat lo, CGFloat len) {
        // Example per axis: visible origin 0 and size 100, a rectangle at 150 of length 30 ends
        // past 100, so the target is 150 + 30 - 100 = 80; a rectangle already inside leaves the
        // origin as it is.
        if (lo < origin || len > size) return lo;                  // above (or larger): show its start
        if (lo + len > origin + size) return lo + len - size;      // below: show its end
        return origin;
    };
    target.x = axis(visible.origin.x, visible.size.width, r.origin.x, r.size.width);
    target.y = axis(visible.origin.y, visible.size.height, r.origin.y, r.size.height);
    // The target stays inside the limits, and nothing is called when it equals the current offset.
    target = clampOffset(target);
    if (target != contentOffset()) setContentOffsetAnimated(target, animated);
}

void UIScrollView::setScrollEnabled(bool e) {
    scrollEnabled_ = e;
    // Disabling scrolling disables the pan, so drags reach the content instead.
    pan_->setEnabled(e);
}

void UIScrollView::setCanCancelContentTouches(bool c) {
    canCancelContentTouches_ = c;
    // Whether the pan cancels the content's touches once it recognizes follows this flag.
    pan_->setCancelsTouchesInView(c);
}

void UIScrollView::setDecelerationRate(double r) {
    // Only a rate strictly between 0 and 1 is kept, since deceleration takes its logarithm and
    // needs it negative.
    if (std::isfinite(r) && r > 0 && r < 1) decelerationRate_ = r;
}

bool UIScrollView::scrollsHorizontally() const {
    // An axis scrolls when bouncing is forced on it or when the content plus both insets exceed
    // the bounds on that axis.
    return alwaysBounceHorizontal_ || contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool UIScrollView::scrollsVertically() const {
    return alwaysBounceVertical_ || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height;
}

// ---------------------------------------------------------------- dragging

void UIScrollView::touchesDown() {
    tracking_ = true;
    // A finger on the content stops it where it is.
    if (motion_ == Motion::Deceleration || motion_ == Motion::Paging) stopScrolling();
}

void UIScrollView::touchesUp() { tracking_ = false; }

// Applies the half-distance rule to each axis against that axis's own limits.
CGPoint UIScrollView::rubberBand(CGPoint p) const {
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    return {rubberBandValue(p.x, lo.x, hi.x, bounces_), rubberBandValue(p.y, lo.y, hi.y, bounces_)};
}

void UIScrollView::handlePan() {
    // A strong reference keeps the view alive through the delegate calls below.
    auto keep = weak_from_this().lock();
    switch (pan_->state()) {
        case UIGestureRecognizerStateBegan:
            stopScrolling();
            dragging_ = true;
            dragStartOffset_ = contentOffset();
            // The drag counts from where the finger was when it began to move.
            pan_->setTranslationInView({0, 0}, this);
            if (auto* d = delegate_.get()) d->scrollViewWillBeginDragging(this);
            break;
        case UIGestureRecognizerStateChanged: {
            CGPoint t = pan_->translationInView(this);
            CGPoint p = dragStartOffset_;
            // The offset moves against the finger: a drag 40 points left adds 40 to x; an axis
            // that cannot scroll keeps its start value.
            if (scrollsHorizontally()) p.x -= t.x;
            if (scrollsVertically()) p.y -= t.y;
            // With directional lock the smaller axis of the translation returns to its start, so a
            // drag moves along one axis; a tie keeps x.
            if (directionalLock_) {
                if (std::fabs(t.x) > std::fabs(t.y)) p.y = dragStartOffset_.y;
                else p.x = dragStartOffset_.x;
            }
            moveTo(rubberBand(p));
            break;
        }
        case UIGestureRecognizerStateEnded:
        case UIGestureRecognizerStateCancelled: {
            dragging_ = false;
            CGPoint v = pan_->velocityInView(this);
            // The finger's velocity is negated into an offset velocity, with axes that cannot
            // scroll zeroed; a cancelled pan carries no velocity.
            CGPoint velocity{scrollsHorizontally() ? -v.x : 0, scrollsVertically() ? -v.y : 0};
            if (pan_->state() == UIGestureRecognizerStateCancelled) velocity = {0, 0};
            CGPoint offset = contentOffset();
            // Where the content settles: the page (paging), back inside the limits, or
            // wherever a fast enough release carries it.
            CGPoint target = offset;
            bool decelerate = false;
            if (pagingEnabled_) {
                CGSize page = bounds().size;
                auto axis = [](CGFloat pos, CGFloat size, CGFloat vel, CGFloat content) {
                    if (size <= 0) return pos;
                    double exact = pos / size;
                    double index = std::round(exact);
                    // Example: offset 350 and page 300 give 1.17, nearest page 1; a forward flick
                    // above kPagingFlickVelocity makes it page 2; content 700 wide has last page
                    // ceil(700 / 300) - 1 = 2, so the target is 600.
                    if (vel > kPagingFlickVelocity) index = std::ceil(exact);
                    else if (vel < -kPagingFlickVelocity) index = std::floor(exact);
                    double last = std::max(0.0, std::ceil(content / size) - 1);
                    return CGFloat(std::clamp(index, 0.0, last) * size);
                };
                if (scrollsHorizontally()) target.x = axis(offset.x, page.width, velocity.x, contentSize_.width);
                if (scrollsVertically()) target.y = axis(offset.y, page.height, velocity.y, contentSize_.height);
            } else if (CGPoint inside = clampOffset(offset); inside != offset) {
                target = inside;
            } else {
                decelerate = std::hypot(velocity.x, velocity.y) >= kMinimumDecelerationVelocity;
            }
            // The delegate hears whether anything follows; only then come the will-decelerate call
            // and the motion, with page snaps and bounce-backs both run as an ease-out Paging
            // motion.
            bool moves = decelerate || target != offset;
            if (auto* d = delegate_.get()) d->scrollViewDidEndDraggingWillDecelerate(this, moves);
            if (!moves) break;
            decelerating_ = true;
            if (auto* d = delegate_.get()) d->scrollViewWillBeginDecelerating(this);
            if (decelerate) startDeceleration(velocity);
            else startMotion(Motion::Paging, target, kAnimationDuration);
            break;
        }
        default: break;
    }
}

// ---------------------------------------------------------------- motions on the clock

void UIScrollView::startMotion(Motion kind, CGPoint target, double duration) {
    motion_ = kind;
    // A zoom motion keeps its scales in the x of from_ and to_, leaving y unused.
    from_ = kind == Motion::Zoom ? CGPoint{zoomScale_, 0} : contentOffset();
    to_ = target;
    start_ = CACurrentMediaTime();
    duration_ = duration;
    // The new generation makes any tick of an earlier motion stale, and clearing the flag lets
    // scheduleTick queue a fresh one.
    ++generation_;
    tickScheduled_ = false;
    scheduleTick();
}

void UIScrollView::startDeceleration(CGPoint velocity) {
    motion_ = Motion::Deceleration;
    from_ = contentOffset();
    velocity_ = velocity;
    start_ = CACurrentMediaTime();
    double speed = std::hypot(velocity.x, velocity.y);
    // v(t) = v0 * rate^(1000 t): it falls below the stop speed after this long.
    double k = 1000 * std::log(decelerationRate_);
    // Example: a rate of 0.99 gives k of about -10.05, so a speed ten times kStopVelocity lasts
    // ln(0.1) / k, about 0.23 s; at or below the stop speed the duration is 0 and the first tick
    // ends it.
    duration_ = speed > kStopVelocity ? std::log(kStopVelocity / speed) / k : 0;
    ++generation_;
    tickScheduled_ = false;
    scheduleTick();
}

void UIScrollView::scheduleTick() {
    // At most one tick is pending; its callback runs only if the view is alive and no motion
    // started, finished or stopped since it was queued.
    if (tickScheduled_) return;
    tickScheduled_ = true;
    WeakRef<UIScrollView> self(this);
    uint64_t gen = generation_;
    CAScheduleAtTime(CACurrentMediaTime() + kFrameInterval, [self, gen] {
        auto* s = self.get();
        if (!s || s->generation_ != gen) return;
        s->tickScheduled_ = false;
        s->tick();
    });
}

void UIScrollView::tick() {
    if (motion_ == Motion::None) return;
    auto keep = weak_from_this().lock();
    uint64_t gen = generation_;
    double t = CACurrentMediaTime() - start_;
    bool done = t >= duration_;
    if (motion_ == Motion::Deceleration) {
        double k = 1000 * std::log(decelerationRate_);
        double tt = std::min(t, duration_);
        // Distance covered: v0 * (rate^(1000 t) - 1) / k.
        double f = (std::exp(k * tt) - 1) / k;
        // The factor tends to -1/k, about 0.1 s of the starting velocity for rate 0.99; reaching a
        // limit clamps there and ends the motion early.
        CGPoint p{from_.x + velocity_.x * f, from_.y + velocity_.y * f};
        CGPoint clamped = clampOffset(p);
        if (clamped != p) {
            p = clamped;
            done = true;
        }
        moveTo(p);
    } else if (motion_ == Motion::Zoom) {
        // When time is up the factor is exactly 1, so the motion lands on its target.
        double f = done ? 1 : easeInOut(t / duration_);
        applyZoom(from_.x + (to_.x - from_.x) * f, true);
    } else {
        // Animated scrolls and scroll-to-top ease in and out; Paging motions ease out.
        double f = done ? 1 : (motion_ == Motion::Animation || motion_ == Motion::ScrollToTop ? easeInOut(t / duration_)
                                                                                                : easeOut(t / duration_));
        moveTo({from_.x + (to_.x - from_.x) * f, from_.y + (to_.y - from_.y) * f});
    }
    if (generation_ != gen) return;  // a delegate started something else
    if (done) finishMotion();
    else scheduleTick();
}

void UIScrollView::finishMotion() {
    Motion kind = motion_;
    // The motion is cleared and the generation bumped before the delegate is told, so the delegate
    // may start another motion from its callback.
    motion_ = Motion::None;
    ++generation_;
    tickScheduled_ = false;
    auto* d = delegate_.get();
    switch (kind) {
        case Motion::Deceleration:
        case Motion::Paging:
            decelerating_ = false;
            if (d) d->scrollViewDidEndDecelerating(this);
            break;
        case Motion::Animation:
            if (d) d->scrollViewDidEndScrollingAnimation(this);
            break;
        case Motion::ScrollToTop:
            if (d) d->scrollViewDidScrollToTop(this);
            break;
        case Motion::Zoom:
            zoomBouncing_ = false;
            if (d) {
                auto view = d->viewForZoomingInScrollView(this);
                d->scrollViewDidEndZoomingWithViewAtScale(this, view.get(), zoomScale_);
            }
            break;
        case Motion::None: break;
    }
}

void UIScrollView::stopScrolling() {
    // Stopping leaves offset and zoom where they are and tells the delegate nothing.
    if (motion_ == Motion::None) return;
    motion_ = Motion::None;
    decelerating_ = false;
    zoomBouncing_ = false;
    ++generation_;
    tickScheduled_ = false;
}

bool UIScrollView::scrollToTopFromStatusBar() {
    // Returns false when disabled or refused by the delegate; already at the top, the delegate
    // hears did-scroll-to-top at once, otherwise when the motion finishes.
    if (!scrollsToTop_) return false;
    auto keep = weak_from_this().lock();
    if (auto* d = delegate_.get(); d && !d->scrollViewShouldScrollToTop(this)) return false;
    stopScrolling();
    // Only y changes, to the top limit, which includes the top inset.
    CGPoint target{contentOffset().x, minimumContentOffset().y};
    if (target == contentOffset()) {
        if (auto* d = delegate_.get()) d->scrollViewDidScrollToTop(this);
        return true;
    }
    startMotion(Motion::ScrollToTop, target, kAnimationDuration);
    return true;
}

// ---------------------------------------------------------------- zoom

void UIScrollView::setMinimumZoomScale(double s) {
    if (!std::isfinite(s) || s <= 0) return;
    minimumZoomScale_ = s;
    // Pinch zooming is possible only while the maximum is above the minimum; non-finite or
    // non-positive scales are ignored.
    pinch_->setEnabled(maximumZoomScale_ > minimumZoomScale_);
}

void UIScrollView::setMaximumZoomScale(double s) {
    if (!std::isfinite(s) || s <= 0) return;
    maximumZoomScale_ = s;
    pinch_->setEnabled(maximumZoomScale_ > minimumZoomScale_);
}

void UIScrollView::applyZoom(double scale, bool keepCenter) {
    auto* d = delegate_.get();
    auto view = d ? d->viewForZoomingInScrollView(this) : nullptr;
    // Without a delegate view to zoom nothing changes, zoomScale_ included.
    if (!view) return;
    CGRect b = bounds();
    CGPoint centre{CGRectGetMidX(b), CGRectGetMidY(b)};
    CGPoint inView = view->convertPointFromView(centre, this);
    view->setTransform(CGAffineTransformMakeScale(scale, scale));
    CGRect f = view->frame();
    // The scaled frame goes back to the origin, and its size becomes the content size.
    view->setFrame(CGRectMake(0, 0, f.size.width, f.size.height));
    zoomScale_ = scale;
    contentSize_ = view->frame().size;
    if (keepCenter) {
        CGPoint moved = view->convertPointToView(inView, this);
        CGPoint offset = contentOffset();
        // The content point at the middle of the visible bounds stays there: zooming from 1 to 2
        // with offset 0 and 300 by 300 bounds carries it from 150 to 300, so the offset becomes
        // 150 on each axis before clamping.
        offset.x += moved.x - centre.x;
        offset.y += moved.y - centre.y;
        moveTo(clampOffset(offset));
    }
    setNeedsLayout();
    if (auto* dd = delegate_.get()) dd->scrollViewDidZoom(this);
}

void UIScrollView::setZoomScaleAnimated(double scale, bool animated) {
    if (!std::isfinite(scale)) return;
    auto* d = delegate_.get();
    if (!d || !d->viewForZoomingInScrollView(this)) return;
    // The range runs from the minimum to the larger limit, so inverted limits pin the scale to the
    // minimum.
    scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    stopScrolling();
    if (animated && scale != zoomScale_) startMotion(Motion::Zoom, {scale, 0}, kAnimationDuration);
    else applyZoom(scale, true);
}

void UIScrollView::zoomToRectAnimated(const CGRect& rect, bool animated) {
    auto* d = delegate_.get();
    auto view = d ? d->viewForZoomingInScrollView(this) : nullptr;
    if (!view || rect.size.width <= 0 || rect.size.height <= 0) return;
    CGSize s = bounds().size;
    // The scale fits the rectangle into the bounds: bounds 300 by 400 and a 100 by 100 rectangle
    // give min(3, 4) = 3.
    double scale = std::min(s.width / rect.size.width, s.height / rect.size.height);
    scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    stopScrolling();
    // The zoom applies at once; only the offset may animate.
    applyZoom(scale, false);
    // The rectangle's centre in content coordinates becomes the middle of the view.
    CGPoint centre = view->convertPointToView({CGRectGetMidX(rect), CGRectGetMidY(rect)}, this);
    setContentOffsetAnimated(clampOffset({centre.x - s.width / 2, centre.y - s.height / 2}), animated);
}

void UIScrollView::handlePinch() {
    auto keep = weak_from_this().lock();
    auto* d = delegate_.get();
    auto view = d ? d->viewForZoomingInScrollView(this) : nullptr;
    if (!view) return;
    switch (pinch_->state()) {
        case UIGestureRecognizerStateBegan:
            stopScrolling();
            zooming_ = true;
            pinchStartScale_ = zoomScale_;
            d->scrollViewWillBeginZoomingWithView(this, view.get());
            // The first pinch event falls through so its scale applies immediately.
            [[fallthrough]];
        case UIGestureRecognizerStateChanged: {
            double lo = minimumZoomScale_, hi = std::max(minimumZoomScale_, maximumZoomScale_);
            // Past the limits the scale goes half as far when bouncesZoom_ is on, and stops at
            // them otherwise.
            applyZoom(rubberBandValue(pinchStartScale_ * pinch_->scale(), lo, hi, bouncesZoom_), true);
            break;
        }
        case UIGestureRecognizerStateEnded:
        case UIGestureRecognizerStateCancelled: {
            zooming_ = false;
            double lo = minimumZoomScale_, hi = std::max(minimumZoomScale_, maximumZoomScale_);
            double target = std::clamp(zoomScale_, lo, hi);
            // An out-of-range release animates back and reports the end when that motion finishes;
            // otherwise the end is reported now.
            if (target != zoomScale_) {
                zoomBouncing_ = true;
                startMotion(Motion::Zoom, {target, 0}, kAnimationDuration);
            } else if (auto* dd = delegate_.get()) {
                dd->scrollViewDidEndZoomingWithViewAtScale(this, view.get(), zoomScale_);
            }
            break;
        }
        default: break;
    }
}
