/*
 * Checks strict Base64 decoding and encoding round trips of the messaging code.
 */
#include <gtest/gtest.h>

#include "XQMessengerKit/DataService/Utility/Base64.h"

namespace {

using XQMessengerKit::Base64;

// The bytes are turned into text so cases can be written as strings. A rejected input stays
// nullopt.
std::optional<std::string> decodedText(std::string_view text) {
    auto bytes = Base64::decode(text);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

TEST(MessagingBase64, Decoding) {
    struct Case {
        const char* in;
        std::optional<std::string> out;
    };
    // Per the cases, input must be a multiple of four characters from the standard alphabet.
    // Padding, at most two '=', may appear only at the very end.
    const Case cases[] = {
        {"YWJj", "abc"},
        {"YWI=", "ab"},
        {"YQ==", "a"},
        {"", ""},
        {"YWJjZA==", "abcd"},
        {"YWJjZ", std::nullopt},     // 5 characters
        {"YWJ", std::nullopt},       // 3 characters
        {"YW J", std::nullopt},      // a blank is outside the alphabet
        {"YW\nJj", std::nullopt},    // and so is a line end (and the length is wrong too)
        {"YW*j", std::nullopt},
        {"Y===", std::nullopt},      // too much padding
        {"=YWJ", std::nullopt},      // padding first
        {"YW=j", std::nullopt},      // padding before a letter
        {"YQ==YWJj", std::nullopt},  // padding before the end
        {"+/+/", "\xfb\xff\xbf"},
    };
    for (const auto& c : cases) EXPECT_EQ(decodedText(c.in), c.out) << c.in;
    // A null pointer with length zero decodes to empty bytes, but with a nonzero length it is
    // rejected.
    EXPECT_EQ(Base64::decodeLength(nullptr, 0), Bytes{});
    EXPECT_EQ(Base64::decodeLength(nullptr, 4), std::nullopt);
}

TEST(MessagingBase64, EncodingRoundTrips) {
    EXPECT_EQ(Base64::encode(Bytes{'a', 'b', 'c', 'd'}), "YWJjZA==");
    EXPECT_EQ(Base64::encode(Bytes{}), "");
    EXPECT_EQ(Base64::encode(Bytes{'a', 'b'}), "YWI=");
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = uint8_t(i);
    // Lengths 0, 37, … 222 cover every remainder mod 3. For n = 37, (37 + 2) / 3 × 4 = 52
    // characters.
    for (size_t n = 0; n <= all.size(); n += 37) {
        Bytes part(all.begin(), all.begin() + n);
        std::string text = Base64::encode(part);
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(Base64::decode(text), part) << n;
    }
}

}  // namespace
