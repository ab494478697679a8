/*
 * Measures text by asking the string-drawing layer for a bounding size, and derives a line count
 * by dividing the wrapped height by an approximate line height. It also gives the hex MD5 of a
 * text.
 */
#include "XQMessengerKit/DataService/Utility/NSString+ITTAdditions.h"

#include <cmath>

#include "Platform/Security/Digest.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIStringDrawing.h"

namespace NSString {

float widthWithFont(std::string_view s, const UIFont& font) { return float(sizeWithFont(s, font).width); }

float heightWithFontWithLineWidth(std::string_view s, const UIFont& font, int width) {
    // A height of 0 leaves the number of lines unbounded.
    return float(sizeWithFontConstrainedToSizeLineBreakMode(s, font, CGSize{double(width), 0},
                                                            UILineBreakModeTailTruncation)
                     .height);
}

int numberOfLinesWithFontWithLineWidth(std::string_view s, const UIFont& font, int width) {
    double line = font.ascender() - font.descender() + 1;
    // A line height of zero, below zero, or NaN returns 0 instead of dividing. With ascender 12
    // and descender -4 the line is 17, so height 52 gives 3 lines.
    if (!(line > 0)) return 0;
    return int(std::trunc(heightWithFontWithLineWidth(s, font, width) / line));
}

std::string md5(std::string_view s) { return Digest::md5Hex(s); }

}  // namespace NSString
