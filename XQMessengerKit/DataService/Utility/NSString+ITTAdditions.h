// Text additions of the messaging module: measuring with a font through the
// installed text measurer, and the MD5 of a text as bare hex.
#pragma once

#include <string>
#include <string_view>

class UIFont;

namespace NSString {

// The width of the text on one unbounded line.
float widthWithFont(std::string_view s, const UIFont& font);
// The height of the text wrapped to the width (height unbounded, tail truncation).
float heightWithFontWithLineWidth(std::string_view s, const UIFont& font, int width);
// That height divided by (ascender - descender + 1), truncated.
int numberOfLinesWithFontWithLineWidth(std::string_view s, const UIFont& font, int width);
// 32 lower-case hex digits of the MD5 of the text's UTF-8 bytes.
std::string md5(std::string_view s);

}  // namespace NSString
