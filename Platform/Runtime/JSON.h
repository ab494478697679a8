// JSON reader and writer over dynamic values. Objects keep their key order,
// booleans stay distinct from numbers and integers from floats. The reader
// never throws: bad input is an NSError in the "NSCocoaErrorDomain" (code 3840).
#pragma once

#include <string>
#include <string_view>

#include "NSError.h"
#include "Value.h"

namespace JSON {

inline constexpr const char* kErrorDomain = "NSCocoaErrorDomain";
inline constexpr int kErrorCode = 3840;
inline constexpr int kMaxDepth = 512;

// Parses one JSON document (any value at the top, surrounding white space allowed).
Result<Value> parse(std::string_view text);
inline Result<Value> parse(const Bytes& data) {
    return parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

// Compact, deterministic text: no spaces, key order kept, "/" not escaped,
// non-ASCII written as UTF-8. Integral numbers are written without a fraction.
// Kinds JSON has no form for (data, dates, objects without a numeric value) are
// written as their description in a string. Pretty output indents by two spaces.
std::string write(const Value& value, bool pretty = false);

}  // namespace JSON
