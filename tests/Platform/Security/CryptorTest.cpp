/*
 * Exercises Cryptor::crypt, a single call that takes a direction, an algorithm, an options word, a
 * key, an IV and the data, and returns either the output bytes or an error carrying a status code.
 * Known-answer vectors pin AES-128 in ECB and CBC and DES in ECB. Round trips cover PKCS7 padding
 * at lengths around the block size. A table of bad inputs checks which status each rejection
 * reports. Digest::hex turns outputs into lowercase hex for comparison, and bytes() from the
 * support header turns text into byte vectors.
 */
#include <gtest/gtest.h>

#include "Platform/Security/Cryptor.h"
#include "Platform/Security/Digest.h"
#include "SecurityTestSupport.h"

namespace {

// Reads two hex digits at a time with std::stoi in base 16. The i + 1 bound skips a trailing odd
// digit, so callers pass only even-length vector literals.
Bytes fromHex(std::string_view h) {
    Bytes out;
    for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(uint8_t(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
    return out;
}

TEST(Cryptor, AesKnownAnswers) {
    // FIPS-197 appendix C.1 (one block, no padding, ECB).
    Bytes key = fromHex("000102030405060708090a0b0c0d0e0f");
    Bytes plain = fromHex("00112233445566778899aabbccddeeff");
    // With only kCCOptionECBMode set, the 16-byte input must already fill exactly one block, and
    // the IV span is left empty.
    auto ecb = Cryptor::crypt(kCCEncrypt, kCCAlgorithmAES128, kCCOptionECBMode, key, {}, plain);
    ASSERT_TRUE(ecb.ok());
    EXPECT_EQ(Digest::hex(*ecb), "69c4e0d86a7b0430d8cdb78070b4c55a");
    // SP 800-38A F.2.1 (CBC, first block).
    Bytes key2 = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    Bytes iv = fromHex("000102030405060708090a0b0c0d0e0f");
    // Options 0 selects CBC without padding, so one input block yields one output block: the first
    // block of the published ciphertext.
    auto cbc = Cryptor::crypt(kCCEncrypt, kCCAlgorithmAES128, 0, key2, iv, fromHex("6bc1bee22e409f96e93d7e117393172a"));
    ASSERT_TRUE(cbc.ok());
    EXPECT_EQ(Digest::hex(*cbc), "7649abac8119b246cee98e9b12e9197d");
}

TEST(Cryptor, AesCbcRoundTripsWithPadding) {
    // keyFromText derives a key of the requested size from text; the assertion pins the AES-128
    // size at 16 bytes.
    Bytes key = Cryptor::keyFromText("invented-aes-key!", kCCKeySizeAES128);
    ASSERT_EQ(key.size(), 16u);
    Bytes iv(16, 7);
    // The lengths straddle the 16-byte block, and PKCS7 always adds 1 to 16 bytes. So 0 and 15
    // become 16, 16 and 17 become 32, and 100 becomes 112, each matching (n / 16 + 1) * 16.
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 100u}) {
        Bytes plain(n, 'p');
        auto enc = Cryptor::crypt(kCCEncrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding, key, iv, plain);
        ASSERT_TRUE(enc.ok());
        EXPECT_EQ(enc->size(), (n / 16 + 1) * 16);
        auto dec = Cryptor::crypt(kCCDecrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding, key, iv, *enc);
        // Streaming n shows which length failed.
        ASSERT_TRUE(dec.ok()) << n;
        EXPECT_EQ(*dec, plain);
    }
    // An empty IV means zeros, in both modes of the options word.
    auto zeroIv = Cryptor::crypt(kCCEncrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding, key, Bytes(16, 0), bytes("x"));
    auto noIv = Cryptor::crypt(kCCEncrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding, key, {}, bytes("x"));
    EXPECT_EQ(*zeroIv, *noIv);
    // ECB with padding uses no IV, so an empty one round-trips the short text too.
    auto ecb = Cryptor::crypt(kCCEncrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding | kCCOptionECBMode, key, {}, bytes("secret"));
    auto ecbBack = Cryptor::crypt(kCCDecrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding | kCCOptionECBMode, key, {}, *ecb);
    ASSERT_TRUE(ecbBack.ok());
    EXPECT_EQ(*ecbBack, bytes("secret"));
}

TEST(Cryptor, FailsCleanly) {
    Bytes key(16, 1);
    auto enc = Cryptor::crypt(kCCEncrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding, key, {}, bytes("hello"));
    ASSERT_TRUE(enc.ok());
    // Wrong key: the padding at the end does not check out.
    Bytes otherKey(16, 2);
    auto wrong = Cryptor::crypt(kCCDecrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding, otherKey, {}, *enc);
    // A wrong key can still give valid padding by chance (1 in 256); this key does not.
    ASSERT_FALSE(wrong.ok());
    // A padding mismatch after decryption is reported as kCCDecodeError, which is distinct from
    // the parameter and alignment errors checked below.
    EXPECT_EQ(wrong.error()->code(), kCCDecodeError);
    // A block whose padding byte is out of range.
    auto bad = Cryptor::crypt(kCCEncrypt, kCCAlgorithmAES128, 0, key, {}, Bytes(16, 0));
    auto badBack = Cryptor::crypt(kCCDecrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding, key, {}, *bad);
    ASSERT_FALSE(badBack.ok());
    EXPECT_EQ(badBack.error()->code(), kCCDecodeError);

    // Each row names an invalid input and the status its encryption must fail with; options are
    // given as plain numbers, as the row lists them.
    struct Case {
        const char* name;
        CCAlgorithm alg;
        uint32_t options;
        Bytes key, iv, data;
        CCCryptorStatus status;
    };
    // The rows cover key lengths one away from the AES 16-byte and DES 8-byte sizes, an 8-byte IV
    // for a 16-byte block cipher, an options value of 4, and data of 15 or 9 bytes. Each must fail
    // before producing output.
    const Case cases[] = {
        {"short key", kCCAlgorithmAES128, 1, Bytes(15), {}, bytes("x"), kCCParamError},
        {"long key", kCCAlgorithmAES128, 1, Bytes(17), {}, bytes("x"), kCCParamError},
        {"bad iv", kCCAlgorithmAES128, 1, Bytes(16), Bytes(8), bytes("x"), kCCParamError},
        {"unaligned without padding", kCCAlgorithmAES128, 0, Bytes(16), {}, Bytes(15), kCCAlignmentError},
        {"unknown options", kCCAlgorithmAES128, 4, Bytes(16), {}, Bytes(16), kCCParamError},
        {"des short key", kCCAlgorithmDES, 1, Bytes(7), {}, bytes("x"), kCCParamError},
        {"des unaligned", kCCAlgorithmDES, 2, Bytes(8), {}, Bytes(9), kCCAlignmentError},
    };
    for (const Case& c : cases) {
        auto r = Cryptor::crypt(kCCEncrypt, c.alg, c.options, c.key, c.iv, c.data);
        // The row name labels which case failed.
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.error()->code(), c.status) << c.name;
    }
    // The padded "hello" is 16 bytes, so dropping one leaves 15. That is not a whole block, and
    // decryption fails on alignment before any padding is checked.
    auto truncated = Cryptor::crypt(kCCDecrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding, key, {},
                                    std::span(enc->data(), enc->size() - 1));
    ASSERT_FALSE(truncated.ok());
    EXPECT_EQ(truncated.error()->code(), kCCAlignmentError);
}

