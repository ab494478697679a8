/*
 * Drives a fetched-results controller over the chat model and checks what its delegate is told.
 * SetUp saves three messages in one session and one in another through the main context of a
 * PerThreadContexts. controller() builds a newest-first view of the first session, and onWorker
 * edits and saves from a separate thread's own context. A Recorder turns every callback into a
 * short string, so each test compares one list of will, change and did lines. The tests expect a
 * worker save to reach the main context only when the main run loop is drained, so they call
 * runUntilIdle before checking, and TearDown fails if a merge is still queued.
 */
#include "ObjectStoreFixture.h"

#include <thread>

#include "Platform/ObjectStore/NSFetchedResultsController.h"
#include "Platform/ObjectStore/PerThreadContexts.h"
#include "Platform/RunLoop/NSRunLoop.h"

using namespace objectstore_test;

namespace {

// Logs every delegate callback in arrival order, so a test can compare the whole sequence at once:
// both which changes were reported and in what order.
struct Recorder : NSFetchedResultsControllerDelegate {
    std::vector<std::string> calls;
    // Prints only the row, ignoring the section, and '-' for an absent path, so an insert shows as
    // '->1' and a delete as '1>-'.
    static std::string path(const std::optional<NSIndexPath>& p) { return p ? std::to_string(p->row()) : "-"; }
    void controllerWillChangeContent(NSFetchedResultsController&) override { calls.push_back("will"); }
    void controllerDidChangeObjectAtIndexPathForChangeTypeNewIndexPath(NSFetchedResultsController&,
                                                                       const std::shared_ptr<NSManagedObject>& object,
                                                                       const std::optional<NSIndexPath>& from,
                                                                       NSFetchedResultsChangeType type,
                                                                       const std::optional<NSIndexPath>& to) override {
        // The table is indexed by the change type as a number and has an empty first slot. A line
        // reads type, content, old row, '>', new row: inserting 'from worker' at row 1 gives
        // 'insert from worker ->1'.
        static const char* names[] = {"", "insert", "delete", "move", "update"};
        calls.push_back(std::string(names[type]) + " " + object->valueForKey("content").stringValue() + " " + path(from) +
                        ">" + path(to));
    }
    void controllerDidChangeContent(NSFetchedResultsController&) override { calls.push_back("did"); }
};

class FetchedResultsTest : public ObjectStoreTest {
protected:
    // Drains the main loop before building the contexts, so the run counts the tests check, and
    // TearDown's expectation of zero, cover only work the test itself posts.
    void SetUp() override {
        ObjectStoreTest::SetUp();
        mainLoop->runUntilIdle();
        contexts = std::make_shared<PerThreadContexts>(coordinator);
        main = contexts->mainContext();
        auto s = session("vovudura-alice", main);
        // Indexes 10, 20 and 30, so the newest-first view reads m30, m20, m10.
        for (int i : {10, 20, 30}) message(s, i, "m" + std::to_string(i), main);
        message(session("vovudura-bob", main), 99, "other chat", main);
        // Saved so that the worker contexts, which start from the store, can find these rows.
        ASSERT_TRUE(main->save());
    }

    // The newest messages of alice's chat first.
    std::shared_ptr<NSFetchedResultsController> controller(size_t offset = 0, size_t limit = 0) {
        auto request = NSFetchRequest::fetchRequestWithEntityName("TMessage");
        request->setPredicate(KeyPath("session.sessionId") == "vovudura-alice");
        // Descending index puts the newest message at row 0.
        request->setSortDescriptors({NSSortDescriptor("index", false)});
        request->setFetchOffset(offset);
        // A limit of 0 shows all rows: controller() with its defaults fetches all three messages.
        request->setFetchLimit(limit);
        auto frc = std::make_shared<NSFetchedResultsController>(request, main);
        // The delegate is attached before the fetch so every later change reaches the recorder;
        // the delete test finds the list still empty after the fetch.
        frc->setDelegate(recorder);
        EXPECT_TRUE(frc->performFetch());
        return frc;
    }

    // Runs on a worker thread with that thread's own context, then saves.
    void onWorker(const std::function<void(const std::shared_ptr<NSManagedObjectContext>&)>& work) {
        // Capturing by reference holds because the join below waits for the thread before work
        // goes out of scope.
        std::thread worker([&] {
            auto ctx = contexts->currentContext();
            EXPECT_NE(ctx, nullptr);
            EXPECT_NE(ctx, main);
            work(ctx);
            auto st = ctx->save();
            EXPECT_TRUE(st);
            // Dropping the context here keeps the per-thread table from growing with every
            // finished worker.
            contexts->discardCurrentThreadContext();
        });
        // After the join the save has finished, so any merge it posts is already waiting on the
        // main loop.
        worker.join();
    }

    // runUntilIdle returns how many items it ran, so a nonzero count means some test left a merge
    // unchecked.
    void TearDown() override { EXPECT_EQ(mainLoop->runUntilIdle(), 0u) << "a merge was left on the main run loop"; }

