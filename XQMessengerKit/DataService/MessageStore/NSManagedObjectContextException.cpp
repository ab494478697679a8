/*
 * Runs fetch, count, insert, delete and save on a context. Each failure is reported through
 * storefailure::report with that operation's own log line and, where the signature has one, the
 * caller's error out-parameter. A null context is checked first everywhere and answers an empty
 * list, 0, NO or nothing, without a log line.
 */
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextException.h"

#include "XQMessengerKit/DataService/MessageStore/Detail/StoreFailure.h"

namespace NSManagedObjectContextException {

namespace {
std::shared_ptr<NSError> noRequest() {
    return objectStoreError(ObjectStoreErrorCode::InvalidRequest, "there is no fetch request");
}
std::shared_ptr<NSError> notInContext() {
    return objectStoreError(ObjectStoreErrorCode::InvalidRequest, "the object does not belong to this context");
}
}  // namespace

std::vector<std::shared_ptr<NSManagedObject>> executeFetchRequestExError(
    const std::shared_ptr<NSManagedObjectContext>& context, const std::shared_ptr<NSFetchRequest>& request,
    std::shared_ptr<NSError>* error) {
    constexpr const char* line = "NSManagedObjectContext executeFetchRequest exception:%@";
    // Returns before the request check, so a call with neither a context nor a request logs
    // nothing.
    if (!context) return {};
    if (!request) {
        storefailure::report(line, noRequest(), error);
        return {};
    }
    // The result holds either the objects or an error; the error goes to the log and to the
    // out-parameter.
    auto r = context->executeFetchRequest(*request);
    if (!r) {
        storefailure::report(line, r.error(), error);
        return {};
    }
    return std::move(*r);
}

int64_t countForFetchRequestExError(const std::shared_ptr<NSManagedObjectContext>& context,
                                    const std::shared_ptr<NSFetchRequest>& request, std::shared_ptr<NSError>* error) {
    constexpr const char* line = "NSManagedObjectContext countForFetchRequest exception:%@";
    if (!context) return 0;
    if (!request) {
        storefailure::report(line, noRequest(), error);
        // Both failures answer kNotFoundCount rather than 0, so only the no-context case can read
        // as "none".
        return kNotFoundCount;
    }
    auto r = context->countForFetchRequest(*request);
    if (!r) {
        storefailure::report(line, r.error(), error);
        return kNotFoundCount;
    }
    return *r;
}

void insertObjectEx(const std::shared_ptr<NSManagedObjectContext>& context, const std::shared_ptr<NSManagedObject>& object) {
    // Nothing is added to the context here. The call only checks membership, and a null object or
    // one from another context falls through to the log line.
    if (!context || (object && object->managedObjectContext() == context.get())) return;
    storefailure::report("NSManagedObjectContext insertObject exception:%@", notInContext());
}

void deleteObjectEx(const std::shared_ptr<NSManagedObjectContext>& context, const std::shared_ptr<NSManagedObject>& object) {
    if (!context) return;
    if (object && object->managedObjectContext() == context.get()) {
        context->deleteObject(object);
        return;
    }
    storefailure::report("NSManagedObjectContext deleteObject exception:%@", notInContext());
}

bool saveEx(const std::shared_ptr<NSManagedObjectContext>& context, std::shared_ptr<NSError>* error) {
    if (!context) return false;
    return storefailure::succeeded("NSManagedObjectContext save exception:%@", context->save(), error);
}

}  // namespace NSManagedObjectContextException
