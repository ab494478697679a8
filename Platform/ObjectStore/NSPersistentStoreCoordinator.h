// The store of one model on one SQLite file (WAL journal, foreign keys on).
// Thread-safe: contexts of every thread share one coordinator, which
// serialises their reads and saves on its one connection.
//
// Opening creates the schema of a new file, or checks the file's recorded
// schema and version against the model's and migrates it (new entities,
// attributes and relationships added, removed ones dropped, numeric types
// converted) in one transaction. A store that cannot be opened or migrated is
// reported and left exactly as it was; deciding to delete it is the caller's.
//
// One coordinator per file: primary keys are handed out from counters that the
// coordinator reads when it opens the store.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/ObjectStore/NSManagedObjectModel.h"
#include "Platform/Runtime/NSError.h"

class SQLiteDatabase;

struct NSPersistentStoreOptions {
    // A store written by an older schema is migrated on open (both must be on).
    bool migratePersistentStoresAutomatically = true;
    bool inferMappingModelAutomatically = true;
};

class NSPersistentStoreCoordinator : public NSObject {
    QD_CLASS(NSPersistentStoreCoordinator, NSObject)
public:
    NSPersistentStoreCoordinator();
    explicit NSPersistentStoreCoordinator(std::shared_ptr<NSManagedObjectModel> model);
    ~NSPersistentStoreCoordinator() override;

    const std::shared_ptr<NSManagedObjectModel>& managedObjectModel() const { return model_; }

    // Opens (creating or migrating) the store file; the folder must exist. On an
    // error nothing is attached and the file is unchanged.
    Status addPersistentStoreAtPath(const std::string& path, const NSPersistentStoreOptions& options = {});
    bool hasStore() const;
    std::string storePath() const;
    // Removes a store file together with its journal files ("-wal", "-shm"), so
    // that a new store can be made at the path. Missing files are no error.
    static Status destroyPersistentStoreAtPath(const std::string& path);

    // ---- For the contexts of this store.
    struct StoredRow {
        int64_t key = 0;
        std::vector<Value> values;    // by attribute slot
        std::vector<int64_t> toOnes;  // by to-one slot, 0 for none
    };
    struct SaveBatch {
        struct Row {
            const NSEntityDescription* entity;
            int64_t key;
            const std::vector<Value>* values;
            const std::vector<int64_t>* toOnes;
            const std::vector<bool>* dirty;  // updates only
        };
        struct JoinRow {
            const std::string* table;
            int64_t source, destination;
            bool add;
        };
        std::vector<Row> inserts, updates;
        std::vector<std::pair<const NSEntityDescription*, int64_t>> deletes;
        std::vector<JoinRow> joins;
    };
    // A primary key for a new object of the entity; never the same twice.
    int64_t allocateKey(const NSEntityDescription& entity);
    // The columns of a row as fetchRows reads them, for the given table alias.
    std::string rowColumns(const NSEntityDescription& entity, const std::string& alias) const;
    Result<std::vector<StoredRow>> fetchRows(const NSEntityDescription& entity, const std::string& sql,
                                             const std::vector<Value>& binds);
    Result<std::vector<StoredRow>> fetchRowsWithKeys(const NSEntityDescription& entity, const std::vector<int64_t>& keys);
    // The integers of the first column of every row (keys, counts).
    Result<std::vector<int64_t>> fetchIntegers(const std::string& sql, const std::vector<Value>& binds);
    // Writes a batch in one transaction; all or nothing.
    Status executeSave(const SaveBatch& batch);

private:
    Status ensureModel() const;
    std::shared_ptr<NSManagedObjectModel> model_;
    mutable std::mutex mutex_;
    std::unique_ptr<SQLiteDatabase> db_;
    std::string path_;
    std::unique_ptr<std::atomic<int64_t>[]> nextKeys_;
    std::vector<std::string> insertSQL_;
    std::vector<std::string> rowColumnsT0_;  // rowColumns(entity, "t0"), made once
};

// SQL text of an identifier taken from the model (always quoted).
std::string quoteIdentifier(const std::string& name);
