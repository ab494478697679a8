/*
 * Keeps the marketplace's records, counters and settings in one SQLite database behind one mutex,
 * and every public method holds that mutex for all of its statements, so no two calls interleave.
 * Instances come only from open, which creates the three tables and, on reset, drops the records
 * table first. A record's body is stored as JSON text and parsed again on each read; a body that
 * does not parse comes back as an empty dictionary. Each read prepares its statement, binds by
 * position starting at 1, steps, and resets the statement before it returns its result.
 */
#include "Tools/LocalMarketplace/MarketplaceStore.h"

#include <sqlite3.h>

#include "Platform/ObjectStore/Detail/SQLiteDatabase.h"
#include "Platform/Runtime/JSON.h"

namespace {

// Every statement says IF NOT EXISTS, so open can run the whole text on each start without
// touching existing data. The (kind, id) primary key is the conflict target that turns put into an
// update. The (kind, owner) index serves the owner-filtered query in records().
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS records (kind TEXT NOT NULL, id TEXT NOT NULL, owner TEXT NOT NULL, "
    "body TEXT NOT NULL, PRIMARY KEY (kind, id));"
    "CREATE INDEX IF NOT EXISTS records_owner ON records (kind, owner);"
    "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);";

// Reads the column as text, with "" for NULL or for a value that does not come back as a string,
// so callers never handle a missing value.
std::string textAt(SQLiteStatement* statement, int column) {
    return statement->valueAt(column, NSAttributeType::String).asString().value_or("");
}

}  // namespace

MarketplaceStore::MarketplaceStore(std::unique_ptr<SQLiteDatabase> db) : db_(std::move(db)) {}
MarketplaceStore::~MarketplaceStore() = default;

Result<std::unique_ptr<MarketplaceStore>> MarketplaceStore::open(const std::string& path, bool reset) {
    auto db = SQLiteDatabase::open(path);
    if (!db) return db.error();
    auto& database = *db.value();
    // The counters outlive a reset: an id it gives (a message's, a trade's) is never given
    // again, so that a client which still holds the earlier one takes the new one as new.
    if (reset) {
        // Only records is dropped; counters and settings keep their rows. The drop must come
        // before the schema runs, which then recreates records empty.
        if (auto st = database.exec("DROP TABLE IF EXISTS records;"); !st) return st.error();
    }
    if (auto st = database.exec(kSchema); !st) return st.error();
    // The database moves into the store, which owns it from here on.
    return std::unique_ptr<MarketplaceStore>(new MarketplaceStore(std::move(db.value())));
}

std::optional<MarketplaceStore::Record> MarketplaceStore::record(const std::string& kind, const std::string& id) const {
    std::lock_guard lock(mutex_);
    auto statement = db_->prepare("SELECT owner, body FROM records WHERE kind = ? AND id = ?");
    if (!statement) return std::nullopt;
    auto* s = statement.value();
    s->bind(1, Value(kind));
    s->bind(2, Value(id));
    if (s->step() != SQLITE_ROW) return std::nullopt;
    auto body = JSON::parse(textAt(s, 1));
    // The id comes from the argument, because the query selects only owner and body.
    Record result{id, textAt(s, 0), body ? body.value() : Value::dictionary()};
    s->reset();
    return result;
}

std::vector<MarketplaceStore::Record> MarketplaceStore::records(const std::string& kind, const std::string& owner) const {
    std::lock_guard lock(mutex_);
    std::vector<Record> out;
    // ORDER BY rowid gives oldest first: put's ON CONFLICT DO UPDATE changes the row in place and
    // keeps its rowid. An empty owner means "every owner", so records whose owner is "" cannot be
    // asked for on their own.
    auto statement = db_->prepare(owner.empty()
                                      ? "SELECT id, owner, body FROM records WHERE kind = ? ORDER BY rowid"
                                      : "SELECT id, owner, body FROM records WHERE kind = ? AND owner = ? ORDER BY rowid");
    if (!statement) return out;
    auto* s = statement.value();
    s->bind(1, Value(kind));
    if (!owner.empty()) s->bind(2, Value(owner));
    while (s->step() == SQLITE_ROW) {
        auto body = JSON::parse(textAt(s, 2));
        out.push_back({textAt(s, 0), textAt(s, 1), body ? body.value() : Value::dictionary()});
    }
    s->reset();
    return out;
}

Status MarketplaceStore::put(const std::string& kind, const std::string& id, const std::string& owner, const Value& body) {
    std::lock_guard lock(mutex_);
    // Upsert: a new (kind, id) is inserted, an existing one gets the new owner and body.
    return db_->run("INSERT INTO records (kind, id, owner, body) VALUES (?, ?, ?, ?) "
                    "ON CONFLICT (kind, id) DO UPDATE SET owner = excluded.owner, body = excluded.body",
                    {Value(kind), Value(id), Value(owner), Value(JSON::write(body))});
}

Status MarketplaceStore::remove(const std::string& kind, const std::string& id) {
    std::lock_guard lock(mutex_);
    return db_->run("DELETE FROM records WHERE kind = ? AND id = ?", {Value(kind), Value(id)});
}

// The increment and the read run under one lock, so two threads never get the same number. For a
// new name the insert stores 1; later calls add 1, giving 1, 2, 3 for three calls in a row. A
// failed prepare or missing row gives 0.
int64_t MarketplaceStore::nextNumber(const std::string& counter) {
    std::lock_guard lock(mutex_);
    (void)db_->run("INSERT INTO counters (name, value) VALUES (?, 1) ON CONFLICT (name) DO UPDATE SET value = value + 1",
                   {Value(counter)});
    auto statement = db_->prepare("SELECT value FROM counters WHERE name = ?");
    if (!statement) return 0;
    auto* s = statement.value();
    s->bind(1, Value(counter));
    int64_t value = s->step() == SQLITE_ROW ? s->int64At(0) : 0;
    s->reset();
    return value;
}

std::optional<std::string> MarketplaceStore::setting(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto statement = db_->prepare("SELECT value FROM settings WHERE key = ?");
    if (!statement) return std::nullopt;
    auto* s = statement.value();
    s->bind(1, Value(key));
    std::optional<std::string> value;
    // A stored empty value returns "", not nullopt; nullopt means no row, or a prepare that
    // failed.
    if (s->step() == SQLITE_ROW) value = textAt(s, 0);
    s->reset();
    return value;
}

Status MarketplaceStore::setSetting(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    // Upsert: a later call with the same key replaces the value.
    return db_->run("INSERT INTO settings (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                    {Value(key), Value(value)});
}
