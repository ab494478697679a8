// The 24-byte packet header and its optional extension block.
//
//   0 start tag 0x88 | 1 version 6 | 2 reserved | 3 message type | 4 encrypt
//   5 compress | 6 reserved | 7 check byte | 8 seqid | 12 len | 16 cmdid
//   20 checksum (u16) | 22 extflag (u16)          all integers big-endian
//
// len counts the bytes after the header: the extension block (u32 length and
// text) when bit 0 of extflag is set, then the body. The check byte makes the
// XOR of all 24 header bytes 0. Start tag and version are not checked on receipt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Message types.
enum : uint8_t {
    MSC_TYPE_REQUEST = 0,
    MSC_TYPE_RESPONSE = 1,
    MSC_TYPE_NOTIFY = 2,
    MSC_TYPE_CONNLOST = 254,  // local marker of a lost connection, never on the wire
};

inline constexpr size_t kMscHeadSize = 24;
// Largest len a packet may declare (extension block and body); a larger one is
// refused as a corrupt stream before anything is buffered for it.
inline constexpr uint32_t kMaxPacketLength = 16u * 1024 * 1024;

struct CMscHead {
    uint8_t starttag = 0x88;
    uint8_t version = 6;
    uint8_t msgtype = MSC_TYPE_REQUEST;
    uint8_t encrypt = 0;
    uint8_t compress = 0;
    uint8_t lrc = 0;
    uint32_t seqid = 0;
    uint32_t len = 0;
    uint32_t cmdid = 0;
    uint16_t checksum = 0;
    uint16_t extflag = 0;
    std::string ext;  // extension text, when bit 0 of extflag is set

    bool hasExt() const { return (extflag & 1) != 0; }
    // Header plus extension block.
    size_t headSize() const { return kMscHeadSize + (hasExt() ? 4 + ext.size() : 0); }

    // Appends the 24 header bytes, with the check byte computed over them
    // (stored in lrc), and the extension block. out is left empty on failure.
    void pack(std::string& out);
    // Reads a header and its extension block from the start of bytes:
    // 0; 3 when more bytes are needed; 6 on a wrong check byte; 7 when len is
    // above kMaxPacketLength or the extension block does not fit into len.
    int unpack(std::string_view bytes);
};
