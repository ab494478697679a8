// Decoding of the HTML character entities found in server texts.
#pragma once

#include <string>
#include <string_view>

namespace QDSDKHTMLEntities {

// "&amp;" "&apos;" "&quot;" "&lt;" "&gt;" "&nbsp;" (a plain space) "&cap;" "&middot;"
// (names in any case), "&#65;" and "&#x42;" (one UTF-16 unit; one ";" after the number
// is dropped). Any other "&" is kept, and "&#" without a number is copied up to the
// next blank, line end or ";".
std::string stringByDecodingHTMLEntities(std::string_view text);

}  // namespace QDSDKHTMLEntities
