#include "QDPinyinUtility.h"

#include "Platform/Foundation/NSString.h"

// Generated at build time (one letter per character of the range, '#' for none).
extern const char kQDPinyinInitials[];
extern const unsigned kQDPinyinInitialsCount;

namespace {

// The first code point of UTF-8 text (U+FFFD for a malformed start).
char32_t firstCharacter(const std::string& text) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = b(0);
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || text.size() < size_t(extra) + 1) return 0xFFFD;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (b(i) & 0x3F);
    }
    return c;
}

}  // namespace

char QDPinyinUtility::letterOfCharacter(char32_t character) {
    if (character < kFirstCharacter || character > kLastCharacter) return '#';
    size_t index = character - kFirstCharacter;
    return index < kQDPinyinInitialsCount ? kQDPinyinInitials[index] : '#';
}

std::optional<std::string> QDPinyinUtility::pinYinFirstLetterOfString(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    // City names whose first character has another reading than its usual one.
    if (NSString::hasPrefix(*text, "厦门")) return "X";
    for (const char* name : {"重庆", "长沙", "长春"})
        if (NSString::hasPrefix(*text, name)) return "C";
    char letter = letterOfCharacter(firstCharacter(*text));
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    return std::string(1, letter);
}
