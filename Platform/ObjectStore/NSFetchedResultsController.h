// The results of one fetch request in one context, kept current: after every
// save of that context and every merge into it, the request runs again and the
// delegate hears which objects were inserted, deleted, moved or updated, with
// their index paths (one section). Create it with std::make_shared.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "Platform/ObjectStore/NSFetchRequest.h"
#include "Platform/ObjectStore/NSFetchedResultsControllerDelegate.h"
#include "Platform/ObjectStore/NSManagedObjectID.h"
#include "Platform/Runtime/NSError.h"

class NSManagedObject;
class NSManagedObjectContext;

class NSFetchedResultsController : public NSObject {
    QD_CLASS(NSFetchedResultsController, NSObject)
public:
    NSFetchedResultsController(std::shared_ptr<NSFetchRequest> request, std::shared_ptr<NSManagedObjectContext> context);

    const std::shared_ptr<NSFetchRequest>& fetchRequest() const { return request_; }
    const std::shared_ptr<NSManagedObjectContext>& managedObjectContext() const { return context_; }
    std::weak_ptr<NSFetchedResultsControllerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<NSFetchedResultsControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Runs the request; from then on the controller follows the context.
    Status performFetch();
    const std::vector<std::shared_ptr<NSManagedObject>>& fetchedObjects() const { return objects_; }
    // nullptr outside the results.
    std::shared_ptr<NSManagedObject> objectAtIndexPath(const NSIndexPath& indexPath) const;
    std::optional<NSIndexPath> indexPathForObject(const std::shared_ptr<NSManagedObject>& object) const;
    // The controller keeps no cache, so there is nothing to delete.
    static void deleteCacheWithName(const std::string& name) {}

    // Called by the context after a save or a merge with the ids that changed.
    void contextDidChange(const std::unordered_set<NSManagedObjectID>& changed);

private:
    std::shared_ptr<NSFetchRequest> request_;
    std::shared_ptr<NSManagedObjectContext> context_;
    std::weak_ptr<NSFetchedResultsControllerDelegate> delegate_;
    std::vector<std::shared_ptr<NSManagedObject>> objects_;
    bool fetched_ = false;
};
