/*
 * Encodes into a buffer sized up front from the group count, and decodes through a 256-entry table
 * built at compile time. decode skips every byte outside the alphabet; decodeStrict only checks
 * characters, padding and group count, then calls decode.
 */
#include "Platform/Foundation/Base64.h"

#include <array>

namespace Base64 {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> makeTable() {
    std::array<int8_t, 256> t{};
    // Every byte starts as -1, "=" included, so decode skips padding.
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = int8_t(i);
    return t;
}
constexpr std::array<int8_t, 256> kTable = makeTable();
}  // namespace

std::string encode(std::string_view bytes, Lines lines) {
    // Written into a buffer of the final size: stored data can be a megabyte or more.
    const size_t groups = (bytes.size() + 2) / 3;
    // Example: 100 bytes give 34 groups and 136 characters; wrapped, (34 - 1) / 16 = 2 breaks add
    // 4 more. Exactly 16 groups need no break, so no CR LF ends the text.
    const size_t breaks = lines == Lines::Wrap64CRLF && groups > 16 ? (groups - 1) / 16 : 0;
    std::string out(groups * 4 + breaks * 2, '\0');
    char* o = out.data();
    // A line holds 16 groups of four characters.
    auto startGroup = [&](size_t group) {
        if (breaks && group && group % 16 == 0) {
            *o++ = '\r';
            *o++ = '\n';
        }
    };
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        startGroup(i / 3);
        const uint32_t v = uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8 | b[i + 2];
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
        o += 4;
    }
    if (const size_t rest = bytes.size() - i) {
        startGroup(i / 3);
        // Example: one byte "M" (0x4D) gives v >> 18 = 19 and (v >> 12) & 63 = 16, so "TQ==".
        const uint32_t v = uint32_t(b[i]) << 16 | (rest == 2 ? uint32_t(b[i + 1]) << 8 : 0);
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        o[3] = '=';
    }
    return out;
}

Bytes decode(std::string_view text) {
    Bytes out;
    out.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int count = 0;
    for (unsigned char c : text) {
        int v = kTable[c];
        if (v < 0) continue;
        acc = acc << 6 | uint32_t(v);
        if (++count == 4) {
            out.push_back(uint8_t(acc >> 16));
            out.push_back(uint8_t(acc >> 8));
            out.push_back(uint8_t(acc));
            acc = 0;
            count = 0;
        }
    }
    // Two leftover symbols hold 12 bits, the top 8 one byte; three hold 18 bits, two bytes. For
    // "TQ==", acc = 19 << 6 | 16 = 1232, and 1232 >> 4 = 77 (0x4D).
    if (count == 2) {
        out.push_back(uint8_t(acc >> 4));
    } else if (count == 3) {
        out.push_back(uint8_t(acc >> 10));
        out.push_back(uint8_t(acc >> 2));
    }
    return out;
}

std::optional<Bytes> decodeStrict(std::string_view text) {
    size_t symbols = 0, padding = 0;
    for (unsigned char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
        } else if (padding || kTable[c] < 0) {
            return std::nullopt;  // a stranger, or data after the padding
        }
        ++symbols;
    }
    if (symbols % 4 != 0 || padding > 2) return std::nullopt;
    return decode(text);
}

}  // namespace Base64
