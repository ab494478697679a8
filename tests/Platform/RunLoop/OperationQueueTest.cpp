/*
 * Tests for NSOperationQueue: concurrency limits, cancellation, operation state, teardown, an
 * operation that runs its own run loop, and the main queue. They also cover the dispatch_*
 * wrappers, dispatch_once, timed NSCondition waits and BackgroundTasks. Gate parks operations
 * inside pass() until release(), so a test can count how many run at once. LoopingOperation keeps
 * its thread's run loop turning until finish() sets a flag and wakes it with an empty call. Most
 * tests use the VirtualTimeTest fixture, which supplies clock and main and expects the main run
 * loop to be left empty.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "Platform/RunLoop/BackgroundTasks.h"
#include "Platform/RunLoop/DispatchQueue.h"
#include "Platform/RunLoop/NSBlockOperation.h"
#include "Platform/RunLoop/NSCondition.h"
#include "Platform/RunLoop/NSOperationQueue.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "RunLoopTestSupport.h"

namespace {

// Holds operations inside main() until released, and counts how many are inside at once.
struct Gate {
    // Guards every field below and pairs with cv.
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    // The number of callers currently parked in pass(), while entered counts every call ever made.
    int inside = 0;
    // The highest value inside has reached, which tells how many operations ran side by side.
    int maxInside = 0;
    int entered = 0;

    void pass() {
        std::unique_lock lock(m);
        ++inside;
        ++entered;
        maxInside = std::max(maxInside, inside);
        // Notifies before waiting so that waitInside sees each arrival.
        cv.notify_all();
        cv.wait(lock, [&] { return open; });
        // Decremented only after release, so inside and maxInside count operations that were truly
        // in progress together.
        --inside;
    }
    // Bounded wait for the given number of operations inside.
    bool waitInside(int n) {
        std::unique_lock lock(m);
        // Gives up after ten seconds and returns false, so a wrong count fails the ASSERT instead
        // of hanging the test.
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return inside == n; });
    }
    void release() {
        std::lock_guard lock(m);
        // open stays true, so any operation that arrives later passes straight through.
        open = true;
        cv.notify_all();
    }
};

// An operation that runs its own thread's run loop until its send has ended, as an
// offline sharer does: the send starts on the main thread, the end is reported there,
// and the operation's thread is woken by an empty call.
class LoopingOperation : public NSOperation {
    QD_CLASS(LoopingOperation, NSOperation)
public:
    // Set by finish() on the main thread and read on the operation's thread, hence atomic.
    std::atomic<bool> readyToFinish{false};
    // Written in main() so that finish() knows which thread to wake.
    std::shared_ptr<NSThread> runLoopThread;
    std::atomic<bool> shared{false};
    // Counts returns from runBeforeDate; each return is one wake-up followed by a recheck of
    // shouldRun().
    std::atomic<int> spins{0};

    bool shouldRun() const { return !isCancelled() && !isFinished() && !readyToFinish.load(); }
    void main() override {
        // An operation that is already cancelled or finished returns without touching a run loop.
        if (!shouldRun()) return;
        runLoopThread = NSThread::currentThread();
        // Blocks until the main thread has run the call. The test pumps main until shared turns
        // true.
        performOnMainThread([this] { shared = NSThread::isMainThread(); }, true);
        while (shouldRun()) {
            // Sleeps until something arrives, then returns so the loop can recheck shouldRun().
            NSRunLoop::currentRunLoop()->runBeforeDate(NSRunLoop::kDistantFuture);
            ++spins;
        }
    }
    void finish() {  // on the main thread
        readyToFinish = true;
        // The empty call exists only to wake the run loop. Passing false means the main thread
        // does not wait for it.
        performOnThread(runLoopThread, [] {}, false);
    }
};

}  // namespace

QD_IMPLEMENT_CLASS(LoopingOperation)

using OperationQueueTest = VirtualTimeTest;

TEST_F(OperationQueueTest, SerialQueueRunsInOrderOneAtATime) {
    NSOperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    std::mutex m;
    std::vector<int> order;
    int inside = 0, maxInside = 0;
    // Fifty blocks on a queue limited to one. The order must be 0..49 and maxInside must stay at
    // 1.
    for (int i = 0; i < 50; ++i)
        queue.addOperationWithBlock([&, i] {
            {
                std::lock_guard lock(m);
                maxInside = std::max(maxInside, ++inside);
                order.push_back(i);
            }
            // Leaving in a second locked section means any overlapping operation would push
            // maxInside to 2.
            std::lock_guard lock(m);
            --inside;
        });
    queue.waitUntilAllOperationsAreFinished();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(maxInside, 1);
    EXPECT_EQ(queue.operationCount(), 0u);
}

TEST_F(OperationQueueTest, ConcurrentQueueRunsUpToItsMaximumAtOnce) {
    NSOperationQueue queue;
    queue.setMaxConcurrentOperationCount(3);
    Gate gate;
    // Seven operations with a limit of three: three park in the gate and four wait for a slot.
    for (int i = 0; i < 7; ++i) queue.addOperationWithBlock([&] { gate.pass(); });
    ASSERT_TRUE(gate.waitInside(3));
    {
        std::lock_guard lock(gate.m);
        EXPECT_EQ(gate.entered, 3) << "the fourth waits for a free slot";
    }
    // The count includes both the operations that are running and those still waiting.
    EXPECT_EQ(queue.operationCount(), 7u);
    gate.release();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(gate.entered, 7);
    EXPECT_EQ(gate.maxInside, 3);
}

TEST_F(OperationQueueTest, CancelAllStopsQueuedOperationsAndTellsRunningOnes) {
    NSOperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    Gate gate;
    std::atomic<bool> sawCancel{false};
    std::shared_ptr<NSBlockOperation> running;
    // running is assigned before addOperation, so the block can safely read its own cancel flag
    // through the captured reference.
    running = NSBlockOperation::blockOperationWithBlock([&] {
        gate.pass();
        sawCancel = running->isCancelled();
    });
    queue.addOperation(running);
    std::atomic<int> ranQueued{0}, completions{0};
    std::vector<std::shared_ptr<NSOperation>> queued;
    for (int i = 0; i < 5; ++i) {
        auto op = NSBlockOperation::blockOperationWithBlock([&] { ++ranQueued; });
        // The completion blocks show that cancelled operations are still finished; five are
        // expected even though no body runs.
        op->setCompletionBlock([&] { ++completions; });
        queued.push_back(op);
        queue.addOperation(op);
    }
    // Waiting until the first operation is parked ensures that the cancel reaches one running
    // operation and five queued ones.
    ASSERT_TRUE(gate.waitInside(1));
    queue.cancelAllOperations();
    gate.release();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(sawCancel.load());
    EXPECT_EQ(ranQueued.load(), 0);
    EXPECT_EQ(completions.load(), 5) << "cancelled operations still finish";
    for (auto& op : queued) EXPECT_TRUE(op->isFinished() && op->isCancelled());
    // The queue goes on with operations added after the cancel.
    std::atomic<bool> later{false};
    queue.addOperationWithBlock([&] { later = true; });
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(later.load());
}

TEST_F(OperationQueueTest, AnOperationJoinsOneQueueOnceAndReportsItsState) {
    NSOperationQueue queue;
    std::atomic<int> runs{0};
    auto op = NSBlockOperation::blockOperationWithBlock([&] { ++runs; });
    EXPECT_FALSE(op->isExecuting() || op->isFinished());
    queue.addOperation(op);
    // The second add of the same operation, and the add after it finishes, must not run it again,
    // so runs stays at 1.
    queue.addOperation(op);
    op->waitUntilFinished();
    EXPECT_TRUE(op->isFinished());
    queue.addOperation(op);
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(runs.load(), 1);
    // Started by hand, off any queue.
    auto byHand = NSBlockOperation::blockOperationWithBlock([&] { ++runs; });
    // start() runs the block on the calling thread, so runs is 2 straight after, with no wait. The
    // second start does nothing.
    byHand->start();
    byHand->start();
    EXPECT_EQ(runs.load(), 2);
}

TEST_F(OperationQueueTest, DroppingAQueueWaitsForItsOperationsAndJoinsItsThreads) {
    std::atomic<int> done{0};
    {
        auto queue = std::make_shared<NSOperationQueue>();
        // The queue is destroyed at the closing brace, and done must already be 20, so its
        // destructor waits for all twenty blocks.
        for (int i = 0; i < 20; ++i) queue->addOperationWithBlock([&] { ++done; });
    }
    EXPECT_EQ(done.load(), 20);
}

TEST_F(OperationQueueTest, OperationRunsItsRunLoopUntilItsSendHasEnded) {
    NSOperationQueue queue;
    auto op = std::make_shared<LoopingOperation>();
    queue.addOperation(op);
    // Pumps the main loop so the operation's blocking call to the main thread can run. Otherwise
    // the operation would stay stuck before its run loop.
    ASSERT_TRUE(main->runUntil([&] { return op->shared.load(); }, 10));
    // This call runs only once the operation's thread is in its run loop.
    ASSERT_TRUE(op->runLoopThread->postAndWait([] {}));
    EXPECT_FALSE(op->isFinished());
    op->finish();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(op->isFinished());
    // At least one spin, because the wake-up call from finish() made runBeforeDate return.
    EXPECT_GE(op->spins.load(), 1);
}

TEST_F(OperationQueueTest, MainQueueRunsItsOperationsOnTheMainRunLoop) {
    auto queue = NSOperationQueue::mainQueue();
    std::vector<int> order;
    bool onMain = true;
    for (int i = 0; i < 3; ++i)
        queue->addOperationWithBlock([&, i] {
            order.push_back(i);
            onMain = onMain && NSThread::isMainThread() && NSOperationQueue::currentQueue() == queue;
        });
    // Main-queue operations run only when the main run loop turns, so nothing has run yet.
    EXPECT_TRUE(order.empty());
    // Called on the main thread, this wait runs the three operations there in order, which is why
    // order and onMain are correct afterwards.
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(onMain);
}

TEST_F(OperationQueueTest, GlobalQueueWorkReportsBackThroughTheMainQueue) {
    constexpr int kJobs = 40;
    std::vector<int> results;  // touched on main only
    for (int i = 0; i < kJobs; ++i)
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&, i] {
            EXPECT_FALSE(NSThread::isMainThread());
            int square = i * i;
            // Each result is appended on the main queue, which is why results needs no lock.
            dispatch_async(dispatch_get_main_queue(), [&, square] { results.push_back(square); });
        });
    ASSERT_TRUE(main->runUntil([&] { return results.size() == size_t(kJobs); }, 10));
    // Global jobs finish in any order, so the squares are sorted before comparison; for example,
    // index 6 must hold 36.
    std::sort(results.begin(), results.end());
    for (int i = 0; i < kJobs; ++i) EXPECT_EQ(results[i], i * i);

    // dispatch_sync to main from a worker is answered while main pumps; on main it runs inline.
    std::atomic<bool> done{false};
    int value = 0;
    dispatch_async(dispatch_get_global_queue(), [&] {
        dispatch_sync(dispatch_get_main_queue(), [&] { value = 7; });
        done = true;
    });
    ASSERT_TRUE(main->runUntil([&] { return done.load(); }, 10));
    EXPECT_EQ(value, 7);
    // Called on the main thread, this runs inline and has finished by the next line.
    dispatch_sync(dispatch_get_main_queue(), [&] { value = 8; });
    EXPECT_EQ(value, 8);
    // The call from main returns only after the global queue has run the block, so value is
    // already 9.
    dispatch_sync(dispatch_get_global_queue(), [&] { value = 9; });
    EXPECT_EQ(value, 9);
    // Drains the global queue so no work from this test is still running when the fixture checks
    // the main run loop.
    dispatchGlobalOperationQueue()->waitUntilAllOperationsAreFinished();
}

TEST(DispatchOnceTest, RunsOnceAcrossThreads) {
    dispatch_once_t once;
    std::atomic<int> runs{0};
    std::vector<std::shared_ptr<NSThread>> threads;
    // Eight threads race to run the block, and one more call follows on this thread. The body must
    // run exactly once across all nine.
    for (int i = 0; i < 8; ++i)
        threads.push_back(NSThread::detachNewThreadWithBlock([&] { dispatch_once(&once, [&] { ++runs; }); }));
    for (auto& t : threads) t->join();
    dispatch_once(&once, [&] { ++runs; });
    EXPECT_EQ(runs.load(), 1);
}

TEST_F(OperationQueueTest, TimedConditionWaitEndsWhenVirtualTimePassesItsDate) {
    auto condition = std::make_shared<NSCondition>();
    std::atomic<int> outcome{-1};
    auto waiter = NSThread::detachNewThreadWithBlock([&] {
        // waitUntilDate is called with the condition's lock held, and the condition itself serves
        // as the mutex.
        std::lock_guard lock(*condition);
        outcome = condition->waitUntilDate(5.0) ? 1 : 0;
    });
    // Four virtual seconds fall short of the date of 5.0, so the waiter must still be blocked
    // during the short pump that follows.
    clock->advance(4.0);
    EXPECT_FALSE(main->runUntil([&] { return outcome.load() != -1; }, 0.05));
    // The fifth second reaches the date, and the wait returns false, giving outcome 0.
    clock->advance(1.0);
    waiter->join();
    EXPECT_EQ(outcome.load(), 0) << "the date came first";

    // A signal before the date wakes the waiter with YES.
    std::atomic<bool> waiting{false};
    outcome = -1;
    waiter = NSThread::detachNewThreadWithBlock([&] {
        std::unique_lock lock(*condition);
        waiting = true;
        outcome = condition->waitUntilDate(100.0) ? 1 : 0;
    });
    // waiting turns true while the waiter still holds the lock, so it is surely inside the wait by
    // the time this thread can lock.
    ASSERT_TRUE(main->runUntil([&] { return waiting.load(); }, 10));
    {
        // The waiter holds the lock until it waits, so this signal cannot come too early.
        std::lock_guard lock(*condition);
        condition->signal();
    }
    waiter->join();
    EXPECT_EQ(outcome.load(), 1);
}

TEST_F(OperationQueueTest, BackgroundTaskEndsFromTheGlobalQueueOrThroughItsExpiryHandler) {
    // The upload runs on the global queue inside a task and ends it when done.
    std::atomic<bool> uploaded{false};
    // The identifier is shared so that the expiry handler and the global block read the value
    // assigned after begin returns.
    auto task = std::make_shared<UIBackgroundTaskIdentifier>(UIBackgroundTaskInvalid);
    *task = BackgroundTasks::beginBackgroundTaskWithExpirationHandler([task] { BackgroundTasks::endBackgroundTask(*task); });
    EXPECT_NE(*task, UIBackgroundTaskInvalid);
    dispatch_async(dispatch_get_global_queue(), [&, task] {
        uploaded = true;
        BackgroundTasks::endBackgroundTask(*task);
    });
    // Pumps main until the upload's end has brought the running count to zero.
    ASSERT_TRUE(main->runUntil([&] { return BackgroundTasks::runningCount() == 0; }, 10));
    EXPECT_TRUE(uploaded.load());
    BackgroundTasks::endBackgroundTask(*task);  // ending twice changes nothing

    // Time runs out: the expiry handlers run on the main thread; one that forgets to end
    // its task has it ended anyway.
    std::vector<std::string> expired;
    // Shared for the same reason as task: a's handler needs its own identifier.
    auto a = std::make_shared<UIBackgroundTaskIdentifier>();
    *a = BackgroundTasks::beginBackgroundTaskWithExpirationHandler([&, a] {
        expired.push_back(NSThread::isMainThread() ? "a on main" : "a elsewhere");
        BackgroundTasks::endBackgroundTask(*a);
    });
    // This handler never ends its task. expire() must still end it, as the zero count afterwards
    // shows.
    BackgroundTasks::beginBackgroundTaskWithExpirationHandler([&] { expired.push_back("b"); });
    EXPECT_EQ(BackgroundTasks::runningCount(), 2u);
    BackgroundTasks::expire();
    // Handlers run in the order the tasks began, and on the main thread.
    EXPECT_EQ(expired, (std::vector<std::string>{"a on main", "b"}));
    EXPECT_EQ(BackgroundTasks::runningCount(), 0u);
    dispatchGlobalOperationQueue()->waitUntilAllOperationsAreFinished();
}
