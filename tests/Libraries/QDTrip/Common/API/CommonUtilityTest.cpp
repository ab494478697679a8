/*
 * Checks CommonUtility's request-signing and text helpers against fixed values. signatureParams
 * fills in the common parameters and a digest, and queryText, generateHostRelativePathQueryText
 * and generatePostBody turn a map into wire text. The remaining helpers cover percent coding, MD5
 * keys, the API base address and date texts. Each test runs with the flight configuration pinned
 * and a bundle version of 2.0, which every signed client_version is compared against. TearDown
 * clears the channel id and all configuration overrides, so no test leaks its values into the
 * next.
 */
#include <gtest/gtest.h>

#include "FlightTestSupport.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDTrip/Common/API/CommonUtility.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSBundle.h"

using namespace flighttest;

namespace {

class CommonUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pins the app key, secret and host that the expected digests were worked out with. The
        // assertion below stops the fixture at once if the bundle version differs, since
        // client_version enters every digest.
        pinFlightConfiguration();
        ASSERT_EQ(NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleVersion"), Value("2.0"));
    }
    void TearDown() override {
        // The digest test sets a channel id per case. Clearing it here keeps it out of later
        // tests, whose digests assume an empty ttid.
        VOX::setWapTTID(std::nullopt);
        Configuration::clearOverrides();
    }

    // A caller's map with a Chinese value, a value needing escapes, a number, an
    // upper-case name and two common parameters of its own.
    static Value callerParams() {
        // Insertion order matters: the query test expects these names in exactly this order, not
        // sorted.
        return Value::dictionary({{"depart_city_code", "BJS"},
                                  {"arrive_city_code", "HGH"},
                                  {"name", "张"},
                                  {"q", "a b+c"},
                                  {"n", 5},
                                  {"Zeta", "z"},
                                  {"client_type", "9"},
                                  {"app_key", "1"}});
    }
};

