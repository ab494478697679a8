// One step of an animation sequence (QDAnimationSquence): a block animation with its
// duration, delay, the platform's view-animation options (curve and the like, passed
// through unchanged), the property changes to animate and a completion that gets the
// platform's finished flag. Missing blocks act as empty ones.
#pragma once

#include <functional>
#include <memory>

#include "Platform/Runtime/NSObject.h"

class QDAnimation : public NSObject {
    QD_CLASS(QDAnimation, NSObject)
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    QDAnimation() = default;
    static std::shared_ptr<QDAnimation> animationWithDurationDelayOptionsAnimationsCompletion(double duration,
                                                                                              double delay,
                                                                                              unsigned options,
                                                                                              Animations animations,
                                                                                              Completion completion);
    // The same with no delay.
    static std::shared_ptr<QDAnimation> animationWithDurationOptionsAnimationsCompletion(double duration,
                                                                                         unsigned options,
                                                                                         Animations animations,
                                                                                         Completion completion);

    // Seconds.
    double duration() const { return duration_; }
    void setDuration(double duration) { duration_ = duration; }
    double delay() const { return delay_; }
    void setDelay(double delay) { delay_ = delay; }
    unsigned options() const { return options_; }
    void setOptions(unsigned options) { options_ = options; }
    // Possibly empty: an empty block does nothing.
    const Animations& animations() const { return animations_; }
    void setAnimations(Animations animations) { animations_ = std::move(animations); }
    const Completion& completion() const { return completion_; }
    void setCompletion(Completion completion) { completion_ = std::move(completion); }

private:
    double duration_ = 0;
    double delay_ = 0;
    unsigned options_ = 0;
    Animations animations_;
    Completion completion_;
};
