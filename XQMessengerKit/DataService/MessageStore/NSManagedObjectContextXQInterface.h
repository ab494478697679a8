// Fetch and count shortcuts over a context: a request is built from an entity
// name and an optional predicate, sort, fetch offset, batch size and limit (0
// leaves each at the request's default), then run through the failure-safe
// calls. Every call works on the context it is given, on the calling thread;
// without a context they answer nothing (no request, no objects, a count of 0).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ObjectStore/NSFetchedResultsController.h"
#include "Platform/ObjectStore/NSManagedObjectContext.h"

namespace NSManagedObjectContextXQInterface {

// The request, or nullptr with the log line "fetchRequestWithEntityName entityName
// is nil" for an empty entity name (or without a context). An entity the context's model does not know
// leaves the request without an entity, so running it fails (and is logged).
// The predicate is set when one is given; a single sort descriptor becomes a list
// of one (none: an empty list).
std::shared_ptr<NSFetchRequest> fetchRequestWithEntityName(const std::shared_ptr<NSManagedObjectContext>& context,
                                                           std::string_view entityName,
                                                           const NSPredicate& predicate = {},
                                                           const std::optional<NSSortDescriptor>& sortDescriptor = {},
                                                           size_t fetchOffset = 0, size_t fetchBatchSize = 0,
                                                           size_t fetchLimit = 0);
// The same with a list of sort descriptors, set only when a list is given.
std::shared_ptr<NSFetchRequest> fetchRequestWithEntityNamePredicateSortDescriptors(
    const std::shared_ptr<NSManagedObjectContext>& context, std::string_view entityName, const NSPredicate& predicate,
    const std::optional<std::vector<NSSortDescriptor>>& sortDescriptors, size_t fetchOffset = 0,
    size_t fetchBatchSize = 0, size_t fetchLimit = 0);

// The objects of that request; empty when no request could be built or the fetch failed.
std::vector<std::shared_ptr<NSManagedObject>> getObjectsWithEntityName(
    const std::shared_ptr<NSManagedObjectContext>& context, std::string_view entityName, const NSPredicate& predicate = {},
    const std::optional<NSSortDescriptor>& sortDescriptor = {}, size_t fetchOffset = 0, size_t fetchBatchSize = 0,
    size_t fetchLimit = 0);
// The number of objects of that request; NSManagedObjectContextException::kNotFoundCount
// (2147483647) when it cannot be counted.
int64_t getCountWithEntityName(const std::shared_ptr<NSManagedObjectContext>& context, std::string_view entityName,
                               const NSPredicate& predicate = {},
                               const std::optional<NSSortDescriptor>& sortDescriptor = {}, size_t fetchOffset = 0,
                               size_t fetchBatchSize = 0, size_t fetchLimit = 0);

// A controller over the request in the context after a successful first fetch;
// nullptr otherwise (a missing request is logged as "fetchedResultsControllerWithFetcheRequet
// fetchRequest is nil").
std::shared_ptr<NSFetchedResultsController> fetchedResultsControllerWithFetcheRequet(
    const std::shared_ptr<NSManagedObjectContext>& context, const std::shared_ptr<NSFetchRequest>& fetchRequest,
    const std::string& sectionNameKeyPath = {}, const std::string& cacheName = {});

}  // namespace NSManagedObjectContextXQInterface
