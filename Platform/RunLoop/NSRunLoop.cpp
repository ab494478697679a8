/*
 * Runs a per-thread loop over two kinds of work kept under mutex_: a queue of posted blocks, and
 * timers ordered by date and then by a sequence number. Each run variant repeats the same steps:
 * shouldReturn checks for stop, close or thread cancellation; runPass runs the blocks queued
 * before the pass and then the timers already due; waitForWork sleeps on cv_ until wakeCount_
 * changes or the next date comes. Time is read from Clock::current, which may be virtual. A
 * process-wide registry lists every live loop for allRunLoops.
 */
#include "Platform/RunLoop/NSRunLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <unordered_set>

#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/NSTimer.h"

QD_IMPLEMENT_CLASS(NSRunLoop)

namespace {

// Every live loop, for the virtual clock's stepping. A loop removes itself in its
// destructor, which waits while a walk is in progress.
struct LoopRegistry {
    std::mutex mutex;
    std::unordered_set<NSRunLoop*> loops;
};
LoopRegistry& registry() {
    // Never deleted, so loops destroyed during static destruction can still remove themselves.
    static auto* r = new LoopRegistry;
    return *r;
}

// How long a wait under the virtual clock may block before the loop looks again; a
// safety net only, every change that matters wakes the loop.
constexpr auto kVirtualWaitSlice = std::chrono::milliseconds(200);
// runUntil re-tests its condition at least this often.
constexpr auto kConditionSlice = std::chrono::milliseconds(2);

}  // namespace

NSRunLoop::NSRunLoop() {
    std::lock_guard lock(registry().mutex);
    registry().loops.insert(this);
}

NSRunLoop::~NSRunLoop() {
    std::lock_guard lock(registry().mutex);
    registry().loops.erase(this);
}

std::vector<std::shared_ptr<NSRunLoop>> NSRunLoop::allRunLoops() {
    std::vector<std::shared_ptr<NSRunLoop>> out;
    std::lock_guard lock(registry().mutex);
    for (NSRunLoop* loop : registry().loops) {
        // A loop whose last owner is going away is being destroyed: skip it.
        if (auto strong = std::static_pointer_cast<NSRunLoop>(loop->weak_from_this().lock())) out.push_back(std::move(strong));
    }
    return out;
}

std::shared_ptr<NSRunLoop> NSRunLoop::currentRunLoop() { return NSThread::currentThread()->runLoop(); }

std::shared_ptr<NSRunLoop> NSRunLoop::mainRunLoop() { return NSThread::mainThread()->runLoop(); }

bool NSRunLoop::isMainRunLoop() const { return isMain_.load(); }

bool NSRunLoop::isCurrent() const { return NSThread::currentThread()->runLoop().get() == this; }

bool NSRunLoop::isClosed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

size_t NSRunLoop::pendingCount() const {
    std::lock_guard lock(mutex_);
    // Delayed selector calls are counted through their timers.
    return posted_.size() + timers_.size();
}

// ---------------------------------------------------------------- queued calls

bool NSRunLoop::post(Block block) {
    if (!block) return false;
    // The loop's thread is woken once the lock is free (woken under the lock, it would
    // first block on it). The loop is held meanwhile: its thread may run the call and
    // let the loop go before the wake-up is sent.
    auto keep = weak_from_this().lock();
    Block refused;  // dropped outside the lock, with whatever it holds
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            refused = std::move(block);
        } else {
            posted_.push_back(std::move(block));
            ++wakeCount_;
            // With no shared owner to hold the loop past the unlock, the wake-up is sent while the
            // lock is still held.
            if (!keep) cv_.notify_all();
        }
    }
    if (refused) return false;
    if (keep) cv_.notify_all();
    return true;
}

bool NSRunLoop::postAndWait(Block block) {
    if (!block) return false;
    // On the loop's own thread, posting and then waiting would block for ever, so the block runs
    // inline.
    if (isCurrent()) {
        block();
        return true;
    }
    auto promise = std::make_shared<std::promise<void>>();
    std::future<void> done = promise->get_future();
    // If the call is dropped unrun (the thread ended), the promise goes with it and the
    // future reports a broken promise instead of blocking for ever.
    bool queued = post([block = std::move(block), promise = std::move(promise)] {
        block();
        promise->set_value();
    });
    if (!queued) return false;
    done.wait();
    try {
        // get rethrows the broken promise as future_error, which means the call was dropped unrun.
        done.get();
        return true;
    } catch (const std::future_error&) {
        return false;
    }
}

// ---------------------------------------------------------------- timers

std::shared_ptr<NSTimer> NSRunLoop::performBlockAfterDelay(double seconds, Block block) {
    auto timer = NSTimer::timerWithTimeInterval(seconds, false, [block = std::move(block)](const std::shared_ptr<NSTimer>&) {
        if (block) block();
    });
    addTimer(timer);
    return timer;
}

