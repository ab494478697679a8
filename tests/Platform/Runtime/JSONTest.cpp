/*
 * Exercises the JSON reader and writer through round trips of literal text. The tests check that
 * keys keep their input order, that each number gets the narrowest of Int, UInt or Double that
 * holds it, and which characters the writer escapes. Bad input, half surrogate pairs and very deep
 * nesting must come back as errors carrying JSON::kErrorDomain and JSON::kErrorCode. Numbers at
 * the limits of double and 64-bit integers must read exactly.
 */
#include <gtest/gtest.h>

#include "Platform/Runtime/JSON.h"

TEST(JSON, RoundTripKeepsOrderKindsAndSlashes) {
    // Writing must give back this exact text, so the writer keeps key order, leaves '/' unescaped
    // and writes non-ASCII characters as they are.
    const char* text = R"({"z":1,"a":[true,false,null,1.5,-2,18446744073709551615],"url":"http://h/p?q=1","u":"中文\n\"","m":{}})";
    auto parsed = JSON::parse(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error()->description();
    const Value& v = *parsed;
    EXPECT_EQ(v.dictionaryPtr()->entries()[0].first, "z");
    EXPECT_TRUE(v["a"][0].isBool());
    EXPECT_EQ(v["a"][3].kind(), Value::Kind::Double);
    EXPECT_EQ(v["a"][4].kind(), Value::Kind::Int);
    // 18446744073709551615 is UINT64_MAX, too big for Int, so it reads as UInt; -2 fits Int and
    // 1.5 needs Double.
    EXPECT_EQ(v["a"][5].kind(), Value::Kind::UInt);
    EXPECT_TRUE(v["a"][2].isNull());
    EXPECT_EQ(JSON::write(v), text);
    // A double with no fractional part, like 3.0, is written as "3".
    EXPECT_EQ(JSON::write(Value::dictionary({{"n", 3.0}, {"s", "a/b"}})), R"({"n":3,"s":"a/b"})");
    // Escapes at either end, side by side and between plain runs.
    struct {
        std::string text, written;
    } strings[] = {
        {"", R"("")"},
        {"\"", R"("\"")"},
        {"\x01" "abc\\", R"("\u0001abc\\")"},
        {"a\n\t\r\b\fb", R"("a\n\t\r\b\fb")"},
        {"中\"文\x1f", R"("中\"文\u001f")"},
    };
    for (const auto& s : strings) EXPECT_EQ(JSON::write(Value(s.text)), s.written) << s.written;
}

// Containers of many sizes in turn at one depth (the reader reuses its room between
// them): each holds exactly its own items, in order, and a repeated key keeps its
// place with the later value.
TEST(JSON, ContainersOfManySizesAtOneDepthKeepTheirOwnItems) {
    std::string big = "{";
    for (int i = 0; i < 20; ++i) big += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    big += "}";
    const std::string text = R"([{"a":1},)" + big + R"(,{"b":[1,2,3]},{"a":1,"c":2,"a":3},[1],[],{},)" + big +
                             R"(,[[1,2,3,4,5,6,7,8,9,10],[11]],{"x":{"y":{"z":[]}}}])";
    auto parsed = JSON::parse(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error()->description();
    const Value& v = *parsed;
    ASSERT_EQ(v.count(), 10u);
    EXPECT_EQ(v[1]["k19"].intValue(), 19);
    EXPECT_EQ(v[7]["k7"].intValue(), 7);
    EXPECT_EQ(v[7].count(), 20u);
    EXPECT_EQ(v[3].count(), 2u);
    EXPECT_EQ(v[8][0].count(), 10u);
    EXPECT_EQ(v[8][1].count(), 1u);
    std::string expected = text;
    // 19 is the length of the replaced text; the second "a" keeps the first one's place but brings
    // its value 3.
    expected.replace(expected.find(R"({"a":1,"c":2,"a":3})"), 19, R"({"a":3,"c":2})");
    EXPECT_EQ(JSON::write(v), expected);
}

TEST(JSON, BadInputIsAnErrorNotACrash) {
    const char* bad[] = {"", "{", "[1,]", "{\"a\":1}x", "\"\xff\"", "nul", "{\"a\" 1}"};
    for (const char* b : bad) {
        auto r = JSON::parse(b);
        ASSERT_FALSE(r.ok()) << b;
        EXPECT_EQ(r.error()->domain(), JSON::kErrorDomain);
        EXPECT_EQ(r.error()->code(), JSON::kErrorCode);
    }
    // An escape of half a surrogate pair would give text that is not UTF-8.
    for (const char* lone : {R"(["\uDFF9"])", R"({"\uD800x":1})", R"(["\uDC00\uD800"])"}) EXPECT_FALSE(JSON::parse(lone).ok()) << lone;
    EXPECT_EQ(JSON::parse(R"("\uD83D\uDE00")")->stringValue(), "😀");
    // 100000 nested arrays must be refused rather than exhaust the stack.
    std::string deep(100000, '[');
    EXPECT_FALSE(JSON::parse(deep).ok());
    EXPECT_TRUE(JSON::parse(" 42 ").ok());
}

TEST(JSON, NumbersAtTheEdgesReadExactly) {
    struct Row {
        const char* text;
        Value::Kind kind;
        double value;
    } rows[] = {
        {"1e-279300085", Value::Kind::Double, 0.0},  // far below the smallest double
        {"0.0e-5", Value::Kind::Double, 0.0},
        {"0e0", Value::Kind::Double, 0.0},
        {"2.2250738585072011e-308", Value::Kind::Double, 2.2250738585072011e-308},
        {"4.9e-324", Value::Kind::Double, 4.9e-324},
        {"1.7976931348623157e308", Value::Kind::Double, 1.7976931348623157e308},
        {"0.1", Value::Kind::Double, 0.1},
        {"123456789012345678901234567890", Value::Kind::Double, 1.2345678901234568e29},
        {"-9223372036854775808", Value::Kind::Int, -9223372036854775808.0},
        {"-9223372036854775809", Value::Kind::Double, -9223372036854775808.0},
        {"18446744073709551615", Value::Kind::UInt, 18446744073709551615.0},
        {"18446744073709551616", Value::Kind::Double, 18446744073709551616.0},
    };
    for (auto& r : rows) {
        auto v = JSON::parse(r.text);
        ASSERT_TRUE(v.ok()) << r.text;
        EXPECT_EQ(v->kind(), r.kind) << r.text;
        EXPECT_EQ(v->doubleValue(), r.value) << r.text;
    }
    EXPECT_EQ(JSON::parse("-9223372036854775808")->longLongValue(), INT64_MIN);
    // Numbers past the largest double are errors, while the first row shows that a number below
    // the smallest reads as 0.
    EXPECT_FALSE(JSON::parse("1e400").ok());
    EXPECT_FALSE(JSON::parse("1.8e308").ok());
}
