// The waiter of a synchronous call: one thread waits, another signals once.
// Once signalled it stays signalled, so a signal that comes before the wait
// still ends it at once.
#pragma once

#include <cstdint>
#include <mutex>

#include "XQMessengerKit/inet/inetcore/ConditionLock.h"

class WaitObject {
public:
    static constexpr int kTimedOut = 110;  // ETIMEDOUT

    // 0 when signalled (also before the wait began), kTimedOut when the
    // milliseconds of the clock passed first; milliseconds <= 0 waits without limit.
    int TimedWait(int64_t milliseconds);
    // The same with a deadline on the Clock::now() scale.
    int TimedWaitUntil(double deadline);
    void Signal();

private:
    std::mutex mutex_;
    ConditionLock condition_;
    bool signalled_ = false;
};
