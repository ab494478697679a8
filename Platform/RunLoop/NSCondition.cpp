/*
 * Implements NSCondition over a mutex, a condition variable and a signal counter. Every live
 * condition's variable is kept in a registry so that clockDidMove can wake all timed waits to read
 * the clock again. The waits adopt the mutex the caller already holds and release it again without
 * unlocking it.
 */
#include "Platform/RunLoop/NSCondition.h"

#include <unordered_set>

#include "Platform/RunLoop/ClockWait.h"

QD_IMPLEMENT_CLASS(NSCondition)

namespace {
struct ConditionRegistry {
    std::mutex mutex;
    std::unordered_set<std::condition_variable*> conditions;
};
ConditionRegistry& conditionRegistry() {
    static auto* r = new ConditionRegistry;
    return *r;
}
// A timed wait under a virtual clock looks at the clock at least this often; the
// clock's own wake-up normally comes first.
constexpr double kVirtualSliceSeconds = 0.020;
}  // namespace

NSCondition::NSCondition() {
    std::lock_guard lock(conditionRegistry().mutex);
    // Registered so that clockDidMove can reach it; the destructor removes it under the same lock,
    // so no notify reaches it once it is destroyed.
    conditionRegistry().conditions.insert(&cv_);
}

NSCondition::~NSCondition() {
    std::lock_guard lock(conditionRegistry().mutex);
    conditionRegistry().conditions.erase(&cv_);
}

void NSCondition::clockDidMove() {
    std::lock_guard lock(conditionRegistry().mutex);
    for (auto* cv : conditionRegistry().conditions) cv->notify_all();
}

void NSCondition::wait() {
    // adopt_lock takes over the mutex the caller locked, and release() keeps the unique_lock's
    // destructor from unlocking it.
    std::unique_lock held(mutex_, std::adopt_lock);
    cv_.wait(held);
    held.release();
}

bool NSCondition::waitUntilDate(double date) {
    std::unique_lock held(mutex_, std::adopt_lock);
    // A signal or broadcast after this read changes the counter, which ends the wait; a spurious
    // wake-up does not.
    const uint64_t seen = signals_.load();
    const bool signalled = waitForConditionUntilClockTime(
        cv_, held, date, [&] { return signals_.load() != seen; }, kVirtualSliceSeconds);
    held.release();
    return signalled;
}

void NSCondition::signal() {
    // The counter is raised before the notify, so a woken timed waiter sees the change.
    ++signals_;
    cv_.notify_one();
}

void NSCondition::broadcast() {
    ++signals_;
    cv_.notify_all();
}
