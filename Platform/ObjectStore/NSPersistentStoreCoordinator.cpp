/*
 * Runs the reads and saves of one SQLite store for the contexts that share it. The fetch and save
 * methods take mutex_ and return NoStore until addPersistentStoreAtPath has succeeded. That call
 * finalises the model, prepares the file, seeds one key counter per entity and caches per-entity
 * INSERT text and "t0" column lists, all indexed by entityIndex(). Fetches bind values from
 * parameter 1 and decode rows through readRows, in the column order rowColumns gives: key,
 * attributes by slot, then to-one keys. executeSave writes a whole SaveBatch inside one BEGIN
 * IMMEDIATE transaction and rolls back at the first failure.
 */
#include "Platform/ObjectStore/NSPersistentStoreCoordinator.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "Platform/ObjectStore/Detail/SQLiteDatabase.h"
#include "Platform/ObjectStore/Detail/StoreSchema.h"
#include "Platform/ObjectStore/ObjectStoreError.h"

QD_IMPLEMENT_CLASS(NSPersistentStoreCoordinator)

std::string quoteIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

namespace {
// JSON array text of keys[from, to) for json_each; keys {7, 9, 12} with from 1 and to 3 give
// "[9,12]", and an empty range gives "[]".
std::string keyList(const std::vector<int64_t>& keys, size_t from, size_t to) {
    std::string json = "[";
    for (size_t i = from; i < to; ++i) json += (i > from ? "," : "") + std::to_string(keys[i]);
    return json + "]";
}
// Keys sent per query by fetchRowsWithKeys; 1200 keys run as three queries of 500, 500 and 200.
constexpr size_t kKeysPerQuery = 500;
}  // namespace

NSPersistentStoreCoordinator::NSPersistentStoreCoordinator() = default;
NSPersistentStoreCoordinator::NSPersistentStoreCoordinator(std::shared_ptr<NSManagedObjectModel> model) : model_(std::move(model)) {}
NSPersistentStoreCoordinator::~NSPersistentStoreCoordinator() = default;

// Fails with InvalidModel when there is no model; otherwise returns finalize()'s result, which is
// idempotent, so each open may call it.
Status NSPersistentStoreCoordinator::ensureModel() const {
    if (!model_) return objectStoreError(ObjectStoreErrorCode::InvalidModel, "coordinator without a model");
    return model_->finalize();
}

Status NSPersistentStoreCoordinator::addPersistentStoreAtPath(const std::string& path, const NSPersistentStoreOptions& options) {
    // Runs before the lock is taken; a failure here leaves the coordinator without a store.
    if (auto st = ensureModel(); !st) return st;
    std::lock_guard lock(mutex_);
    // Only one store per coordinator; a second call fails and leaves the open store as it is.
    if (db_) return objectStoreError(ObjectStoreErrorCode::StoreOpenFailed, "the coordinator has a store already");
    auto db = SQLiteDatabase::open(path);
    if (!db) return db.error();
    if (auto st = StoreSchema::prepare(**db, *model_, options); !st) return st;
    // One highest stored key per entity, read after prepare so it reflects the migrated schema;
    // indexed like entities() below.
    auto highest = StoreSchema::highestKeys(**db, *model_);
    if (!highest) return highest.error();
    size_t n = model_->entities().size();
    // Counters start one above the highest stored key, so an entity whose highest key is 41 hands
    // out 42 next. They are atomics so allocateKey needs no lock.
    nextKeys_ = std::make_unique<std::atomic<int64_t>[]>(n);
    for (size_t i = 0; i < n; ++i) nextKeys_[i].store((*highest)[i] + 1);
    insertSQL_.clear();
    for (auto& e : model_->entities()) {
        // Columns are Z_PK, attributes in slot order, then to-one relationships in slot order,
        // with matching parameters; 2 attributes and 1 to-one give ?1 to ?4. executeSave binds the
        // key at ?1 and the values from ?2 in this same order.
        std::string cols = "\"Z_PK\"", params = "?1";
        int i = 1;
        for (auto& a : e->attributes()) {
            cols += ", " + quoteIdentifier(a->name());
            params += ", ?" + std::to_string(++i);
        }
        for (auto* r : e->toOneRelationships()) {
            cols += ", " + quoteIdentifier(r->name());
            params += ", ?" + std::to_string(++i);
        }
        insertSQL_.push_back("INSERT INTO " + quoteIdentifier(e->name()) + " (" + cols + ") VALUES (" + params + ")");
    }
    rowColumnsT0_.clear();
    // Cached so that rowColumns need not rebuild the common "t0" list for every fetch.
    for (auto& e : model_->entities()) rowColumnsT0_.push_back(rowColumns(*e, "t0"));
    // db_ and path_ are set last, so every earlier return leaves db_ null and the opened database
    // is released with the local.
    db_ = std::move(*db);
    path_ = path;
    return Ok{};
}

