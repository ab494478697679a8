#include "XQMessengerKit/inet/inetcore/ConditionLock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Platform/RunLoop/Clock.h"

namespace {
// A wait under a virtual clock looks at the clock at least this often, so that a
// test moving the clock ends it promptly.
constexpr double kVirtualSliceSeconds = 0.005;
// Longest single wait on the system clock; the loop goes round again after it.
constexpr double kLongestSliceSeconds = 3600;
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
    for (;;) {
        if (signals_.load() != seen) return true;
        auto clock = Clock::current();
        const double left = deadline - clock->now();
        if (!(left > 0)) return false;
        double slice = std::min(left, kLongestSliceSeconds);
        if (clock->isVirtual()) slice = std::min(slice, kVirtualSliceSeconds);
        cv_.wait_for(lock.native(), std::chrono::duration<double>(slice));
    }
}

void ConditionLock::Signal() {
    ++signals_;
    cv_.notify_one();
}

void ConditionLock::Broadcast() {
    ++signals_;
    cv_.notify_all();
}
