/*
 * Checks a scroll view's dragging, deceleration, paging, edge bounce, animated offsets,
 * scroll-to-top, zooming and touch cancellation. Each test drives it with injected touches in
 * window points and moves time forward with advance(), so any animation or deceleration only moves
 * when the test advances the clock. A recording delegate logs the name of each delegate message in
 * order, except scroll callbacks, which it only counts, so the tests can compare whole call
 * sequences. The fixture puts a 300×200 scroll view at (100, 100) in the window before each test.
 */
#include <cmath>
#include <string>
#include <vector>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "UIKitTestSupport.h"

namespace {

// Records every delegate message in order.
class ScrollRecorder : public NSObject, public UIScrollViewDelegate {
public:
    std::vector<std::string> calls;
    // Scroll callbacks come on every step of a drag or deceleration, so they are counted here
    // rather than logged, which keeps calls short enough to compare exactly.
    int scrolls = 0;
    // Returned as the zooming view; while it is null, zoom requests have no effect (see the zoom
    // test).
    std::shared_ptr<UIView> zoomView;
    // The scale that was passed to the last didEndZooming message.
    double endZoomScale = 0;
    // The answer given to shouldScrollToTop; set it false to check that a status bar tap is
    // refused.
    bool allowTop = true;

    void scrollViewDidScroll(UIScrollView*) override { ++scrolls; }
    void scrollViewWillBeginDragging(UIScrollView*) override { calls.push_back("willBeginDragging"); }
    void scrollViewDidEndDraggingWillDecelerate(UIScrollView*, bool d) override {
        // Logging the flag separately tells a release that coasts apart from one that stops at
        // once.
        calls.push_back(d ? "didEndDragging:YES" : "didEndDragging:NO");
    }
    void scrollViewWillBeginDecelerating(UIScrollView*) override { calls.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(UIScrollView*) override { calls.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(UIScrollView*) override { calls.push_back("didEndScrollingAnimation"); }
    bool scrollViewShouldScrollToTop(UIScrollView*) override { return allowTop; }
    void scrollViewDidScrollToTop(UIScrollView*) override { calls.push_back("didScrollToTop"); }
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView*) override { return zoomView; }
    void scrollViewWillBeginZoomingWithView(UIScrollView*, UIView*) override { calls.push_back("willBeginZooming"); }
    void scrollViewDidZoom(UIScrollView*) override { calls.push_back("didZoom"); }
    void scrollViewDidEndZoomingWithViewAtScale(UIScrollView*, UIView*, double scale) override {
        calls.push_back("didEndZooming");
        endZoomScale = scale;
    }
};

class ScrollViewTest : public UIKitWindowTest {
protected:
    void SetUp() override {
        UIKitWindowTest::SetUp();
        recorder = std::make_shared<ScrollRecorder>();
        // With this frame, window point (350, 200) is (250, 100) in the view, well inside its
        // 300×200 bounds.
        scroll = std::make_shared<UIScrollView>(CGRectMake(100, 100, 300, 200));
        scroll->setDelegate(recorder);
        window->addSubview(scroll);
    }
    // A finger from `from` by `steps` moves of `step` (window points), `dt` seconds apart.
    std::shared_ptr<UITouch> drag(CGPoint from, CGSize step, int steps, double dt) {
        // The finger ends at from + steps × step and is left down, so the caller must release it.
        // Speed is |step| / dt: for example 10 / 0.05 gives 200 points a second.
        auto touch = UITouchInjector::touchDown(window, from);
        CGPoint p = from;
        for (int i = 0; i < steps; ++i) {
            // Time passes before each move so that every move carries a time gap from which the
            // view can measure velocity.
            advance(dt);
            p = {p.x + step.width, p.y + step.height};
            UITouchInjector::touchMove(touch, p);
        }
        return touch;
    }
    void release(const std::shared_ptr<UITouch>& touch) {
        // Lifts the finger where it last was (nullptr gives window coordinates), so the release
        // adds no movement of its own.
        UITouchInjector::touchUp(touch, touch->locationInView(nullptr));
    }

