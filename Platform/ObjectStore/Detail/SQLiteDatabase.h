// One SQLite connection with a cache of prepared statements. Not thread-safe by
// itself: the coordinator serialises every use.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/ObjectStore/Detail/SQLiteStatement.h"
#include "Platform/Runtime/NSError.h"

struct sqlite3;

// User-info key of store errors that carries SQLite's extended result code.
inline constexpr const char* kSQLiteCodeKey = "SQLiteCode";

class SQLiteDatabase {
public:
    // Opens (creating when missing) the file; WAL journal, foreign keys on, the
    // text folding function registered.
    static Result<std::unique_ptr<SQLiteDatabase>> open(const std::string& path);
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    // Runs statements without parameters: only text made by the store itself
    // (schema, pragmas, transactions), never values.
    Status exec(const std::string& sql);
    // A cached statement, reset and ready to bind. Owned by the cache and valid
    // until the next trimCache().
    Result<SQLiteStatement*> prepare(const std::string& sql);
    // Drops the cache when it grew too large; called between operations, when no
    // statement is in use.
    void trimCache();
    // Runs a statement with bound parameters to completion.
    Status run(const std::string& sql, const std::vector<Value>& binds);
    // The error for the last failed call, with the given context.
    std::shared_ptr<NSError> lastError(const std::string& what) const;
    int changes() const;
    sqlite3* handle() const { return db_; }

private:
    explicit SQLiteDatabase(sqlite3* db) : db_(db) {}
    sqlite3* db_;
    std::unordered_map<std::string, std::unique_ptr<SQLiteStatement>> cache_;
};

// A save refused because a row refers to a row that does not exist.
bool isForeignKeyFailure(const std::shared_ptr<NSError>& error);
