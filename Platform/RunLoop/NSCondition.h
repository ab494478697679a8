// A lock with a condition, as the platform's NSCondition: lock(), wait() and
// waitUntilDate() while holding it, signal() / broadcast() to wake waiters.
// Dates are on the Clock::now() scale, so a timed wait under a virtual clock
// ends when the test advances the clock past its date.
// Usable with std::unique_lock / std::lock_guard.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "Platform/Runtime/NSObject.h"

class NSCondition final : public NSObject {
    QD_CLASS(NSCondition, NSObject)
public:
    NSCondition();
    ~NSCondition() override;

    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool try_lock() { return mutex_.try_lock(); }

    // Waits for a signal; the lock must be held. Wake-ups may be spurious: test the
    // condition again.
    void wait();
    // Waits for a signal until the date; answers NO when the date came first.
    bool waitUntilDate(double date);
    void signal();
    void broadcast();

    // Wakes timed waits so that they read the clock again (the virtual clock calls it).
    static void clockDidMove();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::atomic<uint64_t> signals_{0};
};
