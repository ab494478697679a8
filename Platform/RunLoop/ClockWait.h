// Condition-variable waits bounded by a time on the platform clock.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

// Waits on the condition variable, whose mutex `held` holds, until `signalled()` answers
// true (true) or the current clock reaches the deadline (false). The wait is cut into
// slices of at most an hour, and under a virtual clock of at most `virtualSliceSeconds`,
// so that a clock moved by another thread is seen.
bool waitForConditionUntilClockTime(std::condition_variable& condition, std::unique_lock<std::mutex>& held,
                                    double deadline, const std::function<bool()>& signalled,
                                    double virtualSliceSeconds);
