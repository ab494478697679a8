// Run loops, threads, timers, queues and notifications of the platform.
//
// API summary (Platform/RunLoop):
//   Clock::current()->now()                  monotonic seconds read by every timer and delay
//   Clock::currentTimeIntervalSince1970()    wall time, seconds since 1970
//   auto clock = VirtualClock::install();    tests: time moves only by clock->advance(seconds),
//                                            which fires due timers and delayed calls in time order,
//                                            each on the run loop it belongs to
//   NSRunLoop::mainRunLoop() / currentRunLoop()
//     post(block)                            FIFO per loop, from any thread
//     postAndWait(block)                     inline when called on the loop's own thread
//     performBlockAfterDelay(seconds, block) -> NSTimer (invalidate() cancels)
//     addTimer(timer), run(), runBeforeDate(date), runOnce(), stop()
//     runUntilIdle(), runUntil(condition, timeoutSeconds)   for tests
//   NSTimer::scheduledTimerWithTimeInterval(seconds, repeats, block) / ...TargetSelectorUserInfoRepeats
//   NSThread: start(), post(), postAndWait(), threadDictionary(), cancel(), join(),
//             currentThread(), mainThread(), isMainThread(), detachNewThreadWithBlock(block)
//   PerformSelector.h: performSelectorWithObjectAfterDelay, cancelPreviousPerformRequestsWithTarget[SelectorObject],
//             performSelectorOnMainThreadWithObjectWaitUntilDone, performSelectorOnThreadWithObjectWaitUntilDone,
//             performSelectorInBackgroundWithObject, performOnMainThread(block, wait)
//   NSNotificationCenter::defaultCenter(): addObserverSelectorNameObject, addObserver(observer, name, object, callback),
//             addObserverForNameObjectUsingBlock -> token, removeObserver[NameObject], postNotificationNameObjectUserInfo
//   NSOperationQueue: addOperation[WithBlock], setMaxConcurrentOperationCount (1 = serial), cancelAllOperations,
//             waitUntilAllOperationsAreFinished, mainQueue(); NSOperation: main(), isCancelled(), isFinished()
//   DispatchQueue.h: dispatch_async / dispatch_sync on dispatch_get_main_queue() / dispatch_get_global_queue(),
//             dispatch_once
//   NSCondition: lock, waitUntilDate(clock date), signal, broadcast (timed waits follow the virtual clock)
//   BackgroundTasks::beginBackgroundTaskWithExpirationHandler / endBackgroundTask / expire
//   InteractionEvents::beginIgnoring() / endIgnoring() / isIgnoring()
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class Clock;
class NSTimer;
class NSThread;

class NSRunLoop final : public NSObject {
    QD_CLASS(NSRunLoop, NSObject)
public:
    using Block = std::function<void()>;
    // A date no run ever reaches.
    static constexpr double kDistantFuture = std::numeric_limits<double>::infinity();

    // The calling thread's loop (every thread has one, made on first use).
    static std::shared_ptr<NSRunLoop> currentRunLoop();
    static std::shared_ptr<NSRunLoop> mainRunLoop();

    NSRunLoop();
    ~NSRunLoop() override;

    bool isMainRunLoop() const;
    // True on the thread that owns this loop.
    bool isCurrent() const;

    // Queues a call; calls run in the order they were queued. Answers NO (and drops
    // the call) when the loop's thread has ended.
    bool post(Block block);
    // Queues a call and waits until it has run; runs it at once when called on the
    // loop's own thread. Answers NO when the call could not run (the thread ended).
    bool postAndWait(Block block);
    // A one-shot timer on this loop; invalidate() cancels it.
    std::shared_ptr<NSTimer> performBlockAfterDelay(double seconds, Block block);
    // Calls a target's registered selector with one argument after a delay
    // (performSelector:withObject:afterDelay:). Target and argument are held until the
    // call runs or is cancelled with cancelPerformRequests.
    std::shared_ptr<NSTimer> performSelectorAfterDelay(std::shared_ptr<NSObject> target, std::string selector,
                                                       Value argument, double seconds);
    // Cancels the delayed selector calls of the target; selector and argument narrow the
    // match when given (arguments compare with isEqual). Answers how many were cancelled.
    size_t cancelPerformRequests(const NSObject* target, const std::string* selector = nullptr,
                                 const Value* argument = nullptr);
    // Schedules a timer made with NSTimer::timerWith... on this loop.
    void addTimer(const std::shared_ptr<NSTimer>& timer);

    // Runs until stop() is called or the loop's thread is cancelled.
    void run();
    // Waits for work until the date (Clock::now() scale), handles what is ready once
    // and returns. Answers YES when something ran.
    bool runBeforeDate(double limitDate);
    // Handles what is ready now without waiting (run once in a past date).
    bool runOnce();
    // Runs until the date has passed, or stop().
    void runUntilDate(double limitDate);
    // Makes the innermost active run on this loop return.
    void stop();

    // For tests: runs queued calls and due timers until nothing is ready; answers how many ran.
    size_t runUntilIdle();
    // For tests: runs the loop until the condition holds, at most timeoutSeconds of real time.
    // The condition is re-tested after every call and at least every few milliseconds.
    bool runUntil(const std::function<bool()>& condition, double timeoutSeconds = 10);

    // ----- used by the clock, threads and timers
    // The earliest date of a scheduled timer.
    std::optional<double> nextTimerDate() const;
    // True when a timer due by the date is scheduled or one is firing right now.
    bool hasTimerDueBy(double date) const;
    // True while a run of this loop is active on its thread.
    bool isRunning() const { return runDepth_.load() > 0; }
    // Wakes a waiting run so that it looks at the clock and its queue again.
    void wakeUp();
    // Every live run loop.
    static std::vector<std::shared_ptr<NSRunLoop>> allRunLoops();
    // The loop's thread was cancelled: runs return.
    void threadWasCancelled();
    // The loop's thread has ended: queued calls and timers are dropped, posts refused.
    void close();
    bool isClosed() const;
    // Marks the main thread's loop.
    void setIsMainRunLoop(bool isMain) { isMain_ = isMain; }
    // Number of queued calls and scheduled timers.
    size_t pendingCount() const;

private:
    friend class NSTimer;
    struct TimerKey {
        double date;
        uint64_t seq;
        bool operator<(const TimerKey& o) const { return date < o.date || (date == o.date && seq < o.seq); }
    };

    struct PerformRequest {
        uint64_t id;
        const NSObject* target;
        std::string selector;
        Value argument;
        std::shared_ptr<NSTimer> timer;
    };

    void scheduleTimer(const std::shared_ptr<NSTimer>& timer, double date);
    void unscheduleTimer(NSTimer& timer);
    size_t runPass();
    void fireAndReschedule(const std::shared_ptr<NSTimer>& timer, Clock& clock);
    bool shouldReturn(bool* stopFlagConsumed = nullptr);
    // Waits until something may be ready: a queued call, the limit date or the next timer
    // (clock scale), or the real-time deadline.
    void waitForWork(double limitDate, std::optional<std::chrono::steady_clock::time_point> realDeadline);

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Block> posted_;
    std::map<TimerKey, std::shared_ptr<NSTimer>> timers_;
    std::vector<PerformRequest> performRequests_;
    uint64_t nextSeq_ = 1;
    uint64_t wakeCount_ = 0;
    int firing_ = 0;
    bool stopRequested_ = false;
    bool closed_ = false;
    std::atomic<bool> cancelled_{false};
    std::atomic<int> runDepth_{0};
    std::atomic<bool> isMain_{false};
};
