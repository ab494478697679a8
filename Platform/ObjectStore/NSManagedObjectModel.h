// The model of a store: its entities and a version number. Built in code, then
// finalised (names checked, relationships and inverses resolved, defaults
// converted); a finalised model no longer changes and can be shared by threads.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/ObjectStore/Detail/StringHash.h"
#include "Platform/ObjectStore/NSEntityDescription.h"
#include "Platform/Runtime/NSError.h"

class NSManagedObjectModel {
public:
    // The version grows with every change of the schema; a store written by a
    // newer version is refused rather than migrated backwards.
    explicit NSManagedObjectModel(int version = 1) : version_(version) {}
    NSManagedObjectModel(const NSManagedObjectModel&) = delete;
    NSManagedObjectModel& operator=(const NSManagedObjectModel&) = delete;

    int versionNumber() const { return version_; }

    NSEntityDescription& addEntity(std::string name);
    const std::vector<std::unique_ptr<NSEntityDescription>>& entities() const { return entities_; }
    const NSEntityDescription* entityNamed(std::string_view name) const;

    // Checks and resolves the model; idempotent. Names must be plain identifiers
    // (letters, digits, '_', not starting with a digit), unique without regard to
    // case, and must not start with "Z_" or "sqlite_" (the store's own names).
    Status finalize();
    bool isFinalized() const;

    // What the store records of the schema, to tell later whether it changed.
    Value schemaDescription() const;

private:
    Status resolve();
    int version_;
    std::vector<std::unique_ptr<NSEntityDescription>> entities_;
    std::unordered_map<std::string, NSEntityDescription*, TransparentStringHash, std::equal_to<>> byName_;
    mutable std::mutex mutex_;
    std::atomic<bool> finalized_{false};
};