// Digests worked out apart from the code under test: upper-case MD5 of
// "Sec" + the sorted names with their raw values + "Sec" (e.g. for version 1.0:
// "SecZetazapi_version1.0app_key12345678arrive_city_codeHGH...name张...qa b+cttidSec").
TEST_F(CommonUtilityTest, TheDigestCoversTheSortedRawParametersBetweenTwoCopiesOfTheSecret) {
    // Each case changes one input from the base case (no api_version, empty channel), so a wrong
    // digest points at that input.
    struct Case {
        const char* apiVersion;  // nullptr: the caller sets none
        const char* channel;
        const char* digest;
    } cases[] = {{nullptr, "", "A5FC5F5AF0F10A3856F102A1891E34AB"},
                 {"2.0", "", "A474482B0AB729E3B5DCD7DF89A9DF94"},
                 {nullptr, "ch@01", "4672025701FD1DAB22AE3C7CF1CA75CA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digest);
        // An empty channel text means no channel id at all. The ttid expectation below still
        // requires an empty value under that name, not a missing entry.
        VOX::setWapTTID(*c.channel ? std::optional<std::string>(c.channel) : std::nullopt);
        Value params = callerParams();
        if (c.apiVersion) params.setObjectForKey(c.apiVersion, "api_version");
        // Works in place: the common parameters are added or overwritten in the caller's map, and
        // the digest is put next to them.
        CommonUtility::signatureParams(params);
        EXPECT_EQ(params["digest"], Value(c.digest));
        EXPECT_EQ(params["api_version"], Value(c.apiVersion ? c.apiVersion : "1.0"));
        EXPECT_EQ(params["client_type"], Value("6")) << "the caller's own value is replaced";
        EXPECT_EQ(params["app_key"], Value(kAppKey));
        EXPECT_EQ(params["ttid"], Value(c.channel));
        EXPECT_EQ(params["client_version"], Value("2.0"));
        EXPECT_EQ(params["output_type"], Value("json"));
        EXPECT_EQ(params["is_zipped"], Value("1"));
        EXPECT_EQ(params["client_name"], Value("trip_quenda_ipad"));
    }
}

// A digest already in the map is left out of the signed text and replaced. The expected value
// equals the base case's, which was computed with no digest entry.
TEST_F(CommonUtilityTest, ACallersDigestIsNeitherSignedNorKept) {
    Value params = callerParams();
    params.setObjectForKey("stale", "digest");
    CommonUtility::signatureParams(params);
    EXPECT_EQ(params["digest"], Value("A5FC5F5AF0F10A3856F102A1891E34AB"));
}

// queryText keeps the map's insertion order and percent-encodes only the values. Names pass as
// they stand, and the common parameters follow the caller's own.
TEST_F(CommonUtilityTest, ValuesTravelPercentEncodedWithNamesAsTheyStandInMapOrder) {
    Value params = callerParams();
    CommonUtility::signatureParams(params);
    const std::string query = CommonUtility::queryText(params);
    // Only the prefix up to client_version is compared word for word; the common parameters after
    // it are checked one by one below.
    EXPECT_EQ(query.substr(0, query.find("&client_version")),
              "depart_city_code=BJS&arrive_city_code=HGH&name=%E5%BC%A0&q=a%20b%2Bc&n=5&Zeta=z&client_type=6&app_key=" +
                  std::string(kAppKey) + "&api_version=1.0");
    // An empty channel id is still sent, as an empty value between two separators.
    EXPECT_NE(query.find("&ttid=&"), std::string::npos) << query;
    EXPECT_NE(query.find("&digest=A5FC5F5AF0F10A3856F102A1891E34AB"), std::string::npos);

    EXPECT_EQ(CommonUtility::generateHostRelativePathQueryText("http://h/api", "ticket/search",
                                                               Value::dictionary({{"a", "1"}, {"b", "x y"}})),
              "http://h/api/ticket/search?a=1&b=x%20y");
    // An empty map still yields the "?" after the path, with nothing following it.
    EXPECT_EQ(CommonUtility::generateHostRelativePathQueryText("http://h/api", "p", Value::dictionary()), "http://h/api/p?");
    // The post body keeps a non-ASCII name unencoded while its value is percent-encoded as UTF-8.
    const Bytes body = CommonUtility::generatePostBody(Value::dictionary({{"名", "值"}}));
    EXPECT_EQ(std::string(body.begin(), body.end()), "名=%E5%80%BC");
}

// Only letters, digits and -._~ pass through. Every other byte, including a space and each UTF-8
// byte of a non-ASCII character, becomes %XX in upper-case hex.
TEST_F(CommonUtilityTest, PercentEncodingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(CommonUtility::urlEncodedString("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(CommonUtility::urlEncodedString("!*'();:@&=+$,/?%#[] "),
              "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20");
    EXPECT_EQ(CommonUtility::urlEncodedString("😀"), "%F0%9F%98%80");
    // Decoding turns "+" into a space as well as %20, and decodes multi-byte UTF-8 escapes.
    EXPECT_EQ(CommonUtility::urlDecodingString("a+b%20c%E5%BC%A0"), "a b c张");
    EXPECT_EQ(CommonUtility::urlDecodingString("100%+x"), "100% x") << "a broken escape stays as it is";
    // parserQueryText applies the same decoding to each value and keeps an empty value as an empty
    // text rather than dropping the name.
    EXPECT_EQ(CommonUtility::parserQueryText("a=x+y&b=%E5%BC%A0&c="),
              Value::dictionary({{"a", "x y"}, {"b", "张"}, {"c", ""}}));
}

// Hex digits come back in upper case, the form the request digest is compared in.
TEST_F(CommonUtilityTest, TheMD5KeyIsUpperCaseHex) {
    EXPECT_EQ(CommonUtility::generateMD5Key(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(CommonUtility::generateMD5Key("张"), "6499FC7409049355527EF6A2BA5706B8");
}

TEST_F(CommonUtilityTest, BaseAddressIsThePlainHTTPHostWithApi) {
    // The configured host, port included, is put between an http scheme and an /api suffix.
    Configuration::setOverride("hosts.flightApi", Value("flight.example:8080"));
    EXPECT_EQ(CommonUtility::apiBaseURL(), "http://flight.example:8080/api");
}

// Each date must survive a round trip through stringToDate and dateToString, then gain its weekday
// after one space. 2000-02-29 checks a leap day in a century year.
TEST_F(CommonUtilityTest, DatesAndWeekdays) {
    struct Case {
        const char* date;
        const char* withWeekday;
    } cases[] = {{"2013-05-01", "2013-05-01 周三"}, {"2014-03-02", "2014-03-02 周日"}, {"2000-02-29", "2000-02-29 周二"},
                 {"2014-03-08", "2014-03-08 周六"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        auto date = CommonUtility::stringToDate(c.date);
        ASSERT_TRUE(date);
        EXPECT_EQ(CommonUtility::dateToString(*date), c.date);
        EXPECT_EQ(CommonUtility::dateWithWeekDay(*date), c.withWeekday);
    }
    // stringToDate accepts only a full yyyy-MM-dd date that exists. Unpadded fields, an impossible
    // day, a trailing time and free text all give no date.
    for (const char* bad : {"", "2013-5-1", "2013-02-30", "2013-05-01 10:00", "tomorrow"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(CommonUtility::stringToDate(bad));
    }
}

}  // namespace
