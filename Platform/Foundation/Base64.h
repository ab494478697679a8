// Base64 with the standard alphabet ("A"-"Z", "a"-"z", "0"-"9", "+", "/") and "=" padding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Runtime/Value.h"

namespace Base64 {

enum class Lines {
    None,      // one line
    Wrap64CRLF,  // lines of 64 characters separated by CR LF (none after the last)
};

std::string encode(std::string_view bytes, Lines lines = Lines::None);
inline std::string encode(const Bytes& bytes, Lines lines = Lines::None) {
    return encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), lines);
}

// Decodes, skipping every character outside the alphabet ("=", line ends, anything
// else). A final group of two or three characters gives one or two bytes; a lone
// final character is dropped.
Bytes decode(std::string_view text);
// Decodes text that holds only the alphabet, padding and white space, in whole groups
// of four; anything else is an error (nullopt).
std::optional<Bytes> decodeStrict(std::string_view text);

}  // namespace Base64
