/*
 * Measures the first two tracked touches in window space: when the second touch lands it records
 * their start distance, each move sets the scale to the current distance over it and the velocity
 * to the scale change per second, and reset clears the start so moves are ignored until two
 * fingers are down again.
 */
#include "Platform/UIKit/UIPinchGestureRecognizer.h"

#include <cmath>

#include "Platform/UIKit/UITouch.h"

QD_IMPLEMENT_CLASS(UIPinchGestureRecognizer)

double UIPinchGestureRecognizer::distance() const {
    auto& t = trackedTouches();
    if (t.size() < 2) return 0;
    CGPoint a = t[0]->locationInView(nullptr), b = t[1]->locationInView(nullptr);
    return std::hypot(a.x - b.x, a.y - b.y);
}

void UIPinchGestureRecognizer::setScale(double s) {
    if (!std::isfinite(s) || s <= 0) return;
    double d = distance();
    // Moves the start distance so the current distance gives the new scale, e.g. fingers 200 apart
    // with scale 2 put the start at 100.
    if (d > 0) startDistance_ = d / s;
    scale_ = s;
}

void UIPinchGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent*) {
    // A third touch ends a pinch already recognised and fails one not yet begun.
    if (trackedTouches().size() > 2) {
        setState(hasRecognized() ? UIGestureRecognizerStateEnded : UIGestureRecognizerStateFailed);
        return;
    }
    if (trackedTouches().size() == 2) {
        startDistance_ = distance();
        scale_ = 1;
        velocity_ = 0;
        lastTime_ = touches.front()->timestamp();
    }
}

void UIPinchGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (trackedTouches().size() != 2 || startDistance_ <= 0) return;
    double s = distance() / startDistance_;
    double now = touches.front()->timestamp();
    // A move with no time since the last one gives zero velocity instead of dividing by zero.
    velocity_ = now > lastTime_ ? (s - scale_) / (now - lastTime_) : 0;
    lastTime_ = now;
    // Until the distance changes the gesture stays possible.
    if (s == scale_ && !hasRecognized()) return;
    scale_ = s;
    setState(hasRecognized() ? UIGestureRecognizerStateChanged : UIGestureRecognizerStateBegan);
}

void UIPinchGestureRecognizer::touchesEnded(const UITouchSet&, UIEvent*) {
    if (hasRecognized()) setState(UIGestureRecognizerStateEnded);
    else if (trackedTouches().size() <= 1) setState(UIGestureRecognizerStateFailed);
}

void UIPinchGestureRecognizer::touchesCancelled(const UITouchSet&, UIEvent*) {
    setState(hasRecognized() ? UIGestureRecognizerStateCancelled : UIGestureRecognizerStateFailed);
}

void UIPinchGestureRecognizer::reset() {
    startDistance_ = 0;
    velocity_ = 0;
}
