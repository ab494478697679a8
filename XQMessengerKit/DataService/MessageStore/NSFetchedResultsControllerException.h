// Failure-safe forms of the fetched-results controller calls used by the
// messaging screens: a controller that cannot be made or cannot fetch is
// logged and answered as nothing / NO.
#pragma once

#include <memory>
#include <string>

#include "Platform/ObjectStore/NSFetchedResultsController.h"
#include "Platform/ObjectStore/NSManagedObjectContext.h"

namespace NSFetchedResultsControllerException {

// A controller over the request in the context; nullptr with the log line
// "NSFetchedResultsController initWithFetchRequest exception:..." without a
// request or a context. The controller keeps one section and no cache, so the
// section key path and the cache name change nothing.
std::shared_ptr<NSFetchedResultsController> initWithFetchRequestExManagedObjectContextSectionNameKeyPathCacheName(
    const std::shared_ptr<NSFetchRequest>& request, const std::shared_ptr<NSManagedObjectContext>& context,
    const std::string& sectionNameKeyPath = {}, const std::string& cacheName = {});

// Runs the controller's first fetch; NO with the log line
// "NSFetchedResultsController performFetchEx exception:..." when it fails.
bool performFetchEx(const std::shared_ptr<NSFetchedResultsController>& controller,
                    std::shared_ptr<NSError>* error = nullptr);

}  // namespace NSFetchedResultsControllerException
