/*
 * Brings a SQLite file in line with an object model when a store opens. prepare() reads the table
 * list: an empty file gets every table, index and the metadata rows. A file holding Z_METADATA and
 * Z_PRIMARYKEY has its recorded model version and JSON schema checked against the model. With an
 * equal schema, only indexes and the version are refreshed; otherwise, when options allow,
 * migrate() extends or rebuilds tables, drops vanished ones and checks foreign keys. Each of these
 * paths runs inside one transaction, and highestKeys() gives the largest primary key already used
 * per entity.
 */
#include "Platform/ObjectStore/Detail/StoreSchema.h"

#include <set>

#include "Platform/ObjectStore/Detail/SQLiteDatabase.h"
#include "Platform/ObjectStore/ObjectStoreError.h"
#include "Platform/Runtime/JSON.h"

#include <sqlite3.h>

namespace {

constexpr const char* kMetadataTable = "\"Z_METADATA\"";
constexpr const char* kPrimaryKeyTable = "\"Z_PRIMARYKEY\"";
// Indexes made here all carry this prefix, so ensureIndexes can drop stale ones of its own and
// leave every other index alone.
constexpr const char* kIndexPrefix = "Z_IDX_";

std::string q(const std::string& s) { return quoteIdentifier(s); }

std::shared_ptr<NSError> failure(ObjectStoreErrorCode code, const std::string& message) {
    return objectStoreError(code, message);
}

// Deleting the destination row sets this column to NULL. Checks wait until commit, so within a
// transaction rows may be written in any order.
std::string toOneColumnDDL(const NSRelationshipDescription& r) {
    return q(r.name()) + " INTEGER REFERENCES " + q(r.destinationEntity()->name()) +
           "(\"Z_PK\") ON DELETE SET NULL DEFERRABLE INITIALLY DEFERRED";
}

std::string tableDDL(const NSEntityDescription& e, const std::string& table) {
    // "Z_PK" INTEGER PRIMARY KEY makes the key the table's rowid.
    std::string sql = "CREATE TABLE " + q(table) + " (\"Z_PK\" INTEGER PRIMARY KEY";
    for (auto& a : e.attributes()) sql += ", " + q(a->name()) + " " + StoreSchema::columnType(a->attributeType());
    for (auto* r : e.toOneRelationships()) sql += ", " + toOneColumnDDL(*r);
    return sql + ")";
}

// Each row links one source row (Z_SRC) to one destination row (Z_DST), and deleting either side
// deletes the link. The primary key on the pair refuses duplicate links, and WITHOUT ROWID stores
// rows in that key's order.
std::string joinDDL(const NSRelationshipDescription& owner) {
    auto fk = [](const NSEntityDescription* e) {
        return " INTEGER NOT NULL REFERENCES " + q(e->name()) + "(\"Z_PK\") ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED";
    };
    return "CREATE TABLE " + q(owner.joinTable()) + " (\"Z_SRC\"" + fk(owner.entity()) + ", \"Z_DST\"" +
           fk(owner.destinationEntity()) + ", PRIMARY KEY (\"Z_SRC\", \"Z_DST\")) WITHOUT ROWID";
}

struct IndexDef {
    std::string name;
    std::string sql;
};

// Every to-one column (to-many loads, joins, deletes of the parent), attributes
// marked indexed, the model's fetch indexes, and the reverse side of join tables.
std::vector<IndexDef> wantedIndexes(const NSManagedObjectModel& model) {
    std::vector<IndexDef> out;
    std::set<std::string> names;
    auto add = [&](const std::string& table, const std::vector<std::string>& cols) {
        // The name is built from the table and columns: table "Tag_Items" with {"Z_DST", "Z_SRC"}
        // gives "Z_IDX_Tag_Items.Z_DST.Z_SRC". A second request for the same columns, such as a
        // fetch index on a to-one column, is skipped.
        std::string name = kIndexPrefix + table;
        std::string list;
        for (auto& c : cols) {
            name += "." + c;
            list += (list.empty() ? "" : ", ") + q(c);
        }
        if (names.insert(name).second)
            out.push_back({name, "CREATE INDEX IF NOT EXISTS " + q(name) + " ON " + q(table) + " (" + list + ")"});
    };
    for (auto& e : model.entities()) {
        for (auto& keys : e->fetchIndexes()) add(e->name(), keys);
        for (auto* r : e->toOneRelationships()) add(e->name(), {r->name()});
        for (auto& a : e->attributes())
            if (a->isIndexed()) add(e->name(), {a->name()});
        for (auto* r : e->toManyRelationships())
            if (r->usesJoinTable() && r->ownsJoinTable()) add(r->joinTable(), {"Z_DST", "Z_SRC"});
    }
    return out;
}

Result<std::vector<std::string>> stringColumn(SQLiteDatabase& db, const std::string& sql) {
    auto st = db.prepare(sql);
    if (!st) return st.error();
    std::vector<std::string> out;
    int rc;
    while ((rc = (*st)->step()) == SQLITE_ROW) out.push_back((*st)->valueAt(0, NSAttributeType::String).stringValue());
    (*st)->reset();
    if (rc != SQLITE_DONE) return db.lastError("read schema");
    return out;
}

Status ensureIndexes(SQLiteDatabase& db, const NSManagedObjectModel& model) {
    // Existing indexes are listed first so that only stale prefixed ones are dropped. The wanted
    // ones are then issued with IF NOT EXISTS, which leaves present indexes untouched.
    auto existing = stringColumn(db, "SELECT name FROM sqlite_master WHERE type = 'index'");
    if (!existing) return existing.error();
    auto wanted = wantedIndexes(model);
    std::set<std::string> wantedNames;
    for (auto& w : wanted) wantedNames.insert(w.name);
    for (auto& name : *existing)
        if (name.rfind(kIndexPrefix, 0) == 0 && !wantedNames.count(name))
            if (auto st = db.exec("DROP INDEX " + q(name)); !st) return st;
    for (auto& w : wanted)
        if (auto st = db.exec(w.sql); !st) return st;
    return Ok{};
}

Status writeMetadata(SQLiteDatabase& db, const NSManagedObjectModel& model) {
    // Z_KEY is the primary key, so INSERT OR REPLACE overwrites the earlier row and the table
    // keeps one row per key.
    const std::string sql = std::string("INSERT OR REPLACE INTO ") + kMetadataTable + " (\"Z_KEY\", \"Z_VALUE\") VALUES (?1, ?2)";
    if (auto st = db.run(sql, {Value("modelVersion"), Value(model.versionNumber())}); !st) return st;
    // The schema is stored as JSON so that a later open can compare it with the model's
    // schemaDescription().
    return db.run(sql, {Value("schema"), Value(JSON::write(model.schemaDescription()))});
}

Status createStore(SQLiteDatabase& db, const NSManagedObjectModel& model) {
    std::vector<std::string> ddl = {
        std::string("CREATE TABLE ") + kMetadataTable + " (\"Z_KEY\" TEXT PRIMARY KEY, \"Z_VALUE\")",
        std::string("CREATE TABLE ") + kPrimaryKeyTable + " (\"Z_ENTITY\" TEXT PRIMARY KEY, \"Z_MAX\" INTEGER NOT NULL)",
    };
    for (auto& e : model.entities()) ddl.push_back(tableDDL(*e, e->name()));
    for (auto& e : model.entities())
        for (auto* r : e->toManyRelationships())
            if (r->usesJoinTable() && r->ownsJoinTable()) ddl.push_back(joinDDL(*r));
    for (auto& sql : ddl)
        if (auto st = db.exec(sql); !st) return st;
    if (auto st = ensureIndexes(db, model); !st) return st;
    return writeMetadata(db, model);
}

bool isNumericType(const std::string& t) {
    return t == "integer32" || t == "integer64" || t == "double" || t == "boolean";
}

// The column of an old numeric type read as the new one.
std::string convertedColumn(const std::string& column, const std::string& from, NSAttributeType to) {
    std::string c = q(column);
    // Any nonzero value becomes 1 and NULL stays NULL: 2.5 becomes 1 and 0 stays 0.
    if (to == NSAttributeType::Boolean && from != "boolean") return "CASE WHEN " + c + " IS NULL THEN NULL ELSE (" + c + " != 0) END";
    if ((to == NSAttributeType::Integer32 || to == NSAttributeType::Integer64) && from == "double")
        return "CAST(" + c + " AS INTEGER)";
    if (to == NSAttributeType::Double && from != "double") return "CAST(" + c + " AS REAL)";
    // Covers integer32 to integer64 and back, and boolean to an integer type; the stored numbers
    // are kept as they are.
    return c;
}

// Compares the recorded attributes and to-ones of one entity with the model. A numeric type change
// or a dropped attribute or to-one forces a rebuild of the table. Additions alone are handled with
// ALTER TABLE ADD COLUMN. A non-numeric type change, a change of kind or a new destination fails
// the migration.
Status migrateEntity(SQLiteDatabase& db, const NSEntityDescription& e, const Value& stored) {
    const Value storedAttrs = stored["attributes"];
    const Value storedToOnes = stored["toOne"];
    auto storedAttrType = [&](const std::string& name) -> std::optional<std::string> {
        auto v = storedAttrs[name];
        return v.isString() ? std::optional<std::string>(v.stringValue()) : std::nullopt;
    };
    auto storedToOneDest = [&](const std::string& name) -> std::optional<std::string> {
        auto v = storedToOnes[name];
        return v.isString() ? std::optional<std::string>(v.stringValue()) : std::nullopt;
    };
    const std::string where = e.name() + ".";
    bool rebuild = false;
    auto& storedAttrDict = storedAttrs.dictionaryPtr();
    auto& storedToOneDict = storedToOnes.dictionaryPtr();
    // Both recorded dictionaries are needed; without them nothing can be compared.
    if (!storedAttrDict || !storedToOneDict)
        return failure(ObjectStoreErrorCode::IncompatibleStore, "recorded schema of " + e.name() + " unreadable");
    for (auto& [name, typeValue] : *storedAttrDict) {
        const std::string& type = typeValue.stringValue();
        if (auto* a = e.attributeNamed(name)) {
            std::string now = attributeTypeName(a->attributeType());
            if (now == type) continue;
            if (!isNumericType(now) || !isNumericType(type))
                return failure(ObjectStoreErrorCode::MigrationFailed,
                               "cannot convert " + where + name + " from " + type + " to " + now);
            rebuild = true;
        } else if (e.relationshipNamed(name)) {
            return failure(ObjectStoreErrorCode::MigrationFailed, where + name + " changed from attribute to relationship");
        } else {
            rebuild = true;  // dropped
        }
    }
    for (auto& [name, destValue] : *storedToOneDict) {
        auto* r = e.relationshipNamed(name);
        if (r && !r->isToMany()) {
            if (r->destinationEntity()->name() != destValue.stringValue())
                return failure(ObjectStoreErrorCode::MigrationFailed, where + name + " changed its destination");
        } else if (r || e.attributeNamed(name)) {
            return failure(ObjectStoreErrorCode::MigrationFailed, where + name + " changed its kind");
        } else {
            rebuild = true;
        }
    }
    // Without a rebuild the table only grows: each attribute and to-one the record lacks gets a
    // new column.
    if (!rebuild) {
        for (auto& a : e.attributes()) {
            if (storedAttrType(a->name())) continue;
            if (auto st = db.exec("ALTER TABLE " + q(e.name()) + " ADD COLUMN " + q(a->name()) + " " +
                                  StoreSchema::columnType(a->attributeType()));
                !st)
                return st;
            // ADD COLUMN leaves existing rows NULL, so a non-nil default is written into every row
            // by this UPDATE.
            if (!a->defaultValue().isNil())
                if (auto st = db.run("UPDATE " + q(e.name()) + " SET " + q(a->name()) + " = ?1", {a->defaultValue()}); !st)
                    return st;
        }
        for (auto* r : e.toOneRelationships())
            if (!storedToOneDest(r->name()))
                if (auto st = db.exec("ALTER TABLE " + q(e.name()) + " ADD COLUMN " + toOneColumnDDL(*r)); !st) return st;
        return Ok{};
    }
    // Rebuild: a new table, the rows copied across, the old table replaced.
    const std::string tmp = "Z_MIGRATE_" + e.name();
    if (auto st = db.exec(tableDDL(e, tmp)); !st) return st;
    // Z_PK is copied unchanged, so rows in other tables that refer to these keys stay valid.
    std::string cols = "\"Z_PK\"", select = "\"Z_PK\"";
    std::vector<Value> binds;
    for (auto& a : e.attributes()) {
        cols += ", " + q(a->name());
        if (auto type = storedAttrType(a->name())) {
            select += ", " + convertedColumn(a->name(), *type, a->attributeType());
        } else {
            // A new attribute takes its default as a parameter: the second new attribute reads ?2,
            // and a nil default binds NULL.
            binds.push_back(a->defaultValue());
            select += ", ?" + std::to_string(binds.size());
        }
    }
    for (auto* r : e.toOneRelationships()) {
        cols += ", " + q(r->name());
        // To-ones the record lacks start as NULL in every copied row.
        select += storedToOneDest(r->name()) ? ", " + q(r->name()) : std::string(", NULL");
    }
    if (auto st = db.run("INSERT INTO " + q(tmp) + " (" + cols + ") SELECT " + select + " FROM " + q(e.name()), binds); !st)
        return st;
    // This runs with foreign keys off. With them on, dropping the table would first delete its
    // rows and fire ON DELETE SET NULL and CASCADE in the tables that refer to it.
    if (auto st = db.exec("DROP TABLE " + q(e.name())); !st) return st;
    return db.exec("ALTER TABLE " + q(tmp) + " RENAME TO " + q(e.name()));
}

// Migrates every model entity and creates tables for entities not in the record. It drops tables
// of vanished entities and keeps recorded join tables only when they link the same entities. It
// then reconciles indexes, checks foreign keys and rewrites the metadata.
Status migrate(SQLiteDatabase& db, const NSManagedObjectModel& model, const Value& stored) {
    const Value storedEntities = stored["entities"];
    const Value storedJoins = stored["joinTables"];
    if (!storedEntities.isDictionary() || !storedJoins.isDictionary())
        return failure(ObjectStoreErrorCode::IncompatibleStore, "recorded schema unreadable");
    for (auto& e : model.entities()) {
        Value s = storedEntities[e->name()];
        Status st = s.isDictionary() ? migrateEntity(db, *e, s) : db.exec(tableDDL(*e, e->name()));
        if (!st) return st;
    }
    for (auto& [name, _] : *storedEntities.dictionaryPtr()) {
        if (model.entityNamed(name)) continue;
        if (auto st = db.exec("DROP TABLE IF EXISTS " + q(name)); !st) return st;
        // The vanished entity's key row goes too, so an entity later added under that name starts
        // from its own table's keys.
        if (auto st = db.run(std::string("DELETE FROM ") + kPrimaryKeyTable + " WHERE \"Z_ENTITY\" = ?1", {Value(name)}); !st)
            return st;
    }
    std::set<std::string> currentJoins;
    for (auto& e : model.entities()) {
        for (auto* r : e->toManyRelationships()) {
            if (!r->usesJoinTable() || !r->ownsJoinTable()) continue;
            currentJoins.insert(r->joinTable());
            Value s = storedJoins[r->joinTable()];
            if (s.isNil()) {
                if (auto st = db.exec(joinDDL(*r)); !st) return st;
            } else if (s[0].stringValue() != e->name() || s[1].stringValue() != r->destinationEntity()->name()) {
                return failure(ObjectStoreErrorCode::MigrationFailed, r->joinTable() + " changed its entities");
            }
        }
    }
    for (auto& [name, _] : *storedJoins.dictionaryPtr())
        if (!currentJoins.count(name))
            if (auto st = db.exec("DROP TABLE IF EXISTS " + q(name)); !st) return st;
    if (auto st = ensureIndexes(db, model); !st) return st;
    // Foreign keys were off during the rebuilds, so violations are looked for explicitly. Any
    // reported row fails the migration, and the transaction rolls back.
    auto violations = stringColumn(db, "PRAGMA foreign_key_check");
    if (!violations) return violations.error();
    if (!violations->empty())
        return failure(ObjectStoreErrorCode::MigrationFailed, "migrated rows refer to rows that do not exist");
    return writeMetadata(db, model);
}

// Runs body in one write transaction; foreign keys are off while it runs when
// asked (a table rebuild needs that), and back on afterwards either way.
Status inTransaction(SQLiteDatabase& db, bool foreignKeysOff, const std::function<Status()>& body) {
    if (foreignKeysOff)
        if (auto st = db.exec("PRAGMA foreign_keys=OFF"); !st) return st;
    // IMMEDIATE takes the write lock at the start, so no other connection writes between the reads
    // and the writes of body. A lock held elsewhere is waited on through the busy timeout.
    Status result = db.exec("BEGIN IMMEDIATE");
    if (result) {
        result = body();
        if (result) result = db.exec("COMMIT");
        // The ROLLBACK result is ignored, so the error that caused it is what the caller sees.
        if (!result) db.exec("ROLLBACK");
    }
    if (foreignKeysOff) db.exec("PRAGMA foreign_keys=ON");
    return result;
}

}  // namespace

