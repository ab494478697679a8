// Failure-safe forms of the context calls used by the messaging store code.
// Each runs the context's operation; when it fails (no request, an unknown
// entity or key, a store error) it logs the operation's line with the error,
// hands the error to the caller's out-parameter when one is given, and answers a
// neutral value: no objects, NO, or kNotFoundCount for a count.
//
// Without a context (no user, so no store) nothing happens and nothing is
// logged: no objects, a count of 0, NO.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/ObjectStore/NSManagedObjectContext.h"

namespace NSManagedObjectContextException {

// What a count that failed answers: the largest signed 32-bit value, so that a
// caller asking "is there any?" hears YES rather than a false "none".
inline constexpr int64_t kNotFoundCount = 2147483647;

// The fetched objects; empty on failure ("NSManagedObjectContext executeFetchRequest exception:...").
std::vector<std::shared_ptr<NSManagedObject>> executeFetchRequestExError(
    const std::shared_ptr<NSManagedObjectContext>& context, const std::shared_ptr<NSFetchRequest>& request,
    std::shared_ptr<NSError>* error = nullptr);
// The count; kNotFoundCount on failure ("NSManagedObjectContext countForFetchRequest exception:...").
int64_t countForFetchRequestExError(const std::shared_ptr<NSManagedObjectContext>& context,
                                    const std::shared_ptr<NSFetchRequest>& request,
                                    std::shared_ptr<NSError>* error = nullptr);
// Objects are made inside their context, so inserting one that already lives in
// this context does nothing; any other object is refused with the log line
// "NSManagedObjectContext insertObject exception:...".
void insertObjectEx(const std::shared_ptr<NSManagedObjectContext>& context,
                    const std::shared_ptr<NSManagedObject>& object);
// Deletes an object of this context; anything else logs
// "NSManagedObjectContext deleteObject exception:...".
void deleteObjectEx(const std::shared_ptr<NSManagedObjectContext>& context,
                    const std::shared_ptr<NSManagedObject>& object);
// Saves; NO on failure ("NSManagedObjectContext save exception:...").
bool saveEx(const std::shared_ptr<NSManagedObjectContext>& context, std::shared_ptr<NSError>* error = nullptr);

}  // namespace NSManagedObjectContextException
