/*
 * Waits on a condition variable in bounded slices until a predicate holds or the platform clock
 * passes a deadline.
 */
#include "Platform/RunLoop/ClockWait.h"

#include <algorithm>
#include <chrono>

#include "Platform/RunLoop/Clock.h"

bool waitForConditionUntilClockTime(std::condition_variable& condition, std::unique_lock<std::mutex>& held,
                                    double deadline, const std::function<bool()>& signalled,
                                    double virtualSliceSeconds) {
    for (;;) {
        // The predicate is tested before the deadline, so a wait that is already signalled answers
        // true even when its deadline has passed.
        if (signalled()) return true;
        // The clock is read again on every slice, so a clock installed during the wait is taken
        // up.
        auto clock = Clock::current();
        const double left = deadline - clock->now();
        // Written this way so that a NaN deadline also ends the wait with false.
        if (!(left > 0)) return false;
        // An infinite deadline waits an hour at a time; under a virtual clock with a 0.02 second
        // slice, a wait of 10 seconds wakes every 0.02 seconds to read the clock again.
        double slice = std::min(left, 3600.0);
        if (clock->isVirtual()) slice = std::min(slice, virtualSliceSeconds);
        condition.wait_for(held, std::chrono::duration<double>(slice));
    }
}
