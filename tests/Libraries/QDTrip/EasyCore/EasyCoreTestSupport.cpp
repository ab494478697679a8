/*
 * Builds the shared fixtures for the action-framework tests. A gtest global environment installs
 * one virtual clock, and a process-wide SlotLog records every push seen by the logging test slots.
 * Four scripted slot types sit in a TestModule, and registerTestModules adds the test modules and
 * a NetModule to the core once per process. EasyCoreTest::SetUp registers them and clears the log.
 * TearDown drains the core thread and the main loop, then empties each HoldSlot's lists on the
 * thread that runs that slot. flushCore, onThread, pumpMain and pumpMainUntil let tests wait for
 * queued work, Gate parks a thread until opened, and Outcomes turns finish and failed callbacks
 * into a shared record.
 */
#include "EasyCoreTestSupport.h"

#include <algorithm>

#include "Libraries/QDTrip/EasyCore/NetKit/NetCommandSlot.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetModule.h"
#include "Platform/RunLoop/Clock.h"

using namespace easytest;

// These are the class names that TestModule's constructor passes to addSlotWith.
QD_IMPLEMENT_CLASS(EchoSlot)
QD_IMPLEMENT_CLASS(HoldSlot)
QD_IMPLEMENT_CLASS(ParentSlot)
QD_IMPLEMENT_CLASS(HttpParentSlot)
QD_IMPLEMENT_CLASS(TestModule)

namespace easytest {

namespace {
// One virtual clock for the whole binary, in place before anything reads the clock.
class VirtualClockEnvironment : public ::testing::Environment {
public:
    // SetUp runs before the first test, and holding the returned shared_ptr keeps the clock alive
    // for the rest of the binary.
    void SetUp() override { clock = VirtualClock::install(); }
    std::shared_ptr<VirtualClock> clock;
};
// Registered during static initialisation, so the environment exists before main; gtest takes
// ownership of it. The cast recovers the derived type so virtualClock can reach the clock field.
VirtualClockEnvironment* const environment =
    static_cast<VirtualClockEnvironment*>(::testing::AddGlobalTestEnvironment(new VirtualClockEnvironment));

// Appends to both vectors under one lock, so index i of threads is the thread that pushed entry i.
// For example, module 91000, action 2 and tag "child0" give "91000/2:child0".
void logPush(const std::shared_ptr<EasyAction>& action) {
    auto& log = slotLog();
    std::lock_guard lock(log.mutex);
    log.pushed.push_back(std::to_string(action->moduleID()) + "/" + std::to_string(action->actionID()) + ":" +
                         action->metaTable()["tag"].stringValue());
    log.threads.push_back(std::this_thread::get_id());
}
}  // namespace

// Returns null until the environment's SetUp has run.
std::shared_ptr<VirtualClock> virtualClock() { return environment->clock; }

// A function-local static is built on first use, and that initialisation is thread-safe.
SlotLog& slotLog() {
    static SlotLog log;
    return log;
}

void SlotLog::clear() {
    std::lock_guard lock(mutex);
    pushed.clear();
    threads.clear();
}

// Returns a copy taken under the lock, so the caller can read it while slots on other threads keep
// appending.
std::vector<std::string> SlotLog::pushedCopy() {
    std::lock_guard lock(mutex);
    return pushed;
}

// Every action pushed here ends inside this call: with "fail" set it fails and "results" is not
// written; otherwise it gets "results" = "ok" and finishes.
void EchoSlot::pushEasyAction(const std::shared_ptr<EasyAction>& action) {
    EasyActionSlot::pushEasyAction(action);
    logPush(action);
    if (action->metaTable()["fail"].boolValue()) {
        action->failedCallback();
        return;
    }
    action->metaTable().setObjectForKey("ok", "results");
    action->finichCallback();
}

// The action is neither finished nor failed here, so it stays open until the test ends or cancels
// it through held.
void HoldSlot::pushEasyAction(const std::shared_ptr<EasyAction>& action) {
    EasyActionSlot::pushEasyAction(action);
    logPush(action);
    held.push_back(action);
}

// std::erase drops every entry equal to the action from held, and the action is recorded in
// cancelled before the base class handles the cancel.
void HoldSlot::cancelEasyAction(const std::shared_ptr<EasyAction>& action) {
    std::erase(held, action);
    cancelled.push_back(action);
    EasyActionSlot::cancelEasyAction(action);
}

// A "children" value of zero or below adds no sub-actions. Otherwise each child is a hold action
// in kPlainModule tagged "child0", "child1" and so on, so the parent stays open until the test
// ends those children in that module's HoldSlot.
void ParentSlot::pushEasyAction(const std::shared_ptr<EasyAction>& action) {
    EasyActionSlot::pushEasyAction(action);
    logPush(action);
    const int64_t children = action->metaTable()["children"].integerValue();
    for (int64_t i = 0; i < children; ++i) {
        auto sub = std::make_shared<EasyAction>(kPlainModule, kHoldAction);
        sub->metaTable().setObjectForKey("child" + std::to_string(i), "tag");
        pushSubAction(action, sub);
    }
}

// Creates the "done" array on the first finished child, appends that child's tag, then hands over
// to the base class.
void ParentSlot::processSubActionFinishParent(const std::shared_ptr<EasyAction>& subAction,
                                              const std::shared_ptr<EasyAction>& parent) {
    Value done = parent->metaTable()["done"];
    if (!done.isArray()) {
        done = Value::array();
        parent->metaTable().setObjectForKey(done, "done");
    }
    done.addObject(subAction->metaTable()["tag"]);
    EasyActionSlot::processSubActionFinishParent(subAction, parent);
}

// Unlike the other test slots this one does not call logPush, so its pushes never show up in
// slotLog.
void HttpParentSlot::pushEasyAction(const std::shared_ptr<EasyAction>& action) {
    EasyActionSlot::pushEasyAction(action);
    auto sub = std::make_shared<EasyAction>(NetModule::kModuleID, NetCommandSlot::kActionID);
    sub->metaTable().setObjectForKey(action->metaTable()["url"], "url");
    pushSubAction(action, sub);
}

// The child's "responsedata" is stored as the parent's "reply" before the base class processes the
// finished child.
void HttpParentSlot::processSubActionFinishParent(const std::shared_ptr<EasyAction>& subAction,
                                                  const std::shared_ptr<EasyAction>& parent) {
    parent->metaTable().setObjectForKey(subAction->metaTable()["responsedata"], "reply");
    EasyActionSlot::processSubActionFinishParent(subAction, parent);
}

TestModule::TestModule(uint32_t id, bool multiThread) : EasyModule(id, multiThread) {
    addSlotWith("EchoSlot");
    addSlotWith("HoldSlot");
    addSlotWith("ParentSlot");
    addSlotWith("HttpParentSlot");
}

// The static initialiser runs its lambda only once per process, so the SetUp of every later test
// registers nothing new.
void registerTestModules() {
    static const bool once = [] {
        auto core = EasyCore::getInstace();
        core->registerModule(std::make_shared<TestModule>(kPlainModule, false));
        core->registerModuleWithThreadSharedThread(std::make_shared<TestModule>(kOwnThreadModule, false), true, true);
        core->registerModule(std::make_shared<TestModule>(kSharedModule, true));
        core->registerModule(std::make_shared<TestModule>(kFlightLikeModule, true));
        core->registerModule(std::make_shared<NetModule>());
        return true;
    }();
    (void)once;
}

// Returns null if the module's slot for kHoldAction is not a HoldSlot.
std::shared_ptr<HoldSlot> holdSlot(uint32_t module) {
    return std::dynamic_pointer_cast<HoldSlot>(EasyCore::getInstace()->moduleForID(module)->slotForActionID(kHoldAction));
}

// An ASSERT failure here leaves only this helper, not the calling test.
void onThread(const std::shared_ptr<NSThread>& thread, const std::function<void()>& call) {
    ASSERT_TRUE(thread->postAndWait(call));
}

// The second empty call also waits for anything queued by calls that ran during the first one.
void flushCore() {
    auto core = EasyCore::getInstace();
    for (int i = 0; i < 2; ++i) core->coreThread()->postAndWait([] {});
}

bool pumpMainUntil(const std::function<bool()>& condition) {
    // A bound on real time for a failing test, not a timing: eight tries of a 16 MB download under the
    // sanitizers take more than ten seconds on a loaded machine.
    return NSRunLoop::mainRunLoop()->runUntil(condition, 60);
}

void pumpMain() { NSRunLoop::mainRunLoop()->runUntilIdle(); }

// The predicate handles spurious wakeups and an open() that came before wait(); open_ is never
// reset, so any later wait returns at once.
void Gate::wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return open_; });
}

