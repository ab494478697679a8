// Percent-encoding as OAuth signs it, and the reading of "name=value&..." texts.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace OAURLEncodingAdditions {

// The text's UTF-8 bytes with every byte other than ASCII letters, digits and "-._~"
// written as "%" and two upper-case hexadecimal digits.
std::string URLEncodedString(std::string_view s);
// Every "%" and two hexadecimal digits replaced by its byte, the result read as UTF-8.
// A text with a malformed escape or bytes that are no UTF-8 is answered unchanged, so
// nothing is lost.
std::string URLDecodedString(std::string_view s);

// The pieces of a text split at the separator, each split at its first "=" into name
// and value, both as they stand: a further "=" belongs to the value, so what is signed
// is what is sent. A piece without "=" is a name with an empty value; empty pieces are
// skipped.
std::vector<std::pair<std::string, std::string>> splitPairs(std::string_view text, char separator);

}  // namespace OAURLEncodingAdditions
