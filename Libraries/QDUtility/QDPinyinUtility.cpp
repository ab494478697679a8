#include "QDPinyinUtility.h"

#include "Platform/Foundation/NSString.h"

// Generated at build time (one letter per character of the range, '#' for none).
extern const char kQDPinyinInitials[];
extern const unsigned kQDPinyinInitialsCount;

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
    // The table's range lies in the basic plane: the first UTF-16 unit is the character.
    char letter = letterOfCharacter(NSString::characterAtIndex(*text, 0));
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    return std::string(1, letter);
}
