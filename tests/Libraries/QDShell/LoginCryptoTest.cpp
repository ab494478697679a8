// The cipher of the remembered password against an independent OpenSSL computation of
// the same derivation (MD5 of the configured phrase as upper-case hex, its first 16
// characters as the key, AES-128-CBC with a zero IV and PKCS#7 padding).
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <string>

#include "Libraries/QDShell/AESCrypto.h"
#include "Platform/Storage/Configuration.h"

namespace {

// What OpenSSL makes of the text under the phrase, derived here on its own.
Bytes openSSLEncrypted(const std::string& phrase, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    EVP_Digest(phrase.data(), phrase.size(), digest, &digestLength, EVP_md5(), nullptr);
    static const char* upperHex = "0123456789ABCDEF";
    unsigned char key[16];
    for (int i = 0; i < 8; ++i) {
        key[2 * i] = upperHex[digest[i] >> 4];
        key[2 * i + 1] = upperHex[digest[i] & 15];
    }
    unsigned char iv[16] = {};
    Bytes out(text.size() + 16);
    int n = 0, tail = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, iv);
    EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(size_t(n + tail));
    return out;
}

class LoginCrypto : public ::testing::Test {
protected:
    void TearDown() override { Configuration::clearOverrides(); }
};

TEST_F(LoginCrypto, PasswordsEncryptUnderTheConfiguredPhraseAsOpenSSLDoesAndComeBack) {
    struct Row {
        const char* phrase;
        std::string password;
        size_t encryptedSize;
    } rows[] = {
        {"a-thirty-character-pass-phrase", "", 16},
        {"a-thirty-character-pass-phrase", "pw", 16},
        {"a-thirty-character-pass-phrase", "fifteen-chars-x", 16},
        {"a-thirty-character-pass-phrase", "sixteen-chars-xx", 32},  // a whole block of padding
        {"short", "seventeen-chars-x", 32},
        {"短语 of any length", "密码pa55", 16},
    };
    AESCrypto crypto;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.password);
        Configuration::setOverride(AESCrypto::kPassPhraseKey, Value(row.phrase));
        auto encrypted = crypto.encryptText(row.password);
        ASSERT_TRUE(encrypted);
        EXPECT_EQ(encrypted->size(), row.encryptedSize);
        EXPECT_EQ(*encrypted, openSSLEncrypted(row.phrase, row.password));
        EXPECT_EQ(crypto.decryptText(*encrypted), row.password);
    }
    // The key data is the upper-case hex of the digest.
    Bytes expected{'9', '0', '0', '1', '5', '0', '9', '8', '3', 'C', 'D', '2', '4', 'F', 'B', '0',
                   'D', '6', '9', '6', '3', 'F', '7', 'D', '2', '8', 'E', '1', '7', 'F', '7', '2'};
    EXPECT_EQ(AESCrypto::md5data("abc"), expected);
}

TEST_F(LoginCrypto, DataThatDoesNotDecryptGivesNothing) {
    Configuration::setOverride(AESCrypto::kPassPhraseKey, Value("a-thirty-character-pass-phrase"));
    AESCrypto crypto;
    auto encrypted = crypto.encryptText("sixteen-chars-xx");
    ASSERT_TRUE(encrypted);
    Bytes corrupted = *encrypted;
    corrupted.back() ^= 0x5a;  // the padding of the last block no longer checks out
    Bytes cut(encrypted->begin(), encrypted->begin() + 20);
    Configuration::setOverride(AESCrypto::kPassPhraseKey, Value("another phrase"));
    auto underOtherPhrase = crypto.decryptText(*encrypted);
    Configuration::setOverride(AESCrypto::kPassPhraseKey, Value("a-thirty-character-pass-phrase"));
    EXPECT_FALSE(crypto.decryptText(corrupted));
    EXPECT_FALSE(crypto.decryptText(cut));
    EXPECT_FALSE(crypto.decryptText(Bytes{}));
    EXPECT_NE(underOtherPhrase, std::optional<std::string>("sixteen-chars-xx"));
    // A key shorter than the cipher's is refused rather than read past its end.
    EXPECT_FALSE(crypto.doCipherKeyContextPadding(*encrypted, Bytes(8, 'k'), 1, AESCrypto::kOptionPKCS7Padding));
}

}  // namespace