bool NSPersistentStoreCoordinator::hasStore() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

std::string NSPersistentStoreCoordinator::storePath() const {
    std::lock_guard lock(mutex_);
    return path_;
}

// Works on the path alone and takes no lock. std::filesystem::remove with an error_code reports no
// error for an absent file, so only real failures stop the loop, and the first one is returned.
Status NSPersistentStoreCoordinator::destroyPersistentStoreAtPath(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ec;
        std::filesystem::remove(path + suffix, ec);
        if (ec) return objectStoreError(ObjectStoreErrorCode::StoreOpenFailed, "cannot remove " + path + suffix + ": " + ec.message());
    }
    return Ok{};
}

// fetch_add returns the old value and increments atomically, so concurrent callers get different
// keys. Needs a successful addPersistentStoreAtPath: nextKeys_ is null before it.
int64_t NSPersistentStoreCoordinator::allocateKey(const NSEntityDescription& entity) {
    return nextKeys_[entity.entityIndex()].fetch_add(1);
}

std::string NSPersistentStoreCoordinator::rowColumns(const NSEntityDescription& e, const std::string& alias) const {
    // The cached list is used only for alias "t0" and an index inside the cache; other aliases are
    // built each time, e.g. "t1" with one attribute "name" gives t1."Z_PK", t1."name".
    if (alias == "t0" && e.entityIndex() < rowColumnsT0_.size()) return rowColumnsT0_[e.entityIndex()];
    std::string out = alias + ".\"Z_PK\"";
    for (auto& a : e.attributes()) out += ", " + alias + "." + quoteIdentifier(a->name());
    for (auto* r : e.toOneRelationships()) out += ", " + alias + "." + quoteIdentifier(r->name());
    return out;
}

namespace {
// Steps the statement to its end, reading column 0 as the key, the next nA columns as values typed
// by each attribute, then nO to-one keys. Rows are appended to out, which lets fetchRowsWithKeys
// carry its result through each chunk. The statement is reset on both success and failure.
Result<std::vector<NSPersistentStoreCoordinator::StoredRow>> readRows(SQLiteDatabase& db, SQLiteStatement& s,
                                                                      const NSEntityDescription& e,
                                                                      std::vector<NSPersistentStoreCoordinator::StoredRow> out = {}) {
    int rc;
    size_t nA = e.attributes().size(), nO = e.toOneRelationships().size();
    while ((rc = s.step()) == SQLITE_ROW) {
        NSPersistentStoreCoordinator::StoredRow row;
        row.key = s.int64At(0);
        row.values.reserve(nA);
        for (size_t i = 0; i < nA; ++i) row.values.push_back(s.valueAt(int(1 + i), e.attributes()[i]->attributeType()));
        row.toOnes.resize(nO);
        for (size_t i = 0; i < nO; ++i) row.toOnes[i] = s.int64At(int(1 + nA + i));
        out.push_back(std::move(row));
    }
    // Any end other than SQLITE_DONE is a failure; the connection's error is read before the
    // reset.
    if (rc != SQLITE_DONE) {
        auto err = db.lastError("fetch");
        s.reset();
        return err;
    }
    s.reset();
    return out;
}
}  // namespace

// The caller's SQL must select the columns of rowColumns for the entity in that order, or readRows
// misreads them; binds fill ?1, ?2 and so on.
Result<std::vector<NSPersistentStoreCoordinator::StoredRow>> NSPersistentStoreCoordinator::fetchRows(
    const NSEntityDescription& entity, const std::string& sql, const std::vector<Value>& binds) {
    std::lock_guard lock(mutex_);
    if (!db_) return objectStoreError(ObjectStoreErrorCode::NoStore, "no store");
    db_->trimCache();
    auto st = db_->prepare(sql);
    if (!st) return st.error();
    // A value that cannot be bound resets the statement before the error is returned, so no
    // half-bound statement is left behind.
    for (size_t i = 0; i < binds.size(); ++i)
        if (!(*st)->bind(int(i + 1), binds[i])) {
            (*st)->reset();
            return objectStoreError(ObjectStoreErrorCode::InvalidRequest, "value of a kind SQL cannot hold");
        }
    return readRows(*db_, **st, entity);
}

