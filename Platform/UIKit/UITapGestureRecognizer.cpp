/*
 * Recognizes a tap by following the first touch of each set, in window coordinates. It fails at
 * once when the tap count goes above the required taps, when more touches than required are
 * tracked, or when the touch moves more than 10 points. On end, it recognizes only when the tap
 * count and touch count are exact.
 */
#include "Platform/UIKit/UITapGestureRecognizer.h"

#include <cmath>

#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIWindow.h"

QD_IMPLEMENT_CLASS(UITapGestureRecognizer)

void UITapGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent*) {
    auto& t = touches.front();
    start_ = last_ = t->locationInView(nullptr);
    window_ = t->window();
    if (t->tapCount() > taps_ || int(trackedTouches().size()) > touchesRequired_) setState(UIGestureRecognizerStateFailed);
}

void UITapGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    last_ = touches.front()->locationInView(nullptr);
    // The distance is measured from the start; a move of (6, 8) is exactly 10 and still allowed.
    if (std::hypot(last_.x - start_.x, last_.y - start_.y) > kAllowableMovement) setState(UIGestureRecognizerStateFailed);
}

void UITapGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent*) {
    auto& t = touches.front();
    last_ = t->locationInView(nullptr);
    if (std::hypot(last_.x - start_.x, last_.y - start_.y) > kAllowableMovement || t->tapCount() != taps_ ||
        int(trackedTouches().size()) != touchesRequired_)
        setState(UIGestureRecognizerStateFailed);
    else
        setState(UIGestureRecognizerStateRecognized);
}

void UITapGestureRecognizer::touchesCancelled(const UITouchSet&, UIEvent*) { setState(UIGestureRecognizerStateFailed); }

CGPoint UITapGestureRecognizer::locationInView(const UIView* view) const {
    auto w = window_.lock();
    // With no view, or once the window is gone, the point is returned in window coordinates.
    if (!view || !w) return last_;
    return view->convertPointFromView(last_, w.get());
}
