/*
 * Keeps a touch's location and previous location in window space, and converts either one into a
 * view's space through the window.
 */
#include "Platform/UIKit/UITouch.h"

#include "Platform/UIKit/UIWindow.h"

QD_IMPLEMENT_CLASS(UITouch)

void UITouch::moveTo(CGPoint p) {
    // The first move has no earlier point, so previous equals the new location and the first delta
    // is zero.
    previous_ = hasLocation_ ? location_ : p;
    location_ = p;
    hasLocation_ = true;
}

CGPoint UITouch::locationInView(const UIView* view) const {
    auto w = window_.lock();
    if (!w || !view) return location_;
    return view->convertPointFromView(location_, w.get());
}

CGPoint UITouch::previousLocationInView(const UIView* view) const {
    auto w = window_.lock();
    if (!w || !view) return previous_;
    return view->convertPointFromView(previous_, w.get());
}
