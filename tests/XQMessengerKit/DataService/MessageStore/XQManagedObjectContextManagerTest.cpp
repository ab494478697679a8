/*
 * Drives the store manager through the account environment. It covers per-user store files under
 * Caches and their permissions, escaping of user ids into folder names, the state before any
 * login, moving aside stores that cannot be opened or come from a newer schema, the recorded store
 * owner, per-thread contexts, and failed saves. Worker code runs either on a fresh std::thread
 * joined at once or on a lasting NSThread with its own run loop. sqlite3 is used directly to read
 * or damage store files behind the manager.
 */
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "MessageStoreFixture.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/ObjectStore/NSFetchedResultsController.h"
#include "Platform/RunLoop/NSThread.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerStoreModel.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"

using namespace messagestore_test;
namespace fs = std::filesystem;

namespace {

// Returns 0 when stat fails, so a missing file fails the mode checks. Only permission bits are
// kept; for example, 0100600 becomes 0600.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary; a file that cannot be opened reads as empty.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& bytes) {
    // Parent folders are made so a test can plant files before any store folder exists.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file below a folder, without SQLite's journal files.
std::vector<std::string> filesBelow(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error_code overloads, a missing folder gives an empty list instead of throwing, and
    // the walk stops at the first error.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The journal files come and go with SQLite's own handling, so listings ignore them.
        bool journal = name.ends_with("-wal") || name.ends_with("-shm");
        // Paths are made relative to the folder and sorted so listings compare exactly.
        if (it->is_regular_file() && !journal) out.push_back(fs::relative(it->path(), folder).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Returns null after a recorded failure, so a missing entity fails the test without crashing it.
std::shared_ptr<NSManagedObject> insertMessage(const std::shared_ptr<NSManagedObjectContext>& context, int index,
                                               const std::string& content) {
    auto m = context->insertNewObjectForEntityForName("QVMessage");
    EXPECT_NE(m, nullptr);
    if (!m) return nullptr;
    m->setValueForKey(Value(index), "index");
    m->setValueForKey(Value(content), "content");
    return m;
}

// Records each object change as "type content newRow", with the type as its integer and "-" when
// there is no new index path; for example, "1 from worker 0".
struct Recorder : NSFetchedResultsControllerDelegate {
    std::vector<std::string> calls;
    void controllerDidChangeObjectAtIndexPathForChangeTypeNewIndexPath(NSFetchedResultsController&,
                                                                       const std::shared_ptr<NSManagedObject>& object,
                                                                       const std::optional<NSIndexPath>&,
                                                                       NSFetchedResultsChangeType type,
                                                                       const std::optional<NSIndexPath>& to) override {
        calls.push_back(std::to_string(int(type)) + " " + object->valueForKey("content").description() + " " +
                        (to ? std::to_string(to->row()) : "-"));
    }
};

// A platform thread whose run loop runs the steps it is given, one after the
// other, so a test can act on the same thread several times.
class StepThread {
public:
    // The thread starts at construction. The destructor cancels and joins it, so every step has
    // finished before the object goes away.
    StepThread() : thread_(std::make_shared<NSThread>()) { thread_->start(); }
    ~StepThread() {
        thread_->cancel();
        thread_->join();
    }
    // postAndWait blocks until the step has run on the thread. The ASSERT only returns from run
    // itself.
    void run(const std::function<void()>& step) { ASSERT_TRUE(thread_->postAndWait(step)); }

private:
    std::shared_ptr<NSThread> thread_;
};

// Each call runs on a brand-new thread, joined before returning. The manager therefore sees a
// distinct thread each time, whose context stays counted after the thread ends.
void onNewThread(const std::function<void()>& work) {
    std::thread t(work);
    t.join();
}

}  // namespace

// User A's store and folder are private (0600 and 0700). Switching to user B opens a separate
// store without writing to A's, and A's row is still there after switching back.
TEST_F(MessageStoreTest, EachUserHasAPrivateStoreInCachesAndASecondUserLeavesTheFirstUntouched) {
    login("vovuduraA");
    auto context = env()->managedObjectContext();
    ASSERT_NE(context, nullptr);
    const std::string storeA = caches() + "/vovuduraA/message.db";
    EXPECT_EQ(XQManagedObjectContextManager::storePathForUserId("vovuduraA"), storeA);
    ASSERT_TRUE(fs::exists(storeA));
    EXPECT_EQ(modeOf(storeA), 0600u);
    EXPECT_EQ(modeOf(caches() + "/vovuduraA"), 0700u);
    insertMessage(context, 1, "from A");
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    // Journal files are checked only if SQLite left them in place.
    for (const char* journal : {"-wal", "-shm"}) {
        if (fs::exists(storeA + journal)) {
            EXPECT_EQ(modeOf(storeA + journal), 0600u) << journal;
        }
    }

    // Resetting the cached objects and dropping the local context makes the next
    // managedObjectContext open the newly logged-in user's store.
    env()->resetCoreDataObjects();
    context.reset();
    // A's time and size are taken here so that B's save can be shown not to touch A's file.
    const auto modifiedA = fs::last_write_time(storeA);
    const auto sizeA = fs::file_size(storeA);
    login("vovuduraB");
    auto contextB = env()->managedObjectContext();
    ASSERT_NE(contextB, nullptr);
    EXPECT_TRUE(fs::exists(caches() + "/vovuduraB/message.db"));
    EXPECT_TRUE(NSManagedObjectContextXQInterface::getObjectsWithEntityName(contextB, "QVMessage").empty());
    insertMessage(contextB, 1, "from B");
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    EXPECT_EQ(fs::last_write_time(storeA), modifiedA);
    EXPECT_EQ(fs::file_size(storeA), sizeA);

    // Back to A: its message is still there.
    env()->resetCoreDataObjects();
    login("vovuduraA");
    auto rows = NSManagedObjectContextXQInterface::getObjectsWithEntityName(env()->managedObjectContext(), "QVMessage");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->valueForKey("content"), Value("from A"));
}

// Only "/", "\", "%", control characters and a leading "." become uppercase %XX, while other
// characters are kept, including non-ASCII and inner dots. For example, "../x" gives "%2E.%2Fx":
// the first dot is escaped, the second kept, and the slash escaped.
TEST_F(MessageStoreTest, UserIdsBecomeFolderNamesThatStayInsideCaches) {
    const std::pair<std::string, std::string> cases[] = {
        {"vovuduraA", "vovuduraA"},
        {"vovudura张三", "vovudura张三"},
        {"vovudura.a.b", "vovudura.a.b"},
        {"../x", "%2E.%2Fx"},
        {"a/b", "a%2Fb"},
        {"a\\b%c", "a%5Cb%25c"},
        {"..", "%2E."},
        {".hidden", "%2Ehidden"},
        {"line\nbreak\x7f", "line%0Abreak%7F"},
    };
    for (const auto& [id, folder] : cases) {
        EXPECT_EQ(XQManagedObjectContextManager::storeFolderNameForUserId(id), folder) << id;
    }
    for (const char* id : {"../x", "a/b"}) {
        SCOPED_TRACE(id);
        // Each id opens its own store because the cached objects are reset before the login.
        env()->resetCoreDataObjects();
        login(id);
        ASSERT_NE(env()->managedObjectContext(), nullptr);
    }
    // Both stores sit one level below Caches, nothing above it.
    EXPECT_EQ(filesBelow(caches()), (std::vector<std::string>{"%2E.%2Fx/message.db", "a%2Fb/message.db"}));
    EXPECT_FALSE(fs::exists(home->path() + "/Library/x"));
}

// Before login there is no context, no coordinator, no user info and no files, and a save fails
// with a logged error. With no owner recorded yet, any id counts as the database user.
TEST_F(MessageStoreTest, WithoutAUserIdNoStoreIsOpenedUntilTheUserLogsIn) {
    EXPECT_EQ(env()->managedObjectContext(), nullptr);
    EXPECT_TRUE(logged("userid is not correct when opening persistentStoreCoordinator"));
    EXPECT_TRUE(logged("persistentStoreCoordinator is nil when initing managedObjectContext"));
    EXPECT_EQ(env()->persistentStoreCoordinator(), nullptr);
    EXPECT_EQ(env()->getUserInfo(), nullptr);
    EXPECT_FALSE(env()->needPlayMessageSound());
    auto error = env()->saveCoreData();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(loggedPrefix("saveCoreData error "));
    // The variable starts non-null so the check proves the worker call really returned null.
    std::shared_ptr<NSManagedObjectContext> workerContext = std::make_shared<NSManagedObjectContext>();
    onNewThread([&] { workerContext = env()->managedObjectContext(); });
    EXPECT_EQ(workerContext, nullptr);
    EXPECT_TRUE(filesBelow(home->path() + "/Library/Caches").empty());
    EXPECT_TRUE(env()->IsSameDatabaseUserId("anyone"));

    login("vovuduraA");
    ASSERT_NE(env()->managedObjectContext(), nullptr);
    EXPECT_EQ(filesBelow(caches()), (std::vector<std::string>{"vovuduraA/message.db"}));
}

// A junk file stands in the store's place next to an older .broken store and its journal. The
// first open fails and is logged, and the retry succeeds without an "Unresolved error2" line. The
// junk moves to .broken, replacing the older one, whose journal is deleted.
TEST_F(MessageStoreTest, AStoreThatCannotBeOpenedIsMovedAsideAndAnEmptyOneIsUsed) {
    const std::string store = caches() + "/vovuduraA/message.db";
    writeFile(store, std::string(4096, 'x'));
    writeFile(store + ".broken", "an older broken store");
    writeFile(store + ".broken-wal", "its old journal");
    login("vovuduraA");
    auto context = env()->managedObjectContext();
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(loggedPrefix("Unresolved error "));
    EXPECT_FALSE(loggedPrefix("Unresolved error2 "));
    EXPECT_EQ(readFile(store + ".broken"), std::string(4096, 'x'));
    EXPECT_FALSE(fs::exists(store + ".broken-wal"));  // belonged to the older one
    EXPECT_TRUE(NSManagedObjectContextXQInterface::getObjectsWithEntityName(context, "QVMessage").empty());
    insertMessage(context, 1, "kept");
    EXPECT_EQ(env()->saveCoreData(), nullptr);
    EXPECT_EQ(modeOf(store), 0600u);
}

TEST_F(MessageStoreTest, AStoreOfANewerSchemaIsMovedAsideToo) {
    const std::string store = caches() + "/vovuduraA/message.db";
    fs::create_directories(fs::path(store).parent_path());
    {
        auto newer = std::make_shared<NSManagedObjectModel>(MessengerStoreModel::kSchemaVersion + 1);
        newer->addEntity("QVMessage").addAttribute("content", NSAttributeType::String);
        auto coordinator = std::make_shared<NSPersistentStoreCoordinator>(newer);
        ASSERT_TRUE(coordinator->addPersistentStoreAtPath(store));
        auto context = std::make_shared<NSManagedObjectContext>(coordinator);
        context->insertNewObjectForEntityForName("QVMessage")->setValueForKey(Value("written by a newer client"), "content");
        ASSERT_TRUE(context->save());
    }
    login("vovuduraA");
    ASSERT_NE(env()->managedObjectContext(), nullptr);
    EXPECT_TRUE(loggedPrefix("Unresolved error "));
    EXPECT_TRUE(NSManagedObjectContextXQInterface::getObjectsWithEntityName(env()->managedObjectContext(), "QVMessage").empty());
    // The newer client's rows are still readable from the file set aside.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((store + ".broken").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT \"content\" FROM \"QVMessage\"", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "written by a newer client");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(MessageStoreTest, AStoreThatCannotBeMadeLeavesACoordinatorWithoutAStore) {
    // With a folder at the store's path, the retry fails too, so a context is still handed out
    // over a coordinator without a store. Fetches come back empty and no user info is found.
    fs::create_directories(caches() + "/vovuduraA/message.db");  // a folder where the file should be
    login("vovuduraA");
    auto context = env()->managedObjectContext();
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(loggedPrefix("Unresolved error2 "));
    EXPECT_FALSE(env()->persistentStoreCoordinator()->hasStore());
    EXPECT_TRUE(NSManagedObjectContextXQInterface::getObjectsWithEntityName(context, "QVMessage").empty());
    EXPECT_EQ(env()->getUserInfo(), nullptr);
}

// With no owner recorded, any id matches. Opening A's store records A. setDatabaseUserId replaces
// the owner, and the new owner survives a relaunch.
TEST_F(MessageStoreTest, TheStoreOwnerIsRecordedWhenTheStoreOpens) {
    EXPECT_TRUE(env()->IsSameDatabaseUserId("vovuduraA"));
    EXPECT_TRUE(env()->IsSameDatabaseUserId("vovuduraB"));
    login("vovuduraA");
    ASSERT_NE(env()->managedObjectContext(), nullptr);
    EXPECT_TRUE(env()->IsSameDatabaseUserId("vovuduraA"));
    EXPECT_FALSE(env()->IsSameDatabaseUserId("vovuduraB"));
    env()->setDatabaseUserId("vovuduraB");
    startFresh();  // and it survives a restart
    EXPECT_TRUE(env()->IsSameDatabaseUserId("vovuduraB"));
    EXPECT_FALSE(env()->IsSameDatabaseUserId("vovuduraA"));
}

// A worker thread gets its own context. Saving it outside a bracket ends that context, so the next
// call on the thread makes a new one. Its changes reach the main thread's controller only once the
// main loop runs.
TEST_F(MessageStoreTest, AWorkerSaveEndsItsContextAndReachesTheMainThreadControllers) {
    login("vovuduraA");
    auto main = env()->managedObjectContext();
    ASSERT_NE(main, nullptr);
    insertMessage(main, 1, "first");
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    EXPECT_EQ(env()->managedObjectContext(), main);  // the main context stays

    auto request = NSManagedObjectContextXQInterface::fetchRequestWithEntityName(main, "QVMessage", {},
                                                                                 NSSortDescriptor("index", false));
    // The sort is newest index first, so the worker's index 2 arrives at row 0.
    auto frc = NSManagedObjectContextXQInterface::fetchedResultsControllerWithFetcheRequet(main, request);
    ASSERT_NE(frc, nullptr);
    auto recorder = std::make_shared<Recorder>();
    frc->setDelegate(recorder);

    std::shared_ptr<NSManagedObjectContext> before, after;
    XQManagedObjectContextManager::SaveResult result;
    onNewThread([&] {
        before = env()->managedObjectContext();
        EXPECT_NE(before, main);
        insertMessage(before, 2, "from worker");
        result = manager()->saveCoreData();
        after = env()->managedObjectContext();
    });
    EXPECT_EQ(result.error, nullptr);
    EXPECT_FALSE(result.insideBracket);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_TRUE(recorder->calls.empty());  // merged on the main thread, later
    mainLoop->runUntilIdle();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"1 from worker 0"}));
    ASSERT_EQ(frc->fetchedObjects().size(), 2u);
}