// Empty keys return no rows and run no query. Each chunk passes its keys as one JSON text
// parameter, so the SQL text is the same for every chunk. Keys with no row simply yield nothing,
// and rows come back in the order the query returns them, not in key order.
Result<std::vector<NSPersistentStoreCoordinator::StoredRow>> NSPersistentStoreCoordinator::fetchRowsWithKeys(
    const NSEntityDescription& entity, const std::vector<int64_t>& keys) {
    std::lock_guard lock(mutex_);
    if (!db_) return objectStoreError(ObjectStoreErrorCode::NoStore, "no store");
    db_->trimCache();
    const std::string sql = "SELECT " + rowColumns(entity, "t0") + " FROM " + quoteIdentifier(entity.name()) +
                            " t0 WHERE t0.\"Z_PK\" IN (SELECT value FROM json_each(?1))";
    std::vector<StoredRow> rows;
    for (size_t from = 0; from < keys.size(); from += kKeysPerQuery) {
        auto st = db_->prepare(sql);
        if (!st) return st.error();
        (*st)->bind(1, Value(keyList(keys, from, std::min(keys.size(), from + kKeysPerQuery))));
        // rows is moved in and back out, so each chunk appends without copying earlier rows.
        auto r = readRows(*db_, **st, entity, std::move(rows));
        if (!r) return r.error();
        rows = std::move(*r);
    }
    return rows;
}

// Reads column 0 of every row as a 64-bit integer; other columns are ignored.
Result<std::vector<int64_t>> NSPersistentStoreCoordinator::fetchIntegers(const std::string& sql, const std::vector<Value>& binds) {
    std::lock_guard lock(mutex_);
    if (!db_) return objectStoreError(ObjectStoreErrorCode::NoStore, "no store");
    db_->trimCache();
    auto st = db_->prepare(sql);
    if (!st) return st.error();
    SQLiteStatement& s = **st;
    for (size_t i = 0; i < binds.size(); ++i)
        if (!s.bind(int(i + 1), binds[i])) {
            s.reset();
            return objectStoreError(ObjectStoreErrorCode::InvalidRequest, "value of a kind SQL cannot hold");
        }
    std::vector<int64_t> out;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) out.push_back(s.int64At(0));
    if (rc != SQLITE_DONE) {
        auto err = db_->lastError("fetch");
        s.reset();
        return err;
    }
    s.reset();
    return out;
}

