/*
 * Checks animations against a virtual clock: a model value changes at once, while the presentation
 * layer moves as advance moves time forward. The tests cover begin/commit animations with a
 * did-stop selector, block animations with a delay, a replaced animation and an empty block, and
 * explicit layer animations grouped in a CATransaction. StopRecorder receives the did-stop
 * selector by name and records the animation id, the finished flag and the clock time. It also
 * records the watched view's presentation frame at that moment.
 */
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIView.h"
#include "UIKitTestSupport.h"

namespace {

class StopRecorder : public NSObject {
    QD_CLASS(StopRecorder, NSObject)
public:
    std::vector<std::string> stops;
    std::vector<bool> finished;
    // Stays at -1 until the stop selector runs.
    double stopTime = -1;
    std::shared_ptr<UIView> watched;
    CGRect frameAtStop;
    void animationDidStopFinishedContext(std::string id, bool fin, Value) {
        stops.push_back(id);
        finished.push_back(fin);
        stopTime = Clock::currentTime();
        // Read during the stop call, so the test sees where the view was shown when the animation
        // ended.
        if (watched) frameAtStop = watched->layer()->presentationLayer()->frame();
    }
};

using AnimationTest = UIKitTest;

}  // namespace

QD_REGISTER_CLASS(StopRecorder, b) {
    b.selector("animationDidStop:finished:context:", &StopRecorder::animationDidStopFinishedContext);
}

TEST_F(AnimationTest, BeginCommitCallsItsDidStopSelectorOnceWhenTheVirtualClockPassesTheEnd) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto recorder = std::make_shared<StopRecorder>();
    recorder->watched = view;
    double start = Clock::currentTime();
    UIView::beginAnimationsContext("animateText");
    UIView::setAnimationDuration(0.33);
    // A linear curve makes the fraction of time equal the fraction of distance, which the half-way
    // checks rely on.
    UIView::setAnimationCurve(UIViewAnimationCurveLinear);
    UIView::setAnimationDelegate(recorder);
    UIView::setAnimationDidStopSelector("animationDidStop:finished:context:");
    view->setFrame(CGRectMake(200, 0, 100, 100));
    view->setAlpha(0);
    UIView::commitAnimations();
    // The model is at the end at once; what is seen moves with the clock.
    EXPECT_EQ(view->frame(), CGRectMake(200, 0, 100, 100));
    EXPECT_EQ(view->alpha(), 0);
    // Half of 0.33 on a linear curve: x is half of 200, so 100, and alpha is half way from 1 to 0,
    // so 0.5.
    advance(0.165);
    auto half = view->layer()->presentationLayer();
    EXPECT_NEAR(half->frame().origin.x, 100, 1e-6);
    EXPECT_NEAR(half->opacity(), 0.5, 1e-6);
    EXPECT_TRUE(recorder->stops.empty());
    // 0.325 in total, still just before the 0.33 end.
    advance(0.16);
    EXPECT_TRUE(recorder->stops.empty());
    // 0.335 in total passes the end, so the stop selector runs once.
    advance(0.01);
    ASSERT_EQ(recorder->stops, (std::vector<std::string>{"animateText"}));
    EXPECT_EQ(recorder->finished, (std::vector<bool>{true}));
    EXPECT_NEAR(recorder->stopTime - start, 0.33, 1e-9);
    // At the stop, the presentation frame has reached the final frame.
    EXPECT_EQ(recorder->frameAtStop, CGRectMake(200, 0, 100, 100));
    // More time brings no second call, and no animations are left on the layer.
    advance(1);
    EXPECT_EQ(recorder->stops.size(), 1u);
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

