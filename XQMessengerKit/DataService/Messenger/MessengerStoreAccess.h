/*
 * Gives the messenger's files short access to the shared data environment and to a session
 * object's identifier, which comes back as an empty string when unset.
 */
#pragma once

// Small store accessors the messenger's files share.

#include <memory>
#include <string>

#include "Platform/ObjectStore/NSManagedObject.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"

namespace messenger_store {

inline std::shared_ptr<DataEnvironment> env() { return DataEnvironment::sharedDataEnvironment(); }

inline std::string sessionIdOf(const std::shared_ptr<NSManagedObject>& session) {
    return session->valueForKey("sessionId").asString().value_or("");
}

}  // namespace messenger_store
