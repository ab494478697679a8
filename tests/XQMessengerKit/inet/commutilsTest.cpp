#include "XQMessengerKit/inet/commutils.h"

#include <gtest/gtest.h>

#include "XQMessengerKit/inet/WireBytes.h"

namespace {

// Published known-answer vectors of DES (key, plaintext, ciphertext).
struct Kat {
    const char* key;
    const char* plain;
    const char* cipher;
};
const Kat kKats[] = {
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"0000000000000000", "0000000000000000", "8CA64DE9C1B123A7"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "7359B2163E4EDC58"},
    {"3000000000000000", "1000000000000001", "958E6E627A05557B"},
    {"1111111111111111", "1111111111111111", "F40379AB9E0EC533"},
    {"0123456789ABCDEF", "1111111111111111", "17668DFC7292532D"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "ED39D950FA74BCC4"},
    {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    // Variable plaintext with the all-parity-bits key.
    {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
    {"0101010101010101", "0000000000000001", "166B40B44ABA4BD6"},
};

TEST(DesTest, KnownAnswerVectors) {
    for (const Kat& k : kKats) {
        DesKeySchedule schedule = DesMakeKey(hexBytes(k.key));
        std::string cipher = DesEncrypt(schedule, hexBytes(k.plain));
        EXPECT_EQ(toHex(cipher), toHex(hexBytes(k.cipher))) << "key " << k.key;
        EXPECT_EQ(toHex(DesDecrypt(schedule, cipher)), toHex(hexBytes(k.plain))) << "key " << k.key;
    }
}

TEST(DesTest, ThreeBlockMessageInCodebookMode) {
    DesKeySchedule schedule = DesMakeKey(hexBytes("0123456789ABCDEF"));
    EXPECT_EQ(toHex(DesEncrypt(schedule, "Now is the time for all ")),
              toHex(hexBytes("3FA40E8A984D4815 6A271787AB8883F9 893D51EC4B563B53")));
}

// Long bodies go through several blocks at a time: each block still comes out as it
// does alone, whatever the count (a whole group, a group and a rest, a rest only).
TEST(DesTest, LongMessagesMatchBlockByBlock) {
    DesKeySchedule schedule = DesMakeKey("session-key-from-server");
    for (size_t blocks : {1u, 3u, 8u, 13u, 16u, 21u}) {
        std::string plain;
        for (size_t i = 0; i < blocks * 8; ++i) plain.push_back(char(i * 37 + blocks));
        const std::string cipher = DesEncrypt(schedule, plain);
        ASSERT_EQ(cipher.size(), plain.size());
        for (size_t b = 0; b < blocks; ++b) {
            uint64_t in = 0, out = 0;
            for (size_t i = 0; i < 8; ++i) {
                in = (in << 8) | uint8_t(plain[b * 8 + i]);
                out = (out << 8) | uint8_t(cipher[b * 8 + i]);
            }
            EXPECT_EQ(DesEncryptBlock(schedule, in), out) << blocks << " blocks, block " << b;
        }
        std::string inPlace = cipher + "tail";  // bytes past the last whole block are dropped
        DesDecryptInPlace(schedule, inPlace);
        EXPECT_EQ(inPlace, plain) << blocks << " blocks";
    }
}

TEST(DesTest, ZeroFillOfTheLastBlock) {
    DesKeySchedule schedule = DesMakeKey("session-key-from-server");
    std::string body = "thirteen byte";
    ASSERT_EQ(body.size(), 13u);
    std::string cipher = DesEncrypt(schedule, body);
    ASSERT_EQ(cipher.size(), 16u);
    EXPECT_EQ(DesDecrypt(schedule, cipher), body + std::string(3, '\0'));
    // Bytes past the last whole block are dropped.
    EXPECT_EQ(DesDecrypt(schedule, cipher + "x").size(), 16u);
    EXPECT_EQ(DesEncrypt(schedule, std::string(16, 'a')).size(), 16u);
    EXPECT_TRUE(DesEncrypt(schedule, "").empty());
}

TEST(DesTest, KeyIsTheFirstEightBytesOfTheSessionKey) {
    std::string body = "same body";
    EXPECT_EQ(DesEncrypt(DesMakeKey("12345678"), body), DesEncrypt(DesMakeKey("12345678-and-more"), body));
    EXPECT_NE(DesEncrypt(DesMakeKey("12345678"), body), DesEncrypt(DesMakeKey("12345670"), body));
    // Parity bits (the low bit of each key byte) do not matter.
    EXPECT_EQ(DesEncrypt(DesMakeKey(hexBytes("0000000000000000")), body),
              DesEncrypt(DesMakeKey(hexBytes("0101010101010101")), body));
    // A short key is filled up with zero bytes.
    EXPECT_EQ(DesEncrypt(DesMakeKey("abc"), body), DesEncrypt(DesMakeKey(std::string("abc\0\0\0\0\0", 8)), body));
}

}  // namespace
