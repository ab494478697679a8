/*
 * Checks the packet codec on plain byte strings: the body checksum, the 24-byte header layout and
 * its check byte, stream framing through a memfile buffer, length limits, body compression and
 * encryption, and notify recognition. Packets are built with AssemblePacket or from a bare
 * CMscHead and fed to ExtractMsgData. ExtractMsgData returns nullptr and leaves the buffer
 * untouched while a packet is incomplete, throws INetException on a bad header, and otherwise
 * removes exactly one packet from the buffer. PrepareOutgoingBody and OpenIncomingBody are tested
 * as a pair, the second undoing the first when given the same key.
 */
#include "XQMessengerKit/inet/inetcore/PacketCodec.h"

#include <gtest/gtest.h>

#include "XQMessengerKit/inet/WireBytes.h"
#include "XQMessengerKit/inet/commutils.h"
#include "XQMessengerKit/inet/inetcore/CMscHead.h"
#include "XQMessengerKit/inet/inetcore/CPackData.h"
#include "XQMessengerKit/inet/inetcore/INetException.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"

namespace {

// A response packet with a correct body checksum; the login id goes in the extension, and both
// flags are false.
std::string packet(uint32_t seqid, std::string body, std::string ext = "vovudura_buyer") {
    return AssemblePacket(MSC_TYPE_RESPONSE, IM_REQ_LOGIN, seqid, ext, body, false, false, BodyChecksum(body));
}

TEST(PacketCodecTest, ChecksumIsTheByteSumModulo65536) {
    // 'a'+'b'+'c' = 97+98+99 = 294 = 0x0126.
    EXPECT_EQ(BodyChecksum("abc"), 0x0126);
    // 258 × 255 = 65790, which wraps to 254 in 16 bits; the uint16_t cast computes the same
    // wrapped sum.
    EXPECT_EQ(BodyChecksum(std::string(258, char(0xFF))), uint16_t(258 * 255));
    EXPECT_EQ(BodyChecksum(""), 0);
}

TEST(PacketCodecTest, HeaderLayout) {
    std::string p = AssemblePacket(MSC_TYPE_REQUEST, IM_REQ_CHECKVERSION, 0x01020304, "ab", "xyz", true, false, 0x0126);
    // A 24-byte header, a 4-byte extension length, the 2-byte extension "ab" and the 3-byte body
    // "xyz" make 33 bytes.
    ASSERT_EQ(p.size(), 24u + 4 + 2 + 3);
    std::string head = p.substr(0, 24);
    EXPECT_EQ(toHex(head.substr(0, 7)), "88 06 00 00 01 00 00");
    // The check byte is chosen so that the LRC over the whole header comes out as zero.
    EXPECT_EQ(CPackData::CalcLrc(head, 24), 0);
    // The seqid 0x01020304 is written big-endian, and the length field holds 9, which is 4 + 2 +
    // 3: everything after the header.
    EXPECT_EQ(toHex(head.substr(8)), "01 02 03 04 00 00 00 09 01 00 00 02 01 26 00 01");
    EXPECT_EQ(toHex(p.substr(24)), "00 00 00 02 61 62 78 79 7A");
}

TEST(PacketCodecTest, EverySingleBitChangeOfTheHeaderIsAnInvalidPack) {
    const std::string good = packet(7, "body");
    // All 24 × 8 = 192 single-bit flips of the header are tried, each in a fresh buffer.
    for (size_t bit = 0; bit < 24 * 8; ++bit) {
        std::string bad = good;
        bad[bit / 8] = char(bad[bit / 8] ^ (1 << (bit % 8)));
        memfile m;
        m.write(bad);
        EXPECT_THROW(ExtractMsgData(m), INetException) << "bit " << bit;
    }
    // A wrong start tag alone, with a consistent check byte, is accepted.
    std::string tag = good;
    tag[0] = char(0x77);
    // The check byte gets the same XOR as the tag byte, so the LRC stays consistent; only the LRC
    // is checked, not the tag value.
    tag[7] = char(tag[7] ^ 0x88 ^ 0x77);
    memfile m;
    m.write(tag);
    auto msg = ExtractMsgData(m);
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->data, "body");
}

