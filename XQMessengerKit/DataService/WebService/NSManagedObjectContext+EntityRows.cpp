/*
 * Finds an entity by name in the context's model and then inserts, fetches, deletes or counts its
 * rows. Each function checks the context, the name and the entity before touching the store, so
 * bad input gives an empty answer rather than a store error. Fetching and counting both build
 * their request through requestFor, so a predicate selects the same rows in both, and deleting
 * reuses the fetch.
 */
#include "XQMessengerKit/DataService/WebService/NSManagedObjectContext+EntityRows.h"

#include "Platform/ObjectStore/NSManagedObjectModel.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextException.h"

namespace NSManagedObjectContextEntityRows {

namespace {

// A nil context has no model; every caller treats nullptr as the missing case.
const NSManagedObjectModel* modelOf(const std::shared_ptr<NSManagedObjectContext>& context) {
    return context ? context->managedObjectModel() : nullptr;
}

Value entityNames(const NSManagedObjectModel& model) {
    Array names;
    for (const auto& entity : model.entities()) names.push_back(Value(entity->name()));
    return Value(std::move(names));
}

std::shared_ptr<NSFetchRequest> requestFor(const NSEntityDescription& entity, const NSPredicate& predicate) {
    auto request = NSFetchRequest::fetchRequestWithEntityName(entity.name());
    // A none predicate leaves the request unfiltered, so every row of the entity matches.
    if (!predicate.isNone()) request->setPredicate(predicate);
    return request;
}

}  // namespace

std::shared_ptr<NSManagedObject> createObjectInEntityWithNameShouldInsert(
    const std::shared_ptr<NSManagedObjectContext>& context, std::string_view entityName, bool shouldInsert) {
    auto* model = modelOf(context);
    // shouldInsert false returns nullptr even for a known entity, and nothing is made.
    if (!model || entityName.empty() || !model->entityNamed(entityName) || !shouldInsert) return nullptr;
    return context->insertNewObjectForEntityForName(entityName);
}

std::optional<std::vector<std::shared_ptr<NSManagedObject>>> objectsInEntityWithNamePredicateSortedWithDescriptors(
    const std::shared_ptr<NSManagedObjectContext>& context, std::string_view entityName, const NSPredicate& predicate,
    const std::vector<NSSortDescriptor>& sortDescriptors) {
    auto* model = modelOf(context);
    if (!model || entityName.empty()) return std::nullopt;
    auto* entity = model->entityNamed(entityName);
    if (!entity) {
        // The model's entity names are logged to show which names were valid.
        MessengerLog::logFormat("entity doesn't exist in entities:%@", entityNames(*model));
        return std::nullopt;
    }
    auto request = requestFor(*entity, predicate);
    request->setSortDescriptors(sortDescriptors);
    // A failed fetch is logged and returned as none, so the caller can tell it apart from an empty
    // result.
    auto fetched = context->executeFetchRequest(*request);
    if (!fetched) {
        MessengerLog::logFormat("error:%@", Value(fetched.error()));
        return std::nullopt;
    }
    return std::move(*fetched);
}

void deleteObjecsInEntityWithNamePredicate(const std::shared_ptr<NSManagedObjectContext>& context,
                                           std::string_view entityName, const NSPredicate& predicate) {
    auto* model = modelOf(context);
    if (!model || entityName.empty() || !model->entityNamed(entityName)) return;
    auto rows = objectsInEntityWithNamePredicateSortedWithDescriptors(context, entityName, predicate);
    if (!rows) return;
    // Rows go through deleteObjectEx one at a time. Nothing is saved here, so the caller must save
    // for the deletion to persist.
    for (const auto& row : *rows) NSManagedObjectContextException::deleteObjectEx(context, row);
}

uint64_t numberOfObjectsInEntityWithNamePredicate(const std::shared_ptr<NSManagedObjectContext>& context,
                                                  std::string_view entityName, const NSPredicate& predicate) {
    // The sentinel is the store's not-found count widened to 64 bits.
    constexpr uint64_t kUncounted = uint64_t(NSManagedObjectContextException::kNotFoundCount);
    auto* model = modelOf(context);
    if (!model || entityName.empty()) return kUncounted;
    auto* entity = model->entityNamed(entityName);
    if (!entity) return kUncounted;
    auto counted = context->countForFetchRequest(*requestFor(*entity, predicate));
    // A negative count would wrap to a huge unsigned number, so it maps to the sentinel instead.
    if (!counted || *counted < 0) return kUncounted;
    return uint64_t(*counted);
}

}  // namespace NSManagedObjectContextEntityRows
