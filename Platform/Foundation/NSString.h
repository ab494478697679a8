// Text helpers. Texts are UTF-8 std::strings; wherever a count or an index of
// characters is involved it is in UTF-16 units, as the system counts them (an
// emoji outside the basic plane is two). Bytes that are not valid UTF-8 count as
// one unit each and read as U+FFFD.
//
// Indexes past the end are clamped instead of failing, and an index that falls
// between the two halves of a surrogate pair moves back to the start of that
// character, so a cut never splits one.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Runtime/Value.h"

namespace NSString {

// ---------------------------------------------------------------- UTF-16 view

size_t length(std::string_view s);
// The UTF-16 unit at index; 0 past the end.
char16_t characterAtIndex(std::string_view s, size_t index);
std::string substringFromIndex(std::string_view s, size_t index);
std::string substringToIndex(std::string_view s, size_t index);
std::string substringWithRange(std::string_view s, NSRange range);
// Byte offset of a UTF-16 index (clamped, moved back out of a surrogate pair).
size_t byteOffsetOfIndex(std::string_view s, size_t index);
// UTF-16 index of a byte offset (an offset inside a character counts from its start).
size_t indexOfByteOffset(std::string_view s, size_t offset);
bool isValidUTF8(std::string_view s);
// The text with every byte that is not valid UTF-8 replaced by U+FFFD.
std::string validUTF8(std::string_view s);
// The UTF-16 form and back (unpaired surrogates become U+FFFD).
std::u16string toUTF16(std::string_view s);
std::string fromUTF16(std::u16string_view s);

// ---------------------------------------------------------------- searching and editing

// Options: NSCaseInsensitiveSearch, NSBackwardsSearch, NSAnchoredSearch. {NSNotFound, 0} when absent.
NSRange rangeOfString(std::string_view s, std::string_view needle, uint32_t options = 0);
bool containsString(std::string_view s, std::string_view needle);
bool hasPrefix(std::string_view s, std::string_view prefix);
bool hasSuffix(std::string_view s, std::string_view suffix);
// An empty separator gives the whole text as the one component.
std::vector<std::string> componentsSeparatedByString(std::string_view s, std::string_view separator);
std::string componentsJoinedByString(std::span<const std::string> parts, std::string_view separator);
// Joins the descriptions of the values ("%@" of each).
std::string componentsJoinedByString(const Array& parts, std::string_view separator);
// Every occurrence, left to right; an empty target changes nothing.
std::string stringByReplacingOccurrencesOfString(std::string_view s, std::string_view target, std::string_view replacement);
// White space: blanks, tabs and the other space separators (U+00A0, U+3000...).
std::string stringByTrimmingWhitespace(std::string_view s);
// White space and line ends (LF, CR, VT, FF, U+0085, U+2028, U+2029).
std::string stringByTrimmingWhitespaceAndNewlines(std::string_view s);
// Trims the characters of a given set (a text listing them) at both ends.
std::string stringByTrimmingCharactersInString(std::string_view s, std::string_view characters);
std::string uppercaseString(std::string_view s);
std::string lowercaseString(std::string_view s);

// ---------------------------------------------------------------- comparing

// Character by character in UTF-16 units, no locale: what the system's plain compare gives.
NSComparisonResult compare(std::string_view a, std::string_view b);
NSComparisonResult caseInsensitiveCompare(std::string_view a, std::string_view b);
// Without a locale: NSCaseInsensitiveSearch and NSNumericSearch (digit runs compare by value).
NSComparisonResult compareOptions(std::string_view a, std::string_view b, uint32_t options);
// Collation of a locale ("zh_CN" sorts Chinese by pinyin). Options: NSCaseInsensitiveSearch,
// NSNumericSearch, NSDiacriticInsensitiveSearch, NSWidthInsensitiveSearch and
// NSForcedOrderingSearch (texts that collate equal but differ still get an order).
NSComparisonResult compareOptionsLocale(std::string_view a, std::string_view b, uint32_t options,
                                        std::string_view localeIdentifier);
// compareOptionsLocale with the current locale.
NSComparisonResult localizedCompare(std::string_view a, std::string_view b);
NSComparisonResult localizedCaseInsensitiveCompare(std::string_view a, std::string_view b);

// ---------------------------------------------------------------- formatting

// printf-style formatting over dynamic values: "%@" writes the value's description;
// %d %i %u %x %X %o %c %C with the modifiers h hh l ll q z t j, %f %F %e %E %g %G %a %A,
// %s, %%, flags "-+ #0", width and precision (also "*"), and positions ("%2$@").
// A conversion takes what it needs from any value (a text gives its leading number);
// a missing argument reads as nil (0, "(null)"); an unknown conversion is copied as it stands.
std::string stringWithFormatArguments(std::string_view format, std::span<const Value> arguments);

template <class... A>
std::string stringWithFormat(std::string_view format, const A&... arguments) {
    const Value values[] = {Value(arguments)..., Value()};
    return stringWithFormatArguments(format, std::span<const Value>(values, sizeof...(A)));
}

// ---------------------------------------------------------------- encodings and escaping

// The text's bytes in an encoding; nullopt when a character has no form in it.
std::optional<Bytes> dataUsingEncoding(std::string_view s, NSStringEncoding encoding);
// The text of bytes in an encoding; nullopt when they are not valid in it.
std::optional<std::string> initWithDataEncoding(std::string_view bytes, NSStringEncoding encoding);
inline std::optional<std::string> initWithDataEncoding(const Bytes& bytes, NSStringEncoding encoding) {
    return initWithDataEncoding(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), encoding);
}

// The characters that services escape on top of the characters not allowed in a URL.
inline constexpr std::string_view kURLReservedCharacters = "!*'();:@&=+$,/?%#[]";

// Percent-escapes every character not allowed in a URL: each byte of the character
// in the encoding becomes "%" and two upper-case hex digits. Letters, digits,
// "-._~!$&'()*+,;=:@/?#[]" stay as they are; "%" and everything else is escaped.
std::string stringByAddingPercentEscapesUsingEncoding(std::string_view s, NSStringEncoding encoding);
// The same, escaping also every character of legalCharactersToBeEscaped and leaving
// those of charactersToLeaveUnescaped as they are.
std::string stringByAddingPercentEscapes(std::string_view s, NSStringEncoding encoding,
                                         std::string_view legalCharactersToBeEscaped,
                                         std::string_view charactersToLeaveUnescaped = {});
// Replaces every "%" and two hex digits by its byte and reads the result in the
// encoding; nullopt when an escape is malformed or the bytes do not decode.
std::optional<std::string> stringByReplacingPercentEscapesUsingEncoding(std::string_view s, NSStringEncoding encoding);

}  // namespace NSString
