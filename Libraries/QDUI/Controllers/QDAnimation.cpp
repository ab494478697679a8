/*
 * Creates animation steps. The full factory makes a step and stores each parameter through its
 * setters. The delay-free variant forwards to it with a delay of 0, and neither checks the values
 * or the blocks.
 */
#include "Libraries/QDUI/Controllers/QDAnimation.h"

QD_IMPLEMENT_CLASS(QDAnimation)

std::shared_ptr<QDAnimation> QDAnimation::animationWithDurationDelayOptionsAnimationsCompletion(
    double duration, double delay, unsigned options, Animations animations, Completion completion) {
    auto step = std::make_shared<QDAnimation>();
    step->setDuration(duration);
    step->setDelay(delay);
    step->setOptions(options);
    step->setAnimations(std::move(animations));
    step->setCompletion(std::move(completion));
    return step;
}

std::shared_ptr<QDAnimation> QDAnimation::animationWithDurationOptionsAnimationsCompletion(double duration,
                                                                                         unsigned options,
                                                                                         Animations animations,
                                                                                         Completion completion) {
    // A delay of 0 lets the step start as soon as the sequence hands it to the platform.
    return animationWithDurationDelayOptionsAnimationsCompletion(duration, 0, options, std::move(animations),
                                                                 std::move(completion));
}