TEST(PacketCodecTest, FramingDeliversEveryPacketOnceWhateverTheSplit) {
    const std::string bodies[] = {"first", "", std::string(300, 'z')};
    std::string stream;
    // The middle packet has an empty body and an empty extension, so framing is tested without an
    // extension block.
    for (uint32_t i = 0; i < 3; ++i) stream += packet(100 + i, bodies[i], i == 1 ? "" : "vovudura_buyer");

    auto check = [&](const std::vector<SProtoMsgPtr>& got, const std::string& label) {
        ASSERT_EQ(got.size(), 3u) << label;
        for (uint32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(got[i]->seqid, 100 + i) << label;
            EXPECT_EQ(got[i]->data, bodies[i]) << label;
            EXPECT_EQ(got[i]->ext, i == 1 ? "" : "vovudura_buyer") << label;
            EXPECT_EQ(got[i]->cmdtype, MSC_TYPE_RESPONSE) << label;
            EXPECT_EQ(got[i]->cmdid, IM_REQ_LOGIN) << label;
            EXPECT_EQ(got[i]->checksum, BodyChecksum(bodies[i])) << label;
            EXPECT_EQ(got[i]->rspret, 0) << label;
        }
    };
    // Pulls packets until ExtractMsgData reports an incomplete one.
    auto drain = [](memfile& m, std::vector<SProtoMsgPtr>& got) {
        while (auto msg = ExtractMsgData(m)) got.push_back(msg);
    };

    // At every split point into two reads.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        memfile m;
        std::vector<SProtoMsgPtr> got;
        m.write(stream.substr(0, cut));
        drain(m, got);
        m.write(stream.substr(cut));
        drain(m, got);
        check(got, "cut at " + std::to_string(cut));
        // After both halves have been drained, nothing is left in the buffer.
        EXPECT_EQ(m.size(), 0u);
    }
    // One byte at a time.
    memfile m;
    std::vector<SProtoMsgPtr> got;
    for (char c : stream) {
        m.write(&c, 1);
        drain(m, got);
    }
    check(got, "byte by byte");
}

TEST(PacketCodecTest, FramingWaitsForPartialHeadersAndExtensions) {
    std::string p = packet(1, "b", "login-id");
    // The extension "login-id" is 8 bytes, so the 4-byte extension length ends at 28, the
    // extension at 36, and the 1-byte body at 37. The values 26, 28 and 30 stop inside the length,
    // right after it, and inside the extension.
    for (size_t n : {size_t(0), size_t(23), size_t(24), size_t(26), size_t(28), size_t(30), p.size() - 1}) {
        memfile m;
        m.write(p.substr(0, n));
        EXPECT_EQ(ExtractMsgData(m), nullptr) << n;
        // Nothing is consumed from an incomplete packet.
        EXPECT_EQ(m.size(), n);
    }
}

// A bare header with only the length and extension flag set, for building hostile inputs by hand.
std::string rawHeader(uint32_t len, uint16_t extflag) {
    CMscHead h;
    h.len = len;
    h.extflag = extflag;
    std::string out;
    h.pack(out);
    return out.substr(0, 24);
}

TEST(PacketCodecTest, HostileLengthsAreRefusedWithoutWaitingForThem) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each case must throw as soon as the header (plus the extension length, where there is one)
    // is readable, without waiting for body bytes that may never come.
    const Case cases[] = {
        {"length above the maximum", rawHeader(kMaxPacketLength + 1, 0)},
        {"length that would wrap with the header", rawHeader(0xFFFFFFF0u, 0)},
        {"extension flag with a length below 4", rawHeader(3, 1)},
        {"extension longer than the packet", rawHeader(10, 1) + hexBytes("00000007")},
        {"extension length near 4 GB", rawHeader(10, 1) + hexBytes("FFFFFFFF")},
    };
    for (const Case& c : cases) {
        memfile m;
        m.write(c.bytes);
        EXPECT_THROW(ExtractMsgData(m), INetException) << c.name;
    }
    // At the maximum the packet is simply awaited.
    memfile m;
    // kMaxPacketLength itself is allowed, so with no body bytes yet the result is nullptr, not an
    // exception.
    m.write(rawHeader(kMaxPacketLength, 0));
    EXPECT_EQ(ExtractMsgData(m), nullptr);
    // An extension filling the whole length gives an empty body.
    memfile e;
    // A length of 6 is the 4-byte extension length plus the 2-byte extension "ab", so no bytes are
    // left for the body.
    e.write(rawHeader(6, 1) + hexBytes("00000002 6162"));
    auto msg = ExtractMsgData(e);
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->ext, "ab");
    EXPECT_EQ(msg->data, "");
    // A header without an extension block.
    memfile plain;
    plain.write(rawHeader(3, 0) + "xyz");
    msg = ExtractMsgData(plain);
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->ext, "");
    EXPECT_EQ(msg->data, "xyz");
}

