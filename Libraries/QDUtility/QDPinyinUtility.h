// The first pinyin letter of Chinese text, for the index of city lists. The
// letters of the unified ideographs U+4E00-U+9FA5 come from a table generated at
// build time from ICU's Han-to-Latin transliteration (each character's default
// reading); a few city names whose first character reads otherwise are fixed.
#pragma once

#include <optional>
#include <string>

class QDPinyinUtility {
public:
    QDPinyinUtility() = delete;

    static constexpr char32_t kFirstCharacter = 0x4E00;
    static constexpr char32_t kLastCharacter = 0x9FA5;

    // Nothing for an empty or missing text; "X" for a text beginning with "厦门"; "C"
    // for "重庆", "长沙" and "长春"; otherwise the upper-case first letter of the first
    // character's reading, and "#" for a first character outside the table or without
    // a reading.
    static std::optional<std::string> pinYinFirstLetterOfString(const std::optional<std::string>& text);
    // The table's lower-case letter for a character ('#' outside it or without a reading).
    static char letterOfCharacter(char32_t character);
};