    std::shared_ptr<ScrollRecorder> recorder;
    std::shared_ptr<UIScrollView> scroll;
};

}  // namespace

TEST_F(ScrollViewTest, PagingReleaseSettlesOnTheNearestPageOrTheFlickedOne) {
    // 900 points of content in a 300-point view gives three pages, at offsets 0, 300 and 600.
    scroll->setContentSize(CGSizeMake(900, 200));
    scroll->setPagingEnabled(true);

    // Slowly (200 points a second) past half a page: the next page.
    auto touch = drag({350, 200}, {-10, 0}, 17, 0.05);
    // The 17 moves of 10 points cover 170 points; less the 10-point start gives an offset of 160,
    // past the 150-point half page.
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 160);  // the first 10 points start the drag
    release(touch);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"willBeginDragging", "didEndDragging:YES", "willBeginDecelerating"}));
    advance(0.1);
    EXPECT_GT(scroll->contentOffset().x, 160);
    EXPECT_LT(scroll->contentOffset().x, 300);
    advance(0.3);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(300, 0));
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(recorder->calls.back(), "didEndDecelerating");

    // Less than half a page, slowly: back to the same page.
    recorder->calls.clear();
    // This drag covers 110 points, less 10 gives 100, which is under half a page, and 200 points a
    // second is too slow to count as a flick.
    release(drag({350, 200}, {-10, 0}, 11, 0.05));
    advance(0.5);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(300, 0));
    EXPECT_EQ(recorder->calls.back(), "didEndDecelerating");

    // A quick flick of 60 points (1200 points a second) goes on to the next page.
    release(drag({350, 200}, {-12, 0}, 6, 0.01));
    // 6 × 12 points less the 10-point start is 62, which is short of half a page, but 12 points
    // per 0.01 s is a flick and carries on to 600.
    advance(0.5);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(600, 0));
    // There is no page after the last.
    release(drag({350, 200}, {-12, 0}, 6, 0.01));
    // 600 is the largest offset (900 − 300), so the flick has nowhere further to go.
    advance(0.5);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(600, 0));
}

TEST_F(ScrollViewTest, FlickDeceleratesOnTheClockAndStopsAtTheEdge) {
    scroll->setContentSize(CGSizeMake(300, 3000));
    // 1000 points a second upwards.
    auto touch = drag({250, 280}, {0, -10}, 8, 0.01);
    // The finger moves 80 points up at 1000 points a second. The offset at release is the base for
    // measuring the coast that follows.
    double released = scroll->contentOffset().y;
    release(touch);
    EXPECT_EQ(recorder->calls.back(), "willBeginDecelerating");
    int scrollsBefore = recorder->scrolls;
    advance(0.2);
    double early = scroll->contentOffset().y;
    EXPECT_GT(early, released);
    // More than five scroll callbacks within 0.2 s shows the deceleration advancing on each clock
    // step, not jumping to its end.
    EXPECT_GT(recorder->scrolls, scrollsBefore + 5);
    advance(5);
    // v0 / (1000 ln(1 / rate)) is the whole distance; it stops a little short of it.
    double expected = 1000 / (1000 * -std::log(UIScrollViewDecelerationRateNormal));
    EXPECT_NEAR(scroll->contentOffset().y - released, expected, 5);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(recorder->calls.back(), "didEndDecelerating");

    // Near the end the deceleration stops at the last offset.
    scroll->setContentOffset({0, 2700});
    // From 2700 the drag brings the offset near the 2800 maximum (3000 − 200), and the coast would
    // carry it further, so it is clamped there.
    release(drag({250, 280}, {0, -10}, 8, 0.01));
    advance(5);
    EXPECT_EQ(scroll->contentOffset().y, 2800);

    // A finger on the content stops a deceleration where it is.
    scroll->setContentOffset({0, 0});
    release(drag({250, 280}, {0, -10}, 8, 0.01));
    advance(0.1);
    double at = scroll->contentOffset().y;
    // Touching down during the coast turns it into tracking. The offset then stays frozen for the
    // full second that follows.
    auto hold = UITouchInjector::touchDown(window, {250, 200});
    EXPECT_TRUE(scroll->isTracking());
    EXPECT_FALSE(scroll->isDecelerating());
    advance(1);
    EXPECT_EQ(scroll->contentOffset().y, at);
    UITouchInjector::touchUp(hold, {250, 200});
    EXPECT_FALSE(scroll->isTracking());
}

