#include "Platform/RunLoop/NSTimer.h"

#include <cmath>
#include <cstdio>

#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSRunLoop.h"

QD_IMPLEMENT_CLASS(NSTimer)

namespace {
// A repeating timer never fires more often than this (an interval of 0 or less
// would otherwise fire without end).
constexpr double kMinimumRepeatInterval = 0.0001;
}  // namespace

std::shared_ptr<NSTimer> NSTimer::make(double seconds, bool repeats, Callback block, std::shared_ptr<NSObject> target,
                                       std::string selector, Value userInfo) {
    auto timer = std::make_shared<NSTimer>();
    if (std::isnan(seconds) || seconds < 0) seconds = 0;
    if (repeats && seconds < kMinimumRepeatInterval) seconds = kMinimumRepeatInterval;
    timer->interval_ = seconds;
    timer->repeats_ = repeats;
    timer->userInfo_ = std::move(userInfo);
    timer->date_ = Clock::current()->now() + seconds;
    if (target) {
        // The selector is looked up in the target's registered table when the timer fires.
        block = [target = std::move(target), selector = std::move(selector)](const std::shared_ptr<NSTimer>& t) {
            bool ok = false;
            Value arg(t);
            target->performSelector(selector, std::span<const Value>(&arg, 1), &ok);
            if (!ok) std::fprintf(stderr, "NSTimer: %s does not answer \"%s\"\n", target->className().c_str(), selector.c_str());
        };
    }
    timer->callback_ = std::make_shared<const Callback>(std::move(block));
    return timer;
}

std::shared_ptr<NSTimer> NSTimer::timerWithTimeInterval(double seconds, bool repeats, Callback block) {
    return make(seconds, repeats, std::move(block), nullptr, {}, {});
}

std::shared_ptr<NSTimer> NSTimer::timerWithTimeIntervalTargetSelectorUserInfoRepeats(double seconds,
                                                                                    std::shared_ptr<NSObject> target,
                                                                                    std::string selector, Value userInfo,
                                                                                    bool repeats) {
    return make(seconds, repeats, nullptr, std::move(target), std::move(selector), std::move(userInfo));
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(double seconds, bool repeats, Callback block) {
    auto timer = timerWithTimeInterval(seconds, repeats, std::move(block));
    NSRunLoop::currentRunLoop()->addTimer(timer);
    return timer;
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeIntervalTargetSelectorUserInfoRepeats(
    double seconds, std::shared_ptr<NSObject> target, std::string selector, Value userInfo, bool repeats) {
    auto timer = timerWithTimeIntervalTargetSelectorUserInfoRepeats(seconds, std::move(target), std::move(selector),
                                                                   std::move(userInfo), repeats);
    NSRunLoop::currentRunLoop()->addTimer(timer);
    return timer;
}

void NSTimer::invalidate() {
    valid_ = false;
    std::shared_ptr<NSRunLoop> loop;
    std::shared_ptr<const Callback> callback;  // released outside the locks
    Value userInfo;
    {
        std::lock_guard lock(mutex_);
        loop = loop_.lock();
        callback = std::move(callback_);
        userInfo = std::move(userInfo_);
    }
    if (loop) loop->unscheduleTimer(*this);
}

void NSTimer::invokeCallback() {
    std::shared_ptr<const Callback> callback;
    {
        std::lock_guard lock(mutex_);
        callback = callback_;
    }
    auto self = std::static_pointer_cast<NSTimer>(shared_from_this());
    if (callback && *callback) (*callback)(self);
    if (!repeats_) invalidate();
}

void NSTimer::fireFromRunLoop() {
    // A one-shot timer is spent from the moment it fires.
    if (!repeats_) valid_ = false;
    invokeCallback();
}

void NSTimer::fire() {
    if (isValid()) invokeCallback();
}

double NSTimer::fireDate() const {
    std::lock_guard lock(mutex_);
    return date_;
}

void NSTimer::setFireDate(double date) {
    std::shared_ptr<NSRunLoop> loop;
    {
        std::lock_guard lock(mutex_);
        loop = loop_.lock();
        // A scheduled timer keeps its old date until the loop has taken it out of its
        // table by that date (scheduleTimer), so that it is not left there twice.
        if (!loop || !scheduled_) date_ = date;
    }
    // On its loop (also from inside its own callback) the timer moves to the new date.
    if (loop && isValid()) loop->scheduleTimer(std::static_pointer_cast<NSTimer>(shared_from_this()), date);
}

Value NSTimer::userInfo() const {
    std::lock_guard lock(mutex_);
    return userInfo_;
}
