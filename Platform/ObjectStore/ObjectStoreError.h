// Errors of the object store: one domain, a code per kind of failure and the
// store's own message (SQLite's text included where it helps).
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSError.h"

inline constexpr const char* ObjectStoreErrorDomain = "ObjectStore";

enum class ObjectStoreErrorCode : int64_t {
    InvalidModel = 1,         // names, types or inverses of the model do not hold together
    StoreOpenFailed = 2,      // the file cannot be opened or read as a database
    IncompatibleStore = 3,    // the file belongs to another schema and cannot be migrated
    MigrationFailed = 4,      // a migration step failed; the file is left as it was
    MigrationRequired = 5,    // the schema differs and automatic migration is switched off
    NoStore = 6,              // the coordinator has no store (yet)
    InvalidRequest = 7,       // unknown entity or key path, or a value that does not fit
    SQLiteFailure = 8,        // SQLite refused a statement
    DeleteDenied = 9,         // a deny rule kept an object from being deleted
};

inline std::shared_ptr<NSError> objectStoreError(ObjectStoreErrorCode code, std::string message) {
    return NSError::make(ObjectStoreErrorDomain, int64_t(code), std::move(message));
}
