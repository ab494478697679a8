/*
 * Checks three string and date helpers against fixed inputs: query-string parsing and escaping,
 * HTML entity decoding, and date formatting and parsing in the default time zone with an optional
 * locale. The date test changes the process-wide default time zone as it goes, so its steps only
 * hold in the order written. It sets the zone back to nullptr at the end.
 */
#include <gtest/gtest.h>

#include "Libraries/QDSDK/Classes/NSDate+QDSKDFormatString.h"
#include "Libraries/QDSDK/Classes/NSString+QDSDKHTMLEntities.h"
#include "Libraries/QDSDK/Classes/NSString+QueryString.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSTimeZone.h"

namespace {

TEST(QueryString, ParamsFromAURL) {
    // Only a and d survive from this input: b has no '=', c has a second '=', and e's %FF is a
    // lone byte that forms no UTF-8 character. The surrounding whitespace is ignored.
    auto params = QueryString::queryParamsFromString("  http://s.test/search?a=1&b&c=2=3&d=%E4%B8%AD&a=9&e=%FF \t");
    ASSERT_TRUE(params);
    EXPECT_EQ(params->size(), 2u);
    EXPECT_EQ(params->get("a"), Value("9"));  // a later pair replaces an earlier one
    EXPECT_EQ(params->get("d"), Value("中"));
    EXPECT_FALSE(params->contains("b"));
    EXPECT_FALSE(params->contains("c"));
    EXPECT_FALSE(params->contains("e"));  // does not decode

    // A URL without a query, an empty query, text that is not a URL and an empty string each give
    // no map at all, rather than an empty one.
    EXPECT_EQ(QueryString::queryParamsFromString("http://s.test/search"), std::nullopt);
    EXPECT_EQ(QueryString::queryParamsFromString("http://s.test/search?"), std::nullopt);
    EXPECT_EQ(QueryString::queryParamsFromString("not a url"), std::nullopt);
    EXPECT_EQ(QueryString::queryParamsFromString(""), std::nullopt);
}

TEST(QueryString, QueryFromParamsEscapesReservedCharacters) {
    Dictionary params{{"q", "a b&c=d/中"}, {"page", 2}, {"k@", "x+y"}};
    // Values are percent-encoded as UTF-8, so '中' becomes three escaped bytes, and the number 2 is
    // written as its text. The expected string keeps the pairs in the order they were listed.
    EXPECT_EQ(QueryString::queryStringFromParams(params), "q=a%20b%26c%3Dd%2F%E4%B8%AD&page=2&k%40=x%2By");
    // Every reserved character is escaped, '%' included, so text that is already encoded would be
    // encoded a second time.
    EXPECT_EQ(QueryString::stringForHttpRequest("!*'();:@&=+$,/?%#[]"),
              "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D");
}

TEST(HTMLEntities, Decoding) {
    using QDSDKHTMLEntities::stringByDecodingHTMLEntities;
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"no entities", "no entities"},
        {"Tom &amp; Jerry &#65;&#x42; &foo;", "Tom & Jerry AB &foo;"},
        {"&AMP;&Lt;&gT;&QUOT;&apos;", "&<>\"'"},
        {"a&nbsp;b&cap;c&middot;d", "a b\xE2\x88\xA9" "c\xC2\xB7" "d"},
        {"&#20013;&#x4E2D", "中中"},        // ";" is optional after a number
        {"&#xZZ; rest", "&#xZZ; rest"},      // no number: copied up to the ";"
        {"&#abc def", "&#abc def"},
        {"&#", "&#"},
        {"&", "&"},
        {"&&amp;", "&&"},
        {"&#65;;", "A;"},                    // only one ";" is dropped
        {"x &amp", "x &amp"},                // incomplete name
    };
    // The input is streamed after a failure so the failing case can be told apart.
    for (auto& c : cases) EXPECT_EQ(stringByDecodingHTMLEntities(c.in), c.out) << c.in;
}

TEST(DateFormatString, WritesAndReadsWithSharedFormatters) {
    // Asia/Shanghai is eight hours ahead of UTC, so 01:02:03 UTC is written as 09:02:03 below.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    Date d{1356998400.0 + 3723};  // 2013-01-01 01:02:03 UTC
    // An empty format gives the time of day only.
    EXPECT_EQ(QDSKDFormatString::stringWithFormat(d, ""), "09:02:03");
    EXPECT_EQ(QDSKDFormatString::stringWithFormat(d, "yyyy-MM-dd HH:mm:ss"), "2013-01-01 09:02:03");
    EXPECT_EQ(QDSKDFormatString::stringWithFormat(d, "yyyyMMddHHmmss"), "20130101090203");
    auto back = QDSKDFormatString::dateFromStringWithFormat("2013-01-01 09:02:03", "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(back);
    // Parsing the text back in the same zone gives the exact instant, because d has no fractional
    // second.
    EXPECT_EQ(back->timeIntervalSince1970, d.timeIntervalSince1970);
    EXPECT_EQ(QDSKDFormatString::dateFromStringWithFormat("yesterday", "yyyy-MM-dd"), std::nullopt);
    // The current time zone is followed.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("UTC"));
    EXPECT_EQ(QDSKDFormatString::stringWithFormat(d, "HH:mm"), "01:02");
    // The locale of the third operation stays set.
    auto en = NSLocale::localeWithLocaleIdentifier("en_US");
    auto jan = QDSKDFormatString::dateFromStringWithFormatLocale("Jan 02 2013", "MMM dd yyyy", en);
    ASSERT_TRUE(jan);
    EXPECT_EQ(jan->timeIntervalSince1970, 1356998400.0 + 86400);
    // With a null locale, 'Feb' still parses because the en_US locale from the previous call is
    // kept.
    EXPECT_TRUE(QDSKDFormatString::dateFromStringWithFormatLocale("Feb 02 2013", "MMM dd yyyy", nullptr));
    // Resetting to nullptr keeps the changed default zone out of later tests.
    NSTimeZone::setDefaultTimeZone(nullptr);
}

}  // namespace