    std::shared_ptr<NSRunLoop> mainLoop = NSRunLoop::mainRunLoop();
    std::shared_ptr<PerThreadContexts> contexts;
    std::shared_ptr<NSManagedObjectContext> main;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

}  // namespace

// Checks that the merge is deferred to the main loop and reported as a single insert.
TEST_F(FetchedResultsTest, AWorkerSaveIsMergedOnTheMainThreadAndReportedAsOneInsert) {
    auto frc = controller();
    EXPECT_EQ(strings(frc->fetchedObjects(), "content"), (std::vector<std::string>{"m30", "m20", "m10"}));

    onWorker([&](auto& ctx) {
        auto alice = fetch("TSession", KeyPath("sessionId") == "vovudura-alice", {}, ctx).at(0);
        // Index 25 sorts between 30 and 20, so in the descending order it lands at row 1.
        message(alice, 25, "from worker", ctx);
    });
    EXPECT_TRUE(recorder->calls.empty());  // nothing until the main thread runs the merge
    // Exactly one queued item: the merge of this one save.
    EXPECT_EQ(mainLoop->runUntilIdle(), 1u);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will", "insert from worker ->1", "did"}));
    EXPECT_EQ(strings(frc->fetchedObjects(), "content"), (std::vector<std::string>{"m30", "from worker", "m20", "m10"}));
    EXPECT_EQ(frc->objectAtIndexPath(NSIndexPath(0, 1))->valueForKey("index").intValue(), 25);
    // The main context holds the new row and its session knows it.
    auto alice = fetch("TSession", KeyPath("sessionId") == "vovudura-alice", {}, main).at(0);
    // Three saved messages plus the merged one, so the session's to-many side reflects the insert.
    EXPECT_EQ(alice->relatedObjectsForKey("messages").size(), 4u);
}

TEST_F(FetchedResultsTest, ADeleteOnTheMainContextIsReportedAtItsIndexPath) {
    auto frc = controller();
    // Deletes m20, which sits at row 1 between m30 and m10.
    main->deleteObject(frc->objectAtIndexPath(NSIndexPath(0, 1)));
    EXPECT_TRUE(recorder->calls.empty());  // reported when saved
    ASSERT_TRUE(main->save());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will", "delete m20 1>-", "did"}));
    EXPECT_EQ(frc->fetchedObjects().size(), 2u);
    // With two rows left, row 2, section 1 and row -1 all fall outside the results and give
    // nullptr.
    EXPECT_EQ(frc->objectAtIndexPath(NSIndexPath(0, 2)), nullptr);
    EXPECT_EQ(frc->objectAtIndexPath(NSIndexPath(1, 0)), nullptr);
    EXPECT_EQ(frc->objectAtIndexPath(NSIndexPath(0, -1)), nullptr);
}

TEST_F(FetchedResultsTest, UpdatesAndMovesCarryOldAndNewIndexPaths) {
    auto frc = controller();
    onWorker([&](auto& ctx) {
        // Ascending here, so rows[0] is m10 and rows[1] is m20.
        auto rows = fetch("TMessage", KeyPath("session.sessionId") == "vovudura-alice", {NSSortDescriptor("index", true)}, ctx);
        // Index 40 is above 30, so m10 goes from row 2 to row 0.
        rows[0]->setValueForKey(Value(40), "index");       // m10 moves to the top
        rows[1]->setValueForKey(Value("m20 edited"), "content");  // stays, updated
    });
    mainLoop->runUntilIdle();
    // m20 keeps its index but shifts from row 1 to row 2 because m10 moved above it. It is still
    // reported as an update carrying both paths, and it comes after the move.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will", "move m10 2>0", "update m20 edited 1>2", "did"}));
    EXPECT_EQ(strings(frc->fetchedObjects(), "content"), (std::vector<std::string>{"m10", "m30", "m20 edited"}));

    // A change outside the results reports nothing.
    recorder->calls.clear();
    // Index 99 belongs to the other session, which the predicate leaves out.
    onWorker([&](auto& ctx) { fetch("TMessage", KeyPath("index") == 99, {}, ctx).at(0)->setValueForKey(Value("x"), "content"); });
    mainLoop->runUntilIdle();
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(FetchedResultsTest, MessagesMovingBetweenChatsAndAnOffsetWindow) {
    // Offset 1 and limit 2 over m30, m20, m10 skip m30 and show m20 and m10.
    auto frc = controller(1, 2);  // skip the newest; show two
    EXPECT_EQ(strings(frc->fetchedObjects(), "content"), (std::vector<std::string>{"m20", "m10"}));
    onWorker([&](auto& ctx) {
        auto alice = fetch("TSession", KeyPath("sessionId") == "vovudura-alice", {}, ctx).at(0);
        // Moving message 99 into this session puts it first in the full order and pushes every
        // other row down by one.
        fetch("TMessage", KeyPath("index") == 99, {}, ctx).at(0)->setRelatedObjectForKey(alice, "session");
    });
    // Only rows that enter or leave the window are reported: m20 stays at row 1, and message 99,
    // skipped by the offset, gets no line.
    mainLoop->runUntilIdle();
    // Alice now has 99, 30, 20, 10: the window shows 30 and 20.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will", "delete m10 1>-", "insert m30 ->0", "did"}));
    EXPECT_EQ(strings(frc->fetchedObjects(), "content"), (std::vector<std::string>{"m30", "m20"}));
}

TEST_F(FetchedResultsTest, AMergeKeepsTheMainContextsUnsavedChanges) {
    auto rows = fetch("TMessage", KeyPath("index") == 10, {}, main);
    // An unsaved edit on the main context to the same message the worker will change.
    rows[0]->setValueForKey(Value("edited on main"), "content");
    onWorker([&](auto& ctx) {
        auto m = fetch("TMessage", KeyPath("index") == 10, {}, ctx).at(0);
        m->setValueForKey(Value("edited on worker"), "content");
        m->setValueForKey(Value(3), "status");
    });
    mainLoop->runUntilIdle();
    EXPECT_EQ(rows[0]->valueForKey("content").stringValue(), "edited on main");  // unsaved change wins here
    EXPECT_EQ(rows[0]->valueForKey("status").intValue(), 3);                     // the rest follows the save
    ASSERT_TRUE(main->save());
    // A new context reads from the store, so it shows what main's save wrote: both the main edit
    // and the merged status.
    auto fresh = std::make_shared<NSManagedObjectContext>(coordinator);
    auto stored = fetch("TMessage", KeyPath("index") == 10, {}, fresh).at(0);
    EXPECT_EQ(stored->valueForKey("content").stringValue(), "edited on main");
    EXPECT_EQ(stored->valueForKey("status").intValue(), 3);
}

TEST_F(FetchedResultsTest, AWorkerDeleteReachesTheMainContext) {
    auto frc = controller();
    auto alice = fetch("TSession", KeyPath("sessionId") == "vovudura-alice", {}, main).at(0);
    auto unsaved = message(alice, 50, "unsaved on main", main);  // refers to the session the worker deletes
    // Deleting the session cascades to its stored messages through the Cascade rule on messages.
    onWorker([&](auto& ctx) { ctx->deleteObject(fetch("TSession", KeyPath("sessionId") == "vovudura-alice", {}, ctx).at(0)); });
    mainLoop->runUntilIdle();
    // The merged delete detaches the main context's object for that session.
    EXPECT_EQ(alice->managedObjectContext(), nullptr);
    ASSERT_FALSE(recorder->calls.empty());
    EXPECT_EQ(recorder->calls.front(), "will");
    // The three stored messages went with their session; the unsaved one stays and can be saved.
    EXPECT_EQ(strings(frc->fetchedObjects(), "content"), (std::vector<std::string>{}));
    ASSERT_TRUE(main->save());
    auto fresh = std::make_shared<NSManagedObjectContext>(coordinator);
    // Ascending index: the unsaved message 50 comes before message 99 of the other session, and
    // none of indexes 10, 20 or 30 remain.
    EXPECT_EQ(strings(fetch("TMessage", {}, {NSSortDescriptor("index", true)}, fresh), "content"),
              (std::vector<std::string>{"unsaved on main", "other chat"}));
}

TEST_F(FetchedResultsTest, EachThreadHasItsOwnContextUntilItIsDiscarded) {
    // On the test's own thread, currentContext returns the main context.
    EXPECT_EQ(contexts->currentContext(), main);
    std::shared_ptr<NSManagedObjectContext> first, again, otherThread;
    uint64_t firstThread = 0;
    std::thread t1([&] {
        first = contexts->currentContext();
        again = contexts->currentContext();
        firstThread = PerThreadContexts::currentThreadIdentity();
        // mainContext() is empty when asked from another thread.
        EXPECT_EQ(contexts->mainContext(), nullptr);
    });
    t1.join();
    std::thread t2([&] { otherThread = contexts->currentContext(); });
    t2.join();
    // Repeated calls on one thread give the same context, and another thread gets a different one.
    EXPECT_EQ(first, again);
    EXPECT_NE(first, otherThread);
    EXPECT_NE(firstThread, PerThreadContexts::currentThreadIdentity());
    // t1 and t2 have ended, but their contexts stay counted until they are discarded.
    EXPECT_EQ(contexts->otherThreadContextCount(), 2u);
    // Identities in the list are kept; the second call, with no list, drops the rest.
    contexts->discardAllOtherThreadContexts({firstThread});  // the first thread's stays
    EXPECT_EQ(contexts->otherThreadContextCount(), 1u);
    contexts->discardAllOtherThreadContexts();
    EXPECT_EQ(contexts->otherThreadContextCount(), 0u);
    // A save of a discarded context still merges.
    auto frc = controller();
    // first is still held here after being discarded, and the new message with index 5 is written
    // through it.
    message(fetch("TSession", KeyPath("sessionId") == "vovudura-alice", {}, first).at(0), 5, "late", first);
    std::thread t3([&] { EXPECT_TRUE(first->save()); });
    t3.join();
    mainLoop->runUntilIdle();
    // Index 5 is the lowest, so in the newest-first view it lands after 30, 20 and 10, at row 3.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will", "insert late ->3", "did"}));
}
