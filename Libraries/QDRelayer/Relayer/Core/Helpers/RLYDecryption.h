// The microblog services' consumer keys and secrets are kept enciphered: each value is
// an AES-128-ECB ciphertext (PKCS#7 padding) with a key of its own. The configuration
// carries them as {"ciphertext": hex, "key": hex} under "keys.<service>ConsumerKey" and
// "secrets.<service>ConsumerSecret"; a sharer deciphers them when it is made. Deciphered
// values are never logged.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Platform/Runtime/Value.h"

// The plain bytes, or nothing when the library refuses the ciphertext (not a whole
// number of blocks, wrong padding). The first 16 bytes of the key are the AES-128 key
// (a shorter key is filled up with zero bytes).
std::optional<Bytes> RLYDecryptData(std::span<const uint8_t> ciphertext, std::span<const uint8_t> key);
// RLYDecryptData read as UTF-8; nothing when it is not UTF-8.
std::optional<std::string> RLYDecryptedString(std::span<const uint8_t> ciphertext, std::span<const uint8_t> key);
// The enciphered configuration value at the key path, deciphered; nothing when it is
// missing, not hexadecimal or does not decipher.
std::optional<std::string> RLYDecryptedConfigurationString(std::string_view keyPath);
