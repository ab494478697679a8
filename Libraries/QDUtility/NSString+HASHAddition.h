// Digests of a text's UTF-8 bytes as lower-case hexadecimal.
#pragma once

#include <optional>
#include <string>

namespace HASHAddition {

// 32 characters; nothing for an empty text.
std::optional<std::string> stringFromMD5(const std::string& text);
// 40 characters; nothing for an empty text.
std::optional<std::string> stringFromSHA1(const std::string& text);

}  // namespace HASHAddition
