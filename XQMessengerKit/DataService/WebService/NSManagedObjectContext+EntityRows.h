// Entity-level helpers on a store context: making a row, fetching, deleting and
// counting the rows of an entity by its name. Store calls go through the
// failure-safe forms of the messaging store; nothing here throws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Platform/ObjectStore/NSManagedObjectContext.h"

namespace NSManagedObjectContextEntityRows {

// A new row of the entity inserted into the context. None without a context or
// model, for an empty or unknown name, and when shouldInsert is NO: the object store
// keeps no rows outside a context.
std::shared_ptr<NSManagedObject> createObjectInEntityWithNameShouldInsert(
    const std::shared_ptr<NSManagedObjectContext>& context, std::string_view entityName, bool shouldInsert);

// The entity's rows matching the predicate in the sort order. None without a model or
// name; for an unknown entity (logged "entity doesn't exist in entities:%@" with the
// model's entity names) and for a failed fetch (logged "error:%@").
std::optional<std::vector<std::shared_ptr<NSManagedObject>>> objectsInEntityWithNamePredicateSortedWithDescriptors(
    const std::shared_ptr<NSManagedObjectContext>& context, std::string_view entityName, const NSPredicate& predicate,
    const std::vector<NSSortDescriptor>& sortDescriptors = {});

// Deletes the matching rows from the context (no save); nothing without model or entity.
void deleteObjecsInEntityWithNamePredicate(const std::shared_ptr<NSManagedObjectContext>& context,
                                           std::string_view entityName, const NSPredicate& predicate);

// The number of matching rows; 2147483647 when the model, the name or the entity is
// missing or counting fails (a failed count must not read as "none").
uint64_t numberOfObjectsInEntityWithNamePredicate(const std::shared_ptr<NSManagedObjectContext>& context,
                                                  std::string_view entityName, const NSPredicate& predicate);

}  // namespace NSManagedObjectContextEntityRows
