/*
 * Renders bytes as hexadecimal: hexval defers to the digest library's encoder, and hexdump builds
 * a table of 16 bytes per line.
 */
#include "NSData+HexDump.h"

#include <cstdio>

#include "Platform/Security/Digest.h"

namespace HexDump {

std::string hexval(const Bytes& data) { return Digest::hex(data); }

std::string hexdump(const Bytes& data) {
    std::string out;
    for (size_t line = 0; line < data.size(); line += 16) {
        char offset[24];
        // The offset is the index of the line's first byte: the third line starts at 32 and prints
        // 0020.
        std::snprintf(offset, sizeof offset, "%04zx", line);
        std::string hex, text;
        for (size_t i = line; i < line + 16 && i < data.size(); ++i) {
            char byte[4];
            std::snprintf(byte, sizeof byte, "%02X ", data[i]);
            hex += byte;
            unsigned char c = data[i];
            bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            text += plain ? char(c) : '.';
            if (i - line == 7) {
                hex += "  ";
                text += ' ';
            }
        }
        char row[160];
        // The hex column is padded and cut to 50 characters, the width of sixteen three-character
        // groups plus the two-blank gap, so a short last line keeps the text column aligned.
        std::snprintf(row, sizeof row, "[%s]   %-50.50s  %s\n", offset, hex.c_str(), text.c_str());
        out += row;
    }
    return out;
}

}  // namespace HexDump
