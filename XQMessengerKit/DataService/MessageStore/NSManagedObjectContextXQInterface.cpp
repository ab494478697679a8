/*
 * Builds fetch requests from an entity name and an optional predicate, sorts, offset, batch size
 * and limit, then runs them through the failure-safe context and controller wrappers. The
 * single-sort, object and count forms all go through
 * fetchRequestWithEntityNamePredicateSortDescriptors, so its checks (no context, empty name,
 * unknown entity) decide what every other call answers. A controller is built only after any cache
 * of the same name is deleted, and it is returned only once its first fetch succeeds.
 */
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"

#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/MessageStore/NSEntityDescriptionException.h"
#include "XQMessengerKit/DataService/MessageStore/NSFetchedResultsControllerException.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextException.h"

namespace NSManagedObjectContextXQInterface {

std::shared_ptr<NSFetchRequest> fetchRequestWithEntityNamePredicateSortDescriptors(
    const std::shared_ptr<NSManagedObjectContext>& context, std::string_view entityName, const NSPredicate& predicate,
    const std::optional<std::vector<NSSortDescriptor>>& sortDescriptors, size_t fetchOffset, size_t fetchBatchSize,
    size_t fetchLimit) {
    // The context is checked before the name, so a missing context stays silent even when the
    // entity name is empty.
    if (!context) return nullptr;
    if (entityName.empty()) {
        MessengerLog::log("fetchRequestWithEntityName entityName is nil");
        return nullptr;
    }
    auto request = std::make_shared<NSFetchRequest>();
    // An unknown name still gives a request, just one with no entity, and the failure shows only
    // when that request runs.
    if (auto* entity = NSEntityDescriptionException::entityForNameExInManagedObjectContext(entityName, context)) {
        request->setEntityName(entity->name());
    }
    if (!predicate.isNone()) request->setPredicate(predicate);
    if (sortDescriptors) request->setSortDescriptors(*sortDescriptors);
    // A value of 0 means "not set" for all three, so passing an offset or a limit of 0 is the same
    // as leaving the request's default.
    if (fetchOffset != 0) request->setFetchOffset(fetchOffset);
    if (fetchBatchSize != 0) request->setFetchBatchSize(fetchBatchSize);
    if (fetchLimit != 0) request->setFetchLimit(fetchLimit);
    return request;
}

std::shared_ptr<NSFetchRequest> fetchRequestWithEntityName(const std::shared_ptr<NSManagedObjectContext>& context,
                                                           std::string_view entityName, const NSPredicate& predicate,
                                                           const std::optional<NSSortDescriptor>& sortDescriptor,
                                                           size_t fetchOffset, size_t fetchBatchSize, size_t fetchLimit) {
    // A list is always passed, even an empty one, so the request's sort descriptors are always
    // set, to an empty list when no descriptor is given.
    std::vector<NSSortDescriptor> sorts;
    if (sortDescriptor) sorts.push_back(*sortDescriptor);
    return fetchRequestWithEntityNamePredicateSortDescriptors(context, entityName, predicate, std::move(sorts),
                                                              fetchOffset, fetchBatchSize, fetchLimit);
}

std::vector<std::shared_ptr<NSManagedObject>> getObjectsWithEntityName(
    const std::shared_ptr<NSManagedObjectContext>& context, std::string_view entityName, const NSPredicate& predicate,
    const std::optional<NSSortDescriptor>& sortDescriptor, size_t fetchOffset, size_t fetchBatchSize,
    size_t fetchLimit) {
    auto request = fetchRequestWithEntityName(context, entityName, predicate, sortDescriptor, fetchOffset,
                                              fetchBatchSize, fetchLimit);
    // Returning here skips the wrapper, so a null request from an empty name logs only the
    // builder's line and no missing-request error.
    if (!request) return {};
    return NSManagedObjectContextException::executeFetchRequestExError(context, request);
}

int64_t getCountWithEntityName(const std::shared_ptr<NSManagedObjectContext>& context, std::string_view entityName,
                               const NSPredicate& predicate, const std::optional<NSSortDescriptor>& sortDescriptor,
                               size_t fetchOffset, size_t fetchBatchSize, size_t fetchLimit) {
    auto request = fetchRequestWithEntityName(context, entityName, predicate, sortDescriptor, fetchOffset,
                                              fetchBatchSize, fetchLimit);
    // The request is not checked for null. With a context but an empty entity name, the wrapper
    // logs the missing request and answers kNotFoundCount (2147483647); without a context it
    // answers 0.
    return NSManagedObjectContextException::countForFetchRequestExError(context, request);
}

std::shared_ptr<NSFetchedResultsController> fetchedResultsControllerWithFetcheRequet(
    const std::shared_ptr<NSManagedObjectContext>& context, const std::shared_ptr<NSFetchRequest>& fetchRequest,
    const std::string& sectionNameKeyPath, const std::string& cacheName) {
    if (!context) return nullptr;
    if (!fetchRequest) {
        MessengerLog::log("fetchedResultsControllerWithFetcheRequet fetchRequest is nil");
        return nullptr;
    }
    // Any cache under that name is deleted before the controller is built.
    if (!cacheName.empty()) NSFetchedResultsController::deleteCacheWithName(cacheName);
    auto controller = NSFetchedResultsControllerException::initWithFetchRequestExManagedObjectContextSectionNameKeyPathCacheName(
        fetchRequest, context, sectionNameKeyPath, cacheName);
    // A controller whose first fetch fails is dropped, so callers only ever receive one that has
    // fetched.
    if (!controller || !NSFetchedResultsControllerException::performFetchEx(controller)) return nullptr;
    return controller;
}

}  // namespace NSManagedObjectContextXQInterface
