// Failure-safe forms of the entity calls used by the messaging store code. A
// call that cannot be made (no context, a context without a store model, an
// entity the model does not have) logs one line and answers nothing, so store
// trouble never ends the process.
#pragma once

#include <memory>
#include <string_view>

#include "Platform/ObjectStore/NSManagedObjectContext.h"

namespace NSEntityDescriptionException {

// The entity of that name in the context's model; nullptr for an unknown name,
// and nullptr with the log line "NSEntityDescription entityForName exception:..."
// when there is no context or model.
const NSEntityDescription* entityForNameExInManagedObjectContext(std::string_view name,
                                                                 const std::shared_ptr<NSManagedObjectContext>& context);

// A new object of the entity inserted into the context; nullptr with the log line
// "NSEntityDescription insertNewObjectForEntityForName exception:..." when it
// cannot be made.
std::shared_ptr<NSManagedObject> insertNewObjectForEntityForNameExInManagedObjectContext(
    std::string_view name, const std::shared_ptr<NSManagedObjectContext>& context);

}  // namespace NSEntityDescriptionException
