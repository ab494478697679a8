// The ISO 8601 UTC form of dates ("2011-12-31T23:59:59Z") that property lists use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Runtime/Value.h"

namespace storage_codecs {

// "YYYY-MM-DDTHH:MM:SSZ" (whole seconds, rounded down).
std::string iso8601(Date date);
std::optional<Date> parseIso8601(std::string_view text);

}  // namespace storage_codecs
