/*
 * Wraps making a fetched-results controller and running its first fetch. A missing request,
 * context or controller, or a fetch that fails, becomes a logged line and a null or NO answer
 * instead of reaching the caller.
 */
#include "XQMessengerKit/DataService/MessageStore/NSFetchedResultsControllerException.h"

#include "XQMessengerKit/DataService/MessageStore/Detail/StoreFailure.h"

namespace NSFetchedResultsControllerException {

std::shared_ptr<NSFetchedResultsController> initWithFetchRequestExManagedObjectContextSectionNameKeyPathCacheName(
    const std::shared_ptr<NSFetchRequest>& request, const std::shared_ptr<NSManagedObjectContext>& context,
    const std::string& sectionNameKeyPath, const std::string& cacheName) {
    if (!request || !context) {
        // When both the request and the context are missing, the context is reported: the
        // no-context error is logged, not the missing-request one.
        storefailure::report("NSFetchedResultsController initWithFetchRequest exception:%@",
                             context ? objectStoreError(ObjectStoreErrorCode::InvalidRequest, "there is no fetch request")
                                     : storefailure::noContext());
        return nullptr;
    }
    // Only the request and the context reach the controller; the section key path and the cache
    // name are accepted and dropped.
    return std::make_shared<NSFetchedResultsController>(request, context);
}

bool performFetchEx(const std::shared_ptr<NSFetchedResultsController>& controller, std::shared_ptr<NSError>* error) {
    constexpr const char* line = "NSFetchedResultsController performFetchEx exception:%@";
    if (!controller) {
        storefailure::report(line, objectStoreError(ObjectStoreErrorCode::InvalidRequest, "there is no controller"), error);
        return false;
    }
    return storefailure::succeeded(line, controller->performFetch(), error);
}

}  // namespace NSFetchedResultsControllerException
