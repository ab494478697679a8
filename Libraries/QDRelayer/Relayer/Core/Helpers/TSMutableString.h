// URL encodings, time stamps and nonces for the microblog services' requests.
#pragma once

#include <string>
#include <string_view>

#include "Platform/Foundation/FoundationTypes.h"

class TSMutableString {
public:
    // The platform's escaping of what may not stand in a URL, then "@", "&", "!", "'",
    // "(", ")" and "*" escaped as well (blanks and slashes are left to the platform).
    static std::string urlEncodeStringEncoding(std::string_view s, NSStringEncoding encoding);
    // The platform's escaping, then the form-field replacements ("+" → "%2B" before
    // blanks become "+", "=" → "%3D", ...).
    static std::string stringURLencode(std::string_view s, NSStringEncoding encoding);
    // Now in whole seconds since 1970, in decimal.
    static std::string _generateTimestamp();
    // A new UUID's text: 32 upper-case hexadecimal digits in groups 8-4-4-4-12 joined by "-".
    static std::string _generateNonce();
};
