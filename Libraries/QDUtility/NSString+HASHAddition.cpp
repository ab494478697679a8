/*
 * Hex digests of text through the digest library; an empty text gives nothing instead of the
 * digest of no bytes.
 */
#include "NSString+HASHAddition.h"

#include "Platform/Security/Digest.h"

namespace HASHAddition {

std::optional<std::string> stringFromMD5(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return Digest::md5Hex(text);
}

std::optional<std::string> stringFromSHA1(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return Digest::sha1Hex(text);
}

}  // namespace HASHAddition
