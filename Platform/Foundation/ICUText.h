// Internal to the Foundation area: conversions between our UTF-8 texts and ICU's
// UTF-16 strings that count invalid bytes exactly as NSString.h does.
#pragma once

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

#include <string>
#include <string_view>

class NSTimeZone;

namespace foundation_detail {

// Reads one character at i and moves past it; a byte that does not start a valid
// UTF-8 sequence reads as U+FFFD and moves by one byte.
char32_t decodeUTF8(std::string_view s, size_t& i);
void appendUTF8(std::string& out, char32_t c);

icu::UnicodeString toUnicode(std::string_view s);
// Unpaired surrogates become U+FFFD.
std::string toUTF8(const icu::UnicodeString& s);

// The ICU zone of a time zone (GMT for a name ICU does not know).
std::unique_ptr<icu::TimeZone> makeICUTimeZone(const NSTimeZone& zone);

}  // namespace foundation_detail
