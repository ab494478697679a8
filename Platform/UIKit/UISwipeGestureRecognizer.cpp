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
    if (int(trackedTouches().size()) > touchesRequired_) setState(UIGestureRecognizerStateFailed);
}

int UISwipeGestureRecognizer::evaluate(const UITouch& t) const {
    CGPoint p = t.locationInView(nullptr);
    double dx = p.x - start_.x, dy = p.y - start_.y;
    if (t.timestamp() - startTime_ > kMaximumDuration) return -1;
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
        if (d.along >= kMinimumDistance && std::fabs(d.across) < d.along / 2) return 1;
        // Still heading that way (or hardly moved).
        if (d.along > -10 && std::fabs(d.across) < std::max(kMinimumDistance / 2, d.along / 2)) possible = true;
    }
    return possible ? 0 : -1;
}

void UISwipeGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    int r = evaluate(*touches.front());
    if (r > 0) setState(UIGestureRecognizerStateRecognized);
    else if (r < 0) setState(UIGestureRecognizerStateFailed);
}

void UISwipeGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent*) {
    setState(evaluate(*touches.front()) > 0 ? UIGestureRecognizerStateRecognized : UIGestureRecognizerStateFailed);
}

void UISwipeGestureRecognizer::touchesCancelled(const UITouchSet&, UIEvent*) { setState(UIGestureRecognizerStateFailed); }

CGPoint UISwipeGestureRecognizer::locationInView(const UIView* view) const {
    auto w = window_.lock();
    if (!view || !w) return start_;
    return view->convertPointFromView(start_, w.get());
}
