// The ISO 8601 UTC form of dates ("2011-12-31T23:59:59Z") that property lists use, and the
// copy of a text into stored bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Runtime/Value.h"

namespace storage_codecs {

// "YYYY-MM-DDTHH:MM:SSZ" (whole seconds, rounded down).
std::string iso8601(Date date);
std::optional<Date> parseIso8601(std::string_view text);

// The bytes of a text, copied as one block (a stored session can be a megabyte or more).
inline Bytes bytesOfText(std::string_view text) {
    const auto* first = reinterpret_cast<const uint8_t*>(text.data());
    return Bytes(first, first + text.size());
}

}  // namespace storage_codecs
