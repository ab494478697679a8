// Hexadecimal forms of data: the compact form (the push token travels as it) and a
// multi-line dump for reading bytes.
#pragma once

#include <string>

#include "Platform/Runtime/Value.h"

namespace HexDump {

// Two lower-case digits per byte ("%02x"); "" for no bytes.
std::string hexval(const Bytes& data);
// 16 bytes a line: "[offset]   XX XX ... (two extra blanks after the eighth)  characters\n",
// the offset in at least four lower-case hexadecimal digits, letters and digits shown
// as themselves and every other byte as "."; "" for no bytes.
std::string hexdump(const Bytes& data);

}  // namespace HexDump
