/*
 * Gives the entity calls a failure-safe form. Each one first checks that the context exists, and
 * for a lookup that the context's model exists too. Any refusal becomes one line logged through
 * storefailure::report and a null answer.
 */
#include "XQMessengerKit/DataService/MessageStore/NSEntityDescriptionException.h"

#include "XQMessengerKit/DataService/MessageStore/Detail/StoreFailure.h"

namespace NSEntityDescriptionException {

const NSEntityDescription* entityForNameExInManagedObjectContext(std::string_view name,
                                                                 const std::shared_ptr<NSManagedObjectContext>& context) {
    // A null context and a context without a model take the same path and log the same no-context
    // error.
    const NSManagedObjectModel* model = context ? context->managedObjectModel() : nullptr;
    if (!model) {
        storefailure::report("NSEntityDescription entityForName exception:%@", storefailure::noContext());
        return nullptr;
    }
    return model->entityNamed(name);
}

std::shared_ptr<NSManagedObject> insertNewObjectForEntityForNameExInManagedObjectContext(
    std::string_view name, const std::shared_ptr<NSManagedObjectContext>& context) {
    if (!context) {
        storefailure::report("NSEntityDescription insertNewObjectForEntityForName exception:%@", storefailure::noContext());
        return nullptr;
    }
    auto object = context->insertNewObjectForEntityForName(name);
    // A null object here means the context's model has no such entity, so the logged error names
    // it, as in "no entity named \"Foo\" in an open store".
    if (!object) {
        storefailure::report("NSEntityDescription insertNewObjectForEntityForName exception:%@",
                             objectStoreError(ObjectStoreErrorCode::InvalidRequest,
                                              "no entity named \"" + std::string(name) + "\" in an open store"));
    }
    return object;
}

}  // namespace NSEntityDescriptionException
