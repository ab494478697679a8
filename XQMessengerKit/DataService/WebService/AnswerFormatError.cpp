/*
 * Implements the kind checks. A nil or null value gives the empty result, and a value of the
 * wanted kind passes through unchanged. Any other value throws AnswerFormatError naming the key,
 * the wanted kind and the value's description.
 */
#include "XQMessengerKit/DataService/WebService/AnswerFormatError.h"

namespace {

[[noreturn]] void wrongKind(std::string_view name, const char* wanted, const Value& value) {
    std::string got = value.description();
    // Descriptions longer than 64 characters are cut to 64 plus "...". For example, a
    // 200-character dump becomes 67 characters in the message.
    if (got.size() > 64) got = got.substr(0, 64) + "...";
    throw AnswerFormatError("\"" + std::string(name) + "\" is no " + wanted + ": " + got);
}

}  // namespace

Value AnswerFormatError::dictionaryOrNil(const Value& value, std::string_view name) {
    if (value.isNilOrNull()) return {};
    if (!value.isDictionary()) wrongKind(name, "object", value);
    return value;
}

Value AnswerFormatError::arrayOrNil(const Value& value, std::string_view name) {
    if (value.isNilOrNull()) return {};
    if (!value.isArray()) wrongKind(name, "list", value);
    return value;
}

std::optional<std::string> AnswerFormatError::textOrNil(const Value& value, std::string_view name) {
    if (value.isNilOrNull()) return std::nullopt;
    if (!value.isString()) wrongKind(name, "text", value);
    return value.stringValue();
}

int64_t AnswerFormatError::integer(const Value& value, std::string_view name) {
    if (value.isNilOrNull()) return 0;
    // A text passes the check and longLongValue reads its leading number, so "42abc" gives 42.
    if (!value.isNumber() && !value.isString()) wrongKind(name, "number", value);
    return value.longLongValue();
}
