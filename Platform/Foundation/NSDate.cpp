/*
 * Keeps the clock function in one atomic slot that starts at the system clock. NSDateNow calls
 * whatever the slot holds, and NSDateSetClock swaps it.
 */
#include "Platform/Foundation/NSDate.h"

#include <atomic>
#include <chrono>

namespace {

double systemClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::atomic<NSDateClock>& clockSlot() {
    static std::atomic<NSDateClock> slot{&systemClock};
    return slot;
}

}  // namespace

Date NSDateNow() { return Date{clockSlot().load(std::memory_order_acquire)()}; }

NSDateClock NSDateSetClock(NSDateClock clock) {
    NSDateClock previous = clockSlot().exchange(clock ? clock : &systemClock, std::memory_order_acq_rel);
    // The system clock is reported as nullptr, so passing the returned value back restores it.
    return previous == &systemClock ? nullptr : previous;
}
