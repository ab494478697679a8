// Class-method utilities of the service client: the login's textbook RSA, hexadecimal
// digests and the absolute address of an item picture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/Value.h"

class QDSDKUtility {
public:
    QDSDKUtility() = delete;

    static constexpr const char* kRSAErrorDomain = "QDSDKRSAError";

    // The lower-case hexadecimal RSA ciphertext of the text's UTF-8 bytes under a key
    // "<modulus>\n<exponent>" (decimal). The server's protocol: no padding, the bytes
    // read as one big-endian number per block of (digits(n) - 2) / 3 bytes; only a text
    // that fills one block gives a ciphertext (a longer text: "Error RSA02: Input text too
    // long: ..."). Failures are errors in kRSAErrorDomain whose description is the failure's
    // text ("Error RSA01: Keys must be at least 8 digits long.", "Error BIGINT04: ...").
    static Result<std::string> rsaEncrypt(std::string_view plainText, std::string_view publicKey);

    // 32 / 40 lower-case hexadecimal digits; nullopt for empty data.
    static std::optional<std::string> md5ForData(const Bytes& data);
    static std::optional<std::string> sha1ForData(const Bytes& data);

    // The picture host's address for a short picture path: the configured pattern
    // ("serviceClient.pictureURLPattern") with the path's second character put in for
    // "%@", then "/tps/" and the path. nullopt when the path is shorter than two
    // characters or its second character is not a letter or digit (it must not change
    // the host).
    static std::optional<std::string> fullUrlForShortAuctionPicPath(const std::string& shortPath);
};