// Applies inserts, then updates, join changes, deletes and finally the per-entity key maxima, so
// that updates and join rows of the batch find rows inserted earlier in it.
Status NSPersistentStoreCoordinator::executeSave(const SaveBatch& batch) {
    std::lock_guard lock(mutex_);
    if (!db_) return objectStoreError(ObjectStoreErrorCode::NoStore, "no store");
    db_->trimCache();
    SQLiteDatabase& db = *db_;
    // For statements that return no rows: SQLITE_ROW counts as a failure just like an error code.
    auto stepOnce = [&](SQLiteStatement& s, const char* what) -> Status {
        int rc = s.step();
        if (rc != SQLITE_DONE) {
            auto err = db.lastError(what);
            s.reset();
            return err;
        }
        s.reset();
        return Ok{};
    };
    // Binds values and then to-one keys from parameter first and returns the next free index. With
    // onlyDirty, dirty holds one flag per attribute followed by one per to-one. For 3 attributes
    // and 1 to-one with dirty {0,1,0,1} and first 1, it binds attribute 1 at ?1 and the to-one at
    // ?2, then returns 3. A to-one key of 0 is bound as NULL.
    auto bindRow = [&](SQLiteStatement& s, int first, const SaveBatch::Row& row, bool onlyDirty) -> int {
        int i = first;
        size_t nA = row.values->size();
        for (size_t a = 0; a < nA; ++a)
            if (!onlyDirty || (*row.dirty)[a]) s.bind(i++, (*row.values)[a]);
        for (size_t o = 0; o < row.toOnes->size(); ++o) {
            if (onlyDirty && !(*row.dirty)[nA + o]) continue;
            int64_t k = (*row.toOnes)[o];
            if (k) s.bindInt64(i++, k);
            else s.bindNull(i++);
        }
        return i;
    };
    auto body = [&]() -> Status {
        // Highest key inserted per entity in this batch; 0 marks an entity with no insert.
        std::vector<int64_t> maxInserted(model_->entities().size(), 0);
        for (auto& row : batch.inserts) {
            auto st = db.prepare(insertSQL_[row.entity->entityIndex()]);
            if (!st) return st.error();
            (*st)->bindInt64(1, row.key);
            bindRow(**st, 2, row, false);
            if (auto r = stepOnce(**st, "insert"); !r) return r;
            maxInserted[row.entity->entityIndex()] = std::max(maxInserted[row.entity->entityIndex()], row.key);
        }
        for (auto& row : batch.updates) {
            const auto& e = *row.entity;
            // The SET list is built from the dirty flags, so the text depends on what changed;
            // with 2 attributes and dirty {1,0,1} it reads SET "a0" = ?1, "r0" = ?2 WHERE "Z_PK" =
            // ?3, using the real names.
            std::string sql = "UPDATE " + quoteIdentifier(e.name()) + " SET ";
            int i = 0;
            size_t nA = e.attributes().size();
            for (size_t a = 0; a < row.dirty->size(); ++a) {
                if (!(*row.dirty)[a]) continue;
                const std::string& name = a < nA ? e.attributes()[a]->name() : e.toOneRelationships()[a - nA]->name();
                sql += (i ? ", " : "") + quoteIdentifier(name) + " = ?" + std::to_string(i + 1);
                ++i;
            }
            // A row with no dirty column is skipped and runs no statement.
            if (i == 0) continue;
            sql += " WHERE \"Z_PK\" = ?" + std::to_string(i + 1);
            auto st = db.prepare(sql);
            if (!st) return st.error();
            int next = bindRow(**st, 1, row, true);
            (*st)->bindInt64(next, row.key);
            // A row deleted meanwhile by another context stays deleted.
            if (auto r = stepOnce(**st, "update"); !r) return r;
        }
        // Adding uses INSERT OR IGNORE, so an existing pair is no error; removing a missing pair
        // deletes nothing and is no error either.
        for (auto& j : batch.joins) {
            std::string t = quoteIdentifier(*j.table);
            auto st = db.prepare(j.add ? "INSERT OR IGNORE INTO " + t + " (\"Z_SRC\", \"Z_DST\") VALUES (?1, ?2)"
                                       : "DELETE FROM " + t + " WHERE \"Z_SRC\" = ?1 AND \"Z_DST\" = ?2");
            if (!st) return st.error();
            (*st)->bindInt64(1, j.source);
            (*st)->bindInt64(2, j.destination);
            if (auto r = stepOnce(**st, "relate"); !r) return r;
        }
        for (auto& [e, key] : batch.deletes) {
            auto st = db.prepare("DELETE FROM " + quoteIdentifier(e->name()) + " WHERE \"Z_PK\" = ?1");
            if (!st) return st.error();
            (*st)->bindInt64(1, key);
            if (auto r = stepOnce(**st, "delete"); !r) return r;
        }
        // The upsert keeps the larger of the stored and the new maximum, so the value recorded for
        // an entity never goes down.
        for (size_t i = 0; i < maxInserted.size(); ++i) {
            if (!maxInserted[i]) continue;
            auto st = db.prepare(
                "INSERT INTO \"Z_PRIMARYKEY\" (\"Z_ENTITY\", \"Z_MAX\") VALUES (?1, ?2) "
                "ON CONFLICT(\"Z_ENTITY\") DO UPDATE SET \"Z_MAX\" = max(\"Z_MAX\", excluded.\"Z_MAX\")");
            if (!st) return st.error();
            (*st)->bind(1, Value(model_->entities()[i]->name()));
            (*st)->bindInt64(2, maxInserted[i]);
            if (auto r = stepOnce(**st, "keys"); !r) return r;
        }
        return Ok{};
    };
    // IMMEDIATE takes the write lock at the start, before any statement runs.
    if (auto st = db.exec("BEGIN IMMEDIATE"); !st) return st;
    Status result = body();
    if (result) {
        result = db.exec("COMMIT");
    }
    // A failure of the body or of COMMIT rolls back; ROLLBACK's own result is ignored and the
    // first error is returned.
    if (!result) db.exec("ROLLBACK");
    return result;
}
