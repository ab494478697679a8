// Writing and reading dates with shared formatters (one per operation, made on
// first use and kept), in the device's current time zone. The request signatures
// format their timestamps here. A nil or empty pattern means "HH:mm:ss".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Runtime/Value.h"

class NSLocale;

namespace QDSKDFormatString {

std::string stringWithFormat(Date date, std::string_view pattern);
// nullopt when the text does not match the pattern.
std::optional<Date> dateFromStringWithFormat(std::string_view text, std::string_view pattern);
// As above with a formatter of its own; a given locale is set on it and stays set for
// later calls of this operation.
std::optional<Date> dateFromStringWithFormatLocale(std::string_view text, std::string_view pattern,
                                                   const std::shared_ptr<NSLocale>& locale);

}  // namespace QDSKDFormatString
