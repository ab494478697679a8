/*
 * Runs queued operations on worker threads that share a Core, which holds the pending list, the
 * unfinished list and the counters under one mutex. addOperation appends to both lists and starts
 * workers. Each worker pops pending operations until none is left or the limit is reached, then
 * ends; each finished operation is erased from unfinished, which wakes waiters. The main queue has
 * no workers and posts each operation to the main run loop instead. Thread-locals record which
 * queue the current thread is running for, so currentQueue can answer and a queue's own operations
 * do not wait on it.
 */
#include "Platform/RunLoop/NSOperationQueue.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "Platform/RunLoop/NSBlockOperation.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSThread.h"

QD_IMPLEMENT_CLASS(NSOperationQueue)

namespace {
// Bound on worker threads of a queue with the default concurrency.
constexpr int kDefaultWorkerBound = 64;
}  // namespace

struct NSOperationQueue::Core {
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<NSOperation>> pending;
    std::vector<std::shared_ptr<NSOperation>> unfinished;  // in the order added
    int maxConcurrent = NSOperationQueueDefaultMaxConcurrentOperationCount;
    int executing = 0;
    int workers = 0;
    bool onMainRunLoop = false;
    std::string name;
    std::vector<std::shared_ptr<NSThread>> threads;
    std::weak_ptr<NSOperationQueue> owner;

    // A maxConcurrent of -1 (the default) means up to 64 workers; a count of 3 means 3.
    int limit() const { return maxConcurrent > 0 ? maxConcurrent : kDefaultWorkerBound; }
    // The erase is announced on changed, which is what waitUntilAllOperationsAreFinished waits on.
    void finished(const std::shared_ptr<NSOperation>& op) {
        std::lock_guard lock(mutex);
        std::erase(unfinished, op);
        changed.notify_all();
    }
};

namespace {
// The queue (core) whose operation the calling thread is running.
thread_local const void* tlsCore = nullptr;
thread_local std::weak_ptr<NSOperationQueue> tlsQueue;

// Sets the thread-locals for one operation and restores the previous values afterwards, so an
// operation run from inside another queue's operation leaves the outer queue current again.
struct RunningOn {
    const void* savedCore;
    std::weak_ptr<NSOperationQueue> savedQueue;
    RunningOn(const void* core, std::weak_ptr<NSOperationQueue> queue) : savedCore(tlsCore), savedQueue(tlsQueue) {
        tlsCore = core;
        tlsQueue = std::move(queue);
    }
    ~RunningOn() {
        tlsCore = savedCore;
        tlsQueue = std::move(savedQueue);
    }
};
}  // namespace

NSOperationQueue::NSOperationQueue() : core_(std::make_shared<Core>()) {}

NSOperationQueue::~NSOperationQueue() {
    if (core_->onMainRunLoop) return;
    if (tlsCore == core_.get()) return;  // dropped by one of its own operations: the workers finish on their own
    // Waits for the operations, then for every worker to leave its loop, before joining the
    // threads.
    waitUntilAllOperationsAreFinished();
    std::vector<std::shared_ptr<NSThread>> threads;
    {
        std::unique_lock lock(core_->mutex);
        core_->changed.wait(lock, [&] { return core_->workers == 0; });
        threads.swap(core_->threads);
    }
    for (auto& t : threads) t->join();
}

std::shared_ptr<NSOperationQueue> NSOperationQueue::mainQueue() {
    // Kept through a heap pointer that is never deleted, so the main queue outlives static
    // destruction.
    static auto* queue = [] {
        auto q = std::make_shared<NSOperationQueue>();
        q->core_->onMainRunLoop = true;
        q->core_->maxConcurrent = 1;
        q->core_->name = "main";
        q->core_->owner = q;
        return new std::shared_ptr<NSOperationQueue>(std::move(q));
    }();
    return *queue;
}

std::shared_ptr<NSOperationQueue> NSOperationQueue::currentQueue() { return tlsQueue.lock(); }

