#include "Platform/RunLoop/NSThread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "Platform/RunLoop/Clock.h"

QD_IMPLEMENT_CLASS(NSThread)

namespace {

// The thread object of the calling thread. For a thread the platform did not start,
// the object is made on first use and its run loop is closed when the thread exits.
struct CurrentThreadSlot {
    std::shared_ptr<NSThread> thread;
    ~CurrentThreadSlot() {
        if (thread && !thread->isMain()) thread->runLoop()->close();
    }
};
thread_local CurrentThreadSlot tlsCurrent;

bool callerIsMainThread() {
    // On Linux the process's first thread has the process id as its thread id.
    thread_local const bool isMain = ::syscall(SYS_gettid) == ::getpid();
    return isMain;
}

// The threads started here that may still run, and whether each one's body is a run loop (no
// block of its own: the default body or a subclass's). Never destroyed: threads start and end
// while the process exits.
struct StartedThreads {
    struct Entry {
        std::weak_ptr<NSThread> thread;
        bool bodyIsRunLoop = false;
    };
    std::mutex mutex;
    std::vector<Entry> entries;
};

StartedThreads& startedThreads() {
    static auto* threads = new StartedThreads;
    return *threads;
}

// How long the end of the process waits for one of our threads to finish what it is doing. Real
// time on purpose: no clock of the run loops moves any more. A thread that waits for the main
// thread (which runs no more calls) is given up after it.
constexpr auto kProcessEndWait = std::chrono::seconds(5);

// When the main thread ends the process (main returns, or exit() is called on it), the C
// library runs the main thread's thread_local destructors before any atexit handler and any
// static destructor. This one stops our run-loop threads there and waits for them: a thread
// still delivering an answer afterwards would use objects the static destructors have already
// destroyed. Each is cancelled (its run loop's runs return once the calls they are making have
// returned; what is queued stays queued, never run); a thread whose body is a run loop, or that
// is inside a run of its run loop now, is waited for.
void stopThreadsAtProcessEnd() {
    std::vector<std::pair<std::shared_ptr<NSThread>, bool>> running;
    {
        StartedThreads& started = startedThreads();
        std::lock_guard lock(started.mutex);
        for (const auto& entry : started.entries)
            if (auto thread = entry.thread.lock(); thread && thread->isExecuting())
                running.emplace_back(std::move(thread), entry.bodyIsRunLoop);
        started.entries.clear();
    }
    for (const auto& [thread, bodyIsRunLoop] : running) thread->cancel();
    const auto deadline = std::chrono::steady_clock::now() + kProcessEndWait;
    for (const auto& [thread, bodyIsRunLoop] : running) {
        if (!bodyIsRunLoop && !thread->runLoop()->isRunning()) continue;
        while (!thread->isFinished() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (thread->isFinished()) thread->join();
        else std::fprintf(stderr, "NSThread: \"%s\" still runs as the process ends\n", thread->name().c_str());
    }
}

struct ProcessEndGuard {
    ~ProcessEndGuard() { stopThreadsAtProcessEnd(); }
};

// Arms the guard on the main thread (a thread_local is made, and its destructor registered,
// where it is first used).
void armProcessEndGuard() {
    if (!callerIsMainThread()) return;
    static thread_local ProcessEndGuard guard;
    (void)guard;
}

}  // namespace

// ---------------------------------------------------------------- thread dictionary

Value NSThread::ThreadDictionary::objectForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return entries_.get(key);
}

void NSThread::ThreadDictionary::setObjectForKey(Value value, std::string key) {
    Value old;  // released outside the lock
    std::lock_guard lock(mutex_);
    if (Value* slot = entries_.find(key)) {
        old = std::move(*slot);
        *slot = std::move(value);
    } else {
        entries_.set(std::move(key), std::move(value));
    }
}

void NSThread::ThreadDictionary::removeObjectForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    entries_.remove(key);
}

// ---------------------------------------------------------------- thread objects

NSThread::NSThread() : runLoop_(std::make_shared<NSRunLoop>()) {}

NSThread::NSThread(std::function<void()> block) : block_(std::move(block)), runLoop_(std::make_shared<NSRunLoop>()) {}

NSThread::NSThread(AdoptTag, bool isMain) : runLoop_(std::make_shared<NSRunLoop>()), isMain_(isMain) {
    state_ = State::Executing;
}

NSThread::~NSThread() {
    runLoop_->close();
    if (thread_.joinable()) {
        // The last reference went away on the thread itself, as it ends: nothing waits for it.
        if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
        else thread_.join();
    }
}

void NSThread::bindCurrent(const std::shared_ptr<NSThread>& thread) { tlsCurrent.thread = thread; }

std::shared_ptr<NSThread> NSThread::mainThread() {
    // Never destroyed: other threads may still ask for it while the process exits.
    static auto* main = [] {
        auto thread = std::shared_ptr<NSThread>(new NSThread(AdoptTag{}, true));
        thread->name_ = "main";
        thread->runLoop_->setIsMainRunLoop(true);
        return new std::shared_ptr<NSThread>(std::move(thread));
    }();
    return *main;
}

std::shared_ptr<NSThread> NSThread::currentThread() {
    if (tlsCurrent.thread) return tlsCurrent.thread;
    if (callerIsMainThread()) {
        armProcessEndGuard();
        tlsCurrent.thread = mainThread();
        return tlsCurrent.thread;
    }
    auto thread = std::shared_ptr<NSThread>(new NSThread(AdoptTag{}, false));
    tlsCurrent.thread = thread;
    return thread;
}

bool NSThread::isMainThread() { return callerIsMainThread(); }

std::shared_ptr<NSThread> NSThread::detachNewThreadWithBlock(std::function<void()> block) {
    auto thread = std::make_shared<NSThread>(std::move(block));
    thread->start();
    return thread;
}

void NSThread::sleepForTimeInterval(double seconds) {
    auto clock = Clock::current();
    clock->sleepUntil(clock->now() + (seconds > 0 ? seconds : 0));
}

void NSThread::start() {
    State expected = State::Created;
    if (!state_.compare_exchange_strong(expected, State::Executing)) return;
    auto self = std::static_pointer_cast<NSThread>(shared_from_this());
    armProcessEndGuard();
    {
        StartedThreads& started = startedThreads();
        std::lock_guard lock(started.mutex);
        std::erase_if(started.entries, [](const StartedThreads::Entry& e) {
            auto thread = e.thread.lock();
            return !thread || thread->isFinished();
        });
        started.entries.push_back({self, !block_});
    }
    std::lock_guard lock(joinMutex_);
    thread_ = std::thread([self]() mutable {
        self->runningId_ = std::this_thread::get_id();
        bindCurrent(self);
        self->main();
        // What the block holds goes now, not when the last reference to the thread does.
        self->block_ = nullptr;
        self->runLoop_->close();
        self->state_ = State::Finished;
        // The slot of the current thread keeps the object until the thread exits.
        self.reset();
    });
}

void NSThread::main() {
    if (block_) {
        block_();
        return;
    }
    runLoop_->run();
}

void NSThread::cancel() {
    cancelled_ = true;
    runLoop_->threadWasCancelled();
}

void NSThread::join() {
    if (runningId_.load() == std::this_thread::get_id()) return;
    std::lock_guard lock(joinMutex_);
    if (thread_.joinable()) thread_.join();
}
