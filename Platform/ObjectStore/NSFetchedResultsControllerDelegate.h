// What a fetched-results controller tells its delegate when its objects change.
// Every call is optional (the defaults do nothing).
#pragma once

#include <memory>
#include <optional>

#include "Platform/Runtime/NSIndexPath.h"

class NSFetchedResultsController;
class NSManagedObject;

enum NSFetchedResultsChangeType {
    NSFetchedResultsChangeInsert = 1,
    NSFetchedResultsChangeDelete = 2,
    NSFetchedResultsChangeMove = 3,
    NSFetchedResultsChangeUpdate = 4,
};

class NSFetchedResultsControllerDelegate {
public:
    virtual ~NSFetchedResultsControllerDelegate() = default;
    virtual void controllerWillChangeContent(NSFetchedResultsController& controller) {}
    // Insert: newIndexPath only; delete: indexPath only; move and update: both
    // (indexPath before the change, newIndexPath after it).
    virtual void controllerDidChangeObjectAtIndexPathForChangeTypeNewIndexPath(
        NSFetchedResultsController& controller, const std::shared_ptr<NSManagedObject>& object,
        const std::optional<NSIndexPath>& indexPath, NSFetchedResultsChangeType type,
        const std::optional<NSIndexPath>& newIndexPath) {}
    virtual void controllerDidChangeContent(NSFetchedResultsController& controller) {}
};