void NSOperationQueue::addOperation(const std::shared_ptr<NSOperation>& operation) {
    if (!operation) return;
    // exchange marks the operation enqueued before the other checks, so a second add, even to
    // another queue, is refused.
    if (operation->enqueued_.exchange(true) || operation->isFinished() || operation->isExecuting()) {
        std::fprintf(stderr, "NSOperationQueue: an operation joins one queue once; ignored\n");
        return;
    }
    auto core = core_;
    if (core->onMainRunLoop) {
        {
            std::lock_guard lock(core->mutex);
            core->unfinished.push_back(operation);
        }
        std::weak_ptr<NSOperationQueue> owner = core->owner;
        // The posted call holds the core and the operation, and removes the operation from
        // unfinished only after start has returned.
        NSRunLoop::mainRunLoop()->post([core, operation, owner] {
            {
                RunningOn running(core.get(), owner);
                operation->start();
            }
            core->finished(operation);
        });
        return;
    }
    std::vector<std::shared_ptr<NSThread>> ended;
    {
        std::unique_lock lock(core->mutex);
        // The owner is recorded on first use, since weak_from_this yields nothing inside the
        // constructor.
        if (core->owner.expired()) core->owner = std::static_pointer_cast<NSOperationQueue>(weak_from_this().lock());
        core->unfinished.push_back(operation);
        core->pending.push_back(operation);
        // Threads that have ended are joined outside the lock.
        for (auto& t : core->threads)
            if (t->isFinished()) ended.push_back(t);
        std::erase_if(core->threads, [](const std::shared_ptr<NSThread>& t) { return t->isFinished(); });
        startWorkersLocked(lock);
    }
    for (auto& t : ended) t->join();
}

void NSOperationQueue::addOperationWithBlock(std::function<void()> block) {
    addOperation(NSBlockOperation::blockOperationWithBlock(std::move(block)));
}

void NSOperationQueue::startWorkersLocked(std::unique_lock<std::mutex>&) {
    auto& core = *core_;
    // Starts a worker while below the limit and while pending operations outnumber workers not yet
    // busy. Example: limit 2, one worker executing, three pending: 0 idle is below 3, so a second
    // worker starts, and then the limit ends the loop.
    while (core.workers < core.limit() && size_t(core.workers - core.executing) < core.pending.size()) {
        ++core.workers;
        auto thread = std::make_shared<NSThread>([core = core_] { workerLoop(core); });
        thread->setName(core.name.empty() ? "NSOperationQueue" : core.name);
        core.threads.push_back(thread);
        thread->start();
    }
}

void NSOperationQueue::workerLoop(const std::shared_ptr<Core>& core) {
    for (;;) {
        std::shared_ptr<NSOperation> op;
        std::weak_ptr<NSOperationQueue> owner;
        {
            std::lock_guard lock(core->mutex);
            // A worker ends when nothing is pending or the limit, possibly lowered, is reached;
            // the decrement is announced for the destructor's wait.
            if (core->pending.empty() || core->executing >= core->limit()) {
                --core->workers;
                core->changed.notify_all();
                return;
            }
            op = std::move(core->pending.front());
            core->pending.pop_front();
            // Counted before the lock is released so startWorkersLocked does not take this worker
            // for an idle one.
            ++core->executing;
            owner = core->owner;
        }
        {
            RunningOn running(core.get(), owner);
            op->start();
        }
        {
            std::lock_guard lock(core->mutex);
            --core->executing;
        }
        core->finished(op);
    }
}

void NSOperationQueue::cancelAllOperations() {
    std::vector<std::shared_ptr<NSOperation>> ops;
    {
        std::lock_guard lock(core_->mutex);
        ops = core_->unfinished;
    }
    // Cancelled from a snapshot, outside the lock; an operation still pending stays queued and its
    // start skips main.
    for (auto& op : ops) op->cancel();
}

void NSOperationQueue::waitUntilAllOperationsAreFinished() {
    if (tlsCore == core_.get()) return;  // waiting from inside would never end
    if (core_->onMainRunLoop && NSThread::isMainThread()) {
        // On the main thread the main queue's operations run on this very loop, so the loop is run
        // here until they are done instead of blocking.
        NSRunLoop::mainRunLoop()->runUntil([&] { return operationCount() == 0; }, NSRunLoop::kDistantFuture);
        return;
    }
    std::unique_lock lock(core_->mutex);
    core_->changed.wait(lock, [&] { return core_->unfinished.empty(); });
}

std::vector<std::shared_ptr<NSOperation>> NSOperationQueue::operations() const {
    std::lock_guard lock(core_->mutex);
    return core_->unfinished;
}

size_t NSOperationQueue::operationCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->unfinished.size();
}

int NSOperationQueue::maxConcurrentOperationCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->maxConcurrent;
}

void NSOperationQueue::setMaxConcurrentOperationCount(int count) {
    if (core_->onMainRunLoop) return;
    std::unique_lock lock(core_->mutex);
    // Zero or a negative count means the default; a raised limit may start workers for operations
    // already pending.
    core_->maxConcurrent = count > 0 ? count : NSOperationQueueDefaultMaxConcurrentOperationCount;
    startWorkersLocked(lock);
}

std::string NSOperationQueue::name() const {
    std::lock_guard lock(core_->mutex);
    return core_->name;
}

void NSOperationQueue::setName(std::string name) {
    std::lock_guard lock(core_->mutex);
    core_->name = std::move(name);
}
