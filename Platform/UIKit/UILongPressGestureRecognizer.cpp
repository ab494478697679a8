/*
 * Runs a long press on the run loop's clock. touchesBegan records the start point and schedules a
 * check after minimumPressDuration_. Each later end, cancel or reset bumps generation_, so a check
 * left from an earlier press sees a newer number and does nothing. A move beyond
 * allowableMovement_ before the check makes it fail.
 */
#include "Platform/UIKit/UILongPressGestureRecognizer.h"

#include <cmath>

#include "Platform/QuartzCore/CAClock.h"
#include "Platform/UIKit/UITouch.h"

QD_IMPLEMENT_CLASS(UILongPressGestureRecognizer)

void UILongPressGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent*) {
    start_ = touches.front()->locationInView(nullptr);
    // Each press gets its own number, which the closure compares when it fires.
    uint64_t generation = ++generation_;
    std::weak_ptr<UILongPressGestureRecognizer> weak =
        std::static_pointer_cast<UILongPressGestureRecognizer>(weak_from_this().lock());
    CAScheduleAtTime(CACurrentMediaTime() + minimumPressDuration_, [weak, generation] {
        auto self = weak.lock();
        // The check does nothing when the recognizer has been released, the press is stale or no
        // touches remain.
        if (!self || self->generation_ != generation || self->numberOfTouches() == 0) return;
        if (self->state() != UIGestureRecognizerStatePossible) return;
        self->setState(UIGestureRecognizerStateBegan);
        // Recognized on the clock, outside any delivery: the touches are claimed here.
        if (self->hasRecognized())
            for (const auto& touch : UITouchSet(self->trackedTouches())) self->claimTouch(touch, nullptr, true);
    });
}

void UILongPressGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    CGPoint p = touches.front()->locationInView(nullptr);
    if (state() == UIGestureRecognizerStatePossible) {
        if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement_) setState(UIGestureRecognizerStateFailed);
    } else {
        setState(UIGestureRecognizerStateChanged);
    }
}

void UILongPressGestureRecognizer::touchesEnded(const UITouchSet&, UIEvent*) {
    ++generation_;
    // A lift before the check fired fails the press; a lift after it ends the press.
    setState(hasRecognized() ? UIGestureRecognizerStateEnded : UIGestureRecognizerStateFailed);
}

void UILongPressGestureRecognizer::touchesCancelled(const UITouchSet&, UIEvent*) {
    ++generation_;
    setState(hasRecognized() ? UIGestureRecognizerStateCancelled : UIGestureRecognizerStateFailed);
}
