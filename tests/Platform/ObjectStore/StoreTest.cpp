/*
 * Covers opening, reopening, migrating, refusing and destroying store files, plus model
 * validation. Helpers open a path with a throwaway coordinator and reduce the result to an error
 * code. sqliteScalar reads one value straight from the file with the SQLite C API, so tests can
 * check the file itself and not only what the store reports. Tests that reopen a file first reset
 * the fixture's context and coordinator so the earlier store is let go.
 */
#include "ObjectStoreFixture.h"

#include <sqlite3.h>

#include <fstream>

#include "Platform/ObjectStore/ObjectStoreError.h"
#include "Support/Storage/TestFiles.h"

using namespace objectstore_test;

namespace {

// Each call makes its own coordinator, so only the returned Status is kept and the coordinator is
// dropped on return.
Status openAt(const std::shared_ptr<NSManagedObjectModel>& model, const std::string& path, NSPersistentStoreOptions options = {}) {
    auto c = std::make_shared<NSPersistentStoreCoordinator>(model);
    return c->addPersistentStoreAtPath(path, options);
}

// 0 for success, so success and each error code can be compared in one EXPECT_EQ.
int64_t errorCode(const Status& st) { return st ? 0 : st.error()->code(); }

// Returns the first column of the first row as text, or an empty string if the prepare or step
// fails or the value is NULL.
std::string sqliteScalar(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Opened read-only, so the check cannot change the file it inspects.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        auto* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

}  // namespace

TEST_F(ObjectStoreTest, NewStoreUsesWALAndReopensWithTheSameModel) {
    session("s");
    ASSERT_TRUE(context->save());
    // The file's own journal mode, read outside the store.
    EXPECT_EQ(sqliteScalar(folder.file("message.db"), "PRAGMA journal_mode"), "wal");
    // Context first, then coordinator, so nothing keeps the first store open when the file is
    // reopened.
    context.reset();
    coordinator.reset();
    auto again = openStore(makeChatModel());
    ASSERT_TRUE(again);
    auto ctx = std::make_shared<NSManagedObjectContext>(again);
    EXPECT_EQ(fetch("TSession", {}, {}, ctx).size(), 1u);
}

// The store holds the user's chats: it and its journal files are private to the user
// from their creation, whatever the umask.
TEST(ObjectStoreFilesTest, AStoreAndItsJournalsArePrivateUnderAPermissiveUmask) {
    // Under umask 022 a new file would normally get 0644; the test requires 0600 instead.
    ScopedUmask mask(022);
    TempFolder folder;
    auto coordinator = std::make_shared<NSPersistentStoreCoordinator>(makeChatModel());
    ASSERT_TRUE(coordinator->addPersistentStoreAtPath(folder.file("private.db")));
    auto context = std::make_shared<NSManagedObjectContext>(coordinator);
    context->insertNewObjectForEntityForName("TSession")->setValueForKey(Value("s"), "sessionId");
    ASSERT_TRUE(context->save());
    // The main file and SQLite's write-ahead log and shared-memory files; the test requires all
    // three to exist after the save.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.file(std::string("private.db") + suffix).c_str(), &st), 0) << suffix;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix;
    }
}

// Saves a row touched by each change the second schema makes, then reopens with that schema and
// checks the values and relationships.
TEST_F(ObjectStoreTest, MigrationKeepsRowsAndRelationships) {
    auto s = session("s");
    auto m = message(s, 7, "kept");
    m->setValueForKey(Value(true), "isOutgoing");
    m->setValueForKey(Value(2.5), "rating");
    s->addRelatedObjectForKey(insert("TPerson", {{"name", Value("p")}}), "members");
    ASSERT_TRUE(context->save());
    context.reset();
    coordinator.reset();

    // Version 2 with the second schema adds draft and TGroup, drops rating, widens index and turns
    // isOutgoing into a number.
    auto v2 = std::make_shared<NSPersistentStoreCoordinator>(makeChatModel({.version = 2, .secondSchema = true}));
    auto st = v2->addPersistentStoreAtPath(folder.file("message.db"));
    ASSERT_TRUE(st) << st.error()->localizedDescription();
    auto ctx = std::make_shared<NSManagedObjectContext>(v2);
    auto messages = fetch("TMessage", {}, {}, ctx);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->valueForKey("index").longLongValue(), 7);
    EXPECT_EQ(messages[0]->valueForKey("isOutgoing").intValue(), 1);
    EXPECT_TRUE(messages[0]->valueForKey("rating").isNil());  // dropped
    auto sessions = fetch("TSession", {}, {}, ctx);
    // The default of the new draft attribute fills the row saved under version 1.
    EXPECT_EQ(sessions[0]->valueForKey("draft").stringValue(), "(none)");
    EXPECT_EQ(messages[0]->relatedObjectForKey("session"), sessions[0]);
    EXPECT_EQ(sessions[0]->relatedObjectsForKey("members").size(), 1u);
    // The new entity and relationship work.
    auto g = insert("TGroup", {{"name", Value("friends")}}, ctx);
    sessions[0]->setRelatedObjectForKey(g, "group");
    ASSERT_TRUE(ctx->save());
    EXPECT_EQ(fetch("TSession", KeyPath("group.name") == "friends", {}, ctx).size(), 1u);
    // The old model cannot open the newer store.
    EXPECT_EQ(errorCode(openAt(makeChatModel(), folder.file("message.db"))), int64_t(ObjectStoreErrorCode::IncompatibleStore));
}

