// Helpers of the messaging core: the DES cipher that protects packet bodies.
//
// DES here is the standard Data Encryption Standard in electronic-codebook
// mode. The key is the first 8 bytes of the session key the server hands out;
// a shorter key is filled up with zero bytes (the server always sends at least
// 8). Encryption pads a last partial block with zero bytes; decryption handles
// whole blocks only and keeps the zero fill.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct DesKeySchedule {
    std::array<uint64_t, 16> subkeys{};  // 48-bit round keys, round 1 first
};

// The key schedule of the first 8 bytes of sessionKey (parity bits ignored).
DesKeySchedule DesMakeKey(std::string_view sessionKey);

// One 64-bit block, most significant byte first as on the wire.
uint64_t DesEncryptBlock(const DesKeySchedule& schedule, uint64_t block);
uint64_t DesDecryptBlock(const DesKeySchedule& schedule, uint64_t block);

// The input rounded up to whole blocks with zero bytes, encrypted.
std::string DesEncrypt(const DesKeySchedule& schedule, std::string_view bytes);
// Every whole block of the input decrypted; trailing bytes past the last whole block are dropped.
std::string DesDecrypt(const DesKeySchedule& schedule, std::string_view bytes);
