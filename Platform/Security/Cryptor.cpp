/*
 * Implements crypt for AES-128 and single DES in ECB or CBC mode, with optional PKCS#7 padding.
 * crypt checks the operation, options, algorithm, key size and IV size, and substitutes a zero IV
 * when none is given. It then hands off to aes, which runs OpenSSL's EVP cipher with its own
 * padding, or to des, which pads, chains and unpads by hand through the low-level DES calls.
 * Failures become NSErrors whose codes are CCCryptorStatus values.
 */
#include "Cryptor.h"

// Single DES is only in OpenSSL's low-level interface (its EVP form needs the
// legacy provider); that interface is deprecated but present.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>
#include <openssl/evp.h>

#include <memory>

namespace {

std::shared_ptr<NSError> failure(CCCryptorStatus status, const char* what) {
    return NSError::make(Cryptor::kErrorDomain, status, what);
}

Result<Bytes> aes(CCOperation op, uint32_t options, std::span<const uint8_t> key, const uint8_t* iv,
                  std::span<const uint8_t> data) {
    const EVP_CIPHER* cipher = (options & kCCOptionECBMode) ? EVP_aes_128_ecb() : EVP_aes_128_cbc();
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) return failure(kCCMemoryFailure, "Out of memory");
    bool encrypt = op == kCCEncrypt;
    bool pad = options & kCCOptionPKCS7Padding;
    // Only encryption with padding accepts a length that is not a multiple of 16.
    if ((!encrypt || !pad) && data.size() % kCCBlockSizeAES128 != 0)
        return failure(kCCAlignmentError, "The data is not a whole number of blocks");
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), (options & kCCOptionECBMode) ? nullptr : iv,
                          encrypt ? 1 : 0) != 1)
        return failure(kCCParamError, "The cipher could not be set up");
    EVP_CIPHER_CTX_set_padding(ctx.get(), pad ? 1 : 0);
    // Padding can add at most one block.
    Bytes out(data.size() + kCCBlockSizeAES128);
    int n1 = 0, n2 = 0;
    static const uint8_t none = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n1, data.empty() ? &none : data.data(), int(data.size())) != 1)
        return failure(kCCParamError, "The cipher failed");
    // On decryption, this is where wrong padding is found.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) != 1)
        return failure(kCCDecodeError, "The padding is wrong");
    out.resize(size_t(n1 + n2));
    return out;
}

Result<Bytes> des(CCOperation op, uint32_t options, std::span<const uint8_t> key, const uint8_t* iv,
                  std::span<const uint8_t> data) {
    bool encrypt = op == kCCEncrypt;
    bool pad = options & kCCOptionPKCS7Padding;
    Bytes in(data.begin(), data.end());
    if (encrypt && pad) {
        // n runs from 1 to 8: 5 bytes get three bytes of 3, and 8 bytes get a whole block of 8s.
        size_t n = kCCBlockSizeDES - in.size() % kCCBlockSizeDES;
        in.insert(in.end(), n, uint8_t(n));
    }
    if (in.size() % kCCBlockSizeDES != 0) return failure(kCCAlignmentError, "The data is not a whole number of blocks");
    // Removing padding needs a last byte to read.
    if (!encrypt && pad && in.empty()) return failure(kCCDecodeError, "The padding is wrong");

    DES_cblock keyBlock;
    std::copy(key.begin(), key.begin() + kCCKeySizeDES, keyBlock);
    DES_key_schedule schedule;
    // The unchecked form skips the parity and weak-key checks.
    DES_set_key_unchecked(&keyBlock, &schedule);
    Bytes out(in.size());
    if (options & kCCOptionECBMode) {
        for (size_t i = 0; i < in.size(); i += kCCBlockSizeDES)
            DES_ecb_encrypt(reinterpret_cast<const_DES_cblock*>(in.data() + i), reinterpret_cast<DES_cblock*>(out.data() + i),
                            &schedule, encrypt ? DES_ENCRYPT : DES_DECRYPT);
    } else {
        DES_cblock ivec;
        // DES_ncbc_encrypt updates the IV it is given, so it works on a copy.
        std::copy(iv, iv + kCCBlockSizeDES, ivec);
        DES_ncbc_encrypt(in.data(), out.data(), long(in.size()), &schedule, &ivec, encrypt ? DES_ENCRYPT : DES_DECRYPT);
    }
    if (!encrypt && pad) {
        uint8_t n = out.back();
        // The last byte must be 1 to 8, must fit in the data, and must match every byte it claims
        // as padding.
        if (n == 0 || n > kCCBlockSizeDES || n > out.size()) return failure(kCCDecodeError, "The padding is wrong");
        for (size_t i = out.size() - n; i < out.size(); ++i)
            if (out[i] != n) return failure(kCCDecodeError, "The padding is wrong");
        out.resize(out.size() - n);
    }
    return out;
}

}  // namespace

Result<Bytes> Cryptor::crypt(CCOperation op, CCAlgorithm algorithm, uint32_t options, std::span<const uint8_t> key,
                             std::span<const uint8_t> iv, std::span<const uint8_t> data) {
    if (op != kCCEncrypt && op != kCCDecrypt) return failure(kCCParamError, "Unknown operation");
    if (options & ~uint32_t(kCCOptionPKCS7Padding | kCCOptionECBMode)) return failure(kCCParamError, "Unknown options");
    // The sizes are picked before the algorithm check, and an unknown algorithm is refused on the
    // next line.
    size_t keySize = algorithm == kCCAlgorithmAES128 ? kCCKeySizeAES128 : kCCKeySizeDES;
    size_t blockSize = algorithm == kCCAlgorithmAES128 ? kCCBlockSizeAES128 : kCCBlockSizeDES;
    if (algorithm != kCCAlgorithmAES128 && algorithm != kCCAlgorithmDES) return failure(kCCUnimplemented, "Unknown algorithm");
    if (key.size() != keySize) return failure(kCCParamError, "The key has the wrong size");
    if (!iv.empty() && iv.size() != blockSize) return failure(kCCParamError, "The IV has the wrong size");
    // An empty IV means zeros, and 16 bytes cover both block sizes.
    uint8_t zeros[16] = {};
    const uint8_t* ivp = iv.empty() ? zeros : iv.data();
    return algorithm == kCCAlgorithmAES128 ? aes(op, options, key, ivp, data) : des(op, options, key, ivp, data);
}

// Cuts or zero-fills the text to size bytes: "abc" at size 8 gives a, b, c and five zeros.
Bytes Cryptor::keyFromText(std::string_view text, size_t size) {
    Bytes key(size, 0);
    std::copy_n(text.begin(), std::min(size, text.size()), key.begin());
    return key;
}
