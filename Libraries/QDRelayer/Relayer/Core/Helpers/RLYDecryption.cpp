/*
 * Deciphers AES-128-ECB values with PKCS#7 padding, in three layers.
 * RLYDecryptedConfigurationString turns hex configuration entries into bytes and calls
 * RLYDecryptedString. RLYDecryptedString reads the output of RLYDecryptData as UTF-8. Any failed
 * step yields nothing.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/RLYDecryption.h"

#include <algorithm>
#include <array>

#include "Platform/Foundation/NSString.h"
#include "Platform/Security/Cryptor.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"

namespace {

constexpr size_t kDecryptionKeyBuffer = 32;

}  // namespace

std::optional<Bytes> RLYDecryptData(std::span<const uint8_t> ciphertext, std::span<const uint8_t> key) {
    // The buffer is zero-filled before the key is copied in, so a 10-byte key becomes those 10
    // bytes followed by zero bytes.
    std::array<uint8_t, kDecryptionKeyBuffer> buffer{};
    std::copy_n(key.begin(), std::min(key.size(), buffer.size()), buffer.begin());
    // Only the first kCCKeySizeAES128 bytes of the buffer are used, so key bytes past 16 are
    // ignored. ECB takes no IV, hence the empty span.
    auto plain = Cryptor::crypt(kCCDecrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding | kCCOptionECBMode,
                                std::span<const uint8_t>(buffer.data(), kCCKeySizeAES128), {}, ciphertext);
    if (!plain) return std::nullopt;
    return plain.value();
}

std::optional<std::string> RLYDecryptedString(std::span<const uint8_t> ciphertext, std::span<const uint8_t> key) {
    auto plain = RLYDecryptData(ciphertext, key);
    if (!plain) return std::nullopt;
    return NSString::initWithDataEncoding(*plain, NSUTF8StringEncoding);
}

std::optional<std::string> RLYDecryptedConfigurationString(std::string_view keyPath) {
    Value entry = Configuration::valueForKeyPath(keyPath);
    // A missing or non-string entry becomes "-", which is not hexadecimal; the check below then
    // returns nothing.
    auto ciphertext = Digest::bytesFromHex(entry["ciphertext"].isString() ? entry["ciphertext"].stringValue() : "-");
    auto key = Digest::bytesFromHex(entry["key"].isString() ? entry["key"].stringValue() : "-");
    if (!ciphertext || !key) return std::nullopt;
    return RLYDecryptedString(*ciphertext, *key);
}
