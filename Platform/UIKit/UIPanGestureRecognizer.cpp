/*
 * Tracks a pan in window coordinates: the start point, the last and previous points with their
 * timestamps, and the touch's window. Each move shifts last into previous, so translation is last
 * minus start and velocity is the last step over its time; both are converted into a view's space
 * through the window. Setting the translation moves the start point, not the touches.
 */
#include "Platform/UIKit/UIPanGestureRecognizer.h"

#include <cmath>

#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIWindow.h"

QD_IMPLEMENT_CLASS(UIPanGestureRecognizer)

namespace {
// A vector of window space as a vector of a view's space.
CGPoint vectorInView(CGPoint v, const UIView* view, UIWindow* w) {
    // Converts both ends of the vector and subtracts them, so the view's position cancels out;
    // with no view or window the vector stays in window space.
    if (!view || !w) return v;
    CGPoint a = view->convertPointFromView({0, 0}, w), b = view->convertPointFromView(v, w);
    return {b.x - a.x, b.y - a.y};
}
}  // namespace

void UIPanGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent*) {
    auto& t = touches.front();
    if (trackedTouches().size() > maxTouches_) {
        setState(UIGestureRecognizerStateFailed);
        return;
    }
    // Each new touch restarts start, last and previous at its point, so translation and velocity
    // begin at zero.
    start_ = last_ = previous_ = t->locationInView(nullptr);
    lastTime_ = previousTime_ = t->timestamp();
    window_ = t->window();
}

void UIPanGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    auto& t = touches.front();
    previous_ = last_;
    previousTime_ = lastTime_;
    last_ = t->locationInView(nullptr);
    lastTime_ = t->timestamp();
    if (state() == UIGestureRecognizerStatePossible) {
        // Begins only when enough touches are down and the touch is at least 10 points from the
        // start, e.g. a move by (6, 8) is exactly 10 and begins.
        if (trackedTouches().size() >= minTouches_ &&
            std::hypot(last_.x - start_.x, last_.y - start_.y) >= kHysteresis)
            setState(UIGestureRecognizerStateBegan);
    } else {
        setState(UIGestureRecognizerStateChanged);
    }
}

void UIPanGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent*) {
    auto& t = touches.front();
    // An end at the last point keeps the last move as previous, so velocity still reflects that
    // move instead of dropping to zero.
    if (t->locationInView(nullptr) != last_) {
        previous_ = last_;
        previousTime_ = lastTime_;
        last_ = t->locationInView(nullptr);
        lastTime_ = t->timestamp();
    }
    setState(hasRecognized() ? UIGestureRecognizerStateEnded : UIGestureRecognizerStateFailed);
}

void UIPanGestureRecognizer::touchesCancelled(const UITouchSet&, UIEvent*) {
    setState(hasRecognized() ? UIGestureRecognizerStateCancelled : UIGestureRecognizerStateFailed);
}

CGPoint UIPanGestureRecognizer::translationInView(const UIView* view) const {
    return vectorInView({last_.x - start_.x, last_.y - start_.y}, view, window_.lock().get());
}

void UIPanGestureRecognizer::setTranslationInView(CGPoint translation, const UIView* view) {
    CGPoint inWindow = translation;
    if (auto w = window_.lock(); w && view) {
        CGPoint a = view->convertPointToView({0, 0}, w.get()), b = view->convertPointToView(translation, w.get());
        inWindow = {b.x - a.x, b.y - a.y};
    }
    // Moves the start so that last minus start equals the translation in window space, e.g.
    // translation (0, 0) puts start on last and restarts from zero.
    start_ = {last_.x - inWindow.x, last_.y - inWindow.y};
}

CGPoint UIPanGestureRecognizer::velocityInView(const UIView* view) const {
    double dt = lastTime_ - previousTime_;
    // With no time between the two samples, as straight after touchesBegan, velocity is zero
    // rather than a division by zero.
    if (dt <= 0) return {};
    return vectorInView({(last_.x - previous_.x) / dt, (last_.y - previous_.y) / dt}, view, window_.lock().get());
}
