/*
 * Tests NSPropertyListSerialization's XML reader and writer on Value trees. It reads a typical
 * resource file, round-trips values while keeping their kinds and key order, and round-trips
 * special reals. Malformed documents must fail with kReadCorruptError in kErrorDomain, and the
 * writer must refuse values that are not property lists with kWriteInvalidError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Platform/Storage/NSPropertyListSerialization.h"
#include "Platform/Runtime/NSObject.h"

namespace {

using PL = NSPropertyListSerialization;

// The reader must accept a DOCTYPE line and tab indentation, and each element kind appears here
// once.
TEST(PropertyList, ReadsThePlatformsXmlFiles) {
    // The layout our resource files have, with the document type line and tabs.
    const char* text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>services</key>
	<array>
		<string>RLYSina</string>
		<string>RLYDouban</string>
	</array>
	<key>count</key>
	<integer>-42</integer>
	<key>big</key>
	<integer>18446744073709551615</integer>
	<key>ratio</key>
	<real>0.5</real>
	<key>on</key>
	<true/>
	<key>off</key>
	<false/>
	<key>when</key>
	<date>2011-03-04T05:06:07Z</date>
	<key>bytes</key>
	<data>
	AAEC/w==
	</data>
	<key>text</key>
	<string>a &amp; b &lt;c&gt; 中文</string>
	<key>empty</key>
	<dict/>
</dict>
</plist>
)";
    auto r = PL::propertyListWithString(text);
    ASSERT_TRUE(r.ok()) << r.error()->description();
    const Value& v = *r;
    EXPECT_EQ(v["services"].count(), 2u);
    EXPECT_EQ(v["services"][1].stringValue(), "RLYDouban");
    EXPECT_EQ(v["count"].longLongValue(), -42);
    // UINT64_MAX does not fit a signed 64-bit integer, so the reader keeps it as Kind::UInt, while
    // -42 reads as a signed value.
    EXPECT_EQ(v["big"].kind(), Value::Kind::UInt);
    EXPECT_EQ(v["big"].unsignedLongLongValue(), UINT64_MAX);
    EXPECT_DOUBLE_EQ(v["ratio"].doubleValue(), 0.5);
    EXPECT_TRUE(v["on"].isBool());
    EXPECT_TRUE(v["on"].boolValue());
    EXPECT_FALSE(v["off"].boolValue());
    // The Z suffix makes the date UTC; 1299215167 is its count of seconds since 1970.
    EXPECT_EQ(v["when"].dateValue().timeIntervalSince1970, 1299215167);
    // The base64 text spans lines with tabs around it, so the reader must skip that whitespace
    // before decoding.
    EXPECT_EQ(*v["bytes"].dataPtr(), (Bytes{0, 1, 2, 0xFF}));
    EXPECT_EQ(v["text"].stringValue(), "a & b <c> 中文");
    EXPECT_TRUE(v["empty"].isDictionary());
    // Key order is the file's.
    EXPECT_EQ(v.dictionaryPtr()->allKeys().front(), "services");
}

TEST(PropertyList, RoundTripKeepsKindsAndOrder) {
    // "z" comes first, out of alphabetical order, so the key order check shows that insertion
    // order survives rather than a sorted one. The negative date lies one day before 1970. The
    // strings need their control characters and XML specials escaped and restored.
    Value original = Value::dictionary({
        {"z", "last letter first"},
        {"int", -7},
        {"uint", Value(static_cast<unsigned long long>(UINT64_MAX))},
        {"double", 3.25},
        {"bool", true},
        {"date", Value(Date{-86400.0})},
        {"data", Value(Bytes{1, 2, 3, 4, 5})},
        {"nested", Value::array({Value::dictionary({{"k", "v"}}), Value::array(), "line\nbreak\ttab\rcr"})},
        {"special", "<&> \"quotes\" '"},
    });
    auto data = PL::dataWithPropertyList(original);
    ASSERT_TRUE(data.ok());
    auto back = PL::propertyListWithData(*data);
    ASSERT_TRUE(back.ok()) << back.error()->description();
    EXPECT_EQ(*back, original);
    // Key order is checked on its own, besides equality.
    EXPECT_EQ(back->dictionaryPtr()->allKeys(), original.dictionaryPtr()->allKeys());
    // Kind checks make sure bool, int and double come back as distinct kinds, not just as values
    // that compare equal.
    EXPECT_EQ((*back)["bool"].kind(), Value::Kind::Bool);
    EXPECT_EQ((*back)["int"].kind(), Value::Kind::Int);
    EXPECT_EQ((*back)["double"].kind(), Value::Kind::Double);
}

TEST(PropertyList, SpecialRealsRoundTrip) {
    // Infinities and NaN have no plain decimal form, and 1e300 and -0.1 need enough digits to come
    // back bit for bit under exact EXPECT_EQ.
    Value v = Value::array({Value(INFINITY), Value(-INFINITY), Value(NAN), Value(1e300), Value(-0.1)});
    auto back = PL::propertyListWithData(*PL::dataWithPropertyList(v));
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(std::isinf((*back)[0].doubleValue()) && (*back)[0].doubleValue() > 0);
    EXPECT_TRUE(std::isinf((*back)[1].doubleValue()) && (*back)[1].doubleValue() < 0);
    // isnan is used because NaN never compares equal to itself.
    EXPECT_TRUE(std::isnan((*back)[2].doubleValue()));
    EXPECT_EQ((*back)[3].doubleValue(), 1e300);
    EXPECT_EQ((*back)[4].doubleValue(), -0.1);
}

TEST(PropertyList, BadDocumentsAreErrors) {
    struct Case {
        const char* name;
        std::string text;
    };
    std::string deep;
    // Six hundred nested arrays must trip the reader's nesting limit instead of being parsed.
    for (int i = 0; i < 600; ++i) deep += "<array>";
    // Each case breaks one rule. A binary header is rejected because only XML is read, and the
    // entity case must fail rather than expand.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", "<plist><dict><key>a</key><string>b</string>"},
        {"not xml", "{\"a\": 1}"},
        {"binary", "bplist00\x01\x02"},
        {"unknown element", "<plist><script>x</script></plist>"},
        {"bad integer", "<plist><integer>12a</integer></plist>"},
        {"integer overflow", "<plist><integer>99999999999999999999</integer></plist>"},
        {"bad real", "<plist><real>one</real></plist>"},
        {"bad date", "<plist><date>yesterday</date></plist>"},
        {"bad data", "<plist><data>!!!!</data></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>a</string></dict></plist>"},
        {"two roots", "<plist><string>a</string><string>b</string></plist>"},
        {"element in leaf", "<plist><string>a<b/></string></plist>"},
        {"stray text", "<plist><array>text</array></plist>"},
        {"too deep", "<plist>" + deep + "</plist>"},
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
         "<plist><string>&b;</string></plist>"},
    };
    for (const Case& c : cases) {
        auto r = PL::propertyListWithString(c.text);
        EXPECT_FALSE(r.ok()) << c.name;
        // error() is read only when the call failed, so a wrongly accepted case reports once
        // without touching a missing error.
        if (!r.ok()) {
            EXPECT_EQ(r.error()->domain(), PL::kErrorDomain) << c.name;
            EXPECT_EQ(r.error()->code(), PL::kReadCorruptError) << c.name;
        }
    }
}

TEST(PropertyList, WriterRefusesWhatIsNotAPropertyList) {
    // Refused values: an empty Value, null at the root and inside an array, an arbitrary object, a
    // control character in a string or a key, and bytes that are not valid UTF-8.
    const Value cases[] = {
        Value(),
        Value::null(),
        Value::array({Value::null()}),
        Value::dictionary({{"o", Value(std::make_shared<NSObject>())}}),
        Value("bell\x07"),
        Value(std::string("\xff\xfe bad utf-8")),
        Value::dictionary({{std::string("key\x01"), 1}}),
    };
    for (const Value& v : cases) {
        // The validity check and the writer must agree, and ASSERT_FALSE guards error() before its
        // code is read.
        EXPECT_FALSE(PL::propertyListIsValid(v)) << v.description();
        auto r = PL::dataWithPropertyList(v);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error()->code(), PL::kWriteInvalidError);
    }
}

}  // namespace
