/*
 * Checks the digest helpers, CRC16 and SecRandom against published vectors and simple properties.
 * Digest returns raw MD5, SHA-1 and HMAC-SHA1 bytes, hex wrappers with an optional uppercase flag,
 * and bytesFromHex as the inverse of hex that yields an empty optional on malformed text.
 * CRC16::arc accepts a starting value, so results can be chained.
 */
#include <gtest/gtest.h>

#include "Platform/Security/CRC16.h"
#include "Platform/Security/Digest.h"
#include "Platform/Security/SecRandom.h"

namespace {

TEST(Digest, KnownVectors) {
    struct Case {
        std::string text, md5, sha1;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6",
         "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Digest::md5Hex(c.text), c.md5) << c.text;
        EXPECT_EQ(Digest::sha1Hex(c.text), c.sha1) << c.text;
        // Uppercasing the expected lowercase digest checks that the true flag changes only letter
        // case.
        std::string upper = c.md5;
        for (char& ch : upper) ch = char(toupper(ch));
        EXPECT_EQ(Digest::md5Hex(c.text, true), upper);
        // Raw digests have a fixed length, 16 bytes for MD5 and 20 for SHA-1, even for empty
        // input.
        EXPECT_EQ(Digest::md5(c.text).size(), 16u);
        EXPECT_EQ(Digest::sha1(c.text).size(), 20u);
    }
    // UTF-8 bytes of a Chinese text.
    EXPECT_EQ(Digest::md5Hex("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
}

TEST(Digest, HmacSha1) {
    // RFC 2202 test cases 1 and 2, and an empty key.
    EXPECT_EQ(Digest::hex(Digest::hmacSha1(std::string(20, '\x0b'), "Hi There")),
              "b617318655057264e28bc0b6fb378c8ef146be00");
    EXPECT_EQ(Digest::hex(Digest::hmacSha1("Jefe", "what do ya want for nothing?")),
              "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    EXPECT_EQ(Digest::hex(Digest::hmacSha1("", "")), "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d");
}

TEST(Digest, HexOfBytes) {
    Bytes b{0x0A, 0xFF};
    EXPECT_EQ(Digest::hex(b), "0aff");
    EXPECT_EQ(Digest::hex(b, true), "0AFF");
    EXPECT_EQ(Digest::hex(Bytes{}), "");
    // And back: either case; an odd length or a stray character gives nothing.
    EXPECT_EQ(Digest::bytesFromHex("0aFF"), std::optional<Bytes>(b));
    EXPECT_EQ(Digest::bytesFromHex(""), std::optional<Bytes>(Bytes{}));
    // These are, in turn, an odd length, a non-hex digit, a leading space and a 0x prefix.
    for (const char* bad : {"0af", "0g", " 0a", "0x0a"}) EXPECT_FALSE(Digest::bytesFromHex(bad)) << bad;
}

TEST(CRC16, ArcCheckValueAndTable) {
    EXPECT_EQ(CRC16::arc("123456789"), 0xBB3D);
    // Empty input leaves the initial value 0 unchanged.
    EXPECT_EQ(CRC16::arc(""), 0);
    // Incremental use gives the same as one call.
    EXPECT_EQ(CRC16::arc("6789", CRC16::arc("12345")), 0xBB3D);
    // Against the bitwise definition over every byte value.
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[size_t(i)] = uint8_t(i);
    // This is the reference computation: start at 0 and XOR each byte in. Then shift right eight
    // times, XORing 0xA001 whenever the bit shifted out was 1.
    uint16_t crc = 0;
    for (uint8_t byte : all) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    EXPECT_EQ(CRC16::arc(all), crc);
}

TEST(SecRandom, BytesDiffer) {
    auto a = SecRandom::bytes(32), b = SecRandom::bytes(32);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(a->size(), 32u);
    // Two 32-byte draws coincide only with negligible probability, so inequality checks that
    // output is fresh. A zero-length request must still succeed.
    EXPECT_NE(*a, *b);
    EXPECT_TRUE(SecRandom::bytes(0).ok());
}

}  // namespace
