/*
 * Registers the address dictionary as a runtime property and reads its text fields.
 */
#include "MKPlacemark.h"

QD_REGISTER_CLASS(MKPlacemark, b) {
    b.property("addressDictionary", &MKPlacemark::addressDictionary);
}

std::optional<std::string> MKPlacemark::field(const char* key) const {
    Value v = addressDictionary[key];
    // Non-string values give nothing.
    if (v.isString()) return v.stringValue();
    return std::nullopt;
}
