// Symmetric ciphers on OpenSSL in the form the system calls them: one call
// with an operation, an algorithm, an options word (1 = PKCS#7 padding,
// 2 = ECB mode), a key, an optional IV (zeros when empty) and the data.
//
// AES-128 takes a 16-byte key, DES an 8-byte key (parity bits ignored); both
// run in CBC mode unless ECB is asked for. Without padding the data must be a
// whole number of blocks. Decryption with padding checks the padding and
// fails with kCCDecodeError when it is wrong.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/Value.h"

enum CCOperation : uint32_t { kCCEncrypt = 0, kCCDecrypt = 1 };
enum CCAlgorithm : uint32_t { kCCAlgorithmAES128 = 0, kCCAlgorithmDES = 1 };
enum CCOptions : uint32_t { kCCOptionPKCS7Padding = 1, kCCOptionECBMode = 2 };

enum CCCryptorStatus : int32_t {
    kCCSuccess = 0,
    kCCParamError = -4300,
    kCCBufferTooSmall = -4301,
    kCCMemoryFailure = -4302,
    kCCAlignmentError = -4303,
    kCCDecodeError = -4304,
    kCCUnimplemented = -4305,
};

inline constexpr size_t kCCKeySizeAES128 = 16;
inline constexpr size_t kCCKeySizeDES = 8;
inline constexpr size_t kCCBlockSizeAES128 = 16;
inline constexpr size_t kCCBlockSizeDES = 8;

class Cryptor {
public:
    static constexpr const char* kErrorDomain = "CCCryptorErrorDomain";

    // The result bytes, or an error whose code is a CCCryptorStatus.
    static Result<Bytes> crypt(CCOperation op, CCAlgorithm algorithm, uint32_t options, std::span<const uint8_t> key,
                               std::span<const uint8_t> iv, std::span<const uint8_t> data);

    // A key of exactly `size` bytes from a text: its UTF-8 bytes, cut or filled
    // up with zero bytes (how keys given as texts are used).
    static Bytes keyFromText(std::string_view text, size_t size);
};
