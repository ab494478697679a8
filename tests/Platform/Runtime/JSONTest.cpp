#include <gtest/gtest.h>

#include "Platform/Runtime/JSON.h"

TEST(JSON, RoundTripKeepsOrderKindsAndSlashes) {
    const char* text = R"({"z":1,"a":[true,false,null,1.5,-2,18446744073709551615],"url":"http://h/p?q=1","u":"中文\n\"","m":{}})";
    auto parsed = JSON::parse(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error()->description();
    const Value& v = *parsed;
    EXPECT_EQ(v.dictionaryPtr()->entries()[0].first, "z");
    EXPECT_TRUE(v["a"][0].isBool());
    EXPECT_EQ(v["a"][3].kind(), Value::Kind::Double);
    EXPECT_EQ(v["a"][4].kind(), Value::Kind::Int);
    EXPECT_EQ(v["a"][5].kind(), Value::Kind::UInt);
    EXPECT_TRUE(v["a"][2].isNull());
    EXPECT_EQ(JSON::write(v), text);
    EXPECT_EQ(JSON::write(Value::dictionary({{"n", 3.0}, {"s", "a/b"}})), R"({"n":3,"s":"a/b"})");
}

TEST(JSON, BadInputIsAnErrorNotACrash) {
    const char* bad[] = {"", "{", "[1,]", "{\"a\":1}x", "\"\xff\"", "nul", "{\"a\" 1}"};
    for (const char* b : bad) {
        auto r = JSON::parse(b);
        ASSERT_FALSE(r.ok()) << b;
        EXPECT_EQ(r.error()->domain(), JSON::kErrorDomain);
        EXPECT_EQ(r.error()->code(), JSON::kErrorCode);
    }
    std::string deep(100000, '[');
    EXPECT_FALSE(JSON::parse(deep).ok());
    EXPECT_TRUE(JSON::parse(" 42 ").ok());
}
