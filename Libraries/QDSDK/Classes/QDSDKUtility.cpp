/*
 * Implements the utilities: textbook RSA over decimal key text using BigInt arithmetic,
 * hexadecimal MD5 and SHA-1 digests through Digest, and picture addresses built from
 * configuration. encrypt reports failures by throwing BigIntError, and rsaEncrypt turns them into
 * errors.
 */
#include "QDSDKUtility.h"

#include "BigInt.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"

namespace {

constexpr size_t kMinimumKeyDigits = 8;

std::string encrypt(std::string_view plainText, std::string_view publicKey) {
    // The modulus is the text before the first line feed and the exponent is the next line.
    // Anything after a second line feed is ignored.
    size_t lineFeed = publicKey.find('\n');
    std::string_view modulusText = publicKey.substr(0, lineFeed);
    std::string_view exponentText;
    if (lineFeed != std::string_view::npos) {
        exponentText = publicKey.substr(lineFeed + 1);
        exponentText = exponentText.substr(0, exponentText.find('\n'));
    }
    BigInt n(modulusText);
    BigInt e(exponentText);
    if (n.length() < kMinimumKeyDigits) throw BigIntError("Error RSA01: Keys must be at least 8 digits long.");

    // Example: a 309-digit modulus gives (309 - 2) / 3 = 102 bytes per block. An 8-digit modulus
    // gives 2.
    size_t blockSize = (n.length() - 2) / 3;
    // The server reads one block only: a longer text can give no ciphertext, and is told as such.
    if (plainText.size() > blockSize)
        throw BigIntError("Error RSA02: Input text too long: the key takes at most " + std::to_string(blockSize) +
                          " bytes, the text has " + std::to_string(plainText.size()) + ".");
    static const BigInt base(256u);
    std::string joined;
    for (size_t start = 0; start < plainText.size(); start += blockSize) {
        size_t end = std::min(plainText.size(), start + blockSize);
        BigInt m;
        // Bytes fold in big-endian order, so "ab" becomes 97 × 256 + 98 = 24930.
        for (size_t i = start; i < end; ++i) m = m * base + BigInt(uint32_t(uint8_t(plainText[i])));
        joined += m.powMod(e, n).toDecimalString();
        joined += ' ';
    }
    // The ciphertext is read back as one number: only a single block gives one.
    if (!joined.empty()) joined.pop_back();
    // The decimal result is read back and printed in hexadecimal.
    return BigInt(joined).toHexString();
}

}  // namespace

Result<std::string> QDSDKUtility::rsaEncrypt(std::string_view plainText, std::string_view publicKey) {
    try {
        return encrypt(plainText, publicKey);
    } catch (const BigIntError& error) {
        // Only BigIntError is caught; its text becomes the description of a code-0 error.
        return NSError::make(kRSAErrorDomain, 0, error.what());
    }
}

std::optional<std::string> QDSDKUtility::md5ForData(const Bytes& data) {
    // Empty data returns nullopt before any digest is computed.
    if (data.empty()) return std::nullopt;
    return Digest::hex(Digest::md5(data));
}

std::optional<std::string> QDSDKUtility::sha1ForData(const Bytes& data) {
    if (data.empty()) return std::nullopt;
    return Digest::hex(Digest::sha1(data));
}

std::optional<std::string> QDSDKUtility::fullUrlForShortAuctionPicPath(const std::string& shortPath) {
    // Length and character are read in NSString's UTF-16 units.
    if (NSString::length(shortPath) < 2) return std::nullopt;
    char16_t second = NSString::characterAtIndex(shortPath, 1);
    bool alphanumeric = (second >= '0' && second <= '9') || (second >= 'a' && second <= 'z') ||
                        (second >= 'A' && second <= 'Z');
    if (!alphanumeric) return std::nullopt;
    // The second character is ASCII at this point, so char(second) keeps its value.
    std::string host = NSString::stringWithFormat(Configuration::stringForKeyPath("serviceClient.pictureURLPattern"),
                                                  std::string(1, char(second)));
    return host + "/tps/" + shortPath;
}
