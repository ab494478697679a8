// Small text codecs that the storage formats need: Base64 for data elements
// and the ISO 8601 UTC form of dates ("2011-12-31T23:59:59Z").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Runtime/Value.h"

namespace storage_codecs {

// Standard alphabet with "=" padding, no line breaks.
std::string base64Encode(const Bytes& data);
// Skips white space; any other character outside the alphabet, or a bad length, is an error.
std::optional<Bytes> base64Decode(std::string_view text);

// "YYYY-MM-DDTHH:MM:SSZ" (whole seconds, rounded down).
std::string iso8601(Date date);
std::optional<Date> parseIso8601(std::string_view text);

}  // namespace storage_codecs