// The flag is set under the lock and the notify happens after the lock is released.
void Gate::open() {
    {
        std::lock_guard lock(mutex_);
        open_ = true;
    }
    cv_.notify_all();
}

// The lambda captures the shared_ptr by value, so a delivery after the Outcomes object is gone
// still writes into a live log. It records the event name, whether the call ran on the main
// thread, and the table at delivery time.
EasyAction::Callback Outcomes::record(const char* what) const {
    return [log = log, what](const std::shared_ptr<EasyAction>& action) {
        log->events.push_back(what);
        log->onMainThread.push_back(NSThread::isMainThread());
        log->tables.push_back(action->metaTable().copy());
    };
}

// Registration comes before clearing the log, so the log starts each test empty.
void EasyCoreTest::SetUp() {
    core = EasyCore::getInstace();
    registerTestModules();
    slotLog().clear();
}

// Drains the core and then the main loop first, so late pushes and deliveries land before the
// lists are cleared. Each clear runs on the thread that runs that module's slot: the module's own
// worker for kOwnThreadModule, otherwise the core thread. kFlightLikeModule's HoldSlot is not
// cleared.
void EasyCoreTest::TearDown() {
    flushCore();
    pumpMain();
    for (uint32_t module : {kPlainModule, kOwnThreadModule, kSharedModule}) {
        auto slot = holdSlot(module);
        onThread(module == kOwnThreadModule ? core->getWorkerThread(module) : core->coreThread(), [slot] {
            slot->held.clear();
            slot->cancelled.clear();
        });
    }
}

}  // namespace easytest
