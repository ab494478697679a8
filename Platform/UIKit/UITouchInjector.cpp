/*
 * Builds UITouch objects by hand and sends each phase as a single-touch UIEvent through the
 * application. touchDown picks the view and the gesture recognizers once, and the later phases
 * reuse the same touch object. tap, tapAt, drag and swipe are built from the four phase calls.
 */
#include "Platform/UIKit/UITouchInjector.h"

#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIEvent.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

// A person touches what the screen shows, and the screen is drawn after the layout still
// pending: that layout is done before a touch picks its view or a view's centre is taken.
void settleLayout() { CATransaction::flush(); }

void send(const std::shared_ptr<UITouch>& touch) {
    // Each phase is stamped with the clock when it is sent, so the timestamps across phases rise
    // with real time.
    touch->setTimestamp(Clock::currentTime());
    UIEvent event({touch}, touch->timestamp());
    UIApplication::sharedApplication()->sendEvent(&event);
}

}  // namespace

std::shared_ptr<UITouch> UITouchInjector::touchDown(const std::shared_ptr<UIWindow>& window, CGPoint p, int tapCount) {
    auto touch = std::make_shared<UITouch>();
    touch->setWindow(window);
    // Counts below 1 are raised to 1.
    touch->setTapCount(tapCount < 1 ? 1 : tapCount);
    touch->setPhase(UITouchPhaseBegan);
    touch->moveTo(p);
    // With no window, or while interaction is ignored, the touch is returned with no view and no
    // recognizers and is not sent. Later phases on it still go to sendEvent.
    if (!window || UIApplication::sharedApplication()->isIgnoringInteractionEvents()) return touch;
    // Layout is flushed before hit testing, so the view found is the one at p after pending
    // layout.
    settleLayout();
    auto view = window->hitTest(p, nullptr);
    touch->setView(view);
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers;
    // Recognizers are gathered from the hit view up through its ancestors, innermost first.
    // Disabled ones are skipped, and so are those whose delegate declines the touch.
    for (auto v = view; v; v = v->superview())
        for (auto& r : v->gestureRecognizers()) {
            if (!r->isEnabled()) continue;
            auto d = r->delegate();
            if (d && !d->gestureRecognizerShouldReceiveTouch(r.get(), touch.get())) continue;
            recognizers.push_back(r);
        }
    touch->setRecognizers(std::move(recognizers));
    send(touch);
    return touch;
}

void UITouchInjector::touchMove(const std::shared_ptr<UITouch>& touch, CGPoint p) {
    if (!touch) return;
    touch->setPhase(UITouchPhaseMoved);
    touch->moveTo(p);
    send(touch);
}

void UITouchInjector::touchUp(const std::shared_ptr<UITouch>& touch, CGPoint p) {
    if (!touch) return;
    touch->setPhase(UITouchPhaseEnded);
    touch->moveTo(p);
    send(touch);
}

void UITouchInjector::touchCancel(const std::shared_ptr<UITouch>& touch) {
    if (!touch) return;
    // Cancelling does not move the touch; its last location stays.
    touch->setPhase(UITouchPhaseCancelled);
    send(touch);
}

void UITouchInjector::tapAt(const std::shared_ptr<UIWindow>& window, CGPoint p, int taps) {
    // With taps = 3 this sends three down/up pairs with tap counts 1, 2 and 3. A value of 0 or
    // less still sends one tap.
    for (int i = 1; i <= std::max(1, taps); ++i) touchUp(touchDown(window, p, i), p);
}

bool UITouchInjector::tap(const std::shared_ptr<UIView>& view, int taps) {
    auto window = view ? view->window() : nullptr;
    // Returns false and sends nothing for a null view or one that is not in a window.
    if (!window) return false;
    settleLayout();
    CGRect b = view->bounds();
    // The centre of the bounds is converted into window space only after layout has settled.
    CGPoint p = view->convertPointToView({CGRectGetMidX(b), CGRectGetMidY(b)}, window.get());
    tapAt(window, p, taps);
    return true;
}

void UITouchInjector::drag(const std::shared_ptr<UIWindow>& window, CGPoint from, CGPoint to, int steps) {
    auto touch = touchDown(window, from);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Example: from (0,0) to (100,0) with 5 steps moves through x = 20, 40, 60, 80 and 100,
        // then lifts at 100.
        double t = double(i) / steps;
        touchMove(touch, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    touchUp(touch, to);
}

bool UITouchInjector::swipe(const std::shared_ptr<UIView>& view, CGSize offset, int steps) {
    auto window = view ? view->window() : nullptr;
    if (!window) return false;
    settleLayout();
    CGRect b = view->bounds();
    CGPoint c{CGRectGetMidX(b), CGRectGetMidY(b)};
    CGPoint from = view->convertPointToView(c, window.get());
    // The offset is added in the view's own space before conversion, so the view's geometry
    // between it and the window decides the direction on screen.
    CGPoint to = view->convertPointToView({c.x + offset.width, c.y + offset.height}, window.get());
    drag(window, from, to, steps);
    return true;
}
