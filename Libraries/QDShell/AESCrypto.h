// The cipher of the remembered login password: AES-128-CBC with a zero initialisation
// vector and PKCS#7 padding. The key is the ASCII of the first 16 characters of the
// upper-case hexadecimal MD5 of the pass phrase, which is the configuration value
// "secrets.rememberedPasswordKey" (a phrase of any length). No state of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"
#include "Platform/Runtime/Value.h"

class AESCrypto : public NSObject {
    QD_CLASS(AESCrypto, NSObject)
public:
    static constexpr const char* kPassPhraseKey = "secrets.rememberedPasswordKey";
    // The option words of the cryptor.
    static constexpr uint32_t kOptionPKCS7Padding = 1;
    static constexpr uint32_t kOptionECBMode = 2;

    AESCrypto() = default;

    // The UTF-8 bytes of the text, encrypted (nothing when the cipher fails).
    std::optional<Bytes> encryptText(const std::string& text) const;
    // The decrypted bytes read as UTF-8; nothing when decryption fails or the bytes
    // are no UTF-8 text.
    std::optional<std::string> decryptText(const Bytes& data) const;
    // The 32 upper-case hexadecimal characters of the MD5 of the text, as bytes.
    static Bytes md5data(const std::string& text);

    std::optional<Bytes> encryptKeyPadding(const Bytes& data, const Bytes& key, uint32_t options) const;
    std::optional<Bytes> decryptKeyPadding(const Bytes& data, const Bytes& key, uint32_t options) const;
    // Runs AES-128 with the operation (0 encrypt, 1 decrypt), the options, the first 16
    // bytes of the key and a zero IV; nothing when the key is shorter or the cipher fails.
    std::optional<Bytes> doCipherKeyContextPadding(const Bytes& data, const Bytes& key, uint32_t operation,
                                                   uint32_t options) const;

private:
    static Bytes passPhraseKey();
};
