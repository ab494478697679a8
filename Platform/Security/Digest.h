// Message digests on OpenSSL: MD5, SHA-1 and HMAC-SHA1, as raw bytes or as
// lower- or upper-case hexadecimal text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Platform/Runtime/Value.h"

namespace Digest {

inline std::span<const uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

Bytes md5(std::span<const uint8_t> data);
inline Bytes md5(std::string_view text) { return md5(bytesOf(text)); }
Bytes sha1(std::span<const uint8_t> data);
inline Bytes sha1(std::string_view text) { return sha1(bytesOf(text)); }
Bytes hmacSha1(std::span<const uint8_t> key, std::span<const uint8_t> data);
inline Bytes hmacSha1(std::string_view key, std::string_view data) { return hmacSha1(bytesOf(key), bytesOf(data)); }

// Two hexadecimal digits per byte.
std::string hex(std::span<const uint8_t> bytes, bool upperCase = false);
// The bytes of a hexadecimal text (either case); nothing when the text has an odd
// length or a character that is no hexadecimal digit.
std::optional<Bytes> bytesFromHex(std::string_view text);

// Digests of a text's UTF-8 bytes as hexadecimal (32 and 40 characters).
inline std::string md5Hex(std::string_view text, bool upperCase = false) { return hex(md5(text), upperCase); }
inline std::string sha1Hex(std::string_view text, bool upperCase = false) { return hex(sha1(text), upperCase); }

}  // namespace Digest