TEST_F(ScrollViewTest, DraggingPastTheEdgeBouncesBackOrStopsWithoutBounces) {
    scroll->setContentSize(CGSizeMake(300, 1000));
    auto touch = drag({250, 150}, {0, 5}, 12, 0.1);  // 60 points down from the top, slowly
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -25);  // rubber band: half of the 50 beyond the edge
    release(touch);
    // A release beyond the edge decelerates even after a slow drag, because that deceleration
    // carries the bounce back to 0.
    EXPECT_EQ(recorder->calls.back(), "willBeginDecelerating");
    advance(0.5);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(recorder->calls.back(), "didEndDecelerating");

    scroll->setBounces(false);
    recorder->calls.clear();
    // With bounces off the offset is clamped at 0 throughout. Nothing is left to coast, so
    // didEndDragging reports NO and no deceleration begins.
    release(drag({250, 150}, {0, 5}, 12, 0.1));
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"willBeginDragging", "didEndDragging:NO"}));

    // Content no taller than the view does not move vertically at all.
    scroll->setContentSize(CGSizeMake(300, 100));
    // Content 100 points tall in a 200-point view cannot scroll vertically.
    release(drag({250, 300}, {0, -10}, 10, 0.1));
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, AnimatedOffsetsScrollToTopAndVisibleRectangles) {
    scroll->setContentSize(CGSizeMake(300, 2000));
    scroll->setContentOffsetAnimated({0, 600}, true);
    // The animated offset only starts moving once the clock advances, and it lands within 0.35 s.
    // Its only logged message is didEndScrollingAnimation.
    EXPECT_EQ(scroll->contentOffset().y, 0);
    advance(0.15);
    EXPECT_GT(scroll->contentOffset().y, 0);
    EXPECT_LT(scroll->contentOffset().y, 600);
    advance(0.2);
    EXPECT_EQ(scroll->contentOffset().y, 600);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"didEndScrollingAnimation"}));

    // Only as far as needed: a rectangle below the visible part ends at the bottom edge.
    scroll->scrollRectToVisibleAnimated(CGRectMake(0, 900, 300, 50), false);
    // The rectangle's bottom is at 950, so the offset becomes 950 − 200 = 750, just enough to show
    // it at the bottom edge.
    EXPECT_EQ(scroll->contentOffset().y, 750);
    scroll->scrollRectToVisibleAnimated(CGRectMake(0, 800, 300, 50), false);  // already visible
    EXPECT_EQ(scroll->contentOffset().y, 750);
    scroll->scrollRectToVisibleAnimated(CGRectMake(0, 100, 300, 50), false);
    // A rectangle above the visible part is brought to the top edge instead.
    EXPECT_EQ(scroll->contentOffset().y, 100);
    scroll->scrollRectToVisibleAnimated(CGRectMake(0, 1990, 300, 50), false);  // clamped to the end
    // Its bottom at 2040 would need offset 1840, which is clamped to 2000 − 200 = 1800.
    EXPECT_EQ(scroll->contentOffset().y, 1800);

    // The status bar tap asks the delegate first.
    recorder->allowTop = false;
    // When the delegate refuses, the call returns false and the offset stays where it was.
    EXPECT_FALSE(scroll->scrollToTopFromStatusBar());
    EXPECT_EQ(scroll->contentOffset().y, 1800);
    recorder->allowTop = true;
    // A 60-point top inset makes the top offset −60 rather than 0.
    scroll->setContentInset(UIEdgeInsetsMake(60, 0, 0, 0));
    EXPECT_TRUE(scroll->scrollToTopFromStatusBar());
    advance(0.5);
    EXPECT_EQ(scroll->contentOffset().y, -60);
    EXPECT_EQ(recorder->calls.back(), "didScrollToTop");
}