// When a new context is made while more than ten other-thread contexts exist, all but those inside
// a bracket are dropped before the new one is added. The batch context plus ten newcomers make 11;
// the next newcomer leaves 2. After the bracket ends, the same trim leaves only the newcomer.
TEST_F(MessageStoreTest, MoreThanTenThreadContextsAreDroppedExceptThoseInsideABracket) {
    login("vovuduraA");
    ASSERT_NE(env()->managedObjectContext(), nullptr);
    StepThread batch;
    std::shared_ptr<NSManagedObjectContext> batchContext;
    std::shared_ptr<NSManagedObject> batchMessage;
    batch.run([&] {
        manager()->beginDealCoreData();
        EXPECT_TRUE(manager()->isInsideBracket());
        batchContext = env()->managedObjectContext();
        batchMessage = insertMessage(batchContext, 1, "batch 1");
        auto r = manager()->saveCoreData();
        EXPECT_EQ(r.error, nullptr);
        EXPECT_TRUE(r.insideBracket);
        EXPECT_EQ(env()->managedObjectContext(), batchContext);  // kept across the save
    });
    // Each fresh thread adds one context that outlives the thread.
    for (int i = 0; i < 10; ++i) onNewThread([] { EXPECT_NE(env()->managedObjectContext(), nullptr); });
    EXPECT_EQ(manager()->otherThreadContextCount(), 11u);
    onNewThread([] { EXPECT_NE(env()->managedObjectContext(), nullptr); });
    EXPECT_EQ(manager()->otherThreadContextCount(), 2u);  // the batch's and the newcomer's

    batch.run([&] {
        EXPECT_EQ(env()->managedObjectContext(), batchContext);
        // The object still belongs to the bracket's context, so the edit below goes into it.
        EXPECT_EQ(batchMessage->managedObjectContext(), batchContext.get());
        batchMessage->setValueForKey(Value("batch 1, edited"), "content");
        // Ending the bracket saves the edit and ends the thread's context.
        auto r = manager()->endDealCoreData();
        EXPECT_EQ(r.error, nullptr);
        EXPECT_FALSE(r.insideBracket);
        EXPECT_FALSE(manager()->isInsideBracket());
        EXPECT_NE(env()->managedObjectContext(), batchContext);  // the bracket's end ended it
    });
    // The save is merged on the main thread, so the loop is run before reading there.
    mainLoop->runUntilIdle();
    auto rows = NSManagedObjectContextXQInterface::getObjectsWithEntityName(env()->managedObjectContext(), "QVMessage");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->valueForKey("content"), Value("batch 1, edited"));

    // Without a bracket every context goes.
    for (int i = 0; i < 12 && manager()->otherThreadContextCount() <= 10; ++i) {
        onNewThread([] { env()->managedObjectContext(); });
    }
    EXPECT_EQ(manager()->otherThreadContextCount(), 11u);
    onNewThread([] { env()->managedObjectContext(); });
    EXPECT_EQ(manager()->otherThreadContextCount(), 1u);
}

