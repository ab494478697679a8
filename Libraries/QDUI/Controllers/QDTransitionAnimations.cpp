/*
 * Plays a container transition as one step of the animation runner. The public routine reads both
 * views' current alpha and frame and works out where the outgoing view ends and where the incoming
 * one starts for the style. It puts the incoming view at that start, then hands the runner a step
 * whose block writes the end values. The reverse lookup only swaps opposite slides.
 */
#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"

#include "Libraries/QDUI/Controllers/QDAnimationSquence.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewAnimation.h"

QD_IMPLEMENT_CLASS(QDTransitionAnimations)

namespace {

// The platform ends an animation that changes nothing at once. A transition lasts its
// duration whatever it moves, so the step also runs an invisible animation of that
// length on a layer of its own.
void holdTransitionForItsDuration() {
    // Only while UIViewAnimation is recording the step's changes; called anywhere else it does
    // nothing.
    if (!UIViewAnimation::isRecording()) return;
    auto layer = std::make_shared<CALayer>();
    auto hold = CABasicAnimation::animationWithKeyPath("opacity");
    hold->setDuration(QDTransitionAnimations::kTransitionDuration);
    layer->addAnimation(hold, "transitionHold");
}

}  // namespace

// Example: slide down (2) gives slide up (3); none, fade and any unknown value fall to default and
// come back unchanged.
QDTransitionStyle QDTransitionAnimations::reverseForTransitionStyle(QDTransitionStyle style) {
    switch (style) {
        case QDTransitionStyleSlideDown: return QDTransitionStyleSlideUp;
        case QDTransitionStyleSlideUp: return QDTransitionStyleSlideDown;
        case QDTransitionStyleSlideRight: return QDTransitionStyleSlideLeft;
        case QDTransitionStyleSlideLeft: return QDTransitionStyleSlideRight;
        default: return style;
    }
}

void QDTransitionAnimations::animateFromViewToViewWithTransitionStyleCompletion(
    const std::shared_ptr<UIView>& fromView, const std::shared_ptr<UIView>& toView, QDTransitionStyle style,
    std::function<void(bool finished)> completion) {
    // Style 0 bypasses the runner, so the completion runs synchronously with YES and neither view
    // is touched.
    if (style == QDTransitionStyleNone) {
        if (completion) completion(true);
        return;
    }
    // A null view reads as alpha 0 and a zero frame; these values feed only its own setters, which
    // skip it.
    double fromAlpha = fromView ? fromView->alpha() : 0;
    double toAlpha = toView ? toView->alpha() : 0;
    const CGRect fromFrame = fromView ? fromView->frame() : CGRectZero;
    const CGRect toFrame = toView ? toView->frame() : CGRectZero;
    // Only the origins of these copies move. Example: slide left with a 320-wide from at x 0 and a
    // 320-wide to at x 0 gives fromEnd.x -320 and toStart.x 320, so to comes in from the right
    // while from leaves to the left.
    CGRect fromEnd = fromFrame, toStart = toFrame;
    switch (style) {
        case QDTransitionStyleSlideDown:
            fromEnd.origin.y += fromFrame.size.height;
            toStart.origin.y -= toFrame.size.height;
            break;
        case QDTransitionStyleSlideUp:
            fromEnd.origin.y -= fromFrame.size.height;
            toStart.origin.y += toFrame.size.height;
            break;
        case QDTransitionStyleSlideRight:
            fromEnd.origin.x += fromFrame.size.width;
            toStart.origin.x -= toFrame.size.width;
            break;
        case QDTransitionStyleSlideLeft:
            fromEnd.origin.x -= fromFrame.size.width;
            toStart.origin.x += toFrame.size.width;
            break;
        // Fade overrides the alphas read above; for slides they stay as read, so setting them in
        // the block changes nothing.
        case QDTransitionStyleFade:
            fromAlpha = 0;
            toAlpha = 1.0;
            break;
        // Any other value keeps both end frames and both alphas as read, so the step animates
        // nothing visible.
        default: break;
    }
    // The incoming view jumps to its off-screen start outside the animation; the block's move back
    // to toFrame is what animates. Styles outside 2 to 5 skip this.
    if (style >= QDTransitionStyleSlideDown && style <= QDTransitionStyleSlideLeft && toView) toView->setFrame(toStart);

    // The step holds both views until it has ended.
    auto animations = [fromView, toView, fromAlpha, toAlpha, fromEnd, toFrame] {
        if (fromView) fromView->setAlpha(fromAlpha);
        if (toView) toView->setAlpha(toAlpha);
        if (fromView) fromView->setFrame(fromEnd);
        if (toView) toView->setFrame(toFrame);
        holdTransitionForItsDuration();
    };
    // Whatever the style, the outgoing view ends at alpha 1.0 once the step completes; the
    // finished flag is ignored.
    auto restoreAlpha = [fromView](bool) {
        if (fromView) fromView->setAlpha(1.0);
    };
    // Zero delay, ease-out, kTransitionDuration long. The caller's completion goes to the one-step
    // sequence, not to the step.
    auto step = QDAnimation::animationWithDurationDelayOptionsAnimationsCompletion(
        kTransitionDuration, 0, UIViewAnimationOptionCurveEaseOut, std::move(animations), std::move(restoreAlpha));
    QDAnimationSquence::animateWithAnimationsCompletion({step}, std::move(completion));
}
