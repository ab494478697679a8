/*
 * Tests NSRegularExpression and NSDecimalNumber. The regex tests cover ranges counted in UTF-16
 * units, capture groups, template replacement, compile errors and a time limit that stops runaway
 * backtracking. The decimal tests cover parsing from text and from any Value, exact comparison,
 * conversion through Value and JSON, and use as a property read and set by name. DecimalHolder
 * declares one decimal property, listed with QD_PROPERTIES, which those key-value tests use.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"

namespace {

std::shared_ptr<NSRegularExpression> regex(const char* pattern, uint32_t options = 0) {
    auto r = NSRegularExpression::regularExpressionWithPatternOptions(pattern, options);
    EXPECT_TRUE(r.ok()) << pattern;
    return r.ok() ? *r : nullptr;
}

class DecimalHolder : public NSObject {
    QD_CLASS(DecimalHolder, NSObject)
public:
    std::shared_ptr<NSDecimalNumber> num_iid;
};

}  // namespace

QD_PROPERTIES(DecimalHolder, num_iid)

TEST(Regex, MatchesRangesAndReplacement) {
    // Host test with unescaped dots (each matches any character).
    auto shop = regex("^shop[0-9]+(.m)*.example.com$");
    EXPECT_TRUE(shop->matchesWholeString("shop123.m.example.com"));
    // The dots are unescaped, so any character matches in their place, and "x" stands for each one
    // here.
    EXPECT_TRUE(shop->matchesWholeString("shop1xexamplexcom"));
    EXPECT_FALSE(shop->matchesWholeString("item.example.com"));

    auto cjk = regex("[\\u4e00-\\u9fa5]+");
    auto m = cjk->firstMatchInString("ab😀中文cd");
    ASSERT_TRUE(m);
    // "ab" takes 2 units and the emoji 2 more, so the Han text begins at unit 4 and spans 2.
    EXPECT_EQ(m->range(), (NSRange{4, 2}));  // UTF-16 units, the emoji counts two
    EXPECT_EQ(NSString::substringWithRange("ab😀中文cd", m->range()), "中文");
    EXPECT_EQ(cjk->numberOfMatchesInString("中a文b"), 2u);
    EXPECT_EQ(cjk->rangeOfFirstMatchInString("abc").location, NSNotFound);

    auto groups = regex("(\\d+)-(x)?(\\d+)");
    auto g = groups->firstMatchInString("tel 010-1234");
    ASSERT_TRUE(g);
    // The count includes the whole match as range 0, plus the three groups.
    ASSERT_EQ(g->numberOfRanges(), 4u);
    EXPECT_EQ(g->rangeAtIndex(1), (NSRange{4, 3}));
    // The optional group "(x)?" did not take part in the match, so its range has location
    // NSNotFound.
    EXPECT_EQ(g->rangeAtIndex(2).location, NSNotFound);
    // "$3:$1" swaps the numbers around the hyphen in each match.
    EXPECT_EQ(groups->stringByReplacingMatchesInString("1-2 and 3-4", "$3:$1"), "2:1 and 4:3");
    EXPECT_TRUE(regex("ABC", NSRegularExpressionCaseInsensitive)->matchesWholeString("abc"));

    auto bad = NSRegularExpression::regularExpressionWithPatternOptions("(unclosed");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error()->code(), NSRegularExpression::kErrorCode);
}

TEST(Regex, PatternsFromOutsideRunUnderATimeLimit) {
    // On 40 "a"s and then "!", the nested quantifier backtracks exponentially. Once the time limit
    // is hit, each call gives up the way a failed match would.
    auto evil = regex("^(a+)+$");
    evil->setTimeLimit(10);
    std::string text(40, 'a');
    text += '!';
    EXPECT_FALSE(evil->matchesWholeString(text));  // gives up instead of running for ages
    EXPECT_TRUE(evil->matchesInString(text).empty());
    // A match that gives up leaves the text unchanged instead of half-replaced.
    EXPECT_EQ(evil->stringByReplacingMatchesInString(text, "x"), text);
    // A short input finishes within the limit and still matches normally.
    EXPECT_TRUE(evil->matchesWholeString("aaaa"));
}

TEST(DecimalNumber, ParsesComparesAndConverts) {
    struct Row {
        Value input;
        const char* text;
    } rows[] = {
        {Value("123456789012"), "123456789012"},
        {Value("  -0012.5000abc"), "-12.5"},
        {Value("1e3"), "1000"},
        {Value("4.8"), "4.8"},
        {Value(".5"), "0.5"},
        {Value("0.00"), "0"},
        {Value("12345678901234567890123456789"), "12345678901234567890123456789"},
        {Value("abc"), "NaN"},
        {Value(""), "NaN"},
        {Value("1e99999999999999999999"), "NaN"},
        {Value(int64_t(123456789012)), "123456789012"},
        {Value(uint64_t(18446744073709551615ull)), "18446744073709551615"},
        {Value(0.1), "0.1"},
        {Value(true), "1"},
        {Value::array(), "NaN"},
    };
    // Parsing skips leading blanks, stops at trailing junk, drops leading zeros and trailing
    // fraction zeros, and writes exponents out in full. An exponent too large to hold, unparsable
    // text and a non-scalar Value give NaN.
    for (auto& r : rows) EXPECT_EQ(NSDecimalNumber::decimalNumberWithValue(r.input)->stringValue(), r.text) << r.input.description();

    auto id = NSDecimalNumber::decimalNumberWithString("123456789012");
    Value v(id);
    EXPECT_EQ(v.longLongValue(), 123456789012);
    // 123456789012 is 0x1CBE991A14. Keeping the low 32 bits, 0xBE991A14, gives -1097262572 as an
    // int32_t.
    EXPECT_EQ(v.intValue(), int32_t(123456789012 & 0xFFFFFFFF));  // wraps as a C cast does
    EXPECT_TRUE(v.boolValue());
    EXPECT_EQ(v.description(), "123456789012");
    // JSON writes the decimal as an unquoted number with every digit.
    EXPECT_EQ(JSON::write(Value::dictionary({{"id", v}})), R"({"id":123456789012})");
    EXPECT_DOUBLE_EQ(Value(NSDecimalNumber::decimalNumberWithString("-2.5")).doubleValue(), -2.5);
    EXPECT_EQ(Value(NSDecimalNumber::decimalNumberWithString("-9223372036854775808")).longLongValue(), INT64_MIN);

    auto d = [](const char* s) { return NSDecimalNumber::decimalNumberWithString(s); };
    struct Cmp {
        const char *a, *b;
        NSComparisonResult expect;
    } cmps[] = {
        {"123456789012", "123456789013", NSOrderedAscending}, {"1000", "999", NSOrderedDescending},
        {"1.50", "1.5", NSOrderedSame},                        {"-2", "-10", NSOrderedDescending},
        {"0", "-0", NSOrderedSame},                            {"0.001", "0", NSOrderedDescending},
        {"NaN", "-1", NSOrderedAscending},                     {"99999999999999999999", "1e20", NSOrderedAscending},
    };
    // The comparison is numeric, not textual: "1000" is above "999", "-2" is above "-10", and 20
    // nines are below 1e20. NaN sorts below every number.
    for (auto& c : cmps) EXPECT_EQ(d(c.a)->compare(*d(c.b)), c.expect) << c.a << " vs " << c.b;
    // isEqual compares values, so a different scale still counts as equal, and an object that is
    // not a decimal never does.
    EXPECT_TRUE(d("12")->isEqual(d("12.0")));
    EXPECT_FALSE(d("12")->isEqual(std::make_shared<NSObject>()));
}

TEST(DecimalNumber, PropertiesTakeNumbersAndTexts) {
    auto json = JSON::parse(R"([{"num_iid":"123456789012"},{"num_iid":123456789013},{"num_iid":"abc"},{"num_iid":null},{"num_iid":[1]}])");
    ASSERT_TRUE(json.ok());
    auto h = std::make_shared<DecimalHolder>();
    // Only the first two rows can be read. Text that does not parse, null and an array each keep
    // the decimal set before.
    const char* expect[] = {"123456789012", "123456789013", "123456789013", "123456789013", "123456789013"};
    for (size_t i = 0; i < json->count(); ++i) {
        h->setValuesForKeysWithDictionary(*(*json)[i].dictionaryPtr());
        ASSERT_TRUE(h->num_iid);
        EXPECT_EQ(h->num_iid->stringValue(), expect[i]);  // unreadable values leave it unchanged
    }
    EXPECT_EQ(h->valueForKey("num_iid").longLongValue(), 123456789013);
    // An empty Value set directly clears the property, unlike the JSON null in the fourth row,
    // which left it as it was.
    h->setValueForKey(Value(), "num_iid");
    EXPECT_FALSE(h->num_iid);
}
