/*
 * Decides a swipe from the first touch in each set. When touches begin, it stores the start point
 * in window coordinates, the start time and the window. Each move or end compares the current
 * point with the start, converted into the recognizer's view when that view has a window. evaluate
 * answers 1, 0 or -1: a move recognizes or fails only when the answer is final, while an end turns
 * an undecided answer into failure.
 */
#include "Platform/UIKit/UISwipeGestureRecognizer.h"

#include <cmath>

#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIWindow.h"

QD_IMPLEMENT_CLASS(UISwipeGestureRecognizer)

void UISwipeGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent*) {
    auto& t = touches.front();
    start_ = t->locationInView(nullptr);
    startTime_ = t->timestamp();
    window_ = t->window();
    // Tracking more touches than touchesRequired_ fails at once; equal or fewer go on.
    if (int(trackedTouches().size()) > touchesRequired_) setState(UIGestureRecognizerStateFailed);
}

int UISwipeGestureRecognizer::evaluate(const UITouch& t) const {
    // Directions are the view's own (a view in a turned interface swipes "right"
    // along its own x axis); the start is kept in window space, so a view that moves
    // while the touch travels does not count as travel.
    CGPoint start = start_, p = t.locationInView(nullptr);
    if (auto* view = viewPointer(); view && view->window()) {
        auto w = view->window();
        start = view->convertPointFromView(start_, w.get());
        p = view->convertPointFromView(p, w.get());
    }
    double dx = p.x - start.x, dy = p.y - start.y;
    // The duration is checked before direction, so a touch past 0.5 s since the start fails
    // wherever it is.
    if (t.timestamp() - startTime_ > kMaximumDuration) return -1;
    // Each direction becomes travel along it (positive when heading that way; up is decreasing y)
    // and sideways drift.
    struct Dir {
        unsigned flag;
        double along, across;
    } dirs[] = {{UISwipeGestureRecognizerDirectionRight, dx, dy},
                {UISwipeGestureRecognizerDirectionLeft, -dx, dy},
                {UISwipeGestureRecognizerDirectionUp, -dy, dx},
                {UISwipeGestureRecognizerDirectionDown, dy, dx}};
    bool possible = false;
    for (auto& d : dirs) {
        if (!(direction_ & d.flag)) continue;
        // For Right, dx 60 and dy 20 recognize (60 >= 50, 20 < 30); dy 35 does not.
        if (d.along >= kMinimumDistance && std::fabs(d.across) < d.along / 2) return 1;
        // Still heading that way (or hardly moved).
        if (d.along > -10 && std::fabs(d.across) < std::max(kMinimumDistance / 2, d.along / 2)) possible = true;
    }
    // Undecided needs less than 10 points of backtrack and drift under max(25, along/2); with dx
    // 60 and dy 35 the limit is 30, so it fails unless another permitted direction fits.
    return possible ? 0 : -1;
}

void UISwipeGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    int r = evaluate(*touches.front());
    if (r > 0) setState(UIGestureRecognizerStateRecognized);
    else if (r < 0) setState(UIGestureRecognizerStateFailed);
}

void UISwipeGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent*) {
    // A touch that ends short of 50 points fails rather than waiting.
    setState(evaluate(*touches.front()) > 0 ? UIGestureRecognizerStateRecognized : UIGestureRecognizerStateFailed);
}

void UISwipeGestureRecognizer::touchesCancelled(const UITouchSet&, UIEvent*) { setState(UIGestureRecognizerStateFailed); }

CGPoint UISwipeGestureRecognizer::locationInView(const UIView* view) const {
    auto w = window_.lock();
    // Without a view, or once the window is gone, the start point is answered in window
    // coordinates.
    if (!view || !w) return start_;
    return view->convertPointFromView(start_, w.get());
}
