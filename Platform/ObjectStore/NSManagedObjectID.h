// The identity of a stored object: its entity and primary key. Keys are given
// out when an object is inserted and never change, so an id names the same row
// in every context of the store, before and after the save.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Platform/ObjectStore/NSEntityDescription.h"

class NSManagedObjectID {
public:
    NSManagedObjectID() = default;
    NSManagedObjectID(const NSEntityDescription* entity, int64_t primaryKey) : entity_(entity), key_(primaryKey) {}

    const NSEntityDescription* entity() const { return entity_; }
    int64_t primaryKey() const { return key_; }
    bool isNil() const { return entity_ == nullptr; }
    explicit operator bool() const { return entity_ != nullptr; }
    // "<Entity>/p<key>", for logs.
    std::string description() const {
        return entity_ ? entity_->name() + "/p" + std::to_string(key_) : std::string("nil");
    }

    bool operator==(const NSManagedObjectID& o) const { return entity_ == o.entity_ && key_ == o.key_; }
    bool operator!=(const NSManagedObjectID& o) const { return !(*this == o); }

private:
    const NSEntityDescription* entity_ = nullptr;
    int64_t key_ = 0;
};

template <>
struct std::hash<NSManagedObjectID> {
    size_t operator()(const NSManagedObjectID& id) const {
        return std::hash<const void*>{}(id.entity()) ^ (std::hash<int64_t>{}(id.primaryKey()) * 0x9E3779B97F4A7C15ull);
    }
};
