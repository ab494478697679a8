#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/Foundation/FoldedText.h"
#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/XMLText.h"

using namespace NSString;

TEST(StringUTF16, LengthIndexAndSubstringCountUTF16Units) {
    const std::string s = "a😀中b";  // the emoji is two units
    EXPECT_EQ(length(s), 5u);
    EXPECT_EQ(length(""), 0u);
    EXPECT_EQ(characterAtIndex(s, 0), u'a');
    EXPECT_EQ(characterAtIndex(s, 1), char16_t(0xD83D));
    EXPECT_EQ(characterAtIndex(s, 2), char16_t(0xDE00));
    EXPECT_EQ(characterAtIndex(s, 3), u'中');
    EXPECT_EQ(characterAtIndex(s, 9), 0);

    struct Row {
        size_t location, length;
        const char* expect;
    } rows[] = {
        {0, 1, "a"}, {1, 2, "😀"}, {3, 2, "中b"}, {0, 99, "a😀中b"}, {7, 2, ""},
        {2, 2, "😀中"},  // a cut inside the pair moves back to the start of the emoji
        {0, 2, "a"},      // ... and so does an end inside it
    };
    for (auto& r : rows) EXPECT_EQ(substringWithRange(s, {r.location, r.length}), r.expect) << r.location << "+" << r.length;
    EXPECT_EQ(substringToIndex(s, 4), "a😀中");
    EXPECT_EQ(substringFromIndex(s, 3), "中b");
    EXPECT_EQ(substringWithRange(s, {1, NSNotFound}), "😀中b");  // no overflow

    // Invalid bytes count one unit each and survive slicing.
    const std::string bad = "x\xff\xfey";
    EXPECT_EQ(length(bad), 4u);
    EXPECT_FALSE(isValidUTF8(bad));
    EXPECT_EQ(validUTF8(bad), "x\xEF\xBF\xBD\xEF\xBF\xBDy");
    EXPECT_EQ(substringFromIndex(bad, 3), "y");
    EXPECT_EQ(fromUTF16(toUTF16(s)), s);
    EXPECT_EQ(fromUTF16(u"\xD800x"), "\xEF\xBF\xBDx");  // an unpaired surrogate

    // ASCII is read by eight bytes at a time: a bad byte or a character is seen at every
    // place of a word, and a replacement character as written stays valid.
    for (size_t at : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 23u}) {
        std::string text(24, 'x');
        text.insert(at, "\xff");
        EXPECT_FALSE(isValidUTF8(text)) << at;
        text.replace(at, 1, "中");
        EXPECT_TRUE(isValidUTF8(text)) << at;
        text.replace(at, 3, "\xE4\xB8");  // cut short
        EXPECT_FALSE(isValidUTF8(text)) << at;
        text.replace(at, 2, "\xEF\xBF\xBD");
        EXPECT_TRUE(isValidUTF8(text)) << at;
    }
}

