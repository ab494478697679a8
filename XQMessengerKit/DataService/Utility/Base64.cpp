#include "XQMessengerKit/DataService/Utility/Base64.h"

#include <array>

namespace XQMessengerKit {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0-63 for the alphabet, 64 for "=", 255 for anything else. Built at compile
// time, so there is nothing to set up on first use.
constexpr std::array<uint8_t, 256> makeTable() {
    std::array<uint8_t, 256> table{};
    for (auto& v : table) v = 255;
    for (int i = 0; i < 64; ++i) table[uint8_t(kAlphabet[i])] = uint8_t(i);
    table[uint8_t('=')] = 64;
    return table;
}
constexpr std::array<uint8_t, 256> kDecode = makeTable();

}  // namespace

std::string Base64::encodeLength(const uint8_t* bytes, size_t length) {
    std::string out;
    if (!bytes) return out;
    out.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        uint32_t n = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    if (size_t rest = length - i; rest > 0) {
        uint32_t n = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<Bytes> Base64::decodeLength(const char* characters, size_t length) {
    if ((!characters && length > 0) || length % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(length / 4 * 3);
    for (size_t i = 0; i < length; i += 4) {
        uint8_t v[4];
        for (int k = 0; k < 4; ++k) v[k] = kDecode[uint8_t(characters[i + k])];
        bool last = i + 4 == length;
        // "=" only in the last two places of the last group, and never before a letter.
        if (v[0] > 63 || v[1] > 63) return std::nullopt;
        if (v[2] == 255 || v[3] == 255) return std::nullopt;
        if ((v[2] == 64 || v[3] == 64) && !last) return std::nullopt;
        if (v[2] == 64 && v[3] != 64) return std::nullopt;
        out.push_back(uint8_t(v[0] << 2 | v[1] >> 4));
        if (v[2] != 64) out.push_back(uint8_t(v[1] << 4 | v[2] >> 2));
        if (v[3] != 64) out.push_back(uint8_t(v[2] << 6 | v[3]));
    }
    return out;
}

}  // namespace XQMessengerKit
