/*
 * Computes MD5, SHA-1 and HMAC-SHA1 through OpenSSL's one-shot calls, and converts between bytes
 * and hexadecimal text; each digest answers an empty Bytes when OpenSSL reports a failure.
 */
#include "Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

// Sizes the buffer from the algorithm (16 bytes for MD5, 20 for SHA-1), then trims it to the
// length OpenSSL reports.
Bytes digest(const EVP_MD* md, std::span<const uint8_t> data) {
    Bytes out(size_t(EVP_MD_get_size(md)));
    unsigned len = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &len, md, nullptr) != 1) return {};
    out.resize(len);
    return out;
}

}  // namespace

Bytes Digest::md5(std::span<const uint8_t> data) { return digest(EVP_md5(), data); }

Bytes Digest::sha1(std::span<const uint8_t> data) { return digest(EVP_sha1(), data); }

Bytes Digest::hmacSha1(std::span<const uint8_t> key, std::span<const uint8_t> data) {
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned len = 0;
    // Stands in for the pointer of an empty span, whose data() may be null.
    static const uint8_t empty = 0;
    if (!HMAC(EVP_sha1(), key.empty() ? &empty : key.data(), int(key.size()), data.empty() ? &empty : data.data(),
              data.size(), out.data(), &len))
        return {};
    out.resize(len);
    return out;
}

std::string Digest::hex(std::span<const uint8_t> bytes, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // The high nibble comes first, so 0xA5 gives "a5".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::optional<Bytes> Digest::bytesFromHex(std::string_view text) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Rejecting odd lengths here keeps text[i + 1] in range below; "0aFf" gives {0x0a, 0xff}.
    if (text.size() % 2) return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(uint8_t(high << 4 | low));
    }
    return out;
}
