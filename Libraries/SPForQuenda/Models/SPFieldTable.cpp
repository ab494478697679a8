/*
 * Turns a JSON value into the texts, flags and codes that the field tables store. Every reader
 * except truthValue goes through comparableText, so a missing or non-scalar value always lands in
 * one shared "no text" case.
 */
#include "SPFieldTable.h"

namespace SPReading {

std::optional<std::string> comparableText(const Value& value) {
    if (value.isString()) return value.stringValue();
    if (value.isBool()) return std::string(value.boolValue() ? "true" : "false");
    // A number keeps its digits, so 1 becomes "1" and exactTrue reads it as NO.
    if (value.isNumber()) return value.description();
    return std::nullopt;
}

std::string text(const Value& value) { return comparableText(value).value_or(std::string()); }

// An empty optional never equals a word, so a missing key reads NO here and YES in notFalse.
bool exactTrue(const Value& value) { return comparableText(value) == "true"; }

bool notFalse(const Value& value) { return comparableText(value) != "false"; }

bool truthValue(const Value& value) { return (value.isNumber() || value.isString()) && value.boolValue(); }

int32_t cardType(const Value& value, SPCardTypeReading reading) {
    auto t = comparableText(value);
    if (t == "debit") return 0;
    // "debit" is tested first, so TwoWay still gives 0 for it. For example, "Credit" gives 2 under
    // ThreeWay and 1 under TwoWay.
    if (reading == SPCardTypeReading::TwoWay || t == "credit") return 1;
    return 2;
}

int32_t preferentialType(const Value& value) { return comparableText(value) == "reduce" ? 1 : 0; }

}  // namespace SPReading
