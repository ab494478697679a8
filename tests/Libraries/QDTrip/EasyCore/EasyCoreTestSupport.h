// Test modules and slots for the action framework, and helpers that wait for the
// framework's threads. The whole binary runs on one virtual clock, installed before
// the core (and with it the timing thread) is made.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Libraries/QDTrip/EasyCore/EasyActionSlot.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDTrip/EasyCore/EasyModule.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/VirtualClock.h"

namespace easytest {

// Module ids used by the tests.
constexpr uint32_t kPlainModule = 91000;     // core thread, not multi-thread
constexpr uint32_t kOwnThreadModule = 91001;  // a worker of its own, shared with multi-thread modules
constexpr uint32_t kSharedModule = 91002;    // multi-thread
constexpr uint32_t kFlightLikeModule = 30000;  // multi-thread, as the flight module

// Action ids of the test slots.
constexpr uint32_t kEchoAction = 1;    // ends at once: "fail" in the table fails, else "results" = "ok"
constexpr uint32_t kHoldAction = 2;    // keeps the action until the test ends it
constexpr uint32_t kParentAction = 3;  // splits into "children" sub-actions of the hold slot
constexpr uint32_t kHttpParentAction = 4;  // sends its "url" as an HTTP sub-action, keeps the reply in "reply"
constexpr uint32_t kMissingAction = 99;

std::shared_ptr<VirtualClock> virtualClock();

// What the slots saw, shared by all test slots.
struct SlotLog {
    std::mutex mutex;
    std::vector<std::string> pushed;  // "<module>/<action>:<tag>"
    std::vector<std::thread::id> threads;
    void clear();
    std::vector<std::string> pushedCopy();
};
SlotLog& slotLog();

class EchoSlot : public EasyActionSlot {
    QD_CLASS(EchoSlot, EasyActionSlot)
public:
    EchoSlot() : EasyActionSlot(kEchoAction) {}
    void pushEasyAction(const std::shared_ptr<EasyAction>& action) override;
};

class HoldSlot : public EasyActionSlot {
    QD_CLASS(HoldSlot, EasyActionSlot)
public:
    HoldSlot() : EasyActionSlot(kHoldAction) {}
    void pushEasyAction(const std::shared_ptr<EasyAction>& action) override;
    void cancelEasyAction(const std::shared_ptr<EasyAction>& action) override;
    // Worker thread only.
    std::vector<std::shared_ptr<EasyAction>> held;
    std::vector<std::shared_ptr<EasyAction>> cancelled;
};

class ParentSlot : public EasyActionSlot {
    QD_CLASS(ParentSlot, EasyActionSlot)
public:
    ParentSlot() : EasyActionSlot(kParentAction) {}
    void pushEasyAction(const std::shared_ptr<EasyAction>& action) override;
    void processSubActionFinishParent(const std::shared_ptr<EasyAction>& subAction,
                                      const std::shared_ptr<EasyAction>& parent) override;
};

class HttpParentSlot : public EasyActionSlot {
    QD_CLASS(HttpParentSlot, EasyActionSlot)
public:
    HttpParentSlot() : EasyActionSlot(kHttpParentAction) {}
    void pushEasyAction(const std::shared_ptr<EasyAction>& action) override;
    void processSubActionFinishParent(const std::shared_ptr<EasyAction>& subAction,
                                      const std::shared_ptr<EasyAction>& parent) override;
};

class TestModule : public EasyModule {
    QD_CLASS(TestModule, EasyModule)
public:
    TestModule() = default;
    TestModule(uint32_t id, bool multiThread);
};

// Registers the test modules once.
void registerTestModules();
std::shared_ptr<HoldSlot> holdSlot(uint32_t module);

// Runs a call on a thread and waits for it (all earlier calls queued there ran first).
void onThread(const std::shared_ptr<NSThread>& thread, const std::function<void()>& call);
// Lets every queued call on the core thread run, twice over (a call may queue another).
void flushCore();
// Runs the main run loop until the condition holds (at most a few real seconds).
bool pumpMainUntil(const std::function<bool()>& condition);
// Runs what the main run loop has ready.
void pumpMain();

// Holds a thread in a queued call until released.
class Gate {
public:
    void wait();
    void open();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

// Outcomes delivered to blocks, with the thread they arrived on. The record outlives
// the test body (a late delivery after a failed expectation writes into it safely).
struct OutcomeLog {
    std::vector<std::string> events;  // "finish" / "failed"
    std::vector<bool> onMainThread;
    std::vector<Value> tables;  // the metaTable copies at delivery
};
struct Outcomes {
    std::shared_ptr<OutcomeLog> log = std::make_shared<OutcomeLog>();
    OutcomeLog* operator->() const { return log.get(); }
    EasyAction::Callback finish() const { return record("finish"); }
    EasyAction::Callback failed() const { return record("failed"); }
    EasyAction::Callback record(const char* what) const;
};

class EasyCoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::shared_ptr<EasyCore> core;
};

}  // namespace easytest