TEST(StringEditing, SearchSplitJoinReplaceTrimCase) {
    EXPECT_EQ(rangeOfString("😀abcABC", "ABC"), (NSRange{5, 3}));
    EXPECT_EQ(rangeOfString("😀abcABC", "abc", NSCaseInsensitiveSearch | NSBackwardsSearch), (NSRange{5, 3}));
    EXPECT_EQ(rangeOfString("😀abcABC", "ABC", NSCaseInsensitiveSearch), (NSRange{2, 3}));
    EXPECT_EQ(rangeOfString("abc", "b", NSAnchoredSearch).location, NSNotFound);
    EXPECT_EQ(rangeOfString("abc", "").location, NSNotFound);
    EXPECT_TRUE(containsString("中文abc", "文a"));
    EXPECT_TRUE(hasPrefix("http://x", "http:"));
    EXPECT_FALSE(hasPrefix("abc", ""));  // as the system: an empty prefix is no prefix
    EXPECT_TRUE(hasSuffix("a.gif", ".gif"));

    EXPECT_EQ(componentsSeparatedByString("a,,b,", ","), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(componentsSeparatedByString("abc", ""), (std::vector<std::string>{"abc"}));
    std::vector<std::string> parts{"1", "2", "3"};
    EXPECT_EQ(componentsJoinedByString(parts, ","), "1,2,3");
    EXPECT_EQ(componentsJoinedByString(Array{Value(1), Value("x"), Value(2.5)}, "|"), "1|x|2.5");
    EXPECT_EQ(stringByReplacingOccurrencesOfString("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(stringByReplacingOccurrencesOfString("abc", "", "x"), "abc");

    EXPECT_EQ(stringByTrimmingWhitespaceAndNewlines(" \t\r\n\u3000中 文\u00A0\n"), "中 文");
    EXPECT_EQ(stringByTrimmingWhitespace(" \tab\n "), "ab\n");
    EXPECT_EQ(stringByTrimmingWhitespaceAndNewlines(" \n "), "");
    EXPECT_EQ(stringByTrimmingCharactersInString("--x-y--", "-"), "x-y");
    EXPECT_EQ(uppercaseString("abc äß 中"), "ABC ÄSS 中");
    EXPECT_EQ(lowercaseString("ÀBC"), "àbc");
}

TEST(StringCompare, PlainNumericAndLocaleAware) {
    EXPECT_EQ(compare("1.10", "1.9"), NSOrderedAscending);  // character by character, as the version check wants
    EXPECT_EQ(compare("abc", "abc"), NSOrderedSame);
    EXPECT_EQ(compare("b", "a"), NSOrderedDescending);
    // UTF-16 order: a character beyond U+FFFF (surrogates D800..) sorts before U+FF01.
    EXPECT_EQ(compare("😀", "！"), NSOrderedAscending);
    EXPECT_EQ(caseInsensitiveCompare("ABC", "abd"), NSOrderedAscending);
    EXPECT_EQ(compareOptions("file10", "file9", NSNumericSearch), NSOrderedDescending);
    EXPECT_EQ(compareOptions("file010", "file10", NSNumericSearch), NSOrderedSame);

    // Chinese collates by pinyin in zh (bei < shang), by code point without a locale.
    EXPECT_EQ(compareOptionsLocale("北京", "上海", 0, "zh_CN"), NSOrderedAscending);
    EXPECT_EQ(compare("北京", "上海"), NSOrderedDescending);
    EXPECT_EQ(compareOptionsLocale("Ａ", "a", NSCaseInsensitiveSearch | NSWidthInsensitiveSearch, "zh_CN"), NSOrderedSame);
    EXPECT_NE(compareOptionsLocale("Ａ", "a",
                                   NSCaseInsensitiveSearch | NSWidthInsensitiveSearch | NSForcedOrderingSearch, "zh_CN"),
              NSOrderedSame);
    EXPECT_EQ(compareOptionsLocale("2", "10", NSNumericSearch, "zh_CN"), NSOrderedAscending);

    std::vector<std::string> names{"张三", "abc", "李四", "Abd", "阿明"};
    std::sort(names.begin(), names.end(), [](auto& a, auto& b) { return localizedCaseInsensitiveCompare(a, b) < 0; });
    EXPECT_EQ(names, (std::vector<std::string>{"阿明", "李四", "张三", "abc", "Abd"}));  // zh puts Han first
    EXPECT_EQ(NSLocale::currentLocale()->localeIdentifier(), "zh_CN");
    EXPECT_EQ(NSLocale::currentLocale()->countryCode(), "CN");
}

TEST(StringFormat, ConversionsFlagsAndValues) {
    struct Row {
        std::string got;
        const char* expect;
    } rows[] = {
        {stringWithFormat("%d/%i/%ld/%lld", 1, -2, 3L, 4LL), "1/-2/3/4"},
        {stringWithFormat("%02d:%02d", 5, 7), "05:07"},
        {stringWithFormat("%f", 1.5), "1.500000"},
        {stringWithFormat("%.1f|%0.2f|%.0f", 2.25, 3.14159, 2.5), "2.2|3.14|2"},
        {stringWithFormat("%0.2f", 19.99f), "19.99"},  // single precision, as prices are computed
        {stringWithFormat("%@ %@ %@ %@", 3, 3.5, true, "text"), "3 3.5 1 text"},
        {stringWithFormat("%@", Value()), "(null)"},
        {stringWithFormat("%s=%@", std::string("k"), Value::null()), "k=<null>"},
        {stringWithFormat("%x %X %#x %o", 255, 255, 255, 8), "ff FF 0xff 10"},
        {stringWithFormat("%u", -1), "4294967295"},
        {stringWithFormat("%lu", -1), "18446744073709551615"},
        {stringWithFormat("%d", uint64_t(3000000000u)), "3000000000"},
        {stringWithFormat("%%d%%"), "%d%"},
        {stringWithFormat("%5s|%-5@|%.2@", "ab", "中", "😀xyz"), "   ab|中    |😀"},
        {stringWithFormat("%*d|%-*d|%.*f", 4, 7, 3, 1, 2, 1.0), "   7|1  |1.00"},
        {stringWithFormat("%2$@-%1$@", "a", "b"), "b-a"},
        {stringWithFormat("%c%C", 65, 0x4E2D), "A中"},
        {stringWithFormat("%d", "12abc"), "12"},  // a text gives its leading number
        {stringWithFormat("%@", NSDecimalNumber::decimalNumberWithString("123456789012345678901234")),
         "123456789012345678901234"},
        {stringWithFormat("IPHONE_%@", "4.3"), "IPHONE_4.3"},
    };
    for (auto& r : rows) EXPECT_EQ(r.got, r.expect);
}

TEST(StringFormat, BadFormatsAndMissingArgumentsNeverCrash) {
    struct Row {
        std::string got;
        const char* expect;
    } rows[] = {
        {stringWithFormat("%d %@ %s %f"), "0 (null) (null) 0.000000"},  // every argument missing
        {stringWithFormat("%"), "%"},
        {stringWithFormat("abc%l"), "abc%l"},
        {stringWithFormat("%k%y", 1), "%k%y"},
        {stringWithFormat("%n|%d", 5, 6), "|6"},  // %n writes nowhere
        {stringWithFormat("%9$@", 1), "(null)"},
        {stringWithFormat("%d", Value::array({1})), "0"},
        {stringWithFormat("%.3s", "\xff\xfe\xfd\xfc"), "\xff\xfe\xfd"},
    };
    for (auto& r : rows) EXPECT_EQ(r.got, r.expect);
    // Widths are clamped, not honoured into huge texts.
    EXPECT_LE(stringWithFormat("%999999999d", 1).size(), 4096u);
    EXPECT_LE(stringWithFormat("%.999999999f", 1.0).size(), 5000u);
    EXPECT_LE(stringWithFormat("%*d", INT64_MIN, 1).size(), 4096u);
}

TEST(XMLText, EscapedTextReadsBackAsTheSameText) {
    struct Row {
        const char* text;
        const char* escaped;
    } rows[] = {
        {"a < b & c", "a &lt; b &amp; c"},
        {"<x y=\"1\">", "&lt;x y=&quot;1&quot;&gt;"},
        {"&amp;", "&amp;amp;"},  // a text that looks escaped stays itself
        {"分享'", "分享'"},
        {"", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(XMLText::escaped(r.text), r.escaped);
        EXPECT_EQ(XMLText::unescaped(r.escaped), r.text);
    }
    // Each entity is read once; an "&" that starts none stays.
    EXPECT_EQ(XMLText::unescaped("&apos;&amp;lt;&unknown; & &lt"), "'&lt;&unknown; & &lt");
}

// One number however a person typed it: what cannot be seen and the hyphens go, the full-width
// forms become ASCII, letters capitals; what else is there stays.
TEST(FoldedIdentifier, EveryTypingOfOneNumberFoldsToIt) {
    const std::string number = "31010419920815109X";
    const std::string head = number.substr(0, 6), tail = number.substr(6);
    struct Row {
        const char* what;
        std::string typed;
    } rows[] = {
        {"as it is", number},
        {"a small x", "31010419920815109x"},
        {"blanks and a tab", " 310104 19920815109X\t"},
        {"a line end", head + "\n" + tail + "\r\n"},
        {"an ideographic blank", head + "\u3000" + tail},
        {"a no-break space", head + "\u00A0" + tail},
        {"a narrow no-break space", head + "\u202F" + tail},
        {"a figure space", head + "\u2007" + tail},
        {"a zero-width space", head + "\u200B" + tail},
        {"a zero-width joiner and non-joiner", head + "\u200D\u200C" + tail},
        {"a word joiner", head + "\u2060" + tail},
        {"a byte-order mark in front", "\uFEFF" + number},
        {"a soft hyphen", head + "\u00AD" + tail},
        {"a left-to-right mark", head + "\u200E" + tail},
        {"a hyphen-minus", head + "-" + tail.substr(0, 8) + "-" + tail.substr(8)},
        {"a hyphen", head + "\u2010" + tail},
        {"a non-breaking hyphen", head + "\u2011" + tail},
        {"an en dash", head + "\u2013" + tail},
        {"a full-width hyphen-minus", head + "\uFF0D" + tail},
        {"full-width digits and letter", "\uFF13\uFF11\uFF10\uFF11\uFF10\uFF14\uFF11\uFF19\uFF19\uFF12\uFF10\uFF18\uFF11\uFF15\uFF11\uFF10\uFF19\uFF58"},
    };
    for (const auto& row : rows) EXPECT_EQ(FoldedText::identifierText(row.typed), number) << row.what;

    // What a person sees stays: other letters, other marks, and bytes that are not UTF-8.
    EXPECT_EQ(FoldedText::identifierText("G12/\u00E9\u4E2D.3"), "G12/\u00E9\u4E2D.3");
    EXPECT_EQ(FoldedText::identifierText("A\xFF b\xC3"), "A\xFF" "B\xC3");
    EXPECT_EQ(FoldedText::identifierText(" \u200B-\u3000"), "");
}
