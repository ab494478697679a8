/*
 * Wraps one prepared statement and finalizes it on destruction. bind() maps each Value kind to a
 * SQLite storage class, and step() and reset() drive execution. valueAt() converts a column back
 * using the attribute type the caller passes, so a read follows the model rather than whatever
 * SQLite happened to store.
 */
#include "Platform/ObjectStore/Detail/SQLiteStatement.h"

#include <sqlite3.h>

SQLiteStatement::~SQLiteStatement() { sqlite3_finalize(stmt_); }

bool SQLiteStatement::bind(int index, const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Nil:
    case Value::Kind::Null: return sqlite3_bind_null(stmt_, index) == SQLITE_OK;
    case Value::Kind::Bool:
    // Bool and Int share the integer path; valueAt reads any nonzero integer back as true.
    case Value::Kind::Int: return sqlite3_bind_int64(stmt_, index, v.longLongValue()) == SQLITE_OK;
    // The cast keeps the bits: a value of 2^63 or more is stored as a negative integer, e.g.
    // 2^64−1 as −1.
    case Value::Kind::UInt: return sqlite3_bind_int64(stmt_, index, int64_t(v.unsignedLongLongValue())) == SQLITE_OK;
    case Value::Kind::Double: return sqlite3_bind_double(stmt_, index, v.doubleValue()) == SQLITE_OK;
    // Dates are stored as seconds since 1970, the same number valueAt wraps back into a Date.
    case Value::Kind::Date: return sqlite3_bind_double(stmt_, index, v.dateValue().timeIntervalSince1970) == SQLITE_OK;
    case Value::Kind::String: {
        auto& s = v.stringValue();
        // SQLITE_TRANSIENT: the statement keeps its own copy, whatever happens to v.
        return sqlite3_bind_text64(stmt_, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    }
    case Value::Kind::Data: {
        // SQLITE_TRANSIENT makes SQLite copy the bytes here as well, so the blob need not outlive
        // this call.
        auto& b = *v.dataPtr();
        return sqlite3_bind_blob64(stmt_, index, b.data(), b.size(), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: return false;
    }
}

bool SQLiteStatement::bindInt64(int index, int64_t v) { return sqlite3_bind_int64(stmt_, index, v) == SQLITE_OK; }

bool SQLiteStatement::bindNull(int index) { return sqlite3_bind_null(stmt_, index) == SQLITE_OK; }

int SQLiteStatement::step() { return sqlite3_step(stmt_); }

void SQLiteStatement::reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps bindings, so they are cleared to NULL as well; a later run that binds
    // fewer parameters does not pick up old values.
    sqlite3_clear_bindings(stmt_);
}

bool SQLiteStatement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

int64_t SQLiteStatement::int64At(int column) const { return sqlite3_column_int64(stmt_, column); }

Value SQLiteStatement::valueAt(int column, NSAttributeType type) const {
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return Value();
    switch (type) {
    // The value is narrowed to 32 bits: a stored 4294967297 reads back as 1.
    case NSAttributeType::Integer32: return Value(int64_t(int32_t(sqlite3_column_int64(stmt_, column))));
    case NSAttributeType::Integer64: return Value(int64_t(sqlite3_column_int64(stmt_, column)));
    case NSAttributeType::Double: return Value(sqlite3_column_double(stmt_, column));
    case NSAttributeType::Boolean: return Value(sqlite3_column_int64(stmt_, column) != 0);
    case NSAttributeType::Date: return Value(Date{sqlite3_column_double(stmt_, column)});
    case NSAttributeType::String: {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        // The length is read after the text pointer, as SQLite expects. Because it comes from
        // column_bytes, text with embedded zero bytes is kept whole.
        int n = sqlite3_column_bytes(stmt_, column);
        return Value(std::string(p ? p : "", size_t(n)));
    }
    case NSAttributeType::Binary: {
        auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
        int n = sqlite3_column_bytes(stmt_, column);
        // A zero-length blob comes back as a null pointer with n equal to 0, which gives empty
        // Bytes.
        return Value(Bytes(p, p + n));
    }
    }
    // Reached only for a type value outside the enumerators handled above.
    return Value();
}
