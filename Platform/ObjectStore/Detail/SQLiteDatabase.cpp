#include "Platform/ObjectStore/Detail/SQLiteDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "Platform/ObjectStore/Detail/TextFolding.h"
#include "Platform/ObjectStore/ObjectStoreError.h"

namespace {
constexpr size_t kStatementCacheLimit = 256;
}

Result<std::unique_ptr<SQLiteDatabase>> SQLiteDatabase::open(const std::string& path) {
    // A new store is private to the user: made 0600 before SQLite opens it, whatever the
    // umask (SQLite gives its journal and WAL files the database file's mode).
    if (!path.empty() && path != ":memory:") {
        // Only the file's creation with mode 0600 matters here; if this open fails,
        // sqlite3_open_v2 below is left to report the error.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails; that handle gives the more
        // specific message and must still be closed.
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return objectStoreError(ObjectStoreErrorCode::StoreOpenFailed, "cannot open store \"" + path + "\": " + msg);
    }
    // The connection is owned from here on, so every early return below closes it through the
    // destructor.
    std::unique_ptr<SQLiteDatabase> out(new SQLiteDatabase(db));
    // Extended codes let lastError record SQLITE_CONSTRAINT_FOREIGNKEY rather than plain
    // SQLITE_CONSTRAINT, and isForeignKeyFailure compares against exactly that code.
    sqlite3_extended_result_codes(db, 1);
    // Another connection on the same file (a second process) may hold the write
    // lock for a moment; wait for it instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    if (!registerTextFolding(db))
        return objectStoreError(ObjectStoreErrorCode::StoreOpenFailed, "cannot register text folding");
    // The first statement reads the header: a file that is no database fails here.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON", "PRAGMA synchronous=NORMAL"}) {
        auto st = out->exec(pragma);
        if (!st)
            return objectStoreError(ObjectStoreErrorCode::StoreOpenFailed,
                                    "cannot open store \"" + path + "\": " + st.error()->localizedDescription());
    }
    return out;
}

SQLiteDatabase::~SQLiteDatabase() {
    // Statements are finalized first; otherwise sqlite3_close_v2 would leave the connection open
    // until they were finalized.
    cache_.clear();
    sqlite3_close_v2(db_);
}

Status SQLiteDatabase::exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return lastError("exec");
    return Ok{};
}

Result<SQLiteStatement*> SQLiteDatabase::prepare(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        // The same SQL text always yields the same object. A statement must therefore be finished
        // before its text is prepared again, because this reset drops any remaining rows and
        // bindings of the earlier use.
        it->second->reset();
        return it->second.get();
    }
    sqlite3_stmt* stmt = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused for a long
    // time.
    if (sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return lastError("prepare");
    }
    auto [pos, _] = cache_.emplace(sql, std::make_unique<SQLiteStatement>(stmt));
    return pos->second.get();
}

void SQLiteDatabase::trimCache() {
    // The whole cache is dropped, not trimmed entry by entry; every pointer handed out by
    // prepare() dangles after this.
    if (cache_.size() > kStatementCacheLimit) cache_.clear();
}

Status SQLiteDatabase::run(const std::string& sql, const std::vector<Value>& binds) {
    auto st = prepare(sql);
    if (!st) return st.error();
    SQLiteStatement& s = **st;
    // binds[0] goes to ?1, binds[1] to ?2, and so on.
    for (size_t i = 0; i < binds.size(); ++i)
        if (!s.bind(int(i + 1), binds[i]))
            return objectStoreError(ObjectStoreErrorCode::InvalidRequest, "value of a kind SQL cannot hold");
    int rc = s.step();
    while (rc == SQLITE_ROW) rc = s.step();
    if (rc != SQLITE_DONE) {
        // The error is taken before the reset, so it describes the step that failed.
        auto err = lastError("run");
        s.reset();
        return err;
    }
    s.reset();
    return Ok{};
}

std::shared_ptr<NSError> SQLiteDatabase::lastError(const std::string& what) const {
    int code = sqlite3_extended_errcode(db_);
    // Gives text such as "run: <SQLite message> (<extended code>)", with the code also stored
    // under kSQLiteCodeKey.
    std::string message = what + ": " + sqlite3_errmsg(db_) + " (" + std::to_string(code) + ")";
    return NSError::errorWithDomainCodeUserInfo(
        ObjectStoreErrorDomain, int64_t(ObjectStoreErrorCode::SQLiteFailure),
        Value::dictionary({{NSLocalizedDescriptionKey, Value(message)}, {kSQLiteCodeKey, Value(code)}}));
}

bool isForeignKeyFailure(const std::shared_ptr<NSError>& error) {
    return error && error->domain() == ObjectStoreErrorDomain &&
           error->userInfo()[kSQLiteCodeKey].intValue() == SQLITE_CONSTRAINT_FOREIGNKEY;
}

int SQLiteDatabase::changes() const { return sqlite3_changes(db_); }
