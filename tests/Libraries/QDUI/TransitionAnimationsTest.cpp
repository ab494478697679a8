// The transition styles in virtual time, on two full-size (1024 x 768) views with the
// outgoing one on top: what moves where, how long it takes, that touches are ignored
// meanwhile, and the reverse of each style.
#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/RunLoop/InteractionEvents.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "QDUITestSupport.h"

namespace {

// Fixture for every case below: a 1024 x 768 stage in the window holding the two full-size views,
// and a probe button at y 900, outside the stage's 768-point height, so a tap on it shows only
// whether interaction events are being ignored.
class TransitionAnimationsTest : public QDUITest {
protected:
    void SetUp() override {
        QDUITest::SetUp();
        stage = std::make_shared<UIView>(CGRectMake(0, 0, 1024, 768));
        window->addSubview(stage);
        toView = std::make_shared<UIView>(CGRectMake(0, 0, 1024, 768));
        fromView = std::make_shared<UIView>(CGRectMake(0, 0, 1024, 768));
        // The incoming view starts at 0.4 so a case can tell whether a style touches its alpha;
        // only style 1 ends it at 1.0.
        toView->setAlpha(0.4);
        stage->addSubview(toView);
        // fromView is added after toView, so it is drawn on top.
        stage->addSubview(fromView);
        probe = std::make_shared<UIButton>(CGRectMake(700, 900, 60, 60));
        probe->addActionForControlEvents([this](UIControl*, UIEvent*) { ++taps; }, UIControlEventTouchUpInside);
        window->addSubview(probe);
    }
    // True only if one injected tap ran the probe's action, which raises taps; while events are
    // ignored the count stays the same.
    bool tapLands() {
        const int before = taps;
        UITouchInjector::tap(probe);
        return taps > before;
    }
    // The model frame takes its final value at once, so where the view is actually shown
    // mid-animation has to be read from the presentation layer.
    static CGPoint shownOrigin(const std::shared_ptr<UIView>& view) {
        return view->layer()->presentationLayer()->frame().origin;
    }

    std::shared_ptr<UIView> stage, fromView, toView;
    std::shared_ptr<UIButton> probe;
    int taps = 0;
};

}  // namespace