TEST(PacketCodecTest, OutgoingBodyCompressesAbove256BytesAndEncryptsWithAKey) {
    // 256 bytes is the largest body sent uncompressed; 257 crosses the limit.
    std::string b256(256, 'a'), b257(257, 'a');
    OutgoingBody plain = PrepareOutgoingBody(b256, "");
    EXPECT_FALSE(plain.compress);
    EXPECT_FALSE(plain.encrypt);
    EXPECT_EQ(plain.data, b256);
    EXPECT_EQ(plain.checksum, BodyChecksum(b256));

    OutgoingBody packed = PrepareOutgoingBody(b257, "");
    EXPECT_TRUE(packed.compress);
    EXPECT_FALSE(packed.encrypt);
    // A compressed body starts with the original length, 0x101 = 257, as 4 big-endian bytes.
    EXPECT_EQ(packed.data.substr(0, 4), hexBytes("00000101"));
    EXPECT_EQ(packed.checksum, BodyChecksum(packed.data));

    // Bytes that do not compress go out as they are.
    std::string noise;
    uint32_t x = 99;
    // A linear congruential sequence fills 400 bytes with data that compression cannot shrink, so
    // the body is kept as it is.
    for (int i = 0; i < 400; ++i) noise.push_back(char((x = x * 1103515245 + 12345) >> 16));
    OutgoingBody raw = PrepareOutgoingBody(noise, "");
    EXPECT_FALSE(raw.compress);
    EXPECT_EQ(raw.data, noise);

    const std::string key = "0123456789";
    OutgoingBody secret = PrepareOutgoingBody(b257, key);
    EXPECT_TRUE(secret.compress);
    EXPECT_TRUE(secret.encrypt);
    // With a key, the body is DES-encrypted in 8-byte blocks, so its size is a multiple of 8.
    EXPECT_EQ(secret.data.size() % 8, 0u);
    EXPECT_EQ(secret.checksum, packed.checksum);  // taken before encryption
    // Compression happens first and encryption second: the encrypted body is the compressed bytes
    // under the derived key.
    EXPECT_EQ(secret.data, DesEncrypt(DesMakeKey(key), packed.data));

    std::string opened = secret.data;
    ASSERT_TRUE(OpenIncomingBody(opened, secret.encrypt, secret.compress, key));
    EXPECT_EQ(opened, b257);

    OutgoingBody small = PrepareOutgoingBody("thirteen byte", key);
    // 13 bytes are padded to two 8-byte blocks, 16 bytes; the three zero pad bytes are still there
    // after decryption.
    EXPECT_EQ(small.data.size(), 16u);
    std::string openedSmall = small.data;
    ASSERT_TRUE(OpenIncomingBody(openedSmall, true, false, key));
    EXPECT_EQ(openedSmall, std::string("thirteen byte") + std::string(3, '\0'));
}

TEST(PacketCodecTest, IncomingBodyThatDoesNotDecompressIsLeftAlone) {
    // The 4-byte length prefix promises 16 bytes, but what follows does not decompress to that.
    std::string junk = hexBytes("00000010 01020304");
    std::string body = junk;
    EXPECT_FALSE(OpenIncomingBody(body, false, true, ""));
    EXPECT_EQ(body, junk);
    // Wrong key: the plaintext is noise and does not decompress either.
    OutgoingBody secret = PrepareOutgoingBody(std::string(400, 'k'), "right-key");
    std::string data = secret.data;
    // On failure the buffer keeps its original, still-encrypted bytes rather than a half-opened
    // result.
    EXPECT_FALSE(OpenIncomingBody(data, true, true, "wrong-key"));
    EXPECT_EQ(data, secret.data);
    // Bytes past the last whole block come back too.
    std::string ragged = secret.data + "xyz";
    EXPECT_FALSE(OpenIncomingBody(ragged, true, true, "wrong-key"));
    EXPECT_EQ(ragged, secret.data + "xyz");
}

TEST(PacketCodecTest, NotifyRecognition) {
    // A packet counts as a notify either by its message type or by a notify command id, whichever
    // is present.
    EXPECT_TRUE(IsNotifyPacket(MSC_TYPE_NOTIFY, IM_REQ_LOGIN));
    EXPECT_TRUE(IsNotifyPacket(MSC_TYPE_RESPONSE, IM_NTF_IMMESSAGE));
    EXPECT_FALSE(IsNotifyPacket(MSC_TYPE_RESPONSE, IM_REQ_LOGIN));
    EXPECT_TRUE(IsHandledNotify(MPCS_NTF_USERSTS));
    // Only a fixed set of notify ids is handled; an id outside that set is not.
    EXPECT_FALSE(IsHandledNotify(0x01020099));
}

}  // namespace