std::shared_ptr<NSTimer> NSRunLoop::performSelectorAfterDelay(std::shared_ptr<NSObject> target, std::string selector,
                                                              Value argument, double seconds) {
    if (!target) return nullptr;
    uint64_t id;
    {
        std::lock_guard lock(mutex_);
        // Request ids come from the same counter as timer sequence numbers, so each is unique on
        // this loop.
        id = nextSeq_++;
    }
    // Held weakly so the timer's callback does not keep the loop alive.
    std::weak_ptr<NSRunLoop> weakLoop = std::static_pointer_cast<NSRunLoop>(shared_from_this());
    const NSObject* key = target.get();
    auto timer = NSTimer::timerWithTimeInterval(
        seconds, false, [weakLoop, id, target = std::move(target), selector, argument](const std::shared_ptr<NSTimer>&) {
            if (auto loop = weakLoop.lock()) {
                PerformRequest done;  // released outside the lock
                std::lock_guard lock(loop->mutex_);
                auto& list = loop->performRequests_;
                // Finding the request by id both checks that it was not cancelled and removes it,
                // so it fires at most once.
                auto it = std::find_if(list.begin(), list.end(), [&](const PerformRequest& r) { return r.id == id; });
                if (it == list.end()) return;  // cancelled meanwhile
                done = std::move(*it);
                list.erase(it);
            }
            bool ok = false;
            target->performSelector(selector, std::span<const Value>(&argument, 1), &ok);
            if (!ok) std::fprintf(stderr, "NSRunLoop: %s does not answer \"%s\"\n", target->className().c_str(), selector.c_str());
        });
    {
        std::lock_guard lock(mutex_);
        // On a closed loop the timer is returned but never scheduled, so it does not fire.
        if (closed_) return timer;
        performRequests_.push_back(PerformRequest{id, key, std::move(selector), std::move(argument), timer});
    }
    addTimer(timer);
    return timer;
}

// A null selector or argument matches any; returns how many requests were cancelled.
size_t NSRunLoop::cancelPerformRequests(const NSObject* target, const std::string* selector, const Value* argument) {
    std::vector<PerformRequest> cancelled;
    {
        std::lock_guard lock(mutex_);
        auto matches = [&](const PerformRequest& r) {
            return r.target == target && (!selector || r.selector == *selector) && (!argument || r.argument == *argument);
        };
        for (auto& r : performRequests_)
            if (matches(r)) cancelled.push_back(std::move(r));
        // Moved-out requests are left with an empty timer pointer, and that is how they are picked
        // out for removal.
        std::erase_if(performRequests_, [&](const PerformRequest& r) { return !r.timer; });
    }
    // The timers are invalidated after the lock is released.
    for (auto& r : cancelled) r.timer->invalidate();
    return cancelled.size();
}

void NSRunLoop::addTimer(const std::shared_ptr<NSTimer>& timer) {
    if (!timer || !timer->isValid()) return;
    double date;
    {
        std::lock_guard lock(timer->mutex_);
        date = timer->date_;
    }
    scheduleTimer(timer, date);
}

void NSRunLoop::scheduleTimer(const std::shared_ptr<NSTimer>& timer, double date) {
    std::shared_ptr<NSRunLoop> previous;
    {
        std::lock_guard lock(timer->mutex_);
        previous = timer->loop_.lock();
    }
    // A timer lives on one loop at a time.
    if (previous && previous.get() != this) previous->unscheduleTimer(*timer);
    {
        std::lock_guard lock(mutex_);
        if (closed_ || !timer->isValid()) return;
        std::lock_guard tlock(timer->mutex_);
        // Rescheduling on the same loop first removes the old entry, whose key holds the previous
        // date and sequence.
        if (timer->scheduled_ && timer->loop_.lock().get() == this) timers_.erase(TimerKey{timer->date_, timer->seq_});
        timer->loop_ = std::static_pointer_cast<NSRunLoop>(shared_from_this());
        timer->scheduled_ = true;
        // A NaN date becomes 0, due at once; left as NaN it would break the map's ordering.
        timer->date_ = std::isnan(date) ? 0 : date;
        // A fresh sequence number for each scheduling keeps equal dates in scheduling order and
        // lets runPass leave timers scheduled during the pass for the next one.
        timer->seq_ = nextSeq_++;
        timers_.emplace(TimerKey{timer->date_, timer->seq_}, timer);
        ++wakeCount_;
        cv_.notify_all();
    }
}

