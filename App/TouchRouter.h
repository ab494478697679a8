// Turns a pointer on the display into touches: a press begins a touch in the
// topmost visible window that has a view under the point (display points are
// turned back into screen and window points for the interface orientation), drags
// move it and the release ends it. A press close in time and place to the last
// release counts as the next tap of a series (double taps).
#pragma once

#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class UITouch;
class UIWindow;

class TouchRouter {
public:
    static constexpr double kMultiTapInterval = 0.35;  // seconds on the run loop's clock
    static constexpr double kMultiTapDistance = 20;     // points

    // Answers whether a window took the touch.
    bool press(CGPoint displayPoint);
    void drag(CGPoint displayPoint);
    void release(CGPoint displayPoint);
    // The pointer left the display or the window lost it.
    void cancel();
    bool isTouching() const { return touch_ != nullptr; }

private:
    CGPoint windowPoint(CGPoint displayPoint) const;

    std::shared_ptr<UITouch> touch_;
    std::shared_ptr<UIWindow> window_;
    CGPoint lastRelease_{-1e9, -1e9};
    double lastReleaseTime_ = -1e9;
    int lastTapCount_ = 0;
};
