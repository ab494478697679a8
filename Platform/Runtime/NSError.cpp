/*
 * Registers NSError's three read-only properties with the runtime and builds the text of its
 * descriptions.
 */
#include "NSError.h"

QD_REGISTER_CLASS(NSError, b) {
    b.readonlyProperty("domain", &NSError::domain);
    b.readonlyProperty("code", &NSError::code);
    b.readonlyProperty("userInfo", &NSError::userInfo);
}

// The message is stored under NSLocalizedDescriptionKey, which is the key localizedDescription
// reads first.
std::shared_ptr<NSError> NSError::make(std::string domain, int64_t code, std::string message) {
    return std::make_shared<NSError>(std::move(domain), code, Value::dictionary({{NSLocalizedDescriptionKey, Value(std::move(message))}}));
}

std::string NSError::localizedDescription() const {
    Value d = userInfo_[NSLocalizedDescriptionKey];
    if (d.isString()) return d.stringValue();
    // Used when the user info holds no string description, for example when it is nil.
    return "The operation couldn't be completed. (" + domain_ + " error " + std::to_string(code_) + ".)";
}

std::string NSError::description() const {
    return "Error Domain=" + domain_ + " Code=" + std::to_string(code_) + " \"" + localizedDescription() + "\"";
}
