/*
 * Converts CMscHead to and from its 24-byte wire header and optional extension block, using
 * CPackData for the fixed fields. pack writes the fields in wire order, computes the check byte
 * over them and patches it into byte 7. unpack verifies the check byte, then reads the fields and
 * enforces the length limits before copying out the extension text.
 */
#include "XQMessengerKit/inet/inetcore/CMscHead.h"

#include "XQMessengerKit/inet/inetcore/CPackData.h"

void CMscHead::pack(std::string& out) {
    out.clear();
    try {
        // An extension above the packet limit is refused, and the catch below leaves out empty.
        if (hasExt() && ext.size() > kMaxPacketLength) throw PACKRETCODE(PACK_SYSTEM_ERROR);
        out.reserve(headSize());
        CPackData p;
        p.setOutBuffer(out);
        p.writeU8(starttag);
        p.writeU8(version);
        p.writeU8(0);
        p.writeU8(msgtype);
        p.writeU8(encrypt);
        p.writeU8(compress);
        p.writeU8(0);
        // Byte 7, the check byte, is written as 0 here so the XOR computed below is exactly the
        // value that makes the whole header XOR to 0.
        p.writeU8(0);
        p.writeU32(seqid);
        p.writeU32(len);
        p.writeU32(cmdid);
        p.writeU8(uint8_t(checksum >> 8));
        p.writeU8(uint8_t(checksum));
        p.writeU8(uint8_t(extflag >> 8));
        p.writeU8(uint8_t(extflag));
        lrc = CPackData::CalcLrc(out, kMscHeadSize);
        // Patched over the zero written at byte 7, since out starts empty after the clear above.
        out[7] = char(lrc);
        if (hasExt()) p.writeString(ext);
    } catch (...) {
        out.clear();
    }
}

int CMscHead::unpack(std::string_view bytes) {
    if (bytes.size() < kMscHeadSize) return PACK_LENGTH_ERROR;
    try {
        // The XOR of all 24 bytes, check byte included, must be 0 for an intact header.
        if (CPackData::CalcLrc(bytes, kMscHeadSize) != 0) return PACK_CHECK_ERROR;
        const std::string head(bytes.substr(0, kMscHeadSize));
        CPackData p;
        p.setInBuffer(head);
        starttag = p.readU8();
        version = p.readU8();
        p.readU8();
        msgtype = p.readU8();
        encrypt = p.readU8();
        compress = p.readU8();
        p.readU8();
        lrc = p.readU8();
        seqid = p.readU32();
        len = p.readU32();
        cmdid = p.readU32();
        checksum = p.readU16();
        extflag = p.readU16();
        ext.clear();
        if (len > kMaxPacketLength) return PACK_SYSTEM_ERROR;
        if (!hasExt()) return PACK_RIGHT;
        // An extension needs at least its 4-byte length word inside len. This also keeps len - 4
        // below from wrapping.
        if (len < 4) return PACK_SYSTEM_ERROR;
        if (bytes.size() < kMscHeadSize + 4) return PACK_LENGTH_ERROR;
        auto q = reinterpret_cast<const uint8_t*>(bytes.data() + kMscHeadSize);
        uint32_t extLength = (uint32_t(q[0]) << 24) | (uint32_t(q[1]) << 16) | (uint32_t(q[2]) << 8) | q[3];
        if (extLength > len - 4) return PACK_SYSTEM_ERROR;
        // Too few bytes for the whole extension yet returns PACK_LENGTH_ERROR, so the caller can
        // wait for more data; this subtraction cannot wrap because of the check above.
        if (bytes.size() - kMscHeadSize - 4 < extLength) return PACK_LENGTH_ERROR;
        ext.assign(bytes.data() + kMscHeadSize + 4, extLength);
        return PACK_RIGHT;
    } catch (const PACKRETCODE& e) {
        return e.code();
    } catch (...) {
        return PACK_SYSTEM_ERROR;
    }
}