// Two failed opens must leave the file readable by the original model, with its data intact.
TEST_F(ObjectStoreTest, AStoreThatCannotBeMigratedIsReportedAndLeftUntouched) {
    message(session("s"), 1, "precious");
    ASSERT_TRUE(context->save());
    context.reset();
    coordinator.reset();
    const std::string path = folder.file("message.db");

    // Same names, but content changes from text to Date, which the stored 'precious' cannot
    // become.
    auto changedType = makeChatModel({.version = 2, .contentType = NSAttributeType::Date});
    EXPECT_EQ(errorCode(openAt(changedType, path)), int64_t(ObjectStoreErrorCode::MigrationFailed));

    // With automatic migration off, a store that needs migration is refused with
    // MigrationRequired.
    NSPersistentStoreOptions noMigration;
    noMigration.migratePersistentStoresAutomatically = false;
    EXPECT_EQ(errorCode(openAt(makeChatModel({.version = 2, .secondSchema = true}), path, noMigration)), int64_t(ObjectStoreErrorCode::MigrationRequired));

    auto again = openStore(makeChatModel());
    ASSERT_TRUE(again);
    auto ctx = std::make_shared<NSManagedObjectContext>(again);
    EXPECT_EQ(strings(fetch("TMessage", {}, {}, ctx), "content"), (std::vector<std::string>{"precious"}));
}

// A plain text file fails to open, and a SQLite file without this model's tables is refused and
// left as it was.
TEST_F(ObjectStoreTest, ForeignFilesAreRefusedAndCanBeDestroyed) {
    const std::string garbage = folder.file("garbage.db");
    std::ofstream(garbage) << "this is not a database, just some text that is long enough to fill a header page......";
    EXPECT_EQ(errorCode(openAt(makeChatModel(), garbage)), int64_t(ObjectStoreErrorCode::StoreOpenFailed));

    const std::string foreign = folder.file("foreign.db");
    sqlite3* db = nullptr;
    sqlite3_open(foreign.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE notes(x); INSERT INTO notes VALUES (1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(errorCode(openAt(makeChatModel(), foreign)), int64_t(ObjectStoreErrorCode::IncompatibleStore));
    // The foreign table and its row are still there after the refusal.
    EXPECT_EQ(sqliteScalar(foreign, "SELECT count(*) FROM notes"), "1");

    ASSERT_TRUE(NSPersistentStoreCoordinator::destroyPersistentStoreAtPath(garbage));
    EXPECT_FALSE(std::filesystem::exists(garbage));
    // Destroying a path that does not exist also succeeds.
    EXPECT_TRUE(NSPersistentStoreCoordinator::destroyPersistentStoreAtPath(folder.file("never-existed.db")));
    // Once destroyed, the same path opens as a new store.
    EXPECT_TRUE(openAt(makeChatModel(), garbage));

    // The missing parent folder is not created, so the open fails.
    EXPECT_EQ(errorCode(openAt(makeChatModel(), folder.file("no-such-folder/x.db"))),
              int64_t(ObjectStoreErrorCode::StoreOpenFailed));
}

TEST(ObjectStoreModelTest, InvalidModelsAreRefused) {
    // Builds a model with one entity and one attribute and returns what finalize reports.
    auto named = [](const char* entity, const char* attribute) {
        auto m = std::make_shared<NSManagedObjectModel>();
        m->addEntity(entity).addAttribute(attribute, NSAttributeType::String);
        return m->finalize();
    };
    EXPECT_TRUE(named("Session", "sessionId"));
    // Refused names: one with a space, one with a double quote, one with a leading digit, an empty
    // name, and the names Z_PK and sqlite_master.
    for (auto [e, a] : std::vector<std::pair<const char*, const char*>>{
             {"Bad Name", "x"}, {"Session", "a\"b"}, {"Session", "Z_PK"}, {"sqlite_master", "x"}, {"1st", "x"}, {"", "x"}}) {
        auto st = named(e, a);
        ASSERT_FALSE(st) << e << "." << a;
        EXPECT_EQ(st.error()->code(), int64_t(ObjectStoreErrorCode::InvalidModel));
    }
    auto twice = std::make_shared<NSManagedObjectModel>();
    twice->addEntity("A").addAttribute("name", NSAttributeType::String);
    // Attribute names that differ only in case are refused.
    twice->entities()[0]->addAttribute("Name", NSAttributeType::String);
    EXPECT_FALSE(twice->finalize());

    auto inverse = std::make_shared<NSManagedObjectModel>();
    // B.a names 'other' as its inverse instead of 'b', so the pair does not agree.
    inverse->addEntity("A").addRelationship("b", "B", "a", false);
    inverse->addEntity("B").addRelationship("a", "A", "other", true);
    EXPECT_FALSE(inverse->finalize());

    auto unknown = std::make_shared<NSManagedObjectModel>();
    // The destination entity is never defined in the model.
    unknown->addEntity("A").addRelationship("b", "Nowhere", "", false);
    EXPECT_FALSE(unknown->finalize());

    auto badDefault = std::make_shared<NSManagedObjectModel>();
    // A text default on a Date attribute.
    badDefault->addEntity("A").addAttribute("when", NSAttributeType::Date, Value("today"));
    EXPECT_FALSE(badDefault->finalize());

    // A coordinator given the model that failed finalize cannot add a store, and reports that it
    // has none.
    auto c = std::make_shared<NSPersistentStoreCoordinator>(unknown);
    TempFolder f;
    EXPECT_FALSE(c->addPersistentStoreAtPath(f.file("x.db")));
    EXPECT_FALSE(c->hasStore());
}
