#include "Platform/RunLoop/VirtualClock.h"

#include <algorithm>
#include <cmath>

#include "Platform/RunLoop/NSCondition.h"
#include "Platform/RunLoop/NSRunLoop.h"

namespace {
// Bound on the passes run for one step, against callbacks that schedule each other
// at the same instant for ever.
constexpr int kMaxPassesPerStep = 100000;

bool isDue(const NSRunLoop& loop, double t) { return loop.hasTimerDueBy(t); }
}  // namespace

VirtualClock::VirtualClock(double startSince1970) : wallAtZero_(startSince1970) {}

std::shared_ptr<VirtualClock> VirtualClock::install(double startSince1970) {
    auto clock = std::make_shared<VirtualClock>(startSince1970);
    Clock::setCurrent(clock);
    return clock;
}

double VirtualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

double VirtualClock::timeIntervalSince1970() const {
    std::lock_guard lock(mutex_);
    return wallAtZero_ + now_;
}

void VirtualClock::setTimeIntervalSince1970(double seconds) {
    std::lock_guard lock(mutex_);
    if (std::isfinite(seconds)) wallAtZero_ = seconds - now_;
}

void VirtualClock::setLoopWaitTimeout(double seconds) {
    std::lock_guard lock(mutex_);
    loopWaitTimeout_ = seconds > 0 ? seconds : 0;
}

void VirtualClock::sleepUntil(double deadline) {
    std::unique_lock lock(mutex_);
    const auto self = std::this_thread::get_id();
    if (advancingThread_ == self) {
        lock.unlock();
        setNow(deadline);
        return;
    }
    sleeping_[self] = deadline;
    sleepers_.wait(lock, [&] { return now_ >= deadline; });
    sleeping_.erase(self);
}

std::optional<double> VirtualClock::sleepDeadline(std::thread::id thread) const {
    std::lock_guard lock(mutex_);
    auto it = sleeping_.find(thread);
    if (it == sleeping_.end()) return std::nullopt;
    return it->second;
}

void VirtualClock::setNow(double t) {
    {
        std::lock_guard lock(mutex_);
        if (t > now_) now_ = t;
    }
    sleepers_.notify_all();
    NSCondition::clockDidMove();
}

void VirtualClock::runLoopDidRun() {
    std::shared_ptr<NSRunLoop> advancer;
    {
        std::lock_guard lock(mutex_);
        advancer = advancer_;
    }
    if (advancer) advancer->wakeUp();
}

void VirtualClock::runDue(const std::shared_ptr<NSRunLoop>& self, std::unordered_set<const NSRunLoop*>& stuck) {
    const double t = now();
    // The caller's own loop runs its due timers inline.
    for (int i = 0; i < kMaxPassesPerStep && isDue(*self, t); ++i) self->runOnce();
    if (isDue(*self, t)) stuck.insert(self.get());
    // Every other loop is woken to look at the clock; those that run and have something
    // due are waited for.
    auto loops = NSRunLoop::allRunLoops();
    std::vector<std::shared_ptr<NSRunLoop>> waiting;
    for (auto& loop : loops) {
        if (loop == self) continue;
        loop->wakeUp();
        if (!stuck.count(loop.get()) && loop->isRunning() && isDue(*loop, t)) waiting.push_back(loop);
    }
    if (waiting.empty()) return;
    auto allDone = [&] {
        for (auto& loop : waiting)
            if (loop->isRunning() && !loop->isClosed() && isDue(*loop, t)) return false;
        return true;
    };
    double timeout;
    {
        std::lock_guard lock(mutex_);
        timeout = loopWaitTimeout_;
    }
    if (!self->runUntil(allDone, timeout)) {
        for (auto& loop : waiting)
            if (isDue(*loop, t)) stuck.insert(loop.get());
    }
}

void VirtualClock::advance(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    std::lock_guard advancing(advanceMutex_);
    const double target = now() + seconds;
    if (Clock::current().get() != this) {
        // Not the process's clock: no loop reads it, so there is nothing to fire.
        setNow(target);
        return;
    }
    auto self = NSRunLoop::currentRunLoop();
    std::shared_ptr<NSRunLoop> previous;
    std::optional<std::thread::id> previousThread;
    {
        std::lock_guard lock(mutex_);
        previous = advancer_;
        advancer_ = self;
        previousThread = advancingThread_;
        advancingThread_ = std::this_thread::get_id();
    }
    // Loops that did not run their due timers within the bound are left alone for the
    // rest of this advance, so that time still moves on.
    std::unordered_set<const NSRunLoop*> stuck;
    for (;;) {
        std::optional<double> next;
        for (auto& loop : NSRunLoop::allRunLoops()) {
            if (stuck.count(loop.get()) || (loop != self && (!loop->isRunning() || loop->isClosed()))) continue;
            auto date = loop->nextTimerDate();
            if (date && (!next || *date < *next)) next = date;
        }
        if (!next || *next > target) break;
        setNow(*next);
        runDue(self, stuck);
    }
    setNow(target);
    runDue(self, stuck);
    {
        std::lock_guard lock(mutex_);
        advancer_ = previous;
        advancingThread_ = previousThread;
    }
}
