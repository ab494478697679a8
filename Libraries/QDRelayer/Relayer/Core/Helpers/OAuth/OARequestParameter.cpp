/*
 * Registers a request parameter's name and value as runtime properties, and builds its
 * percent-encoded and raw "name=value" texts.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OARequestParameter.h"

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSString+URLEncoding.h"

// Both properties go through the accessors, so runtime reads and writes reach the same members as
// the C++ getters and setters.
QD_REGISTER_CLASS(OARequestParameter, b) {
    b.property("name", &OARequestParameter::name, &OARequestParameter::setName);
    b.property("value", &OARequestParameter::value, &OARequestParameter::setValue);
}

std::string OARequestParameter::URLEncodedName() const { return OAURLEncodingAdditions::URLEncodedString(name_); }

std::string OARequestParameter::URLEncodedValue() const { return OAURLEncodingAdditions::URLEncodedString(value_); }

// Name and value are encoded separately, then joined by a raw "=".
std::string OARequestParameter::URLEncodedNameValuePair() const { return URLEncodedName() + "=" + URLEncodedValue(); }

// Nothing is encoded, so a value holding "&" or "=" comes out as given.
std::string OARequestParameter::description() const { return name_ + "=" + value_; }
