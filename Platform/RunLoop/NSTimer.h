// Run-loop timers: one-shot or repeating, fired on the loop they were scheduled
// on at the dates of Clock::current(). A repeating timer that missed fire dates
// fires once and goes on at the next date after now.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Runtime/NSObject.h"

class NSRunLoop;

class NSTimer final : public NSObject {
    QD_CLASS(NSTimer, NSObject)
public:
    using Callback = std::function<void(const std::shared_ptr<NSTimer>&)>;

    // Made and scheduled on the current thread's run loop.
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double seconds, bool repeats, Callback block);
    // Calls the target's registered selector with the timer as its argument. The timer
    // holds the target and the user info until it is invalidated.
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeIntervalTargetSelectorUserInfoRepeats(
        double seconds, std::shared_ptr<NSObject> target, std::string selector, Value userInfo, bool repeats);
    // Not scheduled: NSRunLoop::addTimer schedules it.
    static std::shared_ptr<NSTimer> timerWithTimeInterval(double seconds, bool repeats, Callback block);
    static std::shared_ptr<NSTimer> timerWithTimeIntervalTargetSelectorUserInfoRepeats(
        double seconds, std::shared_ptr<NSObject> target, std::string selector, Value userInfo, bool repeats);

    NSTimer() = default;

    // Stops the timer for good and lets go of its target, block and user info.
    // May be called from any thread; a call in progress is not interrupted.
    void invalidate();
    bool isValid() const { return valid_.load(); }
    // Calls the timer now; a one-shot timer is then invalidated.
    void fire();
    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    // Next fire date on the Clock::now() scale.
    double fireDate() const;
    void setFireDate(double date);
    Value userInfo() const;

private:
    friend class NSRunLoop;
    static std::shared_ptr<NSTimer> make(double seconds, bool repeats, Callback block, std::shared_ptr<NSObject> target,
                                         std::string selector, Value userInfo);
    // Called by the run loop when the timer is due.
    void fireFromRunLoop();
    void invokeCallback();

    mutable std::mutex mutex_;
    std::shared_ptr<const Callback> callback_;
    Value userInfo_;
    double interval_ = 0;
    bool repeats_ = false;
    std::atomic<bool> valid_{true};
    // Guarded by the owning loop's mutex.
    std::weak_ptr<NSRunLoop> loop_;
    bool scheduled_ = false;
    double date_ = 0;
    uint64_t seq_ = 0;
};
