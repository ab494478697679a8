/*
 * Implements the timing shared by every layer animation. copy and copyInto give a layer its own
 * animation with the same timing, fill mode and delegate. progressAtTime turns a clock time into
 * eased progress, or no value when the animation does not apply at that time.
 */
#include "Platform/QuartzCore/CAAnimation.h"

#include <algorithm>

QD_IMPLEMENT_CLASS(CAAnimation)

std::shared_ptr<CAAnimation> CAAnimation::copy() const {
    auto a = std::make_shared<CAAnimation>();
    // Only the configured fields are copied, so the new copy has not started, has not finished and
    // belongs to no completion group.
    copyInto(*a);
    return a;
}

void CAAnimation::copyInto(CAAnimation& o) const {
    o.duration_ = duration_;
    o.beginTime_ = beginTime_;
    o.timingFunction_ = timingFunction_;
    o.fillMode_ = fillMode_;
    o.removedOnCompletion_ = removedOnCompletion_;
    o.delegate_ = delegate_;
}

std::optional<double> CAAnimation::progressAtTime(double now) const {
    double local = now - beginTime_;
    bool fillsBackwards = fillMode_ == kCAFillModeBackwards || fillMode_ == kCAFillModeBoth;
    bool fillsForwards = fillMode_ == kCAFillModeForwards || fillMode_ == kCAFillModeBoth;
    if (local < 0) {
        if (!fillsBackwards) return std::nullopt;
        local = 0;
    }
    // Example: begin 10, duration 2. At 11 the raw progress is 0.5 and passes through the timing
    // function. At 12, with no forwards fill, the result is 1.0 until finished_ is set and nothing
    // after that. After 12 there is nothing. At 9, with no backwards fill, there is nothing.
    if (duration_ <= 0 || local >= duration_) {
        if (local >= duration_ && !fillsForwards && (finished_ || local > duration_)) return std::nullopt;
        return 1.0;
    }
    double t = local / duration_;
    return timingFunction_ ? timingFunction_->valueAtTime(t) : t;
}
