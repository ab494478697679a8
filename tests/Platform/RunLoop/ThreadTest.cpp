#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "RunLoopTestSupport.h"

namespace {

// A worker whose body ticks a repeating timer on its own run loop, as a timing thread does.
class TickThread : public NSThread {
    QD_CLASS(TickThread, NSThread)
public:
    std::mutex mutex;
    std::vector<double> ticks;
    void main() override {
        auto timer = NSTimer::scheduledTimerWithTimeInterval(0.5, true, [this](auto&) {
            std::lock_guard lock(mutex);
            ticks.push_back(Clock::currentTime());
        });
        runLoop()->run();
        timer->invalidate();
    }
};

class WorkTarget : public NSObject {
    QD_CLASS(WorkTarget, NSObject)
public:
    std::atomic<int> received{0};
    std::atomic<bool> onWorker{false};
    std::shared_ptr<NSThread> expected;
    void receiveMessagesInBackground(Value v) {
        received += v.intValue();
        onWorker = NSThread::currentThread() == expected;
    }
};

}  // namespace

QD_IMPLEMENT_CLASS(TickThread)
QD_REGISTER_CLASS(WorkTarget, b) { b.selector("receiveMessagesInBackground:", &WorkTarget::receiveMessagesInBackground); }

using ThreadTest = VirtualTimeTest;

TEST_F(ThreadTest, CallsPostedFromFourThreadsKeepEachSendersOrder) {
    auto worker = std::make_shared<NSThread>();  // runs its run loop until cancelled
    worker->setName("core");
    worker->start();
    constexpr int kSenders = 4, kCalls = 500;
    std::vector<std::pair<int, int>> received;  // touched on the worker only
    std::vector<std::shared_ptr<NSThread>> senders;
    for (int s = 0; s < kSenders; ++s)
        senders.push_back(NSThread::detachNewThreadWithBlock([&, s] {
            for (int i = 0; i < kCalls; ++i) worker->post([&, s, i] { received.emplace_back(s, i); });
        }));
    for (auto& s : senders) s->join();
    // FIFO: once this call has run, every call queued before it has run too.
    ASSERT_TRUE(worker->postAndWait([] {}));
    ASSERT_EQ(received.size(), size_t(kSenders * kCalls));
    std::vector<int> next(kSenders, 0);
    for (auto& [s, i] : received) EXPECT_EQ(i, next[s]++) << "sender " << s;
    worker->cancel();
    worker->join();
    EXPECT_TRUE(worker->isFinished());
    EXPECT_FALSE(worker->post([] {})) << "a finished thread takes no more calls";
    EXPECT_FALSE(worker->postAndWait([] {})) << "and waiting for one does not block";
}

TEST_F(ThreadTest, WorkThreadRunsUntilItsDictionaryFlagSaysStop) {
    auto target = std::make_shared<WorkTarget>();
    std::atomic<int> wakeups{0};
    auto worker = std::make_shared<NSThread>([&] {
        auto self = NSThread::currentThread();
        self->threadDictionary().setObjectForKey(Value(false), "ThreadShouldExitNow");
        while (!self->threadDictionary().objectForKey("ThreadShouldExitNow").boolValue()) {
            NSRunLoop::currentRunLoop()->runBeforeDate(NSRunLoop::kDistantFuture);
            ++wakeups;
        }
    });
    target->expected = worker;
    worker->start();
    performSelectorOnThreadWithObjectWaitUntilDone(target, "receiveMessagesInBackground:", worker, Value(2), false);
    performSelectorOnThreadWithObjectWaitUntilDone(target, "receiveMessagesInBackground:", worker, Value(3), true);
    EXPECT_EQ(target->received.load(), 5);
    EXPECT_TRUE(target->onWorker.load());
    // Teardown: set the flag and cancel; the cancel wakes the run loop, the body re-tests the flag.
    worker->threadDictionary().setObjectForKey(Value(true), "ThreadShouldExitNow");
    worker->cancel();
    worker->join();
    EXPECT_TRUE(worker->isFinished());
    EXPECT_GE(wakeups.load(), 1);
}

TEST_F(ThreadTest, WorkerRunLoopIsWokenByAPerformAndRetestsItsCondition) {
    std::atomic<bool> readyToFinish{false};
    std::atomic<int> spins{0};
    auto worker = NSThread::detachNewThreadWithBlock([&] {
        while (!readyToFinish.load()) {
            NSRunLoop::currentRunLoop()->runBeforeDate(NSRunLoop::kDistantFuture);
            ++spins;
        }
    });
    // Calls reach the worker while it sleeps in its run loop.
    int handled = 0;
    ASSERT_TRUE(worker->postAndWait([&] { ++handled; }));
    EXPECT_EQ(handled, 1);
    // finish: set the flag on this thread, then wake the worker with an empty call.
    readyToFinish = true;
    performOnThread(worker, [] {}, false);
    worker->join();
    EXPECT_GE(spins.load(), 1);
}

TEST_F(ThreadTest, TimingThreadTicksEveryHalfSecondOfVirtualTime) {
    auto timing = std::make_shared<TickThread>();
    timing->start();
    ASSERT_TRUE(timing->postAndWait([] {}));  // its loop runs and its timer is scheduled
    clock->advance(10);
    {
        std::lock_guard lock(timing->mutex);
        ASSERT_EQ(timing->ticks.size(), 20u);
        for (size_t i = 0; i < timing->ticks.size(); ++i) EXPECT_DOUBLE_EQ(timing->ticks[i], 0.5 * double(i + 1));
    }
    timing->cancel();
    timing->join();
}