TEST_F(ScrollViewTest, ZoomScalesTheZoomingViewWithinItsLimits) {
    auto image = std::make_shared<UIView>(CGRectMake(0, 0, 500, 500));
    scroll->addSubview(image);
    scroll->setContentSize(CGSizeMake(500, 500));
    // Without a zooming view nothing happens.
    scroll->setZoomScale(2);
    // No zooming view is set yet, so the scale stays 1.
    EXPECT_EQ(scroll->zoomScale(), 1);

    recorder->zoomView = image;
    scroll->setMinimumZoomScale(0.4);
    scroll->setMaximumZoomScale(2);
    // 3 is clamped to the maximum of 2. The zooming view's frame and the content size both double
    // to 1000. A set scale logs only didZoom, with no begin or end messages.
    scroll->setZoomScale(3);
    EXPECT_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentSize(), CGSizeMake(1000, 1000));
    EXPECT_EQ(image->frame(), CGRectMake(0, 0, 1000, 1000));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"didZoom"}));

    recorder->calls.clear();
    scroll->setZoomScaleAnimated(0.4, true);
    advance(0.15);
    EXPECT_GT(scroll->zoomScale(), 0.4);
    EXPECT_LT(scroll->zoomScale(), 2);
    advance(0.3);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 0.4);
    // At scale 0.4 the 500-point content becomes 200 points wide.
    EXPECT_NEAR(scroll->contentSize().width, 200, 1e-9);
    EXPECT_EQ(recorder->calls.back(), "didEndZooming");

    // Two fingers moving apart zoom in; a pinch beyond the limit springs back to it.
    recorder->calls.clear();
    // The fingers start 40 points apart. Moving b out to x = 400 makes the gap 200, so the scale
    // becomes 0.4 × 200 / 40 = 2.
    auto a = UITouchInjector::touchDown(window, {200, 200});
    auto b = UITouchInjector::touchDown(window, {240, 200});
    for (int i = 1; i <= 8; ++i) {
        advance(0.02);
        UITouchInjector::touchMove(b, {240.0 + 20 * i, 200});
    }
    EXPECT_TRUE(scroll->isZooming());
    EXPECT_EQ(recorder->calls.front(), "willBeginZooming");
    EXPECT_NEAR(scroll->zoomScale(), 0.4 * 200 / 40, 1e-9);  // 2.0
    // b moves on to x = 480, a 280-point gap. The scale may go past the maximum while the fingers
    // are down.
    for (int i = 1; i <= 4; ++i) UITouchInjector::touchMove(b, {400.0 + 20 * i, 200});
    EXPECT_GT(scroll->zoomScale(), 2);  // bounces beyond the limit while pinching
    UITouchInjector::touchUp(b, b->locationInView(nullptr));
    UITouchInjector::touchUp(a, a->locationInView(nullptr));
    EXPECT_FALSE(scroll->isZooming());
    // Once the fingers lift, the scale springs back to the limit. didEndZooming reports the limit,
    // 2, and not the overshoot.
    EXPECT_TRUE(scroll->isZoomBouncing());
    advance(0.5);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(recorder->calls.back(), "didEndZooming");
    EXPECT_DOUBLE_EQ(recorder->endZoomScale, 2);
}

TEST_F(ScrollViewTest, DragThatStartsOnAButtonScrollsAndCancelsTheButton) {
    scroll->setContentSize(CGSizeMake(300, 1000));
    // In scroll coordinates the button covers 0..300 × 0..100. Window point (250, 150) is (150,
    // 50) in the scroll view, which lies on the button.
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 300, 100));
    int taps = 0;
    button->addActionForControlEvents([&](UIControl*, UIEvent*) { ++taps; }, UIControlEventTouchUpInside);
    scroll->addSubview(button);

    UITouchInjector::tap(button);
    EXPECT_EQ(taps, 1);
    // 6 moves of 5 points upward is 30 points; less the 10-point start this gives offset 20. Once
    // the scroll view takes the touch, the button loses its highlight and sends no tap.
    auto touch = drag({250, 150}, {0, -5}, 6, 0.2);  // too slow to decelerate
    EXPECT_FALSE(button->isHighlighted());
    release(touch);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(scroll->contentOffset().y, 20);

    // With scrolling off the button keeps its touch.
    scroll->setScrollEnabled(false);
    // With scrolling off, a 3-point wobble stays on the button, so lifting the finger counts as a
    // second tap.
    auto still = drag({250, 150}, {0, -1}, 3, 0.1);
    release(still);
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(scroll->contentOffset().y, 20);
}

TEST_F(ScrollViewTest, InALandscapeWindowAVerticalDragScrollsVertically) {
    // The window's space is the portrait screen's; the user drags along the scroll view's own axes.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    // The window keeps portrait coordinates, so inWindow converts points from the turned root view
    // into window points for the touches.
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    auto turned = std::make_shared<UIScrollView>(CGRectMake(0, 0, 400, 300));
    turned->setContentSize(CGSizeMake(400, 1200));
    root->view()->addSubview(turned);
    auto inWindow = [&](double x, double y) { return root->view()->convertPointToView(CGPointMake(x, y), window.get()); };
    // Six 10-point moves upward in the scroll view's own axes is 60 points; less the 10-point
    // start leaves offset 50.
    auto touch = UITouchInjector::touchDown(window, inWindow(200, 250));
    for (int i = 1; i <= 6; ++i) {
        advance(0.2);  // too slow to decelerate
        UITouchInjector::touchMove(touch, inWindow(200, 250 - 10 * i));
    }
    UITouchInjector::touchUp(touch, inWindow(200, 190));
    EXPECT_EQ(turned->contentOffset(), CGPointMake(0, 50)) << "60 points less the hysteresis";
    window->setRootViewController(nullptr);
}
