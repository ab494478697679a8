// A scratch pad of objects of one store, used on one thread only. Inserts,
// changes and deletes stay in the context until save() writes them in one
// transaction; fetches see the context's unsaved changes.
//
// After a successful save the context tells its did-save observers which
// objects were inserted, updated and deleted (by id); another context brings
// those changes in with mergeChangesFromContextDidSaveNotification. When the
// saving context changed a property, its value wins in the store; a merging
// context takes the saved values except for properties it changed itself and
// has not saved yet (those win when it saves).
//
// Deleting applies the delete rules at once: cascade deletes the related
// objects, nullify removes the deleted object from their inverse, deny makes
// the save fail while related objects remain.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Platform/ObjectStore/NSFetchRequest.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/ObjectStore/NSManagedObjectID.h"
#include "Platform/ObjectStore/NSPersistentStoreCoordinator.h"
#include "Platform/Runtime/NSError.h"

class NSFetchedResultsController;
class ResolvedPredicate;
struct ResolvedPath;

class NSManagedObjectContext : public NSObject {
    QD_CLASS(NSManagedObjectContext, NSObject)
public:
    struct DidSaveEvent {
        std::shared_ptr<NSPersistentStoreCoordinator> coordinator;
        uint64_t sender = 0;  // serial number of the saving context
        std::vector<NSManagedObjectID> insertedObjects;
        std::vector<NSManagedObjectID> updatedObjects;
        std::vector<NSManagedObjectID> deletedObjects;
    };
    using DidSaveObserver = std::function<void(const DidSaveEvent&)>;

    NSManagedObjectContext();
    explicit NSManagedObjectContext(std::shared_ptr<NSPersistentStoreCoordinator> coordinator);
    ~NSManagedObjectContext() override;

    const std::shared_ptr<NSPersistentStoreCoordinator>& persistentStoreCoordinator() const { return coordinator_; }
    // Only before the context is used.
    void setPersistentStoreCoordinator(std::shared_ptr<NSPersistentStoreCoordinator> coordinator) {
        coordinator_ = std::move(coordinator);
    }
    // The coordinator's model; nullptr without a coordinator.
    const NSManagedObjectModel* managedObjectModel() const;

    // A new object of the entity with its attribute defaults; nullptr when the
    // entity is unknown or there is no store.
    std::shared_ptr<NSManagedObject> insertNewObjectForEntityForName(std::string_view entityName);
    void deleteObject(const std::shared_ptr<NSManagedObject>& object);
    Result<std::vector<std::shared_ptr<NSManagedObject>>> executeFetchRequest(const NSFetchRequest& request);
    // How many objects the request would fetch (its offset and limit applied).
    Result<int64_t> countForFetchRequest(const NSFetchRequest& request);
    Status save();
    bool hasChanges() const { return !pending_.empty(); }
    std::vector<std::shared_ptr<NSManagedObject>> insertedObjects() const { return pendingObjects(Pending::Inserted); }
    std::vector<std::shared_ptr<NSManagedObject>> updatedObjects() const { return pendingObjects(Pending::Updated); }
    std::vector<std::shared_ptr<NSManagedObject>> deletedObjects() const { return pendingObjects(Pending::Deleted); }

    // The object of the id in this context: the registered one, else a fault
    // that loads its row on first access. nullptr for an id of another model.
    std::shared_ptr<NSManagedObject> objectWithID(const NSManagedObjectID& id);
    std::shared_ptr<NSManagedObject> objectRegisteredForID(const NSManagedObjectID& id) const;
    // The object loaded, or an error when its row does not exist.
    Result<std::shared_ptr<NSManagedObject>> existingObjectWithID(const NSManagedObjectID& id);
    // Forgets every object and every unsaved change.
    void reset();

    // Brings in the changes another context of the same store saved. Runs on
    // this context's thread; events of this context or another store are ignored.
    void mergeChangesFromContextDidSaveNotification(const DidSaveEvent& event);
    int addDidSaveObserver(DidSaveObserver observer);
    void removeDidSaveObserver(int token);

