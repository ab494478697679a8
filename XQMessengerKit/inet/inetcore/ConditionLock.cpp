#include "XQMessengerKit/inet/inetcore/ConditionLock.h"

#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/ClockWait.h"

namespace {
// A wait under a virtual clock looks at the clock at least this often, so that a
// test moving the clock ends it promptly.
constexpr double kVirtualSliceSeconds = 0.005;
}  // namespace

bool ConditionLock::Wait(MutexLock<std::mutex>& lock, int64_t milliseconds) {
    if (milliseconds <= 0) {
        const uint64_t seen = signals_.load();
        while (signals_.load() == seen) cv_.wait(lock.native());
        return true;
    }
    return WaitUntil(lock, Clock::currentTime() + double(milliseconds) / 1000.0);
}

bool ConditionLock::WaitUntil(MutexLock<std::mutex>& lock, double deadline) {
    const uint64_t seen = signals_.load();
    return waitForConditionUntilClockTime(
        cv_, lock.native(), deadline, [&] { return signals_.load() != seen; }, kVirtualSliceSeconds);
}

void ConditionLock::Signal() {
    ++signals_;
    cv_.notify_one();
}

void ConditionLock::Broadcast() {
    ++signals_;
    cv_.notify_all();
}
