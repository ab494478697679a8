/*
 * Converts incoming values to an attribute's storage type and names the types. coerceToType
 * returns nil for nil or null, a converted Value when the kind fits, and nullopt when it does not;
 * numeric targets accept numbers, strings and objects with a numeric value.
 */
#include "Platform/ObjectStore/NSAttributeDescription.h"

#include "Platform/Runtime/NSObject.h"

namespace {
// Strings pass here, so their conversion is left to the Value accessors used by each case.
bool isNumeric(const Value& v) {
    return v.isNumber() || v.isString() || (v.isObject() && !v.object()->numericValue().isNil());
}
}  // namespace

std::optional<Value> NSAttributeDescription::coerceToType(NSAttributeType type, const Value& v) {
    if (v.isNilOrNull()) return Value();
    switch (type) {
    case NSAttributeType::Integer32:
        if (!isNumeric(v)) return std::nullopt;
        // The 32-bit reading is widened to int64, so both integer types store the same Value kind.
        return Value(int64_t(v.intValue()));
    case NSAttributeType::Integer64:
        if (!isNumeric(v)) return std::nullopt;
        // An unsigned above INT64_MAX wraps, e.g. 2^64-1 is stored as -1.
        if (v.kind() == Value::Kind::UInt) return Value(int64_t(v.unsignedLongLongValue()));  // keeps the bits
        return Value(v.longLongValue());
    case NSAttributeType::Double:
        if (!isNumeric(v)) return std::nullopt;
        return Value(v.doubleValue());
    case NSAttributeType::Boolean:
        if (!isNumeric(v)) return std::nullopt;
        return Value(v.boolValue());
    case NSAttributeType::String:
        if (auto s = v.asString()) return Value(std::move(*s));
        return std::nullopt;
    case NSAttributeType::Date:
        // Dates get no conversion; numbers and texts are refused.
        if (v.isDate()) return v;
        return std::nullopt;
    case NSAttributeType::Binary:
        if (v.isData()) return v.copy();  // the object keeps its own bytes
        return std::nullopt;
    }
    // Reached only for an enumerator outside the listed ones.
    return std::nullopt;
}

const char* attributeTypeName(NSAttributeType type) {
    switch (type) {
    case NSAttributeType::Integer32: return "integer32";
    case NSAttributeType::Integer64: return "integer64";
    case NSAttributeType::Double: return "double";
    case NSAttributeType::Boolean: return "boolean";
    case NSAttributeType::String: return "string";
    case NSAttributeType::Date: return "date";
    case NSAttributeType::Binary: return "binary";
    }
    return "?";
}
