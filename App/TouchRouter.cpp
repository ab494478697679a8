/*
 * Keeps at most one touch, together with the window it began in. press picks the window and starts
 * the touch. drag and release convert later points into that same window, even if another window
 * now lies under the pointer. release records the place, time and tap count for the next press.
 */
#include "App/TouchRouter.h"

#include <cmath>

#include "Platform/Renderer/DisplayGeometry.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"

CGPoint TouchRouter::windowPoint(CGPoint displayPoint) const {
    CGPoint screen = DisplayGeometry::current().screenPointForDisplayPoint(displayPoint);
    return window_ ? window_->convertPointFromView(screen, nullptr) : screen;
}

bool TouchRouter::press(CGPoint displayPoint) {
    // A press while a touch is still live cancels that touch first, which also resets the tap
    // series to zero.
    if (touch_) cancel();
    CGPoint screen = DisplayGeometry::current().screenPointForDisplayPoint(displayPoint);
    auto windows = UIApplication::sharedApplication()->windows();
    // Windows are tried from last to first, so where windows overlap, the later one in the
    // application's list takes the press.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        CGPoint p = (*it)->convertPointFromView(screen, nullptr);
        if (!(*it)->hitTest(p, nullptr)) continue;
        double now = Clock::currentTime();
        // Example: a release at (100,100) and a press 0.2 s later at (110,105) is about 11.2
        // points away, so the new touch gets the last tap count plus one.
        bool series = now - lastReleaseTime_ <= kMultiTapInterval &&
                      std::hypot(displayPoint.x - lastRelease_.x, displayPoint.y - lastRelease_.y) <= kMultiTapDistance;
        window_ = *it;
        touch_ = UITouchInjector::touchDown(window_, p, series ? lastTapCount_ + 1 : 1);
        return true;
    }
    return false;
}

void TouchRouter::drag(CGPoint displayPoint) {
    if (touch_) UITouchInjector::touchMove(touch_, windowPoint(displayPoint));
}

void TouchRouter::release(CGPoint displayPoint) {
    if (!touch_) return;
    // touch_ is emptied before touchUp runs, so isTouching already answers false while the touch
    // ends.
    auto touch = std::move(touch_);
    UITouchInjector::touchUp(touch, windowPoint(displayPoint));
    lastRelease_ = displayPoint;
    lastReleaseTime_ = Clock::currentTime();
    lastTapCount_ = touch->tapCount();
    window_.reset();
}

void TouchRouter::cancel() {
    if (!touch_) return;
    auto touch = std::move(touch_);
    UITouchInjector::touchCancel(touch);
    window_.reset();
    lastTapCount_ = 0;
}
