/*
 * Covers the action core. An EasyAction is pushed to a core, handed on a worker thread to the slot
 * its module and action ids select, and its finish or failure is delivered on the pushing thread.
 * Delivery goes through blocks, or, where a block is absent, through notifications whose object is
 * the action. The fixture, ids and helpers come from EasyCoreTestSupport: slotLog records what
 * slots received and on which thread, and holdSlot keeps actions unanswered. flushCore, pumpMain
 * and onThread drive the worker and main threads in a set order. Parent actions wait on
 * sub-actions, and cancels pass from parent to child.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "EasyCoreTestSupport.h"
#include "Platform/RunLoop/NSNotificationCenter.h"

using namespace easytest;

namespace {

using EasyActionTest = EasyCoreTest;

// Every action made here carries a tag entry in its meta table, empty by default; it shows up in
// copied tables and in slot log entries such as "<module>/1:p3".
std::shared_ptr<EasyAction> makeAction(uint32_t module, uint32_t action, const char* tag = "") {
    auto a = std::make_shared<EasyAction>(module, action);
    a->metaTable().setObjectForKey(tag, "tag");
    return a;
}

// Counts the framework's notifications for one action while alive.
struct NotificationCounter {
    // Passing the action as the sender filter limits both observers to this action's
    // notifications; each filter holds the action as a Value, which the cancel test counts as an
    // owner.
    explicit NotificationCounter(const std::shared_ptr<EasyAction>& action) {
        auto center = NSNotificationCenter::defaultCenter();
        finishToken = center->addObserverForNameObjectUsingBlock(EasyAction::kFinishNotification, Value(action),
                                                                 [this](auto&) { ++finished; });
        failedToken = center->addObserverForNameObjectUsingBlock(EasyAction::kFailedNotification, Value(action),
                                                                 [this](auto&) { ++failed; });
    }
    // Removing both observers here ends the counting when the counter leaves scope.
    ~NotificationCounter() {
        NSNotificationCenter::defaultCenter()->removeObserver(finishToken);
        NSNotificationCenter::defaultCenter()->removeObserver(failedToken);
    }
    int finished = 0;
    int failed = 0;
    std::shared_ptr<NSObject> finishToken, failedToken;
};

// A parent action of the parent slot whose two sub-actions wait in the hold slot.
struct ParentWithTwoChildren {
    // Pushes a parent asking for two children and runs the core until idle. It then copies the
    // hold slot's list, reading held only on the core thread, as every test here does.
    explicit ParentWithTwoChildren(const std::shared_ptr<EasyCore>& core) {
        parent = makeAction(kPlainModule, kParentAction, "parent");
        parent->metaTable().setObjectForKey(2, "children");
        core->pushEasyActionAsyncFinishFailed(parent, out.finish(), out.failed());
        flushCore();
        slot = holdSlot(kPlainModule);
        onThread(core->coreThread(), [&] { children = slot->held; });
    }
    std::shared_ptr<EasyAction> parent;
    Outcomes out;
    std::shared_ptr<HoldSlot> slot;
    std::vector<std::shared_ptr<EasyAction>> children;
};

}  // namespace

// Each of the 50 strings must be the 16 bytes of getEasyUUID written as two upper-case hex digits
// apiece, so byte 0x0A gives "0A", and all 50 must differ.
TEST(EasyCoreObjectTest, UUIDStringIs32UpperCaseHexDigitsOfTheBytes) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        EasyAction action(1, 1);
        std::string s = action.getEasyUUIDString();
        ASSERT_EQ(s.size(), 32u);
        for (size_t b = 0; b < 16; ++b) {
            char expected[3];
            std::snprintf(expected, sizeof expected, "%02X", action.getEasyUUID()[b]);
            EXPECT_EQ(s.substr(2 * b, 2), expected);
        }
        // The cast to uint8_t keeps isdigit defined for chars with the high bit set.
        for (char c : s) EXPECT_TRUE(std::isdigit(uint8_t(c)) || (c >= 'A' && c <= 'F')) << s;
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST_F(EasyActionTest, SuccessRunsOnTheCoreThreadAndIsDeliveredOnThePushingThreadWithoutTheOriginThread) {
    auto action = makeAction(kPlainModule, kEchoAction, "a");
    Outcomes out;
    // The push is made on the main thread, which is therefore where the outcome must arrive.
    core->pushEasyActionAsyncFinishFailed(action, out.finish(), out.failed());
    ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
    EXPECT_EQ(out->events, std::vector<std::string>{"finish"});
    EXPECT_TRUE(out->onMainThread[0]);
    EXPECT_EQ(out->tables[0]["results"], Value("ok"));
    // The origin-thread key that travelled with the action is gone both from the delivered table
    // and from the action itself.
    EXPECT_FALSE(out->tables[0].dictionaryPtr()->contains(EasyAction::kOriginThreadKey));
    EXPECT_FALSE(action->metaTable().dictionaryPtr()->contains(EasyAction::kOriginThreadKey));
    std::thread::id coreId;
    // The core thread's id is read on that thread, to compare with the one the slot logged.
    onThread(core->coreThread(), [&] { coreId = std::this_thread::get_id(); });
    ASSERT_EQ(slotLog().threads.size(), 1u);
    EXPECT_EQ(slotLog().threads[0], coreId);
    // Once the core runs idle, the test's pointer is the last owner.
    flushCore();
    EXPECT_EQ(action.use_count(), 1) << "the core let go of the delivered action";
}

TEST_F(EasyActionTest, PushForAnActionIdWithoutSlotFailsWithNeitherErrorNorErrorInfo) {
    // With no slot for this action id, the failure table holds only the meta table's own keys, tag
    // then param, and neither error nor errorInfo is added.
    auto action = makeAction(kFlightLikeModule, kMissingAction);
    action->metaTable().setObjectForKey("v", "param");
    Outcomes out;
    core->pushEasyActionAsyncFinishFailed(action, out.finish(), out.failed());
    ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
    EXPECT_EQ(out->events, std::vector<std::string>{"failed"});
    EXPECT_TRUE(out->onMainThread[0]);
    auto& table = *out->tables[0].dictionaryPtr();
    EXPECT_FALSE(table.contains("error"));
    EXPECT_FALSE(table.contains("errorInfo"));
    EXPECT_EQ(table.allKeys(), (std::vector<std::string>{"tag", "param"}));
}

TEST_F(EasyActionTest, WithoutBlocksTheOutcomeIsPostedAndAMissingFailedBlockMeansTheNotification) {
    // With no failed block, a failure is posted as kFailedNotification even when a finish block
    // exists; with no finish block, success is posted as kFinishNotification.
    struct Case {
        const char* name;
        bool fail;
        bool finishBlock;
        int blockCalls, finishPosts, failedPosts;
    } cases[] = {
        {"success, no blocks", false, false, 0, 1, 0},
        {"failure, no blocks", true, false, 0, 0, 1},
        {"success, finish block only", false, true, 1, 0, 0},
        {"failure, finish block only", true, true, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto action = makeAction(kPlainModule, kEchoAction);
        // The fail key selects the echo slot's failing path.
        if (c.fail) action->metaTable().setObjectForKey(true, "fail");
        NotificationCounter counter(action);
        int blockCalls = 0;
        // A default-constructed Callback is empty, which the push treats as no block.
        auto finish = c.finishBlock ? EasyAction::Callback([&](auto&) { ++blockCalls; }) : EasyAction::Callback();
        core->pushEasyActionAsyncFinishFailed(action, finish, {});
        // Waits for the first outcome of any kind, then runs the core and main loops again, so a
        // second outcome would also be counted.
        ASSERT_TRUE(pumpMainUntil([&] { return blockCalls + counter.finished + counter.failed > 0; }));
        flushCore();
        pumpMain();
        EXPECT_EQ(blockCalls, c.blockCalls);
        EXPECT_EQ(counter.finished, c.finishPosts);
        EXPECT_EQ(counter.failed, c.failedPosts);
    }
}

TEST_F(EasyActionTest, AnActionEndedWithoutAPushDeliversAtOnceOnTheCallingThread) {
    auto action = makeAction(kPlainModule, kEchoAction);
    Outcomes out;
    action->setFinishBlock(out.finish());
    action->setFailedBlock(out.failed());
    // Without a push, the finish block runs inside this call, so the events are checked with no
    // loop pumped.
    action->finichCallback();
    ASSERT_EQ(out->events, std::vector<std::string>{"finish"});
    std::thread::id deliveredOn;
    auto other = std::make_shared<EasyAction>(kPlainModule, kEchoAction);
    other->setFailedBlock([&](auto&) { deliveredOn = std::this_thread::get_id(); });
    std::thread::id coreId;
    // Ending an unpushed action on the core thread delivers on the core thread itself, not on the
    // main thread.
    onThread(core->coreThread(), [&] {
        coreId = std::this_thread::get_id();
        other->failedCallback();
    });
    EXPECT_EQ(deliveredOn, coreId);
}

TEST_F(EasyActionTest, MetaTableCopiesNeverCarryTheOriginThread) {
    auto action = makeAction(kPlainModule, kHoldAction, "held");
    action->metaTable().setObjectForKey(Bytes{1, 2}, "body");
    core->pushEasyActionAsync(action);
    flushCore();
    auto slot = holdSlot(kPlainModule);
    Value data;
    bool tableHasOrigin = false;
    onThread(core->coreThread(), [&] {
        ASSERT_EQ(slot->held.size(), 1u);
        // While the action is held, its meta table still carries the origin thread.
        // getMetaTableData returns a new dictionary without that key: here tag and body, in
        // insertion order.
        tableHasOrigin = action->metaTable().dictionaryPtr()->contains(EasyAction::kOriginThreadKey);
        data = action->getMetaTableData();
    });
    EXPECT_TRUE(tableHasOrigin) << "the pushing thread travels with the action";
    EXPECT_EQ(data.dictionaryPtr()->allKeys(), (std::vector<std::string>{"tag", "body"}));
    EXPECT_NE(data.dictionaryPtr().get(), action->metaTable().dictionaryPtr().get()) << "a new dictionary";

    auto copy = std::make_shared<EasyAction>(kPlainModule, kEchoAction);
    copy->metaTable().setObjectForKey("old", "tag");
    // The copy overwrites tag, adds x and drops the origin-thread key, leaving the keys tag then
    // x.
    copy->copyToMetaTableFrom(Value::dictionary(
        {{"tag", "new"}, {EasyAction::kOriginThreadKey, Value(NSThread::currentThread())}, {"x", 1}}));
    EXPECT_EQ(copy->metaTable().dictionaryPtr()->allKeys(), (std::vector<std::string>{"tag", "x"}));
    EXPECT_EQ(copy->metaTable()["tag"], Value("new"));

    Outcomes out;
    action->setFinishBlock(out.finish());
    onThread(core->coreThread(), [&] {
        // Clearing the held list first lets the slot drop its reference before the action ends.
        slot->held.clear();
        action->finichCallback();
    });
    ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
    EXPECT_FALSE(out->tables[0].dictionaryPtr()->contains(EasyAction::kOriginThreadKey));
}

TEST_F(EasyActionTest, CancelledBeforeTheWorkerHandsItOnReachesNoSlotDeliversNothingAndIsReleasedOnce) {
    auto action = makeAction(kPlainModule, kEchoAction, "cancelled");
    NotificationCounter counter(action);
    Gate gate;
    // The gate blocks the core thread, so the push waits in its queue (actionCount 1) and the
    // cancel lands before any slot sees the action; the posted task itself is not counted as an
    // action.
    core->coreThread()->post([&] { gate.wait(); });
    core->pushEasyActionAsync(action);
    EXPECT_EQ(core->coreThread()->actionCount(), 1u);
    core->cancelEasyActionAsync(action);
    EXPECT_TRUE(action->isCancel());
    gate.open();
    flushCore();
    pumpMain();
    EXPECT_TRUE(slotLog().pushedCopy().empty());
    EXPECT_EQ(counter.finished + counter.failed, 0);
    EXPECT_EQ(core->coreThread()->actionCount(), 0u);
    // Three owners remain: the test's pointer and the two sender Values held by the counter's
    // observers; the core kept none.
    EXPECT_EQ(action.use_count(), 3) << "the test and the counter's two sender filters";
}

TEST_F(EasyActionTest, CancelledBetweenTheSlotsEndAndTheDeliveryDeliversNothing) {
    auto action = makeAction(kPlainModule, kHoldAction);
    Outcomes out;
    core->pushEasyActionAsyncFinishFailed(action, out.finish(), out.failed());
    flushCore();
    auto slot = holdSlot(kPlainModule);
    onThread(core->coreThread(), [&] {
        ASSERT_EQ(slot->held.size(), 1u);
        slot->held.clear();
        action->finichCallback();  // the delivery is now queued on the main thread
    });
    // The cancel arrives while the delivery is queued on the main thread; after both loops run, no
    // block has fired.
    core->cancelEasyActionAsync(action);
    pumpMain();
    flushCore();
    pumpMain();
    EXPECT_TRUE(out->events.empty());
    EXPECT_FALSE(action->metaTable().dictionaryPtr()->contains(EasyAction::kOriginThreadKey));
    // The hold slot recorded the cancelled action; clearing that list on the core thread releases
    // the last extra reference.
    onThread(core->coreThread(), [&] { slot->cancelled.clear(); });
    EXPECT_EQ(action.use_count(), 1);
}

TEST_F(EasyActionTest, ASecondModuleWithATakenIdIsRefusedAndTheFirstKeepsServing) {
    // Both ids are already taken, so both registrations return false, and the module first
    // registered keeps its multi-thread mode and still serves pushes.
    EXPECT_FALSE(core->registerModule(std::make_shared<TestModule>(kFlightLikeModule, false)));
    EXPECT_FALSE(core->registerModuleWithThreadSharedThread(std::make_shared<TestModule>(kPlainModule, false), true, true));
    auto first = core->moduleForID(kFlightLikeModule);
    EXPECT_TRUE(first->isMutileThreadMode());
    Outcomes out;
    core->pushEasyActionAsyncFinishFailed(makeAction(kFlightLikeModule, kEchoAction), out.finish(), out.failed());
    ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
    EXPECT_EQ(out->events, std::vector<std::string>{"finish"});
}

TEST_F(EasyActionTest, PushesAreHandedToTheirModulesInPushOrder) {
    std::vector<std::string> expected;
    int delivered = 0;
    // Twenty pushes tagged p0 to p19; the slot log must list them in the same order, starting with
    // "<kPlainModule>/1:p0".
    for (int i = 0; i < 20; ++i) {
        std::string tag = "p" + std::to_string(i);
        expected.push_back(std::to_string(kPlainModule) + "/1:" + tag);
        core->pushEasyActionAsyncFinishFailed(makeAction(kPlainModule, kEchoAction, tag.c_str()),
                                              [&](auto&) { ++delivered; }, {});
    }
    ASSERT_TRUE(pumpMainUntil([&] { return delivered == 20; }));
    EXPECT_EQ(slotLog().pushedCopy(), expected);
}

TEST_F(EasyActionTest, AModuleWithItsOwnWorkerRunsThereAndMultiThreadModulesTakeTheLeastBusySharedWorker) {
    std::thread::id coreId, ownId;
    onThread(core->coreThread(), [&] { coreId = std::this_thread::get_id(); });
    // kOwnThreadModule has a worker of its own, distinct from the core thread, while kPlainModule
    // runs on the core thread.
    onThread(core->getWorkerThread(kOwnThreadModule), [&] { ownId = std::this_thread::get_id(); });
    ASSERT_NE(coreId, ownId);
    EXPECT_EQ(core->getWorkerThread(kPlainModule), core->coreThread());

    int delivered = 0;
    auto count = [&](auto&) { ++delivered; };
    core->pushEasyActionAsyncFinishFailed(makeAction(kOwnThreadModule, kEchoAction, "own"), count, count);
    ASSERT_TRUE(pumpMainUntil([&] { return delivered == 1; }));
    // An empty task run on that worker returns only after its earlier work has ended.
    onThread(core->getWorkerThread(kOwnThreadModule), [] {});  // its count is back to 0

    // Shared workers: the core thread, then the own-thread module's worker. Equal counts
    // choose the first; a busier core thread sends the next push to the other worker.
    Gate gate;
    core->coreThread()->post([&] { gate.wait(); });
    // Trace: s1 meets equal action counts of 0 on both shared workers, because the gated post is
    // no action, so it goes to the core thread. The core then counts 1, so s2 goes to the
    // own-thread worker and finishes while the core is still blocked.
    core->pushEasyActionAsyncFinishFailed(makeAction(kSharedModule, kEchoAction, "s1"), count, count);
    core->pushEasyActionAsyncFinishFailed(makeAction(kSharedModule, kEchoAction, "s2"), count, count);
    ASSERT_TRUE(pumpMainUntil([&] { return delivered == 2; })) << "s2 ran on the free worker";
    gate.open();
    ASSERT_TRUE(pumpMainUntil([&] { return delivered == 3; }));
    auto& log = slotLog();
    // The log is read under its mutex because worker threads write to it.
    std::lock_guard lock(log.mutex);
    ASSERT_EQ(log.pushed.size(), 3u);
    // The log is in the order the slots ran: the own-thread push, then s2 on the same worker, then
    // s1 on the core thread once the gate opened.
    EXPECT_EQ(log.threads[0], ownId);
    EXPECT_EQ(log.pushed[1], std::to_string(kSharedModule) + "/1:s2");
    EXPECT_EQ(log.threads[1], ownId);
    EXPECT_EQ(log.threads[2], coreId);
}

TEST_F(EasyActionTest, AParentFinishesOnlyWhenBothSubActionsHaveFinished) {
    ParentWithTwoChildren family(core);
    auto& parent = family.parent;
    auto& out = family.out;
    auto& slot = family.slot;
    auto& children = family.children;
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->parentAction(), parent);
    EXPECT_EQ(parent->getSubActionCount(), 2u);

    // Finishing child 1 first detaches it and drops the parent's count to 1, without delivering
    // anything for the parent.
    onThread(core->coreThread(), [&] { children[1]->finichCallback(); });
    flushCore();
    pumpMain();
    EXPECT_TRUE(out->events.empty()) << "one child is still open";
    EXPECT_EQ(parent->getSubActionCount(), 1u);
    EXPECT_EQ(children[1]->parentAction(), nullptr) << "detached";

    onThread(core->coreThread(), [&] { children[0]->finichCallback(); });
    ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
    EXPECT_EQ(out->events, std::vector<std::string>{"finish"});
    // The parent's done array lists the children in the order they finished.
    EXPECT_EQ(out->tables[0]["done"], Value::array({"child1", "child0"}));
    EXPECT_EQ(parent->getSubActionCount(), 0u);
    // Clearing the hold slot on the core thread and running the core idle releases the slot's
    // references, leaving the test as sole owner.
    onThread(core->coreThread(), [&] { slot->held.clear(); });
    flushCore();
    EXPECT_EQ(children[0].use_count(), 1) << "only the test still holds the child";
}

TEST_F(EasyActionTest, WhenOneSubActionFailsTheOtherIsCancelledAndTheParentFails) {
    ParentWithTwoChildren family(core);
    auto& parent = family.parent;
    auto& out = family.out;
    auto& slot = family.slot;
    auto& children = family.children;
    ASSERT_EQ(children.size(), 2u);
    NotificationCounter secondCounter(children[1]);

    onThread(core->coreThread(), [&] {
        // Child 0 is removed from the hold list before it fails, so only child 1 is still held
        // when the failure cancels it.
        slot->held.erase(slot->held.begin());
        children[0]->failedCallback();
    });
    ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
    EXPECT_EQ(out->events, std::vector<std::string>{"failed"});
    EXPECT_EQ(parent->getSubActionCount(), 0u);
    // One failing child cancels its sibling and fails the parent, leaving the sub-action count at
    // 0.
    EXPECT_TRUE(children[1]->isCancel());
    flushCore();
    onThread(core->coreThread(), [&] {
        EXPECT_TRUE(slot->held.empty()) << "the hold slot was told of the cancel";
        ASSERT_EQ(slot->cancelled.size(), 1u);
        EXPECT_EQ(slot->cancelled[0], children[1]);
        // A late end of the cancelled child delivers nothing and touches no parent.
        children[1]->finichCallback();
    });
    flushCore();
    pumpMain();
    // The cancelled child's late end posted no notification, and the parent got no second event.
    EXPECT_EQ(secondCounter.finished + secondCounter.failed, 0);
    EXPECT_EQ(out->events.size(), 1u);
}

TEST_F(EasyActionTest, CancellingAParentCancelsItsSubActions) {
    ParentWithTwoChildren family(core);
    auto& parent = family.parent;
    auto& out = family.out;
    auto& slot = family.slot;
    auto& children = family.children;
    ASSERT_EQ(children.size(), 2u);
    // Cancelling the parent cancels both children, empties the hold slot and delivers nothing;
    // afterwards the test holds the only reference to the parent.
    core->cancelEasyActionAsync(parent);
    flushCore();
    pumpMain();
    EXPECT_TRUE(children[0]->isCancel());
    EXPECT_TRUE(children[1]->isCancel());
    EXPECT_EQ(parent->getSubActionCount(), 0u);
    EXPECT_TRUE(out->events.empty());
    onThread(core->coreThread(), [&] { EXPECT_TRUE(slot->held.empty()); });
    EXPECT_EQ(parent.use_count(), 1);
}

using EasyCoreDeathTest = EasyCoreTest;

TEST_F(EasyCoreDeathTest, PushingOrCancellingForAnUnregisteredModuleStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Pushing stops at once on the module check. The cancel stops only once the core thread runs
    // it, hence flushCore inside the death statement.
    EXPECT_DEATH(core->pushEasyActionAsync(std::make_shared<EasyAction>(4242, 1)), "module != nil");
    EXPECT_DEATH(
        {
            core->cancelEasyActionAsync(std::make_shared<EasyAction>(4242, 1));
            flushCore();
        },
        "module != nil");
}
