// The animation runner in virtual time: steps one after another, touches ignored for
// the whole sequence (also when sequences overlap), the completion once with YES; and
// the offset and step slides built on it.
#include "Libraries/QDUI/Controllers/QDAnimationSquence.h"
#include "Libraries/QDUI/Controllers/QDOffsetAnimations.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationAnimation.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/RunLoop/InteractionEvents.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "QDUITestSupport.h"

namespace {

class AnimationRunnerTest : public QDUITest {
protected:
    // Records the virtual clock at set-up, so logged times count from zero.
    void SetUp() override {
        QDUITest::SetUp();
        start = clock->now();
        // The button at (600, 600) lies clear of the three views. A tap on it counts only while
        // touches are not being ignored.
        button = std::make_shared<UIButton>(CGRectMake(600, 600, 80, 40));
        button->addActionForControlEvents([this](UIControl*, UIEvent*) { ++taps; }, UIControlEventTouchUpInside);
        window->addSubview(button);
        for (int i = 0; i < 3; ++i) {
            // Three 100-point views along the top, at x 10, 120 and 230.
            views.push_back(std::make_shared<UIView>(CGRectMake(10 + 110 * i, 10, 100, 100)));
            window->addSubview(views.back());
        }
    }
    double elapsed() const { return clock->now() - start; }
    // Stamps each event with its time since set-up; the order test compares these to within 1e-9.
    void log(const std::string& what) { events.push_back({what, elapsed()}); }
    // A step of the duration that moves a view right by 50.
    std::shared_ptr<QDAnimation> moveStep(const std::shared_ptr<UIView>& view, double duration, std::string name) {
        // The start is logged inside the animation block, so its time shows when the runner began
        // the step. The completion's flag decides between "finished" and "stopped".
        return QDAnimation::animationWithDurationOptionsAnimationsCompletion(
            duration, 0,
            [this, view, name] {
                log(name + " starts");
                view->setFrame(CGRectOffset(view->frame(), 50, 0));
            },
            [this, name](bool finished) { log(name + (finished ? " finished" : " stopped")); });
    }
    bool tapLands() {
        const int before = taps;
        UITouchInjector::tap(button);
        // True only when the tap reached the button's action; while interaction is ignored, the
        // count stays unchanged.
        return taps > before;
    }

    struct Event {
        std::string what;
        double at;
    };
    double start = 0;
    std::shared_ptr<UIButton> button;
    int taps = 0;
    std::vector<std::shared_ptr<UIView>> views;
    std::vector<Event> events;
};

}  // namespace

TEST_F(AnimationRunnerTest, StepsRunOneAfterAnotherWhileTouchesAreIgnored) {
    std::vector<bool> completions;
    QDAnimationSquence::animateWithAnimationsCompletion(
        {moveStep(views[0], 0.2, "first"), moveStep(views[1], 0.2, "second")}, [&](bool finished) {
            log("sequence");
            completions.push_back(finished);
        });
    // Touches are ignored as soon as the call returns, and the first step has already begun at
    // time 0.
    EXPECT_TRUE(InteractionEvents::isIgnoring());
    advance(0.1);
    EXPECT_FALSE(tapLands());
    advance(0.2);  // 0.3 s: the second step runs
    EXPECT_FALSE(tapLands());
    advance(0.2);  // 0.5 s: all over
    EXPECT_TRUE(tapLands());
    EXPECT_EQ(taps, 1);

    ASSERT_EQ(events.size(), 5u);
    const char* order[] = {"first starts", "first finished", "second starts", "second finished", "sequence"};
    // The second step starts at 0.2 s, the instant the first finishes. The sequence completes
    // together with the second step at 0.4 s.
    const double times[] = {0, 0.2, 0.2, 0.4, 0.4};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].what, order[i]);
        EXPECT_NEAR(events[i].at, times[i], 1e-9) << order[i];
    }
    EXPECT_EQ(completions, std::vector<bool>{true});
    // The ignore counter is back at zero, not merely below its peak.
    EXPECT_EQ(InteractionEvents::ignoringCount(), 0);
}

TEST_F(AnimationRunnerTest, TheSequenceCompletesWithYesEvenWhenAStepWasStopped) {
    std::vector<bool> completions;
    QDAnimationSquence::animateWithAnimationsCompletion({moveStep(views[0], 0.4, "step")},
                                                        [&](bool finished) { completions.push_back(finished); });
    advance(0.1);
    // Another animation of the same view replaces the step's: the platform reports it unfinished.
    UIView::animateWithDurationAnimations(0.1, [&] { views[0]->setFrame(CGRectMake(0, 0, 100, 100)); });
    // A zero advance lets the run loop deliver the replaced step's unfinished completion.
    advance(0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].what, "step stopped");
    // The sequence still reports true although its step was stopped, and touches are accepted
    // again.
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(InteractionEvents::isIgnoring());
}

