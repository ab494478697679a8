/*
 * Drives the main run loop under a virtual clock: timers, delayed blocks, selector calls looked up
 * by name, posted blocks, bounded pumping, cross-thread performs and sleeping threads. The
 * VirtualTimeTest fixture provides `main` and `clock`. Each `clock->advance` runs every task that
 * falls due on main, in due-date order, with the clock set to each task's own date while it runs.
 * RLTarget records each selector call as a string, so tests can compare the calls exactly. Only a
 * few tests use the system clock or a worker loop of their own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Foundation/NSDate.h"
#include "Platform/RunLoop/InteractionEvents.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "RunLoopTestSupport.h"

namespace {

// A target for selector-based delayed calls and timers.
class RLTarget : public NSObject {
    QD_CLASS(RLTarget, NSObject)
public:
    // One string per call, in call order; tests compare the whole vector to check both which calls
    // ran and in what order.
    std::vector<std::string> calls;
    // The clock reading at each tick, which shows the time a tick saw rather than the time the
    // advance ended at.
    std::vector<double> times;
    void handlePortalNavigationURL(std::string url) { calls.push_back("open:" + url); }
    void statUserRunApp() { calls.push_back("stat"); }
    void onTick(std::shared_ptr<NSTimer> timer) {
        // The userInfo given when the timer was made comes back on every tick, so each entry reads
        // "tick:" followed by that string.
        calls.push_back("tick:" + timer->userInfo().stringValue());
        times.push_back(Clock::currentTime());
    }
    void record(std::string s) {
        calls.push_back(s);
        // Every selector call, including one requested from a worker thread, must run on the main
        // thread.
        EXPECT_TRUE(NSThread::isMainThread());
    }
};

}  // namespace

// Binds selector names to members. A name not bound here, such as "removeAllFiles:" below, has
// nothing to call and leaves the target untouched.
QD_REGISTER_CLASS(RLTarget, b) {
    b.selector("handlePortalNavigationURL:", &RLTarget::handlePortalNavigationURL);
    b.selector("statUserRunApp", &RLTarget::statUserRunApp);
    b.selector("onTick:", &RLTarget::onTick);
    b.selector("record:", &RLTarget::record);
}

using MainRunLoopTest = VirtualTimeTest;

TEST_F(MainRunLoopTest, TimerFiresWhenTheClockPassesItsDateAndNotBefore) {
    int fired = 0;
    double firedAt = -1;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.33, false, [&](const std::shared_ptr<NSTimer>& t) {
        ++fired;
        firedAt = Clock::currentTime();
        EXPECT_FALSE(t->isValid());  // a one-shot timer is spent once it fires
    });
    // Runs whatever is already queued before the clock starts to move.
    main->runUntilIdle();
    // 0.329 is 0.001 short of the 0.33 due date, so the timer must stay quiet.
    clock->advance(0.329);
    EXPECT_EQ(fired, 0);
    clock->advance(0.001);
    EXPECT_EQ(fired, 1);
    // The firing sees exactly its due date, 0.33, as the current time.
    EXPECT_DOUBLE_EQ(firedAt, 0.33);
    // A one-shot timer never comes back, however far the clock goes.
    clock->advance(5);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(MainRunLoopTest, RepeatingTimerFiresOncePerIntervalAndSeesEachTickTime) {
    auto target = std::make_shared<RLTarget>();
    auto timer = NSTimer::scheduledTimerWithTimeIntervalTargetSelectorUserInfoRepeats(0.5, target, "onTick:",
                                                                                      Value("tt"), true);
    // 10 s at one tick every 0.5 s gives 20 ticks, at 0.5, 1.0, … 10.0.
    clock->advance(10);
    ASSERT_EQ(target->calls.size(), 20u);
    EXPECT_EQ(target->calls[0], "tick:tt");
    // Each tick sees its own due date, so tick i (from 0) sees 0.5 × (i + 1), not the 10 s the
    // advance ends at.
    for (size_t i = 0; i < target->times.size(); ++i) EXPECT_DOUBLE_EQ(target->times[i], 0.5 * double(i + 1));
    timer->invalidate();
    clock->advance(10);
    EXPECT_EQ(target->calls.size(), 20u);
    // The test's own pointer is the only reference left once the timer is invalidated.
    EXPECT_EQ(target.use_count(), 1) << "an invalidated timer lets go of its target";
}

TEST_F(MainRunLoopTest, TasksDueInTheSameTickRunInSchedulingOrderAndTimeOrderOtherwise) {
    std::vector<std::string> order;
    // Delayed blocks and timers share one schedule: "a" and "b" are both due at 1.0.
    main->performBlockAfterDelay(1.0, [&] { order.push_back("a"); });
    NSTimer::scheduledTimerWithTimeInterval(1.0, false, [&](auto&) { order.push_back("b"); });
    clock->advance(0.5);
    main->performBlockAfterDelay(0.5, [&] { order.push_back("c"); });  // due at 1.0 too, scheduled last
    main->performBlockAfterDelay(0.2, [&] { order.push_back("d"); });  // due at 0.7: earlier date first
    clock->advance(0.5);
    // "d" is due at 0.7 and goes first. "a", "b" and "c" are all due at 1.0 and run in the order
    // they were scheduled, whatever kind of task each one is.
    EXPECT_EQ(order, (std::vector<std::string>{"d", "a", "b", "c"}));
}

TEST_F(MainRunLoopTest, AdvancingInOneJumpStepsThroughEveryDueDate) {
    std::vector<double> seen;
    // A chain: each call schedules the next one 0.6 s later; one advance of 3 s runs all five.
    std::function<void()> step = [&] {
        seen.push_back(Clock::currentTime());
        // The fifth call, at 3.0, stops the chain. Without that check the chain would go on past
        // the advance.
        if (seen.size() < 5) main->performBlockAfterDelay(0.6, step);
    };
    main->performBlockAfterDelay(0.6, step);
    clock->advance(3.0);
    ASSERT_EQ(seen.size(), 5u);
    // EXPECT_NEAR rather than an exact compare, because adding 0.6 over and over piles up rounding
    // error.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], 0.6 * double(i + 1), 1e-9);
    // The advance ends exactly at its target even though the last task fell due right there.
    EXPECT_DOUBLE_EQ(clock->now(), 3.0);
}

TEST_F(MainRunLoopTest, DelayedSelectorCallsCancelByTargetSelectorAndArgument) {
    auto target = std::make_shared<RLTarget>();
    auto other = std::make_shared<RLTarget>();
    performSelectorWithObjectAfterDelay(target, "handlePortalNavigationURL:", Value("a://1"), 0.33);
    performSelectorWithObjectAfterDelay(target, "handlePortalNavigationURL:", Value("a://2"), 0.33);
    performSelectorWithObjectAfterDelay(target, "statUserRunApp", Value(), 1.0);
    performSelectorWithObjectAfterDelay(other, "statUserRunApp", Value(), 1.0);
    // Only the call with the equal argument goes.
    cancelPreviousPerformRequestsWithTargetSelectorObject(target.get(), "handlePortalNavigationURL:", Value("a://1"));
    // A cancel for a selector that is not pending changes nothing.
    cancelPreviousPerformRequestsWithTargetSelectorObject(target.get(), "record:", Value());
    clock->advance(0.5);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"open:a://2"}));
    // Cancels only the target's "statUserRunApp"; the same selector pending on `other` still runs
    // at 1.0.
    cancelPreviousPerformRequestsWithTargetSelectorObject(target.get(), "statUserRunApp", Value());
    clock->advance(1.0);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"open:a://2"}));
    EXPECT_EQ(other->calls, (std::vector<std::string>{"stat"}));

    // Cancel by target alone takes every pending call of that target, and lets go of it.
    performSelectorWithObjectAfterDelay(target, "statUserRunApp", Value(), 0.1);
    performSelectorWithObjectAfterDelay(target, "handlePortalNavigationURL:", Value("x"), 0.2);
    // The pending calls hold references to the target.
    EXPECT_GT(target.use_count(), 1);
    cancelPreviousPerformRequestsWithTarget(target.get());
    EXPECT_EQ(target.use_count(), 1);
    clock->advance(1.0);
    EXPECT_EQ(target->calls.size(), 1u);
}

TEST_F(MainRunLoopTest, DelayedBlockCancelsThroughItsTimerAndCancelInsideItsOwnCallback) {
    int runs = 0;
    // The block gets a handle back; invalidating it before the due date at 0.02 means the block
    // never runs.
    auto handle = main->performBlockAfterDelay(0.02, [&] { ++runs; });
    handle->invalidate();
    // A repeating timer that stops itself from its own callback on the third tick.
    int ticks = 0;
    NSTimer::scheduledTimerWithTimeInterval(1.0, true, [&](const std::shared_ptr<NSTimer>& t) {
        // On the third tick, at 3.0, the timer invalidates itself from inside its own callback. No
        // tick comes after that, though the advance runs on to 10.
        if (++ticks == 3) t->invalidate();
    });
    clock->advance(10);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(ticks, 3);
}

TEST_F(MainRunLoopTest, TimerMovedToANewFireDateFiresThereOnly) {
    int fired = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(5.0, false, [&](auto&) { ++fired; });
    // Moving the date from 5.0 to 1.0 makes 1.0 the only firing. When the advance later passes
    // 5.0, nothing fires.
    timer->setFireDate(clock->now() + 1.0);
    clock->advance(1.0);
    EXPECT_EQ(fired, 1);
    clock->advance(5.0);
    EXPECT_EQ(fired, 1);
    // Firing by hand runs it at once; a one-shot timer is then spent.
    int manual = 0;
    auto t2 = NSTimer::scheduledTimerWithTimeInterval(3.0, false, [&](auto&) { ++manual; });
    // fire() runs the callback at once, without moving the clock.
    t2->fire();
    EXPECT_EQ(manual, 1);
    EXPECT_FALSE(t2->isValid());
    clock->advance(5.0);
    // The original 3.0 date has passed, but a spent timer does not fire there.
    EXPECT_EQ(manual, 1);
}

TEST_F(MainRunLoopTest, RepeatingTimerMovedToANewFireDateTicksFromThereOnly) {
    std::vector<double> ticks;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1.0, true, [&](auto&) { ticks.push_back(clock->now()); });
    timer->setFireDate(clock->now() + 0.5);
    clock->advance(2.6);
    // Ticks start at the new date and repeat at the 1.0 interval from it: 0.5, 1.5, 2.5. These are
    // exact binary fractions, so an exact compare holds.
    EXPECT_EQ(ticks, (std::vector<double>{0.5, 1.5, 2.5}));
    timer->invalidate();
}

TEST_F(MainRunLoopTest, PostedBlocksRunInOrderAndBlocksPostedWhileRunningWaitForTheNextPass) {
    std::vector<int> order;
    for (int i = 0; i < 5; ++i)
        main->post([&, i] {
            order.push_back(i);
            // Posted while the first pass is running, so it waits for a later pass.
            if (i == 0) main->post([&] { order.push_back(100); });
        });
    // One pass runs the five blocks that were queued when it began and returns true because it did
    // work.
    EXPECT_TRUE(main->runOnce());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    // runUntilIdle returns how many blocks it ran: here the one posted from inside the first pass.
    EXPECT_EQ(main->runUntilIdle(), 1u);
    EXPECT_EQ(order.back(), 100);
    // With nothing queued, a pass does no work and returns false.
    EXPECT_FALSE(main->runOnce());
}

TEST_F(MainRunLoopTest, RunUntilStopsAtItsConditionOrItsBound) {
    int n = 0;
    main->post([&] { ++n; });
    main->post([&] { ++n; });
    // Stops as soon as both posted blocks have run, well within the 5 s bound.
    EXPECT_TRUE(main->runUntil([&] { return n == 2; }, 5));
    // Nothing will ever make this true: the bound ends the wait.
    EXPECT_FALSE(main->runUntil([] { return false; }, 0.05));
    // Virtual time does not move while pumping.
    EXPECT_DOUBLE_EQ(clock->now(), 0);
}

TEST_F(MainRunLoopTest, RunBeforeDateReturnsAfterHandlingWorkOrAtItsDate) {
    main->post([] {});
    // Handles the posted block and returns true instead of waiting until the distant date.
    EXPECT_TRUE(main->runBeforeDate(NSRunLoop::kDistantFuture));
    // A date that has already passed: nothing ready, returns at once.
    EXPECT_FALSE(main->runBeforeDate(clock->now()));
    // stop() from inside ends run().
    main->post([&] { main->stop(); });
    // run() only returns because the posted block calls stop(); if it never returned, SUCCEED
    // would never be reached.
    main->run();
    SUCCEED();
}

TEST_F(MainRunLoopTest, PerformOnMainThreadFromMainRunsInlineWithOrWithoutWaiting) {
    std::vector<std::string> order;
    // Called from the main thread, both modes run the block inline before returning. That is why
    // "nowait" comes before "after".
    performOnMainThread([&] { order.push_back("wait"); }, true);
    performOnMainThread([&] { order.push_back("nowait"); }, false);
    order.push_back("after");
    auto target = std::make_shared<RLTarget>();
    performSelectorOnMainThreadWithObjectWaitUntilDone(target, "record:", Value("sel"), true);
    EXPECT_EQ(order, (std::vector<std::string>{"wait", "nowait", "after"}));
    EXPECT_EQ(target->calls, (std::vector<std::string>{"sel"}));
    // postAndWait called from main also runs its block inline and reports success.
    EXPECT_TRUE(main->postAndWait([&] { order.push_back("self"); }));
    EXPECT_EQ(order.back(), "self");
}

TEST_F(MainRunLoopTest, WorkerThatPostsToMainAndWaitsIsAnsweredWhileMainIsPumped) {
    auto target = std::make_shared<RLTarget>();
    std::atomic<bool> workerDone{false};
    std::atomic<int> answer{0};
    auto worker = NSThread::detachNewThreadWithBlock([&] {
        EXPECT_FALSE(NSThread::isMainThread());
        int taken = 0;
        // The parse thread hands its result over and blocks until main has taken it.
        performOnMainThread([&] { taken = 42; }, true);
        answer = taken;
        performSelectorOnMainThreadWithObjectWaitUntilDone(target, "record:", Value("from-worker"), true);
        // The no-wait call may still be queued when workerDone turns true. The runUntilIdle below
        // drains it before the calls are compared.
        performSelectorOnMainThreadWithObjectWaitUntilDone(target, "record:", Value("no-wait"), false);
        workerDone = true;
    });
    // Pumping main is what answers the worker's waiting calls. Without it the worker would block
    // for good.
    EXPECT_TRUE(main->runUntil([&] { return workerDone.load(); }, 10));
    main->runUntilIdle();
    worker->join();
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"from-worker", "no-wait"}));
}

TEST_F(MainRunLoopTest, UnregisteredSelectorRunsNothing) {
    auto target = std::make_shared<RLTarget>();
    performSelectorWithObjectAfterDelay(target, "removeAllFiles:", Value("/"), 0.1);
    clock->advance(1);
    EXPECT_TRUE(target->calls.empty());
}

TEST_F(MainRunLoopTest, SleepingThreadWakesWhenVirtualTimePassesItsDeadline) {
    std::atomic<bool> woke{false};
    std::atomic<double> sawTime{-1};
    std::atomic<std::thread::id> sleeperId{};
    auto sleeper = NSThread::detachNewThreadWithBlock([&] {
        sleeperId = std::this_thread::get_id();
        // An absolute deadline, so that the test does not depend on when the thread starts.
        Clock::current()->sleepUntil(3.0);
        sawTime = Clock::currentTime();
        woke = true;
    });
    // While it sleeps, the clock tells until when.
    ASSERT_TRUE(main->runUntil([&] { return clock->sleepDeadline(sleeperId.load()).has_value(); }, 10));
    EXPECT_EQ(clock->sleepDeadline(sleeperId.load()), 3.0);
    // The main thread is not sleeping, so it has no deadline.
    EXPECT_EQ(clock->sleepDeadline(std::this_thread::get_id()), std::nullopt);
    clock->advance(2.0);
    // At 2.0 the deadline of 3.0 has not been reached, so the sleeper stays asleep through the
    // whole 0.05 bound.
    EXPECT_FALSE(main->runUntil([&] { return woke.load(); }, 0.05));
    // This brings the clock to 3.5, past the deadline, which wakes the sleeper.
    clock->advance(1.5);
    sleeper->join();
    EXPECT_TRUE(woke.load());
    EXPECT_GE(sawTime.load(), 3.0);
    // Waking clears the thread's deadline.
    EXPECT_EQ(clock->sleepDeadline(sleeperId.load()), std::nullopt);
}

// A timer that sleeps while the clock's own advance fires it: no other thread can move the
// clock then, so the sleep moves it to its deadline instead of blocking for ever; the advance
// goes on from there to its target.
TEST_F(MainRunLoopTest, ASleepInsideTheAdvanceMovesTheClockItself) {
    std::optional<double> wokeAt;
    NSTimer::scheduledTimerWithTimeInterval(1.0, false, [&](const std::shared_ptr<NSTimer>&) {
        NSThread::sleepForTimeInterval(0.5);
        wokeAt = Clock::currentTime();
    });
    clock->advance(3.0);
    ASSERT_TRUE(wokeAt);
    // The timer fires at 1.0 and its 0.5 s sleep moves the clock to 1.5.
    EXPECT_DOUBLE_EQ(*wokeAt, 1.5);
    EXPECT_DOUBLE_EQ(clock->now(), 3.0);
}

TEST(ClockTest, WallTimeFollowsTheVirtualClockAndTheSystemClockIsBack) {
    // Installs a virtual clock whose wall time starts at 1000 s since 1970.
    auto clock = VirtualClock::install(1000.0);
    EXPECT_DOUBLE_EQ(Clock::currentTimeIntervalSince1970(), 1000.0);
    clock->advance(10.7);
    // Wall time moves with the clock: 1000 + 10.7.
    EXPECT_DOUBLE_EQ(Clock::currentTimeIntervalSince1970(), 1010.7);
    clock->setTimeIntervalSince1970(5000);
    EXPECT_DOUBLE_EQ(Clock::currentTimeIntervalSince1970(), 5000);
    // Setting the wall time moves only the wall reading. The clock's own time stays at 10.7.
    EXPECT_DOUBLE_EQ(clock->now(), 10.7);
    clock->advance(-3);  // time never goes back
    EXPECT_DOUBLE_EQ(clock->now(), 10.7);
    // Clearing the current clock puts the system clock back.
    Clock::setCurrent(nullptr);
    EXPECT_FALSE(Clock::current()->isVirtual());
    // A real wall clock reads far past 1.3e9 seconds since 1970, which a fresh virtual clock at
    // 1000 does not.
    EXPECT_GT(Clock::currentTimeIntervalSince1970(), 1.3e9);
    double a = Clock::currentTime(), b = Clock::currentTime();
    // Two system readings in a row never go backwards.
    EXPECT_LE(a, b);
}

TEST(InteractionEventsTest, NestedBeginsPairUpAndAStrayEndIsIgnored) {
    EXPECT_FALSE(InteractionEvents::isIgnoring());
    // An end with no matching begin leaves the count at 0; it does not go negative.
    InteractionEvents::endIgnoring();
    EXPECT_EQ(InteractionEvents::ignoringCount(), 0);
    InteractionEvents::beginIgnoring();
    InteractionEvents::beginIgnoring();
    InteractionEvents::endIgnoring();
    // Two begins need two ends: after only one end, events are still ignored.
    EXPECT_TRUE(InteractionEvents::isIgnoring());
    InteractionEvents::endIgnoring();
    EXPECT_FALSE(InteractionEvents::isIgnoring());
}

TEST(SystemClockRunLoopTest, TimersFireInRealTimeOnAWorkerLoop) {
    // The one test on the system clock: a worker sleeps in its run loop until a 10 ms timer.
    ASSERT_FALSE(Clock::current()->isVirtual());
    auto worker = std::make_shared<NSThread>();
    worker->start();
    std::atomic<int> fired{0};
    const double start = Clock::currentTime();
    std::atomic<double> firedAt{0};
    worker->post([&] {
        // Runs on the worker, so the delayed block goes on the worker's own run loop, not main's.
        NSRunLoop::currentRunLoop()->performBlockAfterDelay(0.01, [&] {
            firedAt = Clock::currentTime();
            ++fired;
        });
    });
    // Main pumps in real time for up to 10 s while the worker's loop sleeps until its 10 ms timer.
    EXPECT_TRUE(NSRunLoop::mainRunLoop()->runUntil([&] { return fired.load() == 1; }, 10));
    EXPECT_GE(firedAt.load() - start, 0.01);
    // Cancel stops the worker's loop so that join can return.
    worker->cancel();
    worker->join();
}

using DatesFollowTheClock = VirtualTimeTest;
TEST_F(DatesFollowTheClock, NowMovesWithTheVirtualClock) {
    double start = NSDateNow().timeIntervalSince1970;
    // NSDateNow reads the virtual clock's wall time, not the system's.
    EXPECT_DOUBLE_EQ(start, clock->timeIntervalSince1970());
    // After the advance, the date has moved by exactly 10.5 s.
    clock->advance(10.5);
    EXPECT_DOUBLE_EQ(NSDateNow().timeIntervalSince1970, start + 10.5);
}