    // ---- For NSManagedObject and NSFetchedResultsController.
    void fulfillFault(NSManagedObject& object);
    void setAttributeValue(NSManagedObject& object, const NSAttributeDescription& attribute, const Value& value);
    void setRelatedObject(NSManagedObject& object, const NSRelationshipDescription& toOne, NSManagedObject* target);
    void addRelatedObject(NSManagedObject& object, const NSRelationshipDescription& toMany, NSManagedObject& target);
    void removeRelatedObject(NSManagedObject& object, const NSRelationshipDescription& toMany, NSManagedObject& target);
    std::shared_ptr<NSManagedObject> relatedObject(const NSManagedObject& object, const NSRelationshipDescription& toOne);
    std::vector<std::shared_ptr<NSManagedObject>> relatedObjects(const NSManagedObject& object,
                                                                 const NSRelationshipDescription& toMany);
    const std::vector<int64_t>& relatedKeys(const NSManagedObject& object, const NSRelationshipDescription& toMany);
    void forget(const NSManagedObject& object);
    void registerFetchedResultsController(const std::shared_ptr<NSFetchedResultsController>& controller);

private:
    using Pending = NSManagedObject::Pending;
    struct PairHash {
        size_t operator()(const std::pair<int64_t, int64_t>& p) const {
            return std::hash<int64_t>{}(p.first) * 31 ^ std::hash<int64_t>{}(p.second);
        }
    };
    struct JoinTableChanges {
        std::unordered_map<std::pair<int64_t, int64_t>, bool, PairHash> pairs;  // (source, destination) -> added
    };

    std::vector<std::shared_ptr<NSManagedObject>> pendingObjects(NSManagedObject::Pending state) const;
    bool ready();
    size_t pendingCount(const NSEntityDescription& entity) const;
    std::shared_ptr<NSManagedObject> makeObject(const NSEntityDescription& entity, int64_t key, bool fault,
                                                NSPersistentStoreCoordinator::StoredRow* row = nullptr);
    std::shared_ptr<NSManagedObject> objectForRow(const NSEntityDescription& entity, NSPersistentStoreCoordinator::StoredRow& row);
    void applyRow(NSManagedObject& object, NSPersistentStoreCoordinator::StoredRow& row, bool keepChanges);
    void setPending(NSManagedObject& object, Pending state);
    void markUpdated(NSManagedObject& object);
    void markTouched(NSManagedObject& object);
    void assignToOne(NSManagedObject& object, const NSRelationshipDescription& toOne, int64_t key);
    void recordJoin(const NSRelationshipDescription& rel, int64_t ownerKey, int64_t targetKey, bool add);
    void detach(NSManagedObject& object);
    void prefetch(const NSEntityDescription& entity, const std::vector<std::shared_ptr<NSManagedObject>>& objects);
    NSManagedObject::ToManyCache& toManyCache(const NSManagedObject& object, const NSRelationshipDescription& toMany);
    Result<std::vector<std::shared_ptr<NSManagedObject>>> fetch(const NSEntityDescription& entity,
                                                                const ResolvedPredicate& predicate,
                                                                const std::vector<std::pair<ResolvedPath, bool>>& sorts,
                                                                size_t offset, size_t limit, size_t batchSize);
    Status writeChanges();
    bool repairDanglingReferences();
    void notifyControllers(const std::vector<NSManagedObjectID>& changed);

    std::shared_ptr<NSPersistentStoreCoordinator> coordinator_;
    std::unordered_map<NSManagedObjectID, std::weak_ptr<NSManagedObject>> registered_;
    std::vector<std::shared_ptr<NSManagedObject>> pending_;  // objects with unsaved changes
    std::vector<size_t> pendingPerEntity_;
    std::unordered_map<std::string, JoinTableChanges> joinChanges_;
    std::vector<std::weak_ptr<NSFetchedResultsController>> controllers_;
    std::vector<std::pair<int, DidSaveObserver>> observers_;
    int nextObserverToken_ = 1;
    bool storeReady_ = false;
    const uint64_t serial_;  // never reused, unlike an address
};
