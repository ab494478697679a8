/*
 * Encrypts and decrypts remembered-password text with AES-128, keyed from a configured pass
 * phrase. The text methods put UTF-8 conversion around encryptKeyPadding and decryptKeyPadding,
 * and those two differ only in the operation they pass to doCipherKeyContextPadding, which makes
 * the single cryptor call. The key is derived again from configuration on every call, so a changed
 * pass phrase takes effect at once, and text encrypted under the old phrase then fails to decrypt.
 */
#include "AESCrypto.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Security/Cryptor.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"

QD_IMPLEMENT_CLASS(AESCrypto)

Bytes AESCrypto::md5data(const std::string& text) {
    // The flag selects upper-case digits, so the result is always 32 ASCII bytes, of which the
    // cipher later uses only the first 16.
    std::string hex = Digest::md5Hex(text, true);
    return Bytes(hex.begin(), hex.end());
}

Bytes AESCrypto::passPhraseKey() { return md5data(Configuration::stringForKeyPath(kPassPhraseKey)); }

std::optional<Bytes> AESCrypto::encryptText(const std::string& text) const {
    return encryptKeyPadding(Bytes(text.begin(), text.end()), passPhraseKey(), kOptionPKCS7Padding);
}

std::optional<std::string> AESCrypto::decryptText(const Bytes& data) const {
    auto plain = decryptKeyPadding(data, passPhraseKey(), kOptionPKCS7Padding);
    if (!plain) return std::nullopt;
    std::string text(plain->begin(), plain->end());
    // A wrong key can still remove the padding correctly by chance, and this UTF-8 check turns
    // most such garbled plaintexts into nothing.
    if (!NSString::isValidUTF8(text)) return std::nullopt;
    return text;
}

std::optional<Bytes> AESCrypto::encryptKeyPadding(const Bytes& data, const Bytes& key, uint32_t options) const {
    return doCipherKeyContextPadding(data, key, kCCEncrypt, options);
}

std::optional<Bytes> AESCrypto::decryptKeyPadding(const Bytes& data, const Bytes& key, uint32_t options) const {
    return doCipherKeyContextPadding(data, key, kCCDecrypt, options);
}

std::optional<Bytes> AESCrypto::doCipherKeyContextPadding(const Bytes& data, const Bytes& key, uint32_t operation,
                                                         uint32_t options) const {
    // A key under 16 bytes would make the span below read past the buffer, and any operation other
    // than 0 or 1 is rejected rather than handed to the cryptor.
    if (key.size() < kCCKeySizeAES128 || operation > kCCDecrypt) return std::nullopt;
    std::span<const uint8_t> key16(key.data(), kCCKeySizeAES128);
    auto result = Cryptor::crypt(CCOperation(operation), kCCAlgorithmAES128, options, key16, {}, data);
    if (!result) return std::nullopt;
    return result.value();
}
