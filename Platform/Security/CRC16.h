// CRC-16/ARC: polynomial 0x8005 reflected (0xA001), initial value 0, no final
// exclusive or; table-driven. The check value of "123456789" is 0xBB3D.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace CRC16 {

uint16_t arc(std::span<const uint8_t> data, uint16_t crc = 0);
inline uint16_t arc(std::string_view text, uint16_t crc = 0) {
    return arc(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), crc);
}

}  // namespace CRC16
