// A clock for tests: time stands still until advance() moves it. Moving it fires
// the timers and delayed calls that fall due, in time order, each on the run loop
// it belongs to: the caller's own loop runs them inline; for a loop that another
// thread is running, advance() wakes that thread and waits (bounded) until it has
// run what was due, pumping the caller's loop meanwhile so that a thread that
// posts to the caller and waits is answered.
//
// Loops that are not running at the moment (their thread does something else) are
// not waited for: they run their due timers when they next run, at the time then.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "Platform/RunLoop/Clock.h"

class NSRunLoop;

class VirtualClock final : public Clock {
public:
    // 2013-01-01 00:00:00 UTC.
    static constexpr double kDefaultStartSince1970 = 1356998400.0;

    explicit VirtualClock(double startSince1970 = kDefaultStartSince1970);
    // Makes a virtual clock the process's clock and answers it. Clock::setCurrent(nullptr)
    // puts the system clock back.
    static std::shared_ptr<VirtualClock> install(double startSince1970 = kDefaultStartSince1970);

    // Starts at 0.
    double now() const override;
    double timeIntervalSince1970() const override;
    // Blocks until another thread has advanced the clock past the deadline. A thread that
    // sleeps while it is itself advancing the clock (a timer it fires sleeps) holds every other
    // advance off: its sleep moves the clock to the deadline at once instead of waiting for ever.
    void sleepUntil(double deadline) override;
    bool isVirtual() const override { return true; }
    void runLoopDidRun() override;

    // While the thread sleeps in sleepUntil: the time it wakes at; otherwise nullopt.
    // Lets a test move the clock exactly as far as a sleeping thread needs.
    std::optional<double> sleepDeadline(std::thread::id thread) const;

    // Moves time forward (never back: 0, negative and NaN move nothing but still run
    // what is due now).
    void advance(double seconds);
    // Sets the wall time; the monotonic scale does not move and no timer fires.
    void setTimeIntervalSince1970(double seconds);
    // How long (real seconds) advance() waits for another thread's loop to run its due
    // timers before it goes on without it. Default 10.
    void setLoopWaitTimeout(double seconds);

private:
    void setNow(double t);
    void runDue(const std::shared_ptr<NSRunLoop>& self, std::unordered_set<const NSRunLoop*>& stuck);

    mutable std::mutex mutex_;
    std::condition_variable sleepers_;
    std::unordered_map<std::thread::id, double> sleeping_;  // thread -> wake-up time
    double now_ = 0;
    double wallAtZero_;
    double loopWaitTimeout_ = 10;
    std::shared_ptr<NSRunLoop> advancer_;
    std::recursive_mutex advanceMutex_;
    std::optional<std::thread::id> advancingThread_;  // the thread inside advance(), guarded by mutex_
};