TEST_F(ThreadTest, TimersOnMainAndOnAWorkerFireInTimeOrderAcrossLoops) {
    std::mutex m;
    std::vector<std::string> order;
    auto log = [&](std::string s) {
        std::lock_guard lock(m);
        order.push_back(std::move(s));
    };
    auto worker = std::make_shared<NSThread>();
    worker->start();
    worker->postAndWait([&] {
        NSRunLoop::currentRunLoop()->performBlockAfterDelay(0.2, [&] { log("worker 0.2"); });
        NSRunLoop::currentRunLoop()->performBlockAfterDelay(0.6, [&] { log("worker 0.6"); });
    });
    main->performBlockAfterDelay(0.4, [&] { log("main 0.4"); });
    main->performBlockAfterDelay(0.8, [&] { log("main 0.8"); });
    clock->advance(1);
    EXPECT_EQ(order, (std::vector<std::string>{"worker 0.2", "main 0.4", "worker 0.6", "main 0.8"}));
    worker->cancel();
    worker->join();
}

TEST_F(ThreadTest, OutcomeGoesBackToTheThreadThatPushed) {
    auto core = std::make_shared<NSThread>();
    core->start();
    std::atomic<bool> deliveredOnMain{false};
    Dictionary meta;
    meta.set("EasyActionOriginThread", Value(NSThread::currentThread()));
    core->post([&, origin = meta.get("EasyActionOriginThread").objectAs<NSThread>()] {
        // Done on the worker; the completion is queued on the origin thread without waiting.
        origin->post([&] { deliveredOnMain = NSThread::isMainThread(); });
    });
    EXPECT_TRUE(main->runUntil([&] { return deliveredOnMain.load(); }, 10));
    core->cancel();
    core->join();
}

TEST(ThreadBasicsTest, IdentityAndLifecycle) {
    EXPECT_TRUE(NSThread::isMainThread());
    EXPECT_EQ(NSThread::currentThread(), NSThread::mainThread());
    EXPECT_TRUE(NSRunLoop::currentRunLoop()->isMainRunLoop());
    auto idle = std::make_shared<NSThread>([] {});
    EXPECT_FALSE(idle->isExecuting());
    idle->join();  // never started: nothing to wait for
    std::shared_ptr<NSThread> seenInside;
    std::shared_ptr<NSRunLoop> loopInside;
    idle = std::make_shared<NSThread>([&] {
        seenInside = NSThread::currentThread();
        loopInside = NSRunLoop::currentRunLoop();
        EXPECT_TRUE(NSThread::currentThread()->isExecuting());
        NSThread::currentThread()->join();  // on itself: returns at once
    });
    idle->start();
    idle->start();  // a second start does nothing
    idle->join();
    EXPECT_EQ(seenInside, idle);
    EXPECT_EQ(loopInside, idle->runLoop());
    EXPECT_FALSE(loopInside->isMainRunLoop());

    // A thread the platform did not start still has a thread object and a run loop.
    std::shared_ptr<NSRunLoop> foreignLoop;
    std::thread([&] {
        foreignLoop = NSRunLoop::currentRunLoop();
        EXPECT_FALSE(NSThread::isMainThread());
        EXPECT_TRUE(foreignLoop->isCurrent());
    }).join();
    EXPECT_TRUE(foreignLoop->isClosed()) << "its loop closes when the thread exits";
}

TEST_F(ThreadTest, AdvanceReturnsOnlyAfterAWorkersDueCallsHaveReturned) {
    auto worker = std::make_shared<NSThread>();
    worker->start();
    std::atomic<bool> finished{false};
    worker->postAndWait([&] {
        NSTimer::scheduledTimerWithTimeInterval(1.0, true, [&](auto& timer) {
            timer->invalidate();
            // The call waits for the main thread before it ends, as a slot that reports
            // back does; advance must keep the main loop running and wait for it.
            for (int i = 0; i < 20; ++i) performOnMainThread([] {}, true);
            finished = true;
        });
    });
    clock->advance(1.0);
    EXPECT_TRUE(finished);
    worker->cancel();
    worker->join();
}

namespace {

// What a thread still at work when the process ends touches: a function-local static, as every
// process-wide object of ours is. Its destructor runs with the other static destructors; a
// thread that has not finished by then is the fault (exit status 3).
std::atomic<bool> processEndWorkerStarted{false};
std::atomic<bool> processEndWorkerDone{false};

struct ProcessEndProbe {
    std::string text = "alive";
    ~ProcessEndProbe() {
        if (!processEndWorkerDone) {
            std::fputs("a thread was still at work while the static objects were destroyed\n", stderr);
            std::_Exit(3);
        }
    }
};

ProcessEndProbe& processEndProbe() {
    static ProcessEndProbe probe;
    return probe;
}

// A call on the thread that works until the thread is stopped, then touches the probe.
void workUntilStopped() {
    processEndWorkerStarted = true;
    while (!NSThread::currentThread()->isCancelled()) std::this_thread::yield();
    EXPECT_EQ(processEndProbe().text, "alive");
    processEndWorkerDone = true;
}

}  // namespace

// The process ends (exit on the main thread, as returning from main does) while a thread of ours
// is in the middle of a call on its run loop: the thread is stopped and joined before the static
// objects are destroyed, whether its body is the plain run loop or a subclass's.
TEST(ThreadProcessEndTest, ARunLoopThreadAtWorkWhenTheProcessEndsIsStoppedBeforeTheStaticObjectsGo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        std::function<std::shared_ptr<NSThread>()> make;
    } cases[] = {
        {"the plain run loop", [] { return std::make_shared<NSThread>(); }},
        {"a subclass's run loop", [] { return std::static_pointer_cast<NSThread>(std::make_shared<TickThread>()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                processEndProbe();
                auto worker = c.make();
                worker->start();
                worker->post(workUntilStopped);
                while (!processEndWorkerStarted) std::this_thread::yield();
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
