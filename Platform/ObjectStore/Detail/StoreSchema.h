// Creating, checking and migrating the tables of a model in a store file.
#pragma once

#include <string>
#include <vector>

#include "Platform/ObjectStore/NSManagedObjectModel.h"
#include "Platform/ObjectStore/NSPersistentStoreCoordinator.h"

class SQLiteDatabase;

class StoreSchema {
public:
    // Brings the file's schema to the model's (see NSPersistentStoreCoordinator).
    static Status prepare(SQLiteDatabase& db, const NSManagedObjectModel& model, const NSPersistentStoreOptions& options);
    // The highest key ever given out per entity (by entity index).
    static Result<std::vector<int64_t>> highestKeys(SQLiteDatabase& db, const NSManagedObjectModel& model);

    static const char* columnType(NSAttributeType type);
};
