// The deciphering of the microblog services' consumer credentials. The vectors were
// made with the OpenSSL command line, for example
//   printf %s "quenda 分享 vector" | openssl enc -aes-128-ecb -K 00112233445566778899aabbccddeeff | xxd -p
#include <gtest/gtest.h>

#include "Libraries/QDRelayer/Relayer/Core/Helpers/RLYDecryption.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"

namespace {

Bytes decryptionHex(const char* text) { return Digest::bytesFromHex(text).value(); }

}  // namespace

TEST(Decryption, DeciphersIndependentVectorsWithTheFirstSixteenKeyBytes) {
    const Bytes key = decryptionHex("00112233445566778899aabbccddeeff");
    const Bytes ciphertext = decryptionHex("8d8c62ae0966b2685aa1dd48f35352409ca67b11b03067f13da87e7e94826ab4");
    EXPECT_EQ(RLYDecryptedString(ciphertext, key), std::optional<std::string>("quenda 分享 vector"));

    // A longer key: its first 16 bytes count, the rest is ignored.
    Bytes longer = key;
    for (uint8_t extra : {0xde, 0xad, 0xbe, 0xef, 0x01}) longer.push_back(extra);
    EXPECT_EQ(RLYDecryptedString(ciphertext, longer), std::optional<std::string>("quenda 分享 vector"));
    // A shorter key is filled up with zero bytes ("abc" then 13 zeros).
    EXPECT_EQ(RLYDecryptedString(decryptionHex("c3e443a60f779799f132f7c954e2e10b"), decryptionHex("616263")),
              std::optional<std::string>("short key"));
    // The empty text is one block of padding.
    EXPECT_EQ(RLYDecryptData(decryptionHex("00657ea140655a44782747705d422fad"), key), std::optional<Bytes>(Bytes{}));
}

TEST(Decryption, RefusedCiphertextsGiveNothing) {
    const Bytes key = decryptionHex("00112233445566778899aabbccddeeff");
    Bytes whole = decryptionHex("8d8c62ae0966b2685aa1dd48f35352409ca67b11b03067f13da87e7e94826ab4");
    Bytes cut(whole.begin(), whole.end() - 1);  // not a whole number of blocks
    EXPECT_FALSE(RLYDecryptData(cut, key));
    EXPECT_FALSE(RLYDecryptedString(cut, key));
    // Under another key the padding does not check out.
    EXPECT_FALSE(RLYDecryptData(whole, decryptionHex("ffeeddccbbaa99887766554433221100")));
}

TEST(Decryption, TheDefaultConfigurationDeciphersToItsConsumerCredentials) {
    TemporaryHome home;
    Configuration::clearOverrides();
    ASSERT_TRUE(Configuration::reload());
    struct Row {
        const char* keyPath;
        const char* plain;
        size_t cipherBytes;
    } rows[] = {
        {"keys.sinaConsumerKey", "sina-invented-k", 16},
        {"secrets.sinaConsumerSecret", "invented-sina-consumer-secret-0001", 48},
        {"keys.doubanConsumerKey", "invented-douban-consumer-key-000001", 48},
        {"secrets.doubanConsumerSecret", "invented-douban-secret", 32},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(RLYDecryptedConfigurationString(row.keyPath), std::optional<std::string>(row.plain)) << row.keyPath;
        Value entry = Configuration::valueForKeyPath(row.keyPath);
        EXPECT_EQ(Digest::bytesFromHex(entry["ciphertext"].stringValue())->size(), row.cipherBytes) << row.keyPath;
        EXPECT_EQ(Digest::bytesFromHex(entry["key"].stringValue())->size(), 16u) << row.keyPath;
    }
    // A value in the clear, a missing one or one that is no hexadecimal deciphers to nothing.
    Configuration::setOverride("keys.sinaConsumerKey", Value("sina-invented-k"));
    Configuration::setOverride("keys.doubanConsumerKey", Value::dictionary({{"ciphertext", Value("zz")}, {"key", Value("00")}}));
    EXPECT_FALSE(RLYDecryptedConfigurationString("keys.sinaConsumerKey"));
    EXPECT_FALSE(RLYDecryptedConfigurationString("keys.doubanConsumerKey"));
    EXPECT_FALSE(RLYDecryptedConfigurationString("keys.noSuchConsumerKey"));
    Configuration::clearOverrides();
}