// Booleans are stored as integers and dates as REAL seconds, matching how SQLiteStatement binds
// and reads them; a value outside the enumerators gets BLOB.
const char* StoreSchema::columnType(NSAttributeType type) {
    switch (type) {
    case NSAttributeType::Integer32:
    case NSAttributeType::Integer64:
    case NSAttributeType::Boolean: return "INTEGER";
    case NSAttributeType::Double:
    case NSAttributeType::Date: return "REAL";
    case NSAttributeType::String: return "TEXT";
    case NSAttributeType::Binary: return "BLOB";
    }
    return "BLOB";
}

Status StoreSchema::prepare(SQLiteDatabase& db, const NSManagedObjectModel& model, const NSPersistentStoreOptions& options) {
    // SQLite's own tables are left out. The underscore is escaped because it is a LIKE wildcard;
    // unescaped, 'sqlite_%' would also match a table named "sqliteX".
    auto tables = stringColumn(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    if (!tables) return failure(ObjectStoreErrorCode::StoreOpenFailed, tables.error()->localizedDescription());
    std::set<std::string> tableSet(tables->begin(), tables->end());
    if (tableSet.empty()) return inTransaction(db, false, [&] { return createStore(db, model); });
    // A non-empty file without both store tables is refused before anything in it is changed.
    if (!tableSet.count("Z_METADATA") || !tableSet.count("Z_PRIMARYKEY"))
        return failure(ObjectStoreErrorCode::IncompatibleStore, "the file holds tables of another kind");

    Value version, schema;
    {
        auto st = db.prepare(std::string("SELECT \"Z_KEY\", \"Z_VALUE\" FROM ") + kMetadataTable);
        if (!st) return st.error();
        int rc;
        // Keys other than these two are ignored. The version is read as an integer and the schema
        // as text, so a non-text schema value reads as nil.
        while ((rc = (*st)->step()) == SQLITE_ROW) {
            std::string key = (*st)->valueAt(0, NSAttributeType::String).stringValue();
            if (key == "modelVersion") version = (*st)->valueAt(1, NSAttributeType::Integer64);
            if (key == "schema") schema = (*st)->valueAt(1, NSAttributeType::String);
        }
        (*st)->reset();
        if (rc != SQLITE_DONE) return db.lastError("read store metadata");
    }
    auto storedSchema = schema.isString() ? JSON::parse(schema.stringValue()) : Result<Value>(Value());
    if (version.isNil() || !storedSchema || !storedSchema->isDictionary() || !(*storedSchema)["entities"].isDictionary())
        return failure(ObjectStoreErrorCode::IncompatibleStore, "store metadata missing or unreadable");
    for (auto& [name, _] : *(*storedSchema)["entities"].dictionaryPtr())
        if (!tableSet.count(name))
            return failure(ObjectStoreErrorCode::IncompatibleStore, "table of entity " + name + " missing");
    // A store written by a newer model is refused; an equal or older version goes on.
    if (version.longLongValue() > model.versionNumber())
        return failure(ObjectStoreErrorCode::IncompatibleStore,
                       "store written by model version " + version.description() + ", newer than " +
                           std::to_string(model.versionNumber()));

    // With an equal schema, no table changes. Indexes are still reconciled, and a different
    // version number is recorded.
    if (*storedSchema == model.schemaDescription()) {
        return inTransaction(db, false, [&]() -> Status {
            if (auto st = ensureIndexes(db, model); !st) return st;
            if (version.longLongValue() != model.versionNumber()) return writeMetadata(db, model);
            return Ok{};
        });
    }
    // Both options must be set; otherwise a differing schema refuses the open.
    if (!options.migratePersistentStoresAutomatically || !options.inferMappingModelAutomatically)
        return failure(ObjectStoreErrorCode::MigrationRequired, "the store's schema differs from the model's");
    auto st = inTransaction(db, true, [&] { return migrate(db, model, *storedSchema); });
    // A raw SQLite failure during migration is reported as MigrationFailed with its message; other
    // codes, such as IncompatibleStore, pass through.
    if (!st && st.error()->code() == int64_t(ObjectStoreErrorCode::SQLiteFailure))
        return failure(ObjectStoreErrorCode::MigrationFailed, st.error()->localizedDescription());
    return st;
}

// For each entity, in model order, this takes the larger of the table's largest Z_PK and its
// recorded Z_MAX, or 0 when both are missing. A table max of 7 with Z_MAX 12 gives 12, so a key
// recorded in Z_PRIMARYKEY counts even after its rows were deleted.
Result<std::vector<int64_t>> StoreSchema::highestKeys(SQLiteDatabase& db, const NSManagedObjectModel& model) {
    std::vector<int64_t> out;
    for (auto& e : model.entities()) {
        auto st = db.prepare("SELECT max(coalesce((SELECT max(\"Z_PK\") FROM " + q(e->name()) + "), 0), coalesce((SELECT \"Z_MAX\" FROM " +
                             kPrimaryKeyTable + " WHERE \"Z_ENTITY\" = ?1), 0))");
        if (!st) return st.error();
        (*st)->bind(1, Value(e->name()));
        if ((*st)->step() != SQLITE_ROW) {
            auto err = db.lastError("read keys");
            (*st)->reset();
            return err;
        }
        // The position in out matches the entity's position in model.entities().
        out.push_back((*st)->int64At(0));
        (*st)->reset();
    }
    return out;
}