void NSRunLoop::unscheduleTimer(NSTimer& timer) {
    std::shared_ptr<NSTimer> removed;  // released outside the lock
    std::lock_guard lock(mutex_);
    std::lock_guard tlock(timer.mutex_);
    if (!timer.scheduled_) return;
    auto it = timers_.find(TimerKey{timer.date_, timer.seq_});
    // Erased only if the entry found is this very timer.
    if (it != timers_.end() && it->second.get() == &timer) {
        removed = std::move(it->second);
        timers_.erase(it);
    }
    timer.scheduled_ = false;
}

std::optional<double> NSRunLoop::nextTimerDate() const {
    std::lock_guard lock(mutex_);
    if (timers_.empty()) return std::nullopt;
    return timers_.begin()->first.date;
}

bool NSRunLoop::hasTimerDueBy(double date) const {
    std::lock_guard lock(mutex_);
    // A timer being fired counts as due, so callers see it until its callback has returned.
    return firing_ > 0 || (!timers_.empty() && timers_.begin()->first.date <= date);
}

// ---------------------------------------------------------------- running

void NSRunLoop::wakeUp() {
    std::lock_guard lock(mutex_);
    ++wakeCount_;
    cv_.notify_all();
}

void NSRunLoop::stop() {
    std::lock_guard lock(mutex_);
    // A stop with no run active is dropped, so it cannot end a later run.
    if (runDepth_.load() == 0) return;
    stopRequested_ = true;
    ++wakeCount_;
    cv_.notify_all();
}

void NSRunLoop::threadWasCancelled() {
    cancelled_ = true;
    wakeUp();
}

void NSRunLoop::close() {
    std::deque<Block> dropped;
    std::map<TimerKey, std::shared_ptr<NSTimer>> droppedTimers;
    std::vector<PerformRequest> droppedRequests;
    {
        std::lock_guard lock(mutex_);
        // From here on post refuses calls and scheduleTimer refuses timers.
        closed_ = true;
        droppedRequests.swap(performRequests_);
        dropped.swap(posted_);
        droppedTimers.swap(timers_);
        for (auto& [key, timer] : droppedTimers) {
            std::lock_guard tlock(timer->mutex_);
            timer->scheduled_ = false;
        }
        ++wakeCount_;
        cv_.notify_all();
    }
    // The dropped timers, already marked unscheduled, are invalidated outside the lock.
    for (auto& [key, timer] : droppedTimers) timer->invalidate();
}

bool NSRunLoop::shouldReturn(bool* stopFlagConsumed) {
    std::lock_guard lock(mutex_);
    // A stop is consumed by the first run that sees it, so it ends only the innermost run; close
    // and cancellation persist and end every level.
    if (stopRequested_) {
        stopRequested_ = false;
        if (stopFlagConsumed) *stopFlagConsumed = true;
        return true;
    }
    return closed_ || cancelled_.load();
}

size_t NSRunLoop::runPass() {
    size_t ran = 0;
    size_t queued;
    uint64_t seqLimit;
    {
        std::lock_guard lock(mutex_);
        // Only the calls and timers present when the pass begins are run, so a block that posts
        // itself or a timer rescheduled into the past cannot keep the pass from ending.
        queued = posted_.size();
        seqLimit = nextSeq_;
    }
    // Calls queued before the pass began, one at a time so that a nested run keeps the order.
    for (size_t i = 0; i < queued; ++i) {
        Block block;
        {
            std::lock_guard lock(mutex_);
            // A stop asked for by a call ends the pass and leaves the rest queued.
            if (posted_.empty() || stopRequested_) break;
            block = std::move(posted_.front());
            posted_.pop_front();
        }
        block();
        ++ran;
    }
    // Timers due now that were scheduled before the pass began, in date order, then
    // in the order they were scheduled.
    auto clock = Clock::current();
    const double now = clock->now();
    for (;;) {
        std::shared_ptr<NSTimer> timer;
        {
            std::lock_guard lock(mutex_);
            if (stopRequested_) break;
            for (auto it = timers_.begin(); it != timers_.end() && it->first.date <= now; ++it) {
                // Timers scheduled during this pass have a sequence at or above the limit and are
                // skipped.
                if (it->first.seq < seqLimit) {
                    timer = std::move(it->second);
                    timers_.erase(it);
                    ++firing_;
                    std::lock_guard tlock(timer->mutex_);
                    timer->scheduled_ = false;
                    break;
                }
            }
        }
        if (!timer) break;
        fireAndReschedule(timer, *clock);
        {
            std::lock_guard lock(mutex_);
            --firing_;
        }
        ++ran;
    }
    // The clock is told only when the pass ran something.
    if (ran) clock->runLoopDidRun();
    return ran;
}