TEST_F(AnimationRunnerTest, OverlappingSequencesKeepTouchesOffUntilBothHaveEnded) {
    int done = 0;
    QDAnimationSquence::animateWithAnimationsCompletion({moveStep(views[0], 0.4, "a")}, [&](bool) { ++done; });
    advance(0.2);
    QDAnimationSquence::animateWithAnimationsCompletion({moveStep(views[1], 0.4, "b")}, [&](bool) { ++done; });
    // Each running sequence adds one to the ignore counter, so two overlapping sequences give 2.
    EXPECT_EQ(InteractionEvents::ignoringCount(), 2);
    advance(0.3);  // 0.5 s: the first has ended, the second runs until 0.6 s
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tapLands());
    // At 0.65 s both sequences are over: "a" ended at 0.4 and "b", begun at 0.2, at 0.6.
    advance(0.15);
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(tapLands());
    EXPECT_EQ(InteractionEvents::ignoringCount(), 0);
}

TEST_F(AnimationRunnerTest, EmptySequencesAndMissingBlocks) {
    // No steps: over before the call returns, the ignore counter back at rest.
    std::vector<bool> completions;
    QDAnimationSquence::animateWithAnimationsCompletion({}, [&](bool finished) {
        completions.push_back(finished);
        // Checked inside the completion: the counter is released before the completion runs.
        EXPECT_FALSE(InteractionEvents::isIgnoring());
    });
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(InteractionEvents::ignoringCount(), 0);
    QDAnimationSquence::animateWithAnimationsCompletion({}, nullptr);
    EXPECT_EQ(InteractionEvents::ignoringCount(), 0);

    // Steps without blocks (and a missing step) act as empty steps; no completion at all is fine.
    auto bare = QDAnimation::animationWithDurationDelayOptionsAnimationsCompletion(0.2, 0.1, 0, nullptr, nullptr);
    auto plain = std::make_shared<QDAnimation>();
    EXPECT_EQ(plain->duration(), 0);
    EXPECT_EQ(plain->delay(), 0);
    EXPECT_EQ(plain->options(), 0u);
    // bare has a 0.2 s duration and a 0.1 s delay but no blocks. Neither it, the null step nor the
    // default step is waited on, so a zero advance ends the sequence.
    QDAnimationSquence::animateWithAnimationsCompletion({bare, nullptr, plain}, nullptr);
    // Touches are still ignored until the run loop turns.
    EXPECT_TRUE(InteractionEvents::isIgnoring());
    advance(0);
    EXPECT_EQ(InteractionEvents::ignoringCount(), 0);
    EXPECT_TRUE(tapLands());
}

TEST_F(AnimationRunnerTest, OffsetSlideMovesEveryViewInOneAnimation) {
    std::vector<bool> completions;
    // Views 0 and 1 move down by 188, while view 2 is not passed and stays put.
    QDOffsetAnimations::animateForViewsWithOffsetCompletion({views[0], views[1]}, UIOffsetMake(0, 188),
                                                            [&](bool finished) { completions.push_back(finished); });
    for (int i = 0; i < 2; ++i) {
        // The model frames take their end value at once, 10 + 188 giving y 198, while the layer
        // animates position over 0.4 s with ease-in-ease-out.
        EXPECT_EQ(views[size_t(i)]->frame(), CGRectMake(10 + 110 * i, 198, 100, 100));
        auto moving = std::dynamic_pointer_cast<CABasicAnimation>(views[size_t(i)]->layer()->animationForKey("position"));
        ASSERT_TRUE(moving);
        EXPECT_DOUBLE_EQ(moving->duration(), 0.4);
        EXPECT_EQ(moving->timingFunction()->name(), kCAMediaTimingFunctionEaseInEaseOut);
    }
    EXPECT_EQ(views[2]->frame(), CGRectMake(230, 10, 100, 100));
    advance(0.2);
    // Halfway through, the presentation layer lies strictly between the start and the end.
    const double halfway = views[0]->layer()->presentationLayer()->frame().origin.y;
    EXPECT_GT(halfway, 10);
    EXPECT_LT(halfway, 198);
    EXPECT_FALSE(tapLands());
    advance(0.2);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(tapLands());
}

TEST_F(AnimationRunnerTest, StepSlideAnimatesTheExtraChangesInTheSameAnimation) {
    auto mask = views[2];
    mask->setAlpha(0);
    bool done = false;
    // Moves view 0 left by 100, from x 10 to -90, while the extra block fades the mask within the
    // same 0.4 s animation.
    QDStepNavigationAnimation::animateForViewsWithOffsetExtraAnimationsCompletion(
        {views[0]}, UIOffsetMake(-100, 0), [mask] { mask->setAlpha(0.2); }, [&](bool finished) { done = finished; });
    EXPECT_EQ(views[0]->frame(), CGRectMake(-90, 10, 100, 100));
    auto fading = std::dynamic_pointer_cast<CABasicAnimation>(mask->layer()->animationForKey("opacity"));
    ASSERT_TRUE(fading);
    EXPECT_DOUBLE_EQ(fading->duration(), 0.4);
    advance(0.2);
    // Halfway through, the presented opacity lies between the start value 0 and the target 0.2.
    const double alpha = mask->layer()->presentationLayer()->opacity();
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 0.2);
    advance(0.2);
    EXPECT_TRUE(done);
    EXPECT_NEAR(mask->alpha(), 0.2, 1e-6);
}