TEST_F(AnimationTest, BlockAnimationWithDelayAndReplacedAnimationReportsNotFinished) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    std::vector<bool> first, second;
    // A 0.2 duration after a 0.1 delay, with an ease-out curve.
    UIView::animateWithDurationDelayOptionsAnimationsCompletion(
        0.2, 0.1, UIViewAnimationOptionCurveEaseOut, [&] { view->setCenter({100, 5}); },
        [&](bool f) { first.push_back(f); });
    advance(0.05);
    // Still waiting for its delay: the old value shows.
    EXPECT_NEAR(view->layer()->presentationLayer()->position().x, 5, 1e-9);
    auto anim = std::dynamic_pointer_cast<CABasicAnimation>(view->layer()->animationForKey("position"));
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->timingFunction()->name(), kCAMediaTimingFunctionEaseOut);
    EXPECT_DOUBLE_EQ(anim->duration(), 0.2);
    // A second animation of the same position replaces the first, so the first reports false on
    // completion.
    UIView::animateWithDurationAnimationsCompletion(0.2, [&] { view->setCenter({0, 5}); },
                                                    [&](bool f) { second.push_back(f); });
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(first, (std::vector<bool>{false}));
    // 0.3 more covers the replacement's 0.2 duration, so it completes with true.
    advance(0.3);
    EXPECT_EQ(second, (std::vector<bool>{true}));
    // An animation block without changes still completes, asynchronously.
    bool empty = false;
    UIView::animateWithDurationAnimationsCompletion(0.3, [] {}, [&](bool f) { empty = f; });
    // The completion has not run yet, right after the call returns.
    EXPECT_FALSE(empty);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_TRUE(empty);
}

TEST_F(AnimationTest, LayerAnimationsAreRecordedAndTransactionsCompleteAfterThem) {
    auto layer = CALayer::layer();
    CATransform3D perspective = CATransform3DIdentity;
    // The perspective term. The mid-way check expects it scaled by the cosine of the current
    // angle.
    perspective.m34 = -1.0 / 1800;
    layer->setTransform(CATransform3DRotate(perspective, M_PI / 2, 1, 0, 0));
    bool done = false;
    CATransaction::begin();
    CATransaction::setAnimationDuration(0.4);
    CATransaction::setAnimationTimingFunction(CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut));
    CATransaction::setCompletionBlock([&] { done = true; });
    auto rotate = CABasicAnimation::animationWithKeyPath("transform.rotation.x");
    rotate->setFromValue(-M_PI / 2);
    rotate->setToValue(0.0);
    rotate->setFillMode(kCAFillModeForwards);
    // Kept on the layer and filled forwards, so after finishing the layer still shows the end
    // value.
    rotate->setRemovedOnCompletion(false);
    layer->addAnimation(rotate, "rotateAnimation");
    auto position = CAKeyframeAnimation::animationWithKeyPath("position");
    position->setValues({CGPoint{0, 0}, CGPoint{0, 50}, CGPoint{0, 100}});
    // Half of the 100-point distance is reached at a quarter of the duration.
    position->setKeyTimes({0, 0.25, 1});
    layer->addAnimation(position, "positionAnimation");
    CATransaction::commit();
    // What tests read back.
    auto recorded = std::dynamic_pointer_cast<CABasicAnimation>(layer->animationForKey("rotateAnimation"));
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->keyPath(), "transform.rotation.x");
    EXPECT_DOUBLE_EQ(recorded->duration(), 0.4);  // from the transaction
    EXPECT_EQ(recorded->timingFunction()->name(), kCAMediaTimingFunctionEaseInEaseOut);
    EXPECT_EQ(recorded->fillMode(), kCAFillModeForwards);
    auto keyframes = std::dynamic_pointer_cast<CAKeyframeAnimation>(layer->animationForKey("positionAnimation"));
    ASSERT_TRUE(keyframes);
    EXPECT_EQ(keyframes->keyTimes(), (std::vector<double>{0, 0.25, 1}));
    // Keys are listed in the order the animations were added.
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"rotateAnimation", "positionAnimation"}));
    advance(0.2);
    EXPECT_FALSE(done);
    auto mid = layer->presentationLayer();
    EXPECT_NEAR(mid->animatableValue("transform.rotation.x").number(), -M_PI / 4, 1e-6);  // eased half way
    EXPECT_NEAR(mid->transform().m34, -1.0 / 1800 * std::cos(M_PI / 4), 1e-9);           // perspective kept
    // 0.41 in total passes the 0.4 duration, so the transaction's completion block runs.
    advance(0.21);
    EXPECT_TRUE(done);
    // Kept at its end after finishing; the removed keyframe animation is gone.
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"rotateAnimation"}));
    EXPECT_NEAR(layer->presentationLayer()->animatableValue("transform.rotation.x").number(), 0, 1e-9);
    // The model transform still holds the quarter turn set at the start. Only the presentation
    // shows the animation's end value of 0.
    EXPECT_NEAR(layer->animatableValue("transform.rotation.x").number(), M_PI / 2, 1e-9);
}
