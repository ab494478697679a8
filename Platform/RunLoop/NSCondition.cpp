#include "Platform/RunLoop/NSCondition.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

#include "Platform/RunLoop/Clock.h"

QD_IMPLEMENT_CLASS(NSCondition)

namespace {
struct ConditionRegistry {
    std::mutex mutex;
    std::unordered_set<std::condition_variable*> conditions;
};
ConditionRegistry& registry() {
    static auto* r = new ConditionRegistry;
    return *r;
}
// A timed wait under a virtual clock looks at the clock at least this often; the
// clock's own wake-up normally comes first.
constexpr auto kVirtualSlice = std::chrono::milliseconds(20);
}  // namespace

NSCondition::NSCondition() {
    std::lock_guard lock(registry().mutex);
    registry().conditions.insert(&cv_);
}

NSCondition::~NSCondition() {
    std::lock_guard lock(registry().mutex);
    registry().conditions.erase(&cv_);
}

void NSCondition::clockDidMove() {
    std::lock_guard lock(registry().mutex);
    for (auto* cv : registry().conditions) cv->notify_all();
}

void NSCondition::wait() {
    std::unique_lock held(mutex_, std::adopt_lock);
    cv_.wait(held);
    held.release();
}

bool NSCondition::waitUntilDate(double date) {
    std::unique_lock held(mutex_, std::adopt_lock);
    const uint64_t seen = signals_.load();
    bool signalled = false;
    for (;;) {
        if (signals_.load() != seen) {
            signalled = true;
            break;
        }
        auto clock = Clock::current();
        const double left = date - clock->now();
        if (!(left > 0)) break;
        auto slice = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(std::min(left, 3600.0)));
        if (clock->isVirtual()) slice = std::min<std::chrono::steady_clock::duration>(slice, kVirtualSlice);
        cv_.wait_for(held, slice);
    }
    held.release();
    return signalled;
}

void NSCondition::signal() {
    ++signals_;
    cv_.notify_one();
}

void NSCondition::broadcast() {
    ++signals_;
    cv_.notify_all();
}
