// An object of the store, living in one context. Its attributes and
// relationships are reached by name through key-value coding
// (valueForKey("sessionId"), setValueForKey(Value(3), "status"),
// valueForKey("session") answers the related object, a to-many an array), or
// through the typed relationship calls below. Only the model's names are
// reachable; an unknown key reads nil and writes nothing.
//
// An entity's row class is the registered NSManagedObject subclass of the same
// name (QD_CLASS + QD_IMPLEMENT_CLASS); it adds typed accessors at most.
//
// Relationships keep their inverse in step: setting a message's session adds
// the message to the session's messages, and the other way round.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Platform/ObjectStore/NSManagedObjectID.h"
#include "Platform/Runtime/NSObject.h"

class NSManagedObjectContext;

class NSManagedObject : public NSObject {
    QD_CLASS(NSManagedObject, NSObject)
public:
    NSManagedObject() = default;
    ~NSManagedObject() override;

    const NSEntityDescription* entity() const { return entity_; }
    const NSManagedObjectID& objectID() const { return id_; }
    // The context the object lives in; nullptr once it was deleted and saved,
    // merged away, or its context was reset or destroyed.
    NSManagedObjectContext* managedObjectContext() const { return context_; }

    bool isInserted() const { return pending_ == Pending::Inserted; }
    bool isUpdated() const { return pending_ == Pending::Updated; }
    bool isDeleted() const { return pending_ == Pending::Deleted; }
    bool hasChanges() const { return pending_ != Pending::None; }
    // Not loaded yet: the row is read on first access.
    bool isFault() const { return fault_; }

    Value valueForUndefinedKey(std::string_view key) const override;
    void setValueForUndefinedKey(const Value& value, std::string_view key) override;
    // A key path through to-one relationships ("session.sessionId"); nil when a
    // step is nil or unknown.
    Value valueForKeyPath(std::string_view path) const;
    // Loads the row when the object is a fault (the key is not needed for that).
    void willAccessValueForKey(std::string_view key = {}) const;

    std::shared_ptr<NSManagedObject> relatedObjectForKey(std::string_view key) const;
    void setRelatedObjectForKey(const std::shared_ptr<NSManagedObject>& object, std::string_view key);
    std::vector<std::shared_ptr<NSManagedObject>> relatedObjectsForKey(std::string_view key) const;
    void addRelatedObjectForKey(const std::shared_ptr<NSManagedObject>& object, std::string_view key);
    void removeRelatedObjectForKey(const std::shared_ptr<NSManagedObject>& object, std::string_view key);

    // Slot-level access for the store and the predicate evaluation.
    const Value& valueAtSlot(size_t attributeSlot) const;
    int64_t keyForToOne(const NSRelationshipDescription& toOne) const;  // 0 when nil
    std::shared_ptr<NSManagedObject> relatedObject(const NSRelationshipDescription& toOne) const;
    std::vector<std::shared_ptr<NSManagedObject>> relatedObjects(const NSRelationshipDescription& toMany) const;
    size_t countForToMany(const NSRelationshipDescription& toMany) const;

    std::string description() const override;

private:
    friend class NSManagedObjectContext;
    enum class Pending : uint8_t { None, Inserted, Updated, Deleted };
    struct ToManyCache {
        std::vector<int64_t> keys;
        std::unordered_set<int64_t> index;
        void add(int64_t k) {
            if (index.insert(k).second) keys.push_back(k);
        }
        void remove(int64_t k) {
            if (index.erase(k)) std::erase(keys, k);
        }
    };

    void fireFault() const;
    bool isLive() const { return context_ != nullptr && !gone_; }

    const NSEntityDescription* entity_ = nullptr;
    NSManagedObjectID id_;
    NSManagedObjectContext* context_ = nullptr;
    Pending pending_ = Pending::None;
    size_t pendingIndex_ = 0;  // position in the context's list of changed objects
    bool fault_ = false;
    bool gone_ = false;       // the row no longer exists (or the object left its context)
    bool touched_ = false;    // a relationship changed, so the object counts as updated
    std::vector<Value> values_;
    std::vector<int64_t> toOnes_;
    std::vector<bool> dirty_;  // attribute slots, then to-one slots, changed since the last save
    std::vector<std::unique_ptr<ToManyCache>> toManyCaches_;
};
