// The one clock of the platform. Every delay, timer, time-out, timestamp and
// animation reads Clock::current(): the system clock in the application, a
// VirtualClock in tests, which moves only when told to.
#pragma once

#include <memory>

class Clock {
public:
    virtual ~Clock() = default;

    // Seconds on a monotonic scale (never goes back): run-loop timers, delayed
    // calls, time-outs and stopwatches use it. Its origin is arbitrary.
    virtual double now() const = 0;
    // Wall time: seconds since 1970-01-01 00:00:00 UTC, as a double.
    virtual double timeIntervalSince1970() const = 0;
    // Blocks the calling thread until now() reaches the deadline.
    virtual void sleepUntil(double deadline) = 0;
    virtual bool isVirtual() const { return false; }

    // The process-wide clock (the system clock unless one was installed).
    static std::shared_ptr<Clock> current();
    // Installs a clock for the whole process; nullptr restores the system clock.
    static void setCurrent(std::shared_ptr<Clock> clock);
    static std::shared_ptr<Clock> system();

    // Shorthands on the current clock.
    static double currentTime() { return current()->now(); }
    static double currentTimeIntervalSince1970() { return current()->timeIntervalSince1970(); }

    // Called by a run loop after it has run something, so that a virtual clock
    // stepping through time can go on. Nothing to do for the system clock.
    virtual void runLoopDidRun() {}
};