void NSRunLoop::fireAndReschedule(const std::shared_ptr<NSTimer>& timer, Clock& clock) {
    timer->fireFromRunLoop();
    // A one-shot timer, or one invalidated by its own callback, is not rescheduled.
    if (!timer->isValid() || !timer->repeats_) return;
    double next;
    {
        std::lock_guard tlock(timer->mutex_);
        // Rescheduled or moved elsewhere by its own callback: leave it there.
        if (timer->scheduled_) return;
        next = timer->date_ + timer->interval_;
    }
    // Missed dates are skipped: the timer goes on at the next date after now.
    const double current = clock.now();
    // Example: date 10, interval 2, now 15.5: next is 12, and ceil(1.75) = 2 steps of 2 give 16.
    // With now 16, ceil(2 + 1e-9) = 3 steps give 18, so a date equal to now is skipped too; the
    // next line covers rounding that still leaves next at or before now.
    if (next <= current) next += std::ceil((current - next) / timer->interval_ + 1e-9) * timer->interval_;
    if (next <= current) next = current + timer->interval_;
    scheduleTimer(timer, next);
}

void NSRunLoop::waitForWork(double limitDate, std::optional<std::chrono::steady_clock::time_point> realDeadline) {
    auto clock = Clock::current();
    std::unique_lock lock(mutex_);
    // Returns without waiting while anything needs attention now.
    if (!posted_.empty() || stopRequested_ || closed_ || cancelled_.load()) return;
    double deadline = limitDate;
    if (!timers_.empty()) deadline = std::min(deadline, timers_.begin()->first.date);
    const double now = clock->now();
    if (deadline <= now) return;
    // Under a virtual clock real time does not bring the deadline nearer, so the wait is a fixed
    // real slice; under the real clock it is the time left, capped at one hour.
    auto until = std::chrono::steady_clock::now() + kVirtualWaitSlice;
    if (!clock->isVirtual()) {
        double left = std::min(deadline - now, 3600.0);
        until = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(left));
    }
    if (realDeadline) until = std::min(until, *realDeadline);
    const uint64_t seen = wakeCount_;
    // Waiting for wakeCount_ to change ignores spurious wake-ups, and since the counter is read
    // under the lock every wake-up takes, none sent after the checks above is missed.
    cv_.wait_until(lock, until, [&] { return wakeCount_ != seen; });
}

namespace {
// Counts nested runs so stop knows whether any run is active.
struct DepthGuard {
    std::atomic<int>& depth;
    explicit DepthGuard(std::atomic<int>& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};
}  // namespace

void NSRunLoop::run() {
    DepthGuard guard(runDepth_);
    for (;;) {
        if (shouldReturn()) return;
        if (runPass() == 0) waitForWork(kDistantFuture, std::nullopt);
    }
}

bool NSRunLoop::runBeforeDate(double limitDate) {
    DepthGuard guard(runDepth_);
    for (;;) {
        if (shouldReturn()) return false;
        // Returns true as soon as a pass did work, and false on stop, close, cancellation or the
        // limit date.
        if (runPass() > 0) return true;
        if (Clock::current()->now() >= limitDate) return false;
        waitForWork(limitDate, std::nullopt);
    }
}

bool NSRunLoop::runOnce() {
    DepthGuard guard(runDepth_);
    bool ran = runPass() > 0;
    // Also consumes that stop, so it does not end a later run.
    shouldReturn();  // a stop asked for during the pass ends it
    return ran;
}

void NSRunLoop::runUntilDate(double limitDate) {
    DepthGuard guard(runDepth_);
    for (;;) {
        if (shouldReturn()) return;
        // The limit is compared with the current clock, so under a virtual clock it passes only as
        // that clock advances.
        if (Clock::current()->now() >= limitDate) return;
        if (runPass() == 0) waitForWork(limitDate, std::nullopt);
    }
}

size_t NSRunLoop::runUntilIdle() {
    DepthGuard guard(runDepth_);
    size_t total = 0;
    while (!shouldReturn()) {
        size_t ran = runPass();
        // Stops at the first empty pass; timers due later are not waited for.
        if (ran == 0) break;
        total += ran;
    }
    return total;
}

bool NSRunLoop::runUntil(const std::function<bool()>& condition, double timeoutSeconds) {
    DepthGuard guard(runDepth_);
    // The timeout is real time, clamped to 0..3600 seconds, whatever the clock.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(std::max(0.0, std::min(timeoutSeconds, 3600.0))));
    for (;;) {
        if (condition()) return true;
        // The condition gets a last look on timeout or stop, so a change made at the deadline
        // still counts.
        if (std::chrono::steady_clock::now() >= deadline || shouldReturn()) return condition();
        if (runPass() > 0) continue;
        if (condition()) return true;
        // Bounded by the overall deadline so the timeout holds even when no work arrives.
        waitForWork(kDistantFuture, std::min(deadline, std::chrono::steady_clock::now() + kConditionSlice));
    }
}
