/*
 * Turns message bodies into packets and back. Sending runs PrepareOutgoingBody (compress, then
 * checksum, then DES) and then AssemblePacket, whose header flags and checksum come from that
 * result. Receiving runs ExtractMsgData on a connection's buffer until it returns null, and
 * OpenIncomingBody later undoes encryption and compression in reverse order, keeping the key
 * schedule per thread.
 */
#include "XQMessengerKit/inet/inetcore/PacketCodec.h"

#include <atomic>

#include "XQMessengerKit/inet/commutils.h"
#include "XQMessengerKit/inet/inetcore/CMscHead.h"
#include "XQMessengerKit/inet/inetcore/CPackData.h"
#include "XQMessengerKit/inet/inetcore/INetException.h"

// Sums the bytes as unsigned values, so "AB" gives 65 + 66 = 131; if the 32-bit sum wraps, its low
// 16 bits are still right.
uint16_t BodyChecksum(std::string_view body) {
    uint32_t sum = 0;
    for (char c : body) sum += uint8_t(c);
    return uint16_t(sum);
}

OutgoingBody PrepareOutgoingBody(std::string body, std::string_view sessionKey) {
    OutgoingBody out;
    // Compression runs before the checksum, so the check value covers the compressed bytes. A
    // 256-byte body goes uncompressed, and a 257-byte one is tried.
    if (body.size() > kCompressThreshold && CPackData::CompressData2(body, 0)) out.compress = true;
    out.checksum = BodyChecksum(body);
    if (!sessionKey.empty()) {
        body = DesEncrypt(DesMakeKey(sessionKey), body);
        out.encrypt = true;
    }
    out.data = std::move(body);
    return out;
}

namespace {

// The key schedule of the session key last used on this thread: a session's bodies all
// use the same key.
const DesKeySchedule& incomingKeySchedule(std::string_view sessionKey) {
    struct Kept {
        std::string key;
        DesKeySchedule schedule;
        bool made = false;
    };
    thread_local Kept kept;
    // Only the first 8 bytes of the key count, so keys that agree there share one schedule. Being
    // thread_local, the cache needs no lock.
    const std::string_view used = sessionKey.substr(0, 8);
    if (!kept.made || kept.key != used) {
        kept.key = std::string(used);
        kept.schedule = DesMakeKey(used);
        kept.made = true;
    }
    return kept.schedule;
}

std::function<void()> openingObserver;
std::atomic<bool> openingObserved{false};

}  // namespace

void SetIncomingBodyOpeningObserver(std::function<void()> observer) {
    // The flag is cleared before the swap and set again only for a non-empty function, so passing
    // an empty one turns the hook off.
    openingObserved = false;
    openingObserver = std::move(observer);
    openingObserved = bool(openingObserver);
}

bool OpenIncomingBody(std::string& data, bool encrypt, bool compress, std::string_view sessionKey) {
    if (openingObserved.load(std::memory_order_acquire)) openingObserver();
    // Decrypted in place; a body that then fails to inflate is left as it came.
    if (!encrypt) return !compress || CPackData::UncompressData2(data, 0);
    // Holds the bytes past the last whole 8-byte block, such as the last 5 of a 21-byte body. A
    // failed inflate uses them to rebuild the received bytes.
    const std::string tail = data.substr(data.size() / 8 * 8);  // under 8 bytes: no allocation
    const DesKeySchedule& key = incomingKeySchedule(sessionKey);
    DesDecryptInPlace(key, data);
    if (compress && !CPackData::UncompressData2(data, 0)) {
        data = DesEncrypt(key, data) + tail;
        return false;
    }
    return true;
}

std::string AssemblePacket(uint8_t msgtype, uint32_t cmdid, uint32_t seqid, std::string_view ext,
                           std::string_view body, bool encrypt, bool compress, uint16_t checksum) {
    // Counted in 64 bits so that a huge body or ext cannot wrap before the kMaxPacketLength test.
    uint64_t len = uint64_t(body.size()) + 4 + ext.size();
    if (len > kMaxPacketLength) return {};
    CMscHead head;
    head.msgtype = msgtype;
    head.encrypt = encrypt ? 1 : 0;
    head.compress = compress ? 1 : 0;
    head.seqid = seqid;
    head.len = uint32_t(len);
    head.cmdid = cmdid;
    head.checksum = checksum;
    head.extflag = 1;
    head.ext = std::string(ext);
    std::string packet;
    head.pack(packet);
    if (packet.empty()) return {};
    packet.append(body);
    return packet;
}

SProtoMsgPtr ExtractMsgData(memfile& buffer) {
    std::string_view bytes = buffer.view();
    if (bytes.size() < kMscHeadSize) return nullptr;
    CMscHead head;
    int rc = head.unpack(bytes);
    // A length error means the header has not fully arrived, so it waits like a short buffer; any
    // other result is a corrupt stream.
    if (rc == PACK_LENGTH_ERROR) return nullptr;
    if (rc != PACK_RIGHT) throw INetException("invalid pack");
    const uint64_t total = kMscHeadSize + uint64_t(head.len);
    if (bytes.size() < total) return nullptr;
    // headSize() includes the extension block, while head.len counts from the end of the fixed
    // header, so data gets only the body bytes.
    const size_t headSize = head.headSize();
    auto msg = std::make_shared<SProtoMsg>();
    msg->cmdtype = head.msgtype;
    msg->cmdid = head.cmdid;
    msg->seqid = head.seqid;
    msg->ext = std::move(head.ext);
    msg->data.assign(bytes.data() + headSize, size_t(total - headSize));
    msg->encrypt = head.encrypt != 0;
    msg->compress = head.compress != 0;
    msg->checksum = head.checksum;
    msg->rspret = 0;
    // Bytes are consumed only once a whole packet is built, so a partial packet stays in the
    // buffer for the next read.
    buffer.writedSize(size_t(total));
    return msg;
}
