// A prepared SQLite statement: binds values as parameters, steps, and reads
// columns back as typed values.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/ObjectStore/NSAttributeDescription.h"
#include "Platform/Runtime/Value.h"

struct sqlite3_stmt;

class SQLiteStatement {
public:
    explicit SQLiteStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    // Parameters count from 1. A value of a kind SQL cannot hold (array,
    // dictionary, object) answers false and binds nothing.
    bool bind(int index, const Value& v);
    bool bindInt64(int index, int64_t v);
    bool bindNull(int index);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Ready for the next run: rows dropped, parameters cleared.
    void reset();

    bool isNull(int column) const;
    int64_t int64At(int column) const;
    // The column read as a value of the attribute type (nil for NULL).
    Value valueAt(int column, NSAttributeType type) const;

    sqlite3_stmt* handle() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};
