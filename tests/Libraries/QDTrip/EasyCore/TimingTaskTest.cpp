/*
 * Tests timing tasks, which run every interval seconds after an optional first delay and end after
 * a repeat count, where zero means never. A unit test drives checking directly with chosen times.
 * The fixture tests register flight-refresh tasks with the core, move a virtual clock forward in
 * quarter seconds and wait on the core's timing thread after each step. TaskRecorder turns each
 * run and end notification into a named record, with a timestamp for runs. This lets tests check
 * timing, order and when a task leaves the core's list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "EasyCoreTestSupport.h"
#include "Libraries/QDTrip/EasyCore/AutoRefreshFlightInfoTask.h"
#include "Libraries/QDTrip/EasyCore/TimingTask.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSNotificationCenter.h"

using namespace easytest;

namespace {

// Records, for the observed tasks, each run (with the tick's time) and each end.
class TaskRecorder {
public:
    void watch(const std::shared_ptr<TimingTask>& task, std::string name) {
        auto center = NSNotificationCenter::defaultCenter();
        // Observes only notifications whose object is this task, so several watched tasks record
        // under their own names.
        tokens_.push_back(center->addObserverForNameObjectUsingBlock(
            AutoRefreshFlightInfoTask::kNotification, Value(task), [this, name](auto&) {
                // Each run notification must arrive off the main thread; the time recorded is the
                // virtual clock's at delivery.
                EXPECT_FALSE(NSThread::isMainThread());
                // Notifications arrive on another thread while the test reads runs and ends, so
                // every access goes through the mutex.
                std::lock_guard lock(mutex_);
                runs_.push_back({name, Clock::currentTimeIntervalSince1970()});
            }));
        tokens_.push_back(center->addObserverForNameObjectUsingBlock(TimingTask::kEndNotification, Value(task),
                                                                     [this, name](auto&) {
                                                                         std::lock_guard lock(mutex_);
                                                                         ends_.push_back(name);
                                                                     }));
    }
    ~TaskRecorder() {
        // Removes the observers, whose blocks capture this, before the recorder is gone.
        for (auto& t : tokens_) NSNotificationCenter::defaultCenter()->removeObserver(t);
    }
    // Returns a copy taken under the lock, so the caller can inspect it while ticks keep
    // appending.
    std::vector<std::pair<std::string, double>> runs() {
        std::lock_guard lock(mutex_);
        return runs_;
    }
    std::vector<std::string> ends() {
        std::lock_guard lock(mutex_);
        return ends_;
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::string, double>> runs_;
    std::vector<std::string> ends_;
    std::vector<std::shared_ptr<NSObject>> tokens_;
};

// Installs a virtual clock so time moves only when a test advances it, and remembers every task it
// registers so they can be unregistered at tear-down.
class TimingTaskTest : public EasyCoreTest {
protected:
    void SetUp() override {
        EasyCoreTest::SetUp();
        clock = virtualClock();
    }
    void TearDown() override {
        // Remaining tasks are unregistered, then the timing thread is waited for, so nothing of
        // this test runs after tear-down.
        for (auto& t : registered) core->unregisterTask(t);
        flushTiming();
        EasyCoreTest::TearDown();
    }
    void add(const std::shared_ptr<TimingTask>& task) {
        registered.push_back(task);
        core->registerTask(task);
    }
    // A watched flight-refresh task, registered and in the list.
    std::shared_ptr<TimingTask> start(double interval, double delay, uint32_t repeat, TaskRecorder& recorder,
                                      const char* name) {
        // Watching starts before registration so no run can be missed, and the flush waits for the
        // timing thread so the task is listed when start returns.
        auto task = std::make_shared<AutoRefreshFlightInfoTask>(interval, delay, repeat);
        recorder.watch(task, name);
        add(task);
        flushTiming();
        return task;
    }
    // Runs an empty block on the timing thread, so everything queued there before it has been
    // handled once this returns.
    void flushTiming() { onThread(core->timingThread(), [] {}); }
    bool listed(const std::shared_ptr<TimingTask>& task) {
        bool found = false;
        // The task list is read on the timing thread, not on the test thread.
        onThread(core->timingThread(), [&] {
            auto& list = core->getTaskArray();
            found = std::find(list.begin(), list.end(), task) != list.end();
        });
        return found;
    }
    // Moves the clock in quarter seconds (exact in binary) up to `seconds` after `start`.
    // After each step the timing thread is waited for: the clock goes on as soon as that
    // thread has taken its due tick, not when the tick is over.
    void advanceTo(double start, double seconds) {
        // For example, start t0 and seconds 13 step the clock 52 times by 0.25 up to t0+13,
        // flushing after each step.
        while (Clock::currentTimeIntervalSince1970() - start < seconds) {
            clock->advance(0.25);
            flushTiming();
        }
    }

    std::shared_ptr<VirtualClock> clock;
    std::vector<std::shared_ptr<TimingTask>> registered;
};

}  // namespace

TEST(TimingTaskUnitTest, DueTestAndEndTestFollowIntervalDelayAndRepeat) {
    virtualClock();
    const double t0 = Clock::currentTimeIntervalSince1970();
    TimingTask plain(10, 0, 2);
    // Without delay the last time is the creation time, so the first run is due an interval later.
    EXPECT_DOUBLE_EQ(plain.lastTime(), t0);
    TimingTask delayed(10, 2, 0);
    // A delay moves lastTime back by interval minus delay: 10 and 2 give t0-8, so the first run is
    // due at t0+2.
    EXPECT_DOUBLE_EQ(delayed.lastTime(), t0 - 8);

    auto task = std::make_shared<TimingTask>(10, 0, 2);
    int ends = 0;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        TimingTask::kEndNotification, Value(task), [&](auto&) { ++ends; });
    // A run is due once at least an interval has passed since lastTime: 9.75 is too early, 10.25
    // is due, and that run resets lastTime to the tick's time.
    EXPECT_FALSE(task->checking(t0 + 9.75));
    EXPECT_EQ(task->count(), 0u);
    EXPECT_TRUE(task->checking(t0 + 10.25));
    EXPECT_DOUBLE_EQ(task->lastTime(), t0 + 10.25) << "measured from the tick that ran it";
    EXPECT_FALSE(task->isFinish());
    // From lastTime t0+10.25, t0+20.0 is only 9.75 later and not due, while t0+20.25 is exactly
    // 10.0 and is due, so equality counts.
    EXPECT_FALSE(task->checking(t0 + 20.0));
    EXPECT_TRUE(task->checking(t0 + 20.25));
    // The second run reaches the repeat count of 2, marks the task finished and posts its end
    // once.
    EXPECT_EQ(task->count(), 2u);
    EXPECT_TRUE(task->isFinish());
    EXPECT_EQ(ends, 1);

    // A repeat count of 0 runs on every due tick and never finishes; the end count stays at 1,
    // from the first task alone.
    auto forever = std::make_shared<TimingTask>(1, 0, 0);
    auto foreverToken = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        TimingTask::kEndNotification, Value(forever), [&](auto&) { ++ends; });
    for (int i = 1; i <= 50; ++i) {
        ASSERT_TRUE(forever->checking(t0 + i));
        EXPECT_FALSE(forever->isFinish());
    }
    EXPECT_EQ(ends, 1);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    NSNotificationCenter::defaultCenter()->removeObserver(foreverToken);
}

TEST_F(TimingTaskTest, ATaskWithoutDelayRunsOnceAnIntervalLaterPostsItsEndAndLeavesTheList) {
    const double created = Clock::currentTimeIntervalSince1970();
    TaskRecorder recorder;
    auto task = start(10, 0, 1, recorder, "t");
    EXPECT_TRUE(listed(task));
    // At 9.75 s there is no run yet. By 13 s there is exactly one, between 10 and 10.5 s after
    // creation, since ticks land on the quarter-second steps.
    advanceTo(created, 9.75);
    EXPECT_TRUE(recorder.runs().empty());
    advanceTo(created, 13);
    auto runs = recorder.runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_GE(runs[0].second - created, 10.0);
    EXPECT_LE(runs[0].second - created, 10.5);
    EXPECT_EQ(recorder.ends(), std::vector<std::string>{"t"});
    // A finished task is taken out of the list by the core itself.
    EXPECT_FALSE(listed(task));
    core->unregisterTask(task);  // already gone: nothing changes
    flushTiming();
    EXPECT_FALSE(listed(task));
}

TEST_F(TimingTaskTest, ADelayedTaskFirstRunsAfterItsDelayThenEveryIntervalAndNeverEndsWithoutARepeatCount) {
    const double created = Clock::currentTimeIntervalSince1970();
    TaskRecorder recorder;
    auto task = start(10, 2, 0, recorder, "d");
    // Runs come near 2, 12 and 22 s after creation; a fourth would fall at about 32, just past
    // 31.75.
    advanceTo(created, 31.75);
    auto runs = recorder.runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_GE(runs[0].second - created, 2.0);
    EXPECT_LE(runs[0].second - created, 2.5);
    for (size_t i = 1; i < runs.size(); ++i) {
        EXPECT_GE(runs[i].second - runs[i - 1].second, 10.0);
        EXPECT_LE(runs[i].second - runs[i - 1].second, 10.5);
    }
    EXPECT_TRUE(recorder.ends().empty());
    EXPECT_TRUE(listed(task));
    // After unregistering, advancing to 50 s brings no further run.
    core->unregisterTask(task);
    flushTiming();
    EXPECT_FALSE(listed(task));
    advanceTo(created, 50);
    EXPECT_EQ(recorder.runs().size(), 3u);
}

TEST_F(TimingTaskTest, TasksDueInTheSameTickRunInRegistrationOrder) {
    const double created = Clock::currentTimeIntervalSince1970();
    TaskRecorder recorder;
    std::vector<std::shared_ptr<TimingTask>> tasks;
    // Registered as c, a, b, so list order, not name, decides which runs first.
    for (const char* name : {"c", "a", "b"}) {
        auto task = std::make_shared<AutoRefreshFlightInfoTask>(1, 0, 2);
        recorder.watch(task, name);
        add(task);
        tasks.push_back(task);
    }
    flushTiming();
    advanceTo(created, 4);
    auto runs = recorder.runs();
    // Interval 1 and repeat 2 give each task two runs within 4 seconds, six in all.
    ASSERT_EQ(runs.size(), 6u);
    std::vector<std::string> order;
    for (auto& r : runs) order.push_back(r.first);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b", "c", "a", "b"}));
    // The first three runs share one timestamp, so all three tasks ran within a single tick.
    EXPECT_DOUBLE_EQ(runs[0].second, runs[2].second) << "one tick";
    EXPECT_EQ(recorder.ends(), (std::vector<std::string>{"c", "a", "b"}));
    for (auto& t : tasks) EXPECT_FALSE(listed(t));
}

TEST_F(TimingTaskTest, UnregisteringOneTaskLeavesTheOthersRunning) {
    const double created = Clock::currentTimeIntervalSince1970();
    TaskRecorder recorder;
    auto keep = std::make_shared<AutoRefreshFlightInfoTask>(1, 0, 0);
    auto drop = std::make_shared<AutoRefreshFlightInfoTask>(1, 0, 0);
    recorder.watch(keep, "keep");
    recorder.watch(drop, "drop");
    add(keep);
    add(drop);
    // Unregistered before any tick, so drop never runs while keep runs each second.
    core->unregisterTask(drop);
    flushTiming();
    EXPECT_TRUE(listed(keep));
    EXPECT_FALSE(listed(drop));
    advanceTo(created, 3);
    for (auto& r : recorder.runs()) EXPECT_EQ(r.first, "keep");
    EXPECT_GE(recorder.runs().size(), 2u);
}

TEST_F(EasyCoreTest, WorkerThreadsStartWithNoPendingPushesAndOutliveTheirKeepAliveTicks) {
    auto thread = std::make_shared<EasyCoreThread>();
    // The pending-action count starts at 0, and a count raised before start is not reset when the
    // thread starts.
    EXPECT_EQ(thread->actionCount(), 0u);
    thread->increaseActionCount();  // a push queued before the body runs is kept
    thread->start();
    onThread(thread, [] {});
    EXPECT_EQ(thread->actionCount(), 1u);
    thread->decreaseActionCount();
    virtualClock()->advance(12);  // two keep-alive ticks
    bool ran = false;
    onThread(thread, [&] { ran = true; });
    EXPECT_TRUE(ran);
    // Past its keep-alive ticks, and with no pending pushes, the thread still runs posted work and
    // keeps executing until it is cancelled and joined.
    EXPECT_TRUE(thread->isExecuting());
    thread->cancel();
    thread->join();
    EXPECT_TRUE(thread->isFinished());
}
