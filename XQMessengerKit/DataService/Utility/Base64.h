// Strict Base64 of the messaging module: the standard alphabet ("A"-"Z", "a"-"z",
// "0"-"9", "+", "/") with "=" padding and no line breaks.
//
// Decoding answers nothing for a null input, a length that is not a multiple of
// 4, a character outside the alphabet or padding anywhere but at the end (the
// platform's lenient decoder, Platform/Foundation/Base64.h, skips such
// characters instead). The class lives in the XQMessengerKit namespace because
// the platform's helpers already use the global name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Runtime/Value.h"

namespace XQMessengerKit {

class Base64 {
public:
    Base64() = delete;

    // 4 * ceil(length / 3) ASCII characters.
    static std::string encode(const Bytes& data) { return encodeLength(data.data(), data.size()); }
    static std::string encodeLength(const uint8_t* bytes, size_t length);
    static std::optional<Bytes> decode(std::string_view text) { return decodeLength(text.data(), text.size()); }
    static std::optional<Bytes> decodeLength(const char* characters, size_t length);
};

}  // namespace XQMessengerKit