TEST(Cryptor, DesIsStandardDes) {
    // The classic FIPS 46 example: key 133457799BBCDFF1, block 0123456789ABCDEF.
    Bytes key = fromHex("133457799bbcdff1");
    // ECB on the single 8-byte block of the classic example.
    auto ecb = Cryptor::crypt(kCCEncrypt, kCCAlgorithmDES, kCCOptionECBMode, key, {}, fromHex("0123456789abcdef"));
    ASSERT_TRUE(ecb.ok());
    EXPECT_EQ(Digest::hex(*ecb), "85e813540f0ab405");
    // Parity bits are ignored.
    Bytes flipped = key;
    // XOR with 1 flips the low bit of every key byte, which DES treats only as parity, so the
    // ciphertext must not change.
    for (auto& b : flipped) b ^= 1;
    EXPECT_EQ(*Cryptor::crypt(kCCEncrypt, kCCAlgorithmDES, kCCOptionECBMode, flipped, {}, fromHex("0123456789abcdef")), *ecb);

    // This loop runs CBC with an empty IV, then ECB, both with PKCS7. "messaging body" is 14
    // bytes, padded up to two 8-byte DES blocks, hence 16.
    for (uint32_t options : {uint32_t(kCCOptionPKCS7Padding), uint32_t(kCCOptionPKCS7Padding | kCCOptionECBMode)}) {
        auto enc = Cryptor::crypt(kCCEncrypt, kCCAlgorithmDES, options, key, {}, bytes("messaging body"));
        ASSERT_TRUE(enc.ok());
        EXPECT_EQ(enc->size(), 16u);
        auto dec = Cryptor::crypt(kCCDecrypt, kCCAlgorithmDES, options, key, {}, *enc);
        ASSERT_TRUE(dec.ok());
        EXPECT_EQ(*dec, bytes("messaging body"));
    }
}

}  // namespace
