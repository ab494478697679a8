// Test helpers: byte strings written as hex.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

// "01 40 0a" -> the three bytes; spaces and commas are ignored.
inline std::string hexBytes(std::string_view hex) {
    // high holds the first digit of a pending pair and is -1 while none is pending, so a trailing
    // odd digit is dropped and any other character (space, comma) is skipped without breaking a
    // pair.
    std::string out;
    int high = -1;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else continue;
        if (high < 0) {
            high = v;
        } else {
            // The two digits combine into one byte, for example '4' then '0' give 4 << 4 | 0 =
            // 0x40.
            out.push_back(char(high << 4 | v));
            high = -1;
        }
    }
    return out;
}

// Writes uppercase digit pairs with one space between bytes, so the bytes 01 40 come out as "01
// 40", a form hexBytes reads back.
inline std::string toHex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out.push_back(' ');
        out.push_back(digits[uint8_t(bytes[i]) >> 4]);
        out.push_back(digits[uint8_t(bytes[i]) & 15]);
    }
    return out;
}