TEST_F(TransitionAnimationsTest, EachStyleMovesAndFadesTheTwoViews) {
    struct Case {
        QDTransitionStyle style;
        CGPoint fromEnd;      // where the outgoing view ends
        CGPoint toStart;      // where the incoming view starts
        double fromAlphaMid;  // > 0: fades out (-1: stays at 1)
        double toAlpha;       // at the end
    } cases[] = {
        {1, {0, 0}, {0, 0}, 0.5, 1.0},       {2, {0, 768}, {0, -768}, -1, 0.4},
        {3, {0, -768}, {0, 768}, -1, 0.4},   {4, {1024, 0}, {-1024, 0}, -1, 0.4},
        {5, {-1024, 0}, {1024, 0}, -1, 0.4}, {7, {0, 0}, {0, 0}, -1, 0.4},
        {-1, {0, 0}, {0, 0}, -1, 0.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // The previous case left fromView at its end origin, e.g. (0, 768) after style 2, and
        // style 1 left toView at 1.0, so both views are put back first.
        fromView->setFrame(CGRectMake(0, 0, 1024, 768));
        fromView->setAlpha(1);
        toView->setAlpha(0.4);
        std::vector<bool> completions;
        const double start = clock->now();
        double completedAt = -1;
        auto done = [&](bool finished) {
            completions.push_back(finished);
            completedAt = clock->now() - start;
        };
        QDTransitionAnimations::animateFromViewToViewWithTransitionStyleCompletion(fromView, toView, c.style, done);
        // Animated styles must not finish synchronously; style 0 does (see the next test).
        EXPECT_TRUE(completions.empty());
        EXPECT_TRUE(InteractionEvents::isIgnoring());
        EXPECT_EQ(shownOrigin(toView), c.toStart);
        EXPECT_EQ(toView->frame(), CGRectMake(0, 0, 1024, 768));  // the incoming view's final frame
        // Model values are final as soon as the call returns: style 2 shows the incoming view at
        // (0, -768) while the outgoing one is already at (0, 768).
        EXPECT_EQ(fromView->frame().origin, c.fromEnd);
        // Only the sliding styles 2 to 5 have a non-zero start and so a position animation; styles
        // 1, 7 and -1 skip these checks.
        if (c.toStart != CGPointZero) {
            auto move = std::dynamic_pointer_cast<CABasicAnimation>(toView->layer()->animationForKey("position"));
            ASSERT_TRUE(move);
            EXPECT_DOUBLE_EQ(move->duration(), 0.33);
            EXPECT_EQ(move->timingFunction()->name(), kCAMediaTimingFunctionEaseOut);
        }

        // 0.165 s is half of the 0.33 s duration.
        advance(0.165);
        if (c.fromAlphaMid > 0) {
            const double alpha = fromView->layer()->presentationLayer()->opacity();
            EXPECT_GT(alpha, 0);
            EXPECT_LT(alpha, 1);
        }
        if (c.toStart != CGPointZero) {
            const CGPoint halfway = shownOrigin(toView);
            // The distance from (0, 0) must lie strictly between zero and the full-width 1024, so
            // the view has left its start without arriving.
            EXPECT_GT(std::abs(halfway.x) + std::abs(halfway.y), 0);
            EXPECT_LT(std::abs(halfway.x) + std::abs(halfway.y), 1024);
        }
        EXPECT_FALSE(tapLands());
        // At 0.325 s the 0.33 s animation has not yet ended.
        advance(0.16);  // 0.325 s
        EXPECT_TRUE(completions.empty());
        advance(0.01);
        EXPECT_EQ(completions, std::vector<bool>{true});
        // Time moves in steps here, so the completion may land anywhere up to 0.335 s; 0.006
        // covers that.
        EXPECT_NEAR(completedAt, 0.33, 0.006);
        EXPECT_FALSE(InteractionEvents::isIgnoring());
        EXPECT_TRUE(tapLands());
        EXPECT_EQ(fromView->frame().origin, c.fromEnd);
        EXPECT_EQ(toView->frame(), CGRectMake(0, 0, 1024, 768));
        // Even style 1, which fades the outgoing view, leaves it at alpha 1 once it finishes.
        EXPECT_DOUBLE_EQ(fromView->alpha(), 1.0);  // a faded view is visible again
        EXPECT_NEAR(toView->alpha(), c.toAlpha, 1e-6);
    }
}

// Style 0 runs the completion with true before returning, without ignoring events, animating or
// changing either view.
TEST_F(TransitionAnimationsTest, NoneCompletesBeforeReturningAndMovesNothing) {
    bool done = false;
    QDTransitionAnimations::animateFromViewToViewWithTransitionStyleCompletion(fromView, toView, 0,
                                                                              [&](bool finished) { done = finished; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(InteractionEvents::isIgnoring());
    EXPECT_EQ(fromView->frame(), CGRectMake(0, 0, 1024, 768));
    EXPECT_FALSE(fromView->layer()->animationForKey("position"));
    EXPECT_NEAR(toView->alpha(), 0.4, 1e-6);

    // A missing view reads as a zero frame and is left alone.
    bool alone = false;
    QDTransitionAnimations::animateFromViewToViewWithTransitionStyleCompletion(nullptr, toView, 5,
                                                                              [&](bool finished) { alone = finished; });
    // Exactly the 0.33 s duration is enough for the completion here.
    advance(0.33);
    EXPECT_TRUE(alone);
    EXPECT_EQ(toView->frame(), CGRectMake(0, 0, 1024, 768));
}

TEST_F(TransitionAnimationsTest, ReverseStyles) {
    // The vertical pair 2 and 3 swap, as do the horizontal pair 4 and 5; every other value, known
    // or not, is its own reverse.
    const std::pair<QDTransitionStyle, QDTransitionStyle> table[] = {{0, 0}, {1, 1}, {2, 3}, {3, 2}, {4, 5},
                                                                     {5, 4}, {7, 7}, {-1, -1}, {100, 100}};
    for (auto [style, reverse] : table)
        EXPECT_EQ(QDTransitionAnimations::reverseForTransitionStyle(style), reverse) << style;
}
