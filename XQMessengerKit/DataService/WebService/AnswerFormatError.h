// A server answer whose values have the wrong JSON kind: the parsers read values
// through these checks, which throw AnswerFormatError, and catch it around their
// whole work, so that a malformed answer is logged and changes nothing further.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Platform/Runtime/Value.h"

class AnswerFormatError : public std::runtime_error {
public:
    explicit AnswerFormatError(const std::string& what) : std::runtime_error(what) {}

    // The value when it is a dictionary, nil when absent or null; throws otherwise.
    static Value dictionaryOrNil(const Value& value, std::string_view name);
    // The same for a list.
    static Value arrayOrNil(const Value& value, std::string_view name);
    // A text as it is, nothing when absent or null; throws otherwise.
    static std::optional<std::string> textOrNil(const Value& value, std::string_view name);
    // A number, or a text read by its leading number; nil counts as 0; throws otherwise.
    static int64_t integer(const Value& value, std::string_view name);
};
