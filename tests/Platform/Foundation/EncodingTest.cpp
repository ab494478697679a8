/*
 * Tests text encodings, percent escaping, Base64 and NSUUID. Converting between bytes and text in
 * UTF-8 or GB18030 gives nullopt on bytes that are invalid in the chosen encoding. Percent
 * escaping works in either encoding, with a default set of characters to escape, a wider reserved
 * set, and a set to leave alone. The Base64 codec can wrap its output at 64 columns with CRLF and
 * skips unknown characters when decoding. str() turns Bytes into a std::string so results compare
 * against literals.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSUUID.h"

using namespace NSString;

namespace {
std::string str(const Bytes& b) { return std::string(b.begin(), b.end()); }
}  // namespace

TEST(Encodings, UTF8AndGB18030WithFailureDetection) {
    // The emoji needs a four-byte GB18030 sequence, while each Han character takes two bytes.
    auto gb = dataUsingEncoding("中文a😀", NSGB18030StringEncoding);
    ASSERT_TRUE(gb);
    EXPECT_EQ(str(*gb), "\xD6\xD0\xCE\xC4" "a" "\x94\x39\xFC\x36");
    EXPECT_EQ(initWithDataEncoding(*gb, NSGB18030StringEncoding), "中文a😀");
    EXPECT_EQ(initWithDataEncoding(std::string_view("\xD6"), NSGB18030StringEncoding), std::nullopt);  // truncated
    EXPECT_EQ(initWithDataEncoding(std::string_view("\xFF\xFF"), NSGB18030StringEncoding), std::nullopt);
    EXPECT_EQ(initWithDataEncoding(std::string_view("\xE4\xB8"), NSUTF8StringEncoding), std::nullopt);
    EXPECT_EQ(initWithDataEncoding(std::string_view("\xC0\xAF"), NSUTF8StringEncoding), std::nullopt);  // overlong "/"
    EXPECT_EQ(initWithDataEncoding(std::string_view("\xED\xA0\x80"), NSUTF8StringEncoding), std::nullopt);  // surrogate
    // The input is not valid UTF-8, so there is nothing to encode and the result is nullopt.
    EXPECT_EQ(dataUsingEncoding("\xFF", NSGB18030StringEncoding), std::nullopt);
    EXPECT_EQ(str(*dataUsingEncoding("中", NSUTF8StringEncoding)), "中");
}

TEST(PercentEscapes, ChineseTextInUTF8AndGB18030) {
    EXPECT_EQ(stringByAddingPercentEscapesUsingEncoding("中文", NSUTF8StringEncoding), "%E4%B8%AD%E6%96%87");
    EXPECT_EQ(stringByAddingPercentEscapesUsingEncoding("中文", NSGB18030StringEncoding), "%D6%D0%CE%C4");
    // A GB 18030 character whose second byte is ASCII ("丂" = 81 40) is escaped whole.
    EXPECT_EQ(stringByAddingPercentEscapesUsingEncoding("丂", NSGB18030StringEncoding), "%81%40");

    // Only what may not stand in a URL is escaped by default; the services add the reserved set.
    const std::string text = "a b/c?d=1&e=中#f%g!*'();:@+$,[]\"<>";
    // By default only characters that may not stand in a URL are escaped: the space, "%", the
    // double quote, angle brackets and non-ASCII bytes. Reserved characters such as / ? & = # stay
    // as they are.
    EXPECT_EQ(stringByAddingPercentEscapesUsingEncoding(text, NSUTF8StringEncoding),
              "a%20b/c?d=1&e=%E4%B8%AD#f%25g!*'();:@+$,[]%22%3C%3E");
    // With kURLReservedCharacters, every character outside the unreserved set -._~ and the
    // alphanumerics is escaped.
    EXPECT_EQ(stringByAddingPercentEscapes(text, NSUTF8StringEncoding, kURLReservedCharacters),
              "a%20b%2Fc%3Fd%3D1%26e%3D%E4%B8%AD%23f%25g%21%2A%27%28%29%3B%3A%40%2B%24%2C%5B%5D%22%3C%3E");
    // The fourth argument lists characters kept even when the third asks to escape them, so the
    // comma stays.
    EXPECT_EQ(stringByAddingPercentEscapes("a,b c", NSUTF8StringEncoding, kURLReservedCharacters, ","), "a,b%20c");
    // The kept characters may be non-ASCII: "文" and the blank stay, while "中" and the "&" from the
    // third argument are escaped.
    EXPECT_EQ(stringByAddingPercentEscapes("中文 x&y", NSUTF8StringEncoding, "&", "文 "), "%E4%B8%AD文 x%26y");
    EXPECT_EQ(stringByAddingPercentEscapesUsingEncoding("-._~AZaz09", NSUTF8StringEncoding), "-._~AZaz09");
    // An invalid UTF-8 byte is escaped as the byte it is, not replaced.
    EXPECT_EQ(stringByAddingPercentEscapesUsingEncoding("x\xFFy", NSUTF8StringEncoding), "x%FFy");
}

TEST(PercentEscapes, DecodingUnderAnEncodingDetectsFailure) {
    struct Row {
        const char* text;
        NSStringEncoding encoding;
        std::optional<std::string> expect;
    } rows[] = {
        {"%E4%B8%AD%E6%96%87", NSUTF8StringEncoding, "中文"},
        {"%D6%D0%CE%C4", NSGB18030StringEncoding, "中文"},
        {"%D6%D0%CE%C4", NSUTF8StringEncoding, std::nullopt},  // GB bytes are no UTF-8
        {"%E4%B8%AD", NSGB18030StringEncoding, std::nullopt},
        {"%81@", NSGB18030StringEncoding, "丂"},  // a trail byte left unescaped still reads
        {"a+b%20c", NSUTF8StringEncoding, "a+b c"},
        {"%2", NSUTF8StringEncoding, std::nullopt},
        {"%zz", NSUTF8StringEncoding, std::nullopt},
        {"中%2F", NSGB18030StringEncoding, "中/"},
        {"", NSUTF8StringEncoding, ""},
    };
    // "+" is not read as a blank, and an incomplete or non-hex escape makes the whole result
    // nullopt.
    for (auto& r : rows)
        EXPECT_EQ(stringByReplacingPercentEscapesUsingEncoding(r.text, r.encoding), r.expect) << r.text;
    // Escaping with the reserved set and decoding give the text back.
    const std::string text = "k=v&中/😀 %";
    // The round trip must hold in both encodings, even with an emoji and a literal "%" in the
    // text.
    for (auto enc : {NSUTF8StringEncoding, NSGB18030StringEncoding})
        EXPECT_EQ(stringByReplacingPercentEscapesUsingEncoding(stringByAddingPercentEscapes(text, enc, kURLReservedCharacters), enc),
                  text);
}

TEST(Base64Codec, PaddingLinesAndLenientDecoding) {
    struct Row {
        const char* bytes;
        const char* text;
    } rows[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="}};
    for (auto& r : rows) {
        EXPECT_EQ(Base64::encode(std::string_view(r.bytes)), r.text);
        EXPECT_EQ(str(Base64::decode(r.text)), r.bytes);
    }
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += char(i);
    // 100 bytes give 34 groups of four, 136 characters in all, which wrap into lines of 64, 64 and
    // 8.
    std::string wrapped = Base64::encode(hundred, Base64::Lines::Wrap64CRLF);
    EXPECT_EQ(wrapped,
              "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4v\r\n"
              "MDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5f\r\n"
              "YGFiYw==");
    // 48 bytes encode to exactly 64 characters, and no CRLF follows the last line.
    EXPECT_EQ(Base64::encode(std::string(48, 'x'), Base64::Lines::Wrap64CRLF).find("\r\n"), std::string::npos);
    // Every length: lines of 64 characters, the last one shorter, the text itself unchanged.
    for (size_t length = 0; length <= 200; ++length) {
        SCOPED_TRACE(length);
        const std::string bytes(hundred + hundred, 0, length);
        std::string lines = Base64::encode(bytes, Base64::Lines::Wrap64CRLF), joined;
        // The "<=" lets an empty encoding run once: at = 0 finds end = 0, and at then jumps to 2
        // and ends the loop.
        for (size_t at = 0; at <= lines.size();) {
            size_t end = std::min(lines.find("\r\n", at), lines.size());
            // Every line but the last must be exactly 64 characters long.
            if (end < lines.size()) EXPECT_EQ(end - at, 64u);
            EXPECT_LE(end - at, 64u);
            joined += lines.substr(at, end - at);
            at = end + 2;
        }
        EXPECT_EQ(joined, Base64::encode(bytes));
        // Decoding the wrapped text must skip the CRLFs and give the bytes back.
        EXPECT_EQ(str(Base64::decode(lines)), bytes);
    }
    EXPECT_EQ(str(Base64::decode(wrapped)), hundred);
    EXPECT_EQ(str(Base64::decode(" Y W\nJj*!")), "abc");  // characters outside the alphabet are skipped
    EXPECT_EQ(str(Base64::decode("YWJjZA")), "abcd");      // missing padding still decodes
    // One character holds only 6 bits, too few for a byte, so no bytes are decoded.
    EXPECT_EQ(Base64::decode("Y").size(), 0u);
}

TEST(UUID, FormsAndUniqueness) {
    NSUUID a, b;
    std::string s = a.UUIDString();
    ASSERT_EQ(s.size(), 36u);
    for (size_t i = 0; i < s.size(); ++i) {
        // The hyphens sit at 8, 13, 18 and 23, and every other character is an uppercase hex
        // digit.
        if (i == 8 || i == 13 || i == 18 || i == 23) EXPECT_EQ(s[i], '-');
        else EXPECT_TRUE((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'A' && s[i] <= 'F')) << s;
    }
    // Index 14 is the version digit, which must be 4.
    EXPECT_EQ(s[14], '4');
    std::string hex = a.UUIDHexString();
    EXPECT_EQ(hex.size(), 32u);
    EXPECT_EQ(stringByReplacingOccurrencesOfString(s, "-", ""), hex);
    EXPECT_NE(a.UUIDString(), b.UUIDString());
}
