// Synthetic touches: the runner turns mouse presses, drags and releases into
// touches with it, and tests tap, swipe and drag views with it. A touch begins at
// a point of a window; hit testing picks its view, the gesture recognizers of that
// view and its ancestors take it (when their delegates agree), and every phase goes
// through UIApplication::sendEvent, so touches are dropped while the application
// ignores interaction. Timestamps come from the run loop's clock.
#pragma once

#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class UITouch;
class UIView;
class UIWindow;

class UITouchInjector {
public:
    // tapCount: which tap of a quick series this is (2 for the second tap of a double tap).
    static std::shared_ptr<UITouch> touchDown(const std::shared_ptr<UIWindow>& window, CGPoint windowPoint,
                                              int tapCount = 1);
    static void touchMove(const std::shared_ptr<UITouch>& touch, CGPoint windowPoint);
    static void touchUp(const std::shared_ptr<UITouch>& touch, CGPoint windowPoint);
    static void touchCancel(const std::shared_ptr<UITouch>& touch);

    // Taps a point of a window; taps > 1 sends a series (tap counts 1, 2, ...).
    static void tapAt(const std::shared_ptr<UIWindow>& window, CGPoint windowPoint, int taps = 1);
    // Taps the centre of a view (which must be in a window).
    static bool tap(const std::shared_ptr<UIView>& view, int taps = 1);
    // Down at from, moves in steps to to, up at to (window points).
    static void drag(const std::shared_ptr<UIWindow>& window, CGPoint from, CGPoint to, int steps = 5);
    // A drag from the view's centre by the offset (its own space's directions).
    static bool swipe(const std::shared_ptr<UIView>& view, CGSize offset, int steps = 5);
};
