// The local marketplace's state: one SQLite file in its data folder. Everything a
// session changes (sessions, cart lines, trades, favourites, addresses, messages, flight
// orders, OAuth tokens) is a JSON record under a kind and an id, owned by a user, kept in
// the order it was first written. Safe to use from every server thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/Value.h"

class SQLiteDatabase;

class MarketplaceStore {
public:
    struct Record {
        std::string id;
        std::string owner;
        Value body;
    };

    // Opens (creating) the file; with reset, every record is removed first (the counters stay,
    // so that no id is given twice, and so do the settings, which hold the signing material).
    static Result<std::unique_ptr<MarketplaceStore>> open(const std::string& path, bool reset);
    ~MarketplaceStore();

    std::optional<Record> record(const std::string& kind, const std::string& id) const;
    // The records of a kind (of one owner, unless the owner is empty), oldest first.
    std::vector<Record> records(const std::string& kind, const std::string& owner = "") const;
    // Writes a record; an existing one keeps its place in the order.
    Status put(const std::string& kind, const std::string& id, const std::string& owner, const Value& body);
    Status remove(const std::string& kind, const std::string& id);
    // 1, 2, 3, ... per counter name, kept across restarts and resets.
    int64_t nextNumber(const std::string& counter);

    std::optional<std::string> setting(const std::string& key) const;
    Status setSetting(const std::string& key, const std::string& value);

private:
    explicit MarketplaceStore(std::unique_ptr<SQLiteDatabase> db);
    mutable std::mutex mutex_;
    std::unique_ptr<SQLiteDatabase> db_;
};
