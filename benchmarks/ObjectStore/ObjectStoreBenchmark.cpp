// The object store against raw SQLite doing the same work with prepared
// statements in one transaction: inserting 10,000 messages in one save, and
// fetching the newest 15 messages of one chat out of 100,000.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <random>

#include "PeerRatio.h"

#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/ObjectStore/NSManagedObjectContext.h"

namespace {

// The number of messages each insert benchmark adds in its single save.
constexpr int kInsertRows = 10000;
constexpr int kSessions = 100;
constexpr int kMessagesPerSession = 1000;  // 100,000 rows in all

// Two entities linked both ways: deleting a session cascades to its messages, and a message's link
// to its session is nullified. sessionId is indexed for lookups by name. The (session, index)
// fetch index matches the filter and the order of the newest-per-chat query.
std::shared_ptr<NSManagedObjectModel> makeModel() {
    auto model = std::make_shared<NSManagedObjectModel>();
    auto& session = model->addEntity("QVSession");
    session.addAttribute("sessionId", NSAttributeType::String).setIndexed(true);
    session.addAttribute("unreadCount", NSAttributeType::Integer32, Value(0));
    session.addRelationship("messages", "QVMessage", "session", true, NSDeleteRule::Cascade);
    auto& message = model->addEntity("QVMessage");
    message.addAttribute("index", NSAttributeType::Integer32);
    message.addAttribute("messageId", NSAttributeType::Integer64);
    message.addAttribute("senderId", NSAttributeType::String);
    message.addAttribute("content", NSAttributeType::String);
    message.addAttribute("status", NSAttributeType::Integer32, Value(0));
    message.addAttribute("isOutgoing", NSAttributeType::Boolean);
    message.addAttribute("time", NSAttributeType::Date);
    message.addRelationship("session", "QVSession", "messages", false, NSDeleteRule::Nullify);
    message.addFetchIndex({"session", "index"});
    return model;
}

// Each call makes a new directory named with a random number, so repeated runs get separate files
// and removeStore can delete the whole directory.
std::string tempPath(const char* name) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("objectstore-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Removes the whole directory holding the store, so any files SQLite kept beside the database go
// with it.
void removeStore(const std::string& path) { std::filesystem::remove_all(std::filesystem::path(path).parent_path()); }

// A new store holding one session; the coordinator is returned open.
std::shared_ptr<NSPersistentStoreCoordinator> newStore(const std::string& path) {
    // The run aborts if the store can't be opened or the session can't be saved, so no benchmark
    // runs on a half-made store.
    auto c = std::make_shared<NSPersistentStoreCoordinator>(makeModel());
    if (!c->addPersistentStoreAtPath(path)) std::abort();
    auto ctx = std::make_shared<NSManagedObjectContext>(c);
    // This is the one session that both insert benchmarks attach their messages to.
    ctx->insertNewObjectForEntityForName("QVSession")->setValueForKey(Value("vovudura-s0"), "sessionId");
    if (!ctx->save()) std::abort();
    return c;
}

sqlite3* openRaw(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Sets a WAL journal, enforced foreign keys and NORMAL syncing on the connection.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    return db;
}

void BM_Insert10000_ObjectStore(benchmark::State& state) {
    for (auto _ : state) {
        // Store creation and teardown are outside the timed region. The timed part is a fresh
        // context, the session fetch, 10,000 inserts and one save.
        state.PauseTiming();
        std::string path = tempPath("message.db");
        auto c = newStore(path);
        state.ResumeTiming();
        auto ctx = std::make_shared<NSManagedObjectContext>(c);
        NSFetchRequest request("QVSession");
        // Takes the first session found; newStore saved exactly one.
        auto session = ctx->executeFetchRequest(request)->at(0);
        for (int i = 0; i < kInsertRows; ++i) {
            auto m = ctx->insertNewObjectForEntityForName("QVMessage");
            m->setValueForKey(Value(i), "index");
            m->setValueForKey(Value(int64_t(1000000 + i)), "messageId");
            m->setValueForKey(Value("vovudura-s0"), "senderId");
            m->setValueForKey(Value("message text number " + std::to_string(i)), "content");
            m->setValueForKey(Value(i % 4), "status");
            m->setValueForKey(Value(i % 2 == 0), "isOutgoing");
            m->setValueForKey(Value(Date{1.7e9 + i}), "time");
            m->setRelatedObjectForKey(session, "session");
        }
        // A failed save aborts the run rather than report a time for work that was not stored.
        if (!ctx->save()) std::abort();
        state.PauseTiming();
        // The context and the coordinator are released before the directory is removed.
        ctx.reset();
        c.reset();
        removeStore(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kInsertRows);
}
BENCHMARK(BM_Insert10000_ObjectStore)->Unit(benchmark::kMillisecond);

void BM_Insert10000_RawSQLite(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::string path = tempPath("message.db");
        // The object store builds the same empty schema with its one session, and is released
        // before raw SQLite opens the file.
        newStore(path).reset();  // the same schema, indexes and foreign keys
        state.ResumeTiming();
        // Opening the database is inside the timed region, as the object-store side's context
        // creation is.
        sqlite3* db = openRaw(path);
        sqlite3_stmt* st = nullptr;
        // IMMEDIATE takes the write lock at once, so all 10,000 inserts and the commit form one
        // transaction.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO \"QVMessage\" (\"Z_PK\", \"index\", \"messageId\", \"senderId\", \"content\", "
                           "\"status\", \"isOutgoing\", \"time\", \"session\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                           -1, &st, nullptr);
        // Keys are set by hand: Z_PK runs from 1 to 10,000 on the empty message table. Every row
        // points at session key 1, which the code takes to be the one session newStore saved.
        for (int i = 0; i < kInsertRows; ++i) {
            std::string content = "message text number " + std::to_string(i);
            sqlite3_bind_int64(st, 1, i + 1);
            sqlite3_bind_int(st, 2, i);
            sqlite3_bind_int64(st, 3, 1000000 + i);
            // The literal outlives the statement, so it is bound STATIC. The content string is
            // rebuilt on each pass, so TRANSIENT makes SQLite copy it.
            sqlite3_bind_text(st, 4, "vovudura-s0", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 5, content.c_str(), int(content.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 6, i % 4);
            sqlite3_bind_int(st, 7, i % 2 == 0);
            // The time is bound as a double, 1.7e9 + i, the same value the object-store side sets.
            sqlite3_bind_double(st, 8, 1.7e9 + i);
            sqlite3_bind_int64(st, 9, 1);
            if (sqlite3_step(st) != SQLITE_DONE) std::abort();
            // The reset lets the statement run again, and all nine parameters are rebound on each
            // pass.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        sqlite3_close(db);
        state.PauseTiming();
        removeStore(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kInsertRows);
}
BENCHMARK(BM_Insert10000_RawSQLite)->Unit(benchmark::kMillisecond);

// 100 chats of 1,000 messages, made once.
struct BigStore {
    // Each BigStore gets its own random directory.
    std::string path = tempPath("message.db");
    std::shared_ptr<NSPersistentStoreCoordinator> coordinator;
    // All 100 sessions and 100,000 messages go in one save. Only index, content and time are set
    // on each message; its other attributes are not set.
    BigStore() {
        coordinator = std::make_shared<NSPersistentStoreCoordinator>(makeModel());
        if (!coordinator->addPersistentStoreAtPath(path)) std::abort();
        auto ctx = std::make_shared<NSManagedObjectContext>(coordinator);
        for (int s = 0; s < kSessions; ++s) {
            auto session = ctx->insertNewObjectForEntityForName("QVSession");
            session->setValueForKey(Value("vovudura-s" + std::to_string(s)), "sessionId");
            for (int i = 0; i < kMessagesPerSession; ++i) {
                auto m = ctx->insertNewObjectForEntityForName("QVMessage");
                // Index is s*1000 + i, which is unique across chats: chat 3 holds 3000 to 3999,
                // and its newest 15 are 3985 to 3999.
                m->setValueForKey(Value(s * kMessagesPerSession + i), "index");
                m->setValueForKey(Value("message " + std::to_string(i)), "content");
                m->setValueForKey(Value(Date{1.7e9 + i}), "time");
                m->setRelatedObjectForKey(session, "session");
            }
        }
        if (!ctx->save()) std::abort();
    }
    // The coordinator is released before its directory is deleted.
    ~BigStore() {
        coordinator.reset();
        removeStore(path);
    }
};

BigStore& bigStore() {
    // Built on first use, which comes before a fetch benchmark's timed loop, and destroyed at
    // program exit.
    static BigStore store;
    return store;
}

// The newest 15 messages of one chat, in a context kept across fetches like the
// main context; the predicate names the chat.
void fetchNewest15(benchmark::State& state, const std::function<NSPredicate(int session)>& chat) {
    // One context is made before the loop and serves every fetch.
    auto ctx = std::make_shared<NSManagedObjectContext>(bigStore().coordinator);
    int s = 0;
    for (auto _ : state) {
        NSFetchRequest request("QVMessage");
        // s cycles from 0 to 99, so consecutive iterations ask for different chats.
        request.setPredicate(chat(s++ % kSessions));
        request.setSortDescriptors({NSSortDescriptor("index", false)});
        request.setFetchLimit(15);
        auto rows = ctx->executeFetchRequest(request);
        // Getting any count but 15 aborts the run, so a wrong predicate can't pass as a fast
        // fetch.
        if (!rows || rows->size() != 15) std::abort();
        // Reads the content of the first row so that the result is used.
        benchmark::DoNotOptimize(rows->front()->valueForKey("content"));
    }
}

// The same with one prepared statement; bind gives the chat's parameter.
void fetchNewest15Raw(benchmark::State& state, const char* sql, const std::function<void(sqlite3_stmt*, int session)>& bind) {
    // A separate connection to the big store's file, opened after bigStore() has built it.
    sqlite3* db = openRaw(bigStore().path);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    int s = 0;
    for (auto _ : state) {
        bind(st, s++ % kSessions);
        int n = 0;
        // Every row's content is copied out, so the raw side also pays for reading values.
        std::vector<std::string> contents;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // In both raw queries, column 4 is content and column 1 is the index.
            contents.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)));
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 1));
            ++n;
        }
        // Reset before the next bind, so the statement runs again from its first row.
        sqlite3_reset(st);
        if (n != 15) std::abort();
        benchmark::DoNotOptimize(contents);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Gives the same id text that BigStore writes for chat s.
std::string sessionId(int s) { return "vovudura-s" + std::to_string(s); }

void BM_FetchNewest15_ObjectStore(benchmark::State& state) {
    // Filters through the to-one relationship on the session's indexed sessionId.
    fetchNewest15(state, [](int s) { return KeyPath("session.sessionId") == sessionId(s); });
}
BENCHMARK(BM_FetchNewest15_ObjectStore)->Unit(benchmark::kMicrosecond);

void BM_FetchNewest15_RawSQLite(benchmark::State& state) {
    fetchNewest15Raw(state,
                     "SELECT m.\"Z_PK\", m.\"index\", m.\"messageId\", m.\"senderId\", m.\"content\", m.\"status\", "
                     "m.\"isOutgoing\", m.\"time\", m.\"session\" FROM \"QVMessage\" m JOIN \"QVSession\" s ON s.\"Z_PK\" = "
                     "m.\"session\" WHERE s.\"sessionId\" = ?1 ORDER BY m.\"index\" DESC LIMIT 15",
                     [](sqlite3_stmt* st, int s) { sqlite3_bind_text(st, 1, sessionId(s).c_str(), -1, SQLITE_TRANSIENT); });
}
BENCHMARK(BM_FetchNewest15_RawSQLite)->Unit(benchmark::kMicrosecond);

// The same fetch given the session object: the (session, index) index then
// yields the rows in order and SQLite reads only 15 of them.
void BM_FetchNewest15BySessionObject_ObjectStore(benchmark::State& state) {
    auto ctx = std::make_shared<NSManagedObjectContext>(bigStore().coordinator);
    // All 100 sessions are fetched once, before timing. Their order doesn't matter, because s
    // reaches every position.
    auto sessions = *ctx->executeFetchRequest(NSFetchRequest("QVSession"));
    // Compares the relationship with the session object itself rather than with its sessionId.
    fetchNewest15(state, [&](int s) { return KeyPath("session") == Value(sessions[s]); });
}
BENCHMARK(BM_FetchNewest15BySessionObject_ObjectStore)->Unit(benchmark::kMicrosecond);

void BM_FetchNewest15BySessionKey_RawSQLite(benchmark::State& state) {
    fetchNewest15Raw(state,
                     "SELECT \"Z_PK\", \"index\", \"messageId\", \"senderId\", \"content\", \"status\", \"isOutgoing\", "
                     "\"time\", \"session\" FROM \"QVMessage\" WHERE \"session\" = ?1 ORDER BY \"index\" DESC LIMIT 15",
                     [](sqlite3_stmt* st, int s) { sqlite3_bind_int64(st, 1, 1 + s); });
}
BENCHMARK(BM_FetchNewest15BySessionKey_RawSQLite)->Unit(benchmark::kMicrosecond);

// Each pair reports an object-store benchmark beside its raw SQLite counterpart.
QD_PEER_RATIO("10,000 messages inserted in one save", "BM_Insert10000_ObjectStore", "raw SQLite",
              "BM_Insert10000_RawSQLite");
QD_PEER_RATIO("newest 15 of 100,000 messages", "BM_FetchNewest15_ObjectStore", "raw SQLite", "BM_FetchNewest15_RawSQLite");
QD_PEER_RATIO("newest 15 of a chat by its object", "BM_FetchNewest15BySessionObject_ObjectStore", "raw SQLite by key",
              "BM_FetchNewest15BySessionKey_RawSQLite");

}  // namespace
