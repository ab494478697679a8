// Packets of the messaging protocol: preparing a body for sending (compress
// above 256 bytes, check value, DES with the session key), assembling the
// packet, cutting a received byte stream into packets, and opening a received
// body again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "XQMessengerKit/inet/inetcore/SProtoMsg.h"
#include "XQMessengerKit/inet/inetcore/memfile.h"

// Bodies longer than this are compressed before they are sent.
inline constexpr size_t kCompressThreshold = 256;

// Sum of the bytes modulo 65536.
uint16_t BodyChecksum(std::string_view body);

struct OutgoingBody {
    std::string data;
    bool compress = false;
    bool encrypt = false;
    uint16_t checksum = 0;  // over the body after compression, before encryption
};

// A body as it goes on the wire. A body longer than kCompressThreshold is
// compressed (left as it is when compression fails); with a non-empty session
// key it is encrypted.
OutgoingBody PrepareOutgoingBody(std::string body, std::string_view sessionKey);

// The inverse for a received body: decrypts when encrypt is set, then
// decompresses when compress is set. False (data unchanged) when the body does
// not decompress.
bool OpenIncomingBody(std::string& data, bool encrypt, bool compress, std::string_view sessionKey);

// Called as each received body begins to be opened, on the thread opening it (tests hold an
// opening there to see what waits for it); none by default. Set it while no body is opened.
void SetIncomingBodyOpeningObserver(std::function<void()> observer);

// The whole packet: header with extflag 1, extension block with ext, body.
// Empty when the packet cannot be formed (larger than kMaxPacketLength).
std::string AssemblePacket(uint8_t msgtype, uint32_t cmdid, uint32_t seqid, std::string_view ext,
                           std::string_view body, bool encrypt, bool compress, uint16_t checksum);

// Takes the first complete packet off the front of a receive buffer. Returns
// null when more bytes are needed; throws INetException("invalid pack") on a
// corrupt header (wrong check byte, length beyond kMaxPacketLength, an
// extension block that does not fit). The engine's ProcessMsgData calls it
// until it returns null and forwards every packet.
SProtoMsgPtr ExtractMsgData(memfile& buffer);
