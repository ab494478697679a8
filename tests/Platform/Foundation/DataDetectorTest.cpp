/*
 * Tests NSDataDetector, which finds links and phone numbers in text and reports each match with a
 * range counted in UTF-16 units. found() builds a detector for a type mask, runs
 * matchesInString(), and turns each result into a tag, the normalized value and the text its range
 * covers. That lets the table tests compare whole result lists in text order. A failed detector
 * shows up as a failed expectation and an empty list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Foundation/NSDataDetector.h"
#include "Platform/Foundation/NSString.h"

namespace {

// "L:<url>" or "P:<number>", each with the text its range covers.
std::vector<std::string> found(uint64_t types, const std::string& text) {
    auto detector = NSDataDetector::dataDetectorWithTypes(types);
    EXPECT_TRUE(detector.ok());
    std::vector<std::string> out;
    if (!detector.ok()) return out;
    for (const auto& r : (*detector)->matchesInString(text)) {
        // Ranges count UTF-16 units, not bytes, so the covered text must be cut with
        // substringWithRange() and not std::string::substr.
        std::string covered = NSString::substringWithRange(text, r.range());
        // Any result that is not a link is rendered as a phone number; the detectors used here
        // report only these two types.
        if (r.resultType == NSTextCheckingTypeLink) out.push_back("L:" + r.URL + " [" + covered + "]");
        else out.push_back("P:" + r.phoneNumber + " [" + covered + "]");
    }
    return out;
}

constexpr uint64_t kBoth = NSTextCheckingTypeLink | NSTextCheckingTypePhoneNumber;

TEST(DataDetector, FindsLinksAndPhoneNumbersInTextOrder) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    } cases[] = {
        {"看看http://a.example.com/item.htm?id=12345678吧", {"L:http://a.example.com/item.htm?id=12345678 [http://a.example.com/item.htm?id=12345678]"}},
        {"see www.example.com/x, then call 13812345678.",
         {"L:http://www.example.com/x [www.example.com/x]", "P:13812345678 [13812345678]"}},
        {"(mail me@example.cn)", {"L:mailto:me@example.cn [me@example.cn]"}},
        {"(https://x.example.com/a_(b))!", {"L:https://x.example.com/a_(b) [https://x.example.com/a_(b)]"}},
        {"电话：010-12345678 或 +86 138 1234 5678", {"P:010-12345678 [010-12345678]", "P:+86 138 1234 5678 [+86 138 1234 5678]"}},
        {"(0571)88888888", {"P:(0571)88888888 [(0571)88888888]"}},
        {"2013-01-01 at 10:30, code 123456, order 9876543210123456", {}},  // a date, too few and too many digits
        {"http:// alone and ftp://", {}},
        {"HTTPS://EXAMPLE.COM", {"L:HTTPS://EXAMPLE.COM [HTTPS://EXAMPLE.COM]"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE shows which text failed, since every case shares one EXPECT.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(found(kBoth, c.text), c.expected);
    }
}

TEST(DataDetector, TypesSelectWhatIsReportedAndRangesCountUTF16Units) {
    std::string text = "😀 http://a.example.com/1234567 13812345678";
    EXPECT_EQ(found(NSTextCheckingTypeLink, text),
              std::vector<std::string>{"L:http://a.example.com/1234567 [http://a.example.com/1234567]"});
    // Digits inside a link are no phone number even when only phone numbers are wanted.
    EXPECT_EQ(found(NSTextCheckingTypePhoneNumber, text), std::vector<std::string>{"P:13812345678 [13812345678]"});
    // An unsupported type in the mask is dropped, so checkingTypes() reports only link and phone
    // number.
    auto detector = NSDataDetector::dataDetectorWithTypes(kBoth | NSTextCheckingTypeRegularExpression);
    ASSERT_TRUE(detector.ok());
    EXPECT_EQ((*detector)->checkingTypes(), kBoth);
    auto results = (*detector)->matchesInString(text);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].range().location, 3u);  // the emoji is two units, then a blank
    EXPECT_EQ(results[0].range().length, 28u);

    // A mask without a supported type makes no detector.
    EXPECT_FALSE(NSDataDetector::dataDetectorWithTypes(0).ok());
    EXPECT_FALSE(NSDataDetector::dataDetectorWithTypes(NSTextCheckingTypeRegularExpression).ok());

    // A result can be built by hand from a range and a URL, without running a detector.
    auto custom = NSTextCheckingResult::linkCheckingResultWithRangeURL({2, 3}, "http://x.example/");
    EXPECT_EQ(custom.resultType, NSTextCheckingTypeLink);
    EXPECT_EQ(custom.range().location, 2u);
    EXPECT_EQ(custom.URL, "http://x.example/");
}

}  // namespace
