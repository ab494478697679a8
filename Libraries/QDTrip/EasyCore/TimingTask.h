// A periodic task of the timing thread: it runs at the first tick at which at least
// its interval has passed since its last run, `repeat` times (0: for ever). Times
// are seconds since 1970 read from the run loop's clock.
#pragma once

#include <cstdint>

#include "Platform/Runtime/NSObject.h"

class TimingTask : public NSObject {
    QD_CLASS(TimingTask, NSObject)
public:
    static constexpr const char* kEndNotification = "TimingTask_End";

    TimingTask() = default;
    // initWith:Delay:Repeat: without a delay the first run comes one interval after
    // creation, with one it comes `delay` seconds after creation.
    TimingTask(double interval, double delay, uint32_t repeat);

    // Whether the task is due at `now`; a due task counts as run from `now`.
    bool checking(double now);
    // The task's work, on the timing thread. Nothing in the base.
    virtual void running();
    // Whether the task has run its repeat count; posts "TimingTask_End" when it has.
    bool isFinish();

    double interval() const { return interval_; }
    double lastTime() const { return lastTime_; }
    uint32_t repeat() const { return repeat_; }
    uint32_t count() const { return count_; }

private:
    double interval_ = 0;
    double lastTime_ = 0;
    uint32_t repeat_ = 0;
    uint32_t count_ = 0;
};
