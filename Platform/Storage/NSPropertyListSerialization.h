// XML property lists: the format of our resource files, our user defaults,
// keyed archives and other small state files.
//
// Kinds: string, integer, real, boolean, date (whole seconds, UTC), data,
// array and dictionary (key order kept). Null, nil and objects are not
// property-list values and are refused.
#pragma once

#include <string>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/Value.h"

class NSPropertyListSerialization {
public:
    static constexpr const char* kErrorDomain = "NSCocoaErrorDomain";
    static constexpr int kReadCorruptError = 3840;
    static constexpr int kWriteInvalidError = 3851;
    static constexpr int kMaxDepth = 512;

    // Parses an XML property list. Anything else (binary lists, bad XML, entity
    // declarations, unknown elements, nesting deeper than kMaxDepth) is an error.
    static Result<Value> propertyListWithData(const Bytes& data);
    static Result<Value> propertyListWithString(std::string_view text);

    // The XML form of a property list; an error when the value is not one
    // (including texts that XML cannot carry: invalid UTF-8, control characters).
    static Result<Bytes> dataWithPropertyList(const Value& plist);

    // Whether dataWithPropertyList would succeed.
    static bool propertyListIsValid(const Value& plist);

    static Result<Value> propertyListWithContentsOfFile(const std::string& path);
    // Writes atomically with the given permission bits.
    static Status writePropertyListToFile(const Value& plist, const std::string& path, unsigned mode = 0600);
};
