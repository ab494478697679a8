// A condition of the messaging core, waited on with a MutexLock held. Time-outs
// are measured on the run loop's clock (Clock::current()), so under a virtual
// clock a timed wait ends when the test moves the clock past its deadline.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "XQMessengerKit/inet/inetcore/MutexLock.h"

class ConditionLock {
public:
    // Waits until Signal/Broadcast or until milliseconds of the clock have passed;
    // milliseconds <= 0 waits without limit. True when woken, false on time-out.
    // The caller tests its condition again either way.
    bool Wait(MutexLock<std::mutex>& lock, int64_t milliseconds);
    // The same with a deadline on the Clock::now() scale.
    bool WaitUntil(MutexLock<std::mutex>& lock, double deadline);

    void Signal();
    void Broadcast();

private:
    std::condition_variable cv_;
    std::atomic<uint64_t> signals_{0};
};
