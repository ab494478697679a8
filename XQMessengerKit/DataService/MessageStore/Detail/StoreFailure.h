// How the failure-safe store calls report a failure: one log line made of the
// call's text and the error, the utilities' debug hook, then the error to the
// caller's out-parameter.
#pragma once

#include <memory>
#include <string>

#include "Platform/ObjectStore/ObjectStoreError.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/Utility/Utils.h"

namespace storefailure {

inline void report(const char* format, const std::shared_ptr<NSError>& error, std::shared_ptr<NSError>* out = nullptr) {
    MessengerLog::logFormat(format, error ? error->description() : std::string("(null)"));
    Utils::coreDataDebugError();
    if (out) *out = error;
}

// YES for a status that succeeded; otherwise reports it and answers NO.
inline bool succeeded(const char* format, const Status& status, std::shared_ptr<NSError>* out = nullptr) {
    if (status) return true;
    report(format, status.error(), out);
    return false;
}

inline std::shared_ptr<NSError> noContext() {
    return objectStoreError(ObjectStoreErrorCode::NoStore, "there is no store context");
}

}  // namespace storefailure
