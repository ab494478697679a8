/*
 * Computes CRC-16/ARC one byte at a time, using a 256-entry table that is built at compile time.
 */
#include "CRC16.h"

#include <array>

namespace {

constexpr std::array<uint16_t, 256> makeTable() {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t c = uint16_t(i);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? uint16_t((c >> 1) ^ 0xA001) : uint16_t(c >> 1);
        t[i] = c;
    }
    return t;
}

constexpr auto kTable = makeTable();

}  // namespace

uint16_t CRC16::arc(std::span<const uint8_t> data, uint16_t crc) {
    // The low byte of crc, mixed with the input byte, picks the table entry.
    for (uint8_t b : data) crc = uint16_t((crc >> 8) ^ kTable[(crc ^ b) & 0xFF]);
    return crc;
}
