#include "Platform/RunLoop/Clock.h"

#include "Platform/Foundation/NSDate.h"

#include <mutex>
#include <utility>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

class SystemClock final : public Clock {
public:
    double now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    double timeIntervalSince1970() const override {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
    void sleepUntil(double deadline) override {
        double left = deadline - now();
        if (!(left > 0)) return;
        if (std::isinf(left)) left = 365.0 * 24 * 3600;
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The installed clock. A mutex rather than std::atomic<std::shared_ptr>: the library's
// lock-bit implementation of the latter releases its reads without ordering them before
// the next store, which ThreadSanitizer rightly cannot prove safe. Readers copy the
// pointer under the lock and call the clock outside it.
struct Slot {
    std::mutex mutex;
    std::shared_ptr<Clock> clock = Clock::system();
};

Slot& slot() {
    static auto* s = new Slot;
    return *s;
}

}  // namespace

std::shared_ptr<Clock> Clock::system() {
    static const std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

std::shared_ptr<Clock> Clock::current() {
    Slot& s = slot();
    std::lock_guard lock(s.mutex);
    return s.clock;
}

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    std::shared_ptr<Clock> previous;
    Slot& s = slot();
    {
        std::lock_guard lock(s.mutex);
        previous = std::exchange(s.clock, clock ? std::move(clock) : system());
    }
    // The previous clock is released outside the lock: its destructor may read the clock.
}

// Dates read the run loop's clock, so a virtual clock in tests moves "now" as well.
namespace {
[[maybe_unused]] const bool kDatesFollowTheClock = [] {
    NSDateSetClock([] { return Clock::currentTimeIntervalSince1970(); });
    return true;
}();
}  // namespace