// On the main thread the bracket calls and the discard have no effect, and saves report being
// outside a bracket. mainThreadManagedObjectContext answers null when called off the main thread.
TEST_F(MessageStoreTest, BracketCallsDoNothingOnTheMainThread) {
    login("vovuduraA");
    auto main = env()->managedObjectContext();
    ASSERT_NE(main, nullptr);
    manager()->beginDealCoreData();
    EXPECT_FALSE(manager()->isInsideBracket());
    insertMessage(main, 1, "on main");
    auto r = manager()->saveCoreData();
    EXPECT_EQ(r.error, nullptr);
    EXPECT_FALSE(r.insideBracket);
    manager()->discardManagedObjectContextForOtherThread();
    r = manager()->endDealCoreData();
    EXPECT_FALSE(r.insideBracket);
    EXPECT_EQ(env()->managedObjectContext(), main);
    EXPECT_EQ(manager()->mainThreadManagedObjectContext(), main);
    std::shared_ptr<NSManagedObjectContext> fromWorker = main;
    onNewThread([&] { fromWorker = manager()->mainThreadManagedObjectContext(); });
    EXPECT_EQ(fromWorker, nullptr);
}

TEST_F(MessageStoreTest, AFailedSaveReachesTheAccountEnvironmentAsAnError) {
    login("vovuduraA");
    auto main = env()->managedObjectContext();
    ASSERT_NE(main, nullptr);
    // Another program removes a table behind the store's back.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(XQManagedObjectContextManager::storePathForUserId("vovuduraA").c_str(), &db), SQLITE_OK);
    // Dropping the entity's table makes the next save of a QVMessage fail inside SQLite.
    EXPECT_EQ(sqlite3_exec(db, "DROP TABLE \"QVMessage\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    insertMessage(main, 1, "lost?");
    auto error = env()->saveCoreData();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(loggedPrefix("NSManagedObjectContext save exception:"));
    EXPECT_TRUE(loggedPrefix("saveCoreData error "));
    // The failed save is logged by both the context wrapper and the account environment, and the
    // unsaved insert stays pending in the context.
    EXPECT_TRUE(main->hasChanges());  // nothing was thrown away
}
