// Layer animations. An animation added to a layer is a copy; it runs on the main
// run loop's clock from its begin time for its duration, leaves the model values
// alone, and is read back by tests (key path, values, key times, timing, fill mode)
// and by the renderer through the layer's presentation values.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/QuartzCore/CAValue.h"
#include "Platform/Runtime/NSObject.h"

class CAAnimation;
struct CACompletionGroup;

// Optional messages; the animation keeps its delegate (it is retained).
class CAAnimationDelegate {
public:
    virtual ~CAAnimationDelegate() = default;
    virtual void animationDidStart(CAAnimation* anim) {}
    virtual void animationDidStop(CAAnimation* anim, bool finished) {}
};

inline constexpr const char* kCAFillModeRemoved = "removed";
inline constexpr const char* kCAFillModeForwards = "forwards";
inline constexpr const char* kCAFillModeBackwards = "backwards";
inline constexpr const char* kCAFillModeBoth = "both";

class CAAnimation : public NSObject {
    QD_CLASS(CAAnimation, NSObject)
public:
    static std::shared_ptr<CAAnimation> animation() { return std::make_shared<CAAnimation>(); }
    // The copy a layer keeps when the animation is added.
    virtual std::shared_ptr<CAAnimation> copy() const;

    // Seconds; 0 means the transaction's duration (0.25 s unless set) when added.
    double duration() const { return duration_; }
    void setDuration(double d) { duration_ = d; }
    // Absolute clock time; 0 means the moment the animation is added.
    double beginTime() const { return beginTime_; }
    void setBeginTime(double t) { beginTime_ = t; }
    const std::shared_ptr<CAMediaTimingFunction>& timingFunction() const { return timingFunction_; }
    void setTimingFunction(std::shared_ptr<CAMediaTimingFunction> f) { timingFunction_ = std::move(f); }
    const std::string& fillMode() const { return fillMode_; }
    void setFillMode(std::string m) { fillMode_ = std::move(m); }
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool r) { removedOnCompletion_ = r; }
    const std::shared_ptr<CAAnimationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<CAAnimationDelegate> d) { delegate_ = std::move(d); }

    // The timed progress (timing function applied) at a clock time, or nothing when
    // the animation does not apply then (before its start or after its end without
    // the matching fill mode).
    std::optional<double> progressAtTime(double now) const;
    double endTime() const { return beginTime_ + duration_; }
    // The animation has reached its end or was removed.
    bool isFinished() const { return finished_; }

    // Used by layers and transactions.
    std::shared_ptr<CACompletionGroup> completionGroup_;
    bool started_ = false;
    bool finished_ = false;

protected:
    void copyInto(CAAnimation& other) const;

private:
    double duration_ = 0;
    double beginTime_ = 0;
    std::shared_ptr<CAMediaTimingFunction> timingFunction_;
    std::string fillMode_ = kCAFillModeRemoved;
    bool removedOnCompletion_ = true;
    std::shared_ptr<CAAnimationDelegate> delegate_;
};
