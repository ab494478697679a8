/*
 * Checks the general utilities: digest text and raw digests, device identifiers, reachability
 * flags, URL and UTF-8 text conversion, and UUIDs. It also covers relative and formatted dates,
 * and pinyin readings with the search lines built from them. The clock fixture fixes time, time
 * zone and locale so that date texts are reproducible.
 */
#include <gtest/gtest.h>

#include <regex>

#include "Platform/Device/Reachability.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"
#include "XQMessengerKit/DataService/Utility/Utils.h"

namespace {

// 2013-05-06 10:20:30 in Shanghai (UTC+8).
constexpr double kMonday = 1367806830;

// The clock, the Shanghai zone and the Chinese locale make date texts fixed. TearDown restores the
// clock and zone, but not the locale.
class UtilsClock : public ::testing::Test {
protected:
    void SetUp() override {
        clock = VirtualClock::install(kMonday);
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        NSLocale::setCurrentLocaleIdentifier("zh_CN");
    }
    void TearDown() override {
        Clock::setCurrent(nullptr);
        NSTimeZone::setDefaultTimeZone(nullptr);
    }
    std::shared_ptr<VirtualClock> clock;
};

TEST(UtilsDigest, DigestTextIsTheBracketedGroupedLowerCaseForm) {
    // Digest text groups the hex into four-byte groups inside angle brackets. SHA-1's 20 bytes
    // give 40 hex + 4 spaces + 2 brackets = 46 characters, and MD5 gives 32 + 3 + 2 = 37.
    EXPECT_EQ(Utils::generateHashCodeWithDataDataLength(Utils::kHashMD5, "", 0), "<d41d8cd9 8f00b204 e9800998 ecf8427e>");
    auto sha1 = Utils::generateHashCodeWithDataDataLength(Utils::kHashSHA1, std::string_view("abc"));
    EXPECT_EQ(sha1, "<a9993e36 4706816a ba3e2571 7850c26c 9cd0d89d>");
    EXPECT_EQ(sha1->size(), 46u);
    EXPECT_EQ(Utils::generateHashCodeWithDataDataLength(Utils::kHashMD5, std::string_view("abc"))->size(), 37u);
    // Hash kinds other than the named ones give nullopt.
    EXPECT_EQ(Utils::generateHashCodeWithDataDataLength(2, std::string_view("abc")), std::nullopt);
    EXPECT_EQ(Utils::generateHashCodeWithDataDataLength(-1, std::string_view("abc")), std::nullopt);
    // A buffer whose length is not a multiple of four ends with a short group.
    const uint8_t bytes[] = {0xAB, 0, 1, 2, 0xFF};
    // Five bytes make one full group "ab000102" and a short group "ff". Zero bytes give just the
    // brackets.
    EXPECT_EQ(Utils::digestText(bytes, 5), "<ab000102 ff>");
    EXPECT_EQ(Utils::digestText(bytes, 0), "<>");
}

TEST(UtilsDigest, RawDigestsAndUnknownKinds) {
    Bytes out;
    // The raw form writes the digest bytes into the output. An unknown kind or a null output
    // reports failure.
    EXPECT_TRUE(Utils::generateHashCodeWithData(Utils::kHashMD5, &out, Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(Digest::hex(out), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(Utils::generateHashCodeWithData(Utils::kHashSHA1, &out, Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(out.size(), 20u);
    EXPECT_FALSE(Utils::generateHashCodeWithData(7, &out, Bytes{}));
    EXPECT_FALSE(Utils::generateHashCodeWithData(Utils::kHashMD5, nullptr, Bytes{}));
}

TEST(UtilsDevice, UdidIsTheMd5OfTheUpperCaseHardwareAddress) {
    Configuration::setOverride("device.hardwareAddress", "0a:1b:2c:3d:4e:5f");
    // Colons are removed and the letters upper-cased. The UDID is then the MD5 hex of that text.
    EXPECT_EQ(Utils::getMacAddressString(), "0A1B2C3D4E5F");
    auto udid = Utils::calcUDIDString();
    ASSERT_TRUE(udid);
    EXPECT_EQ(*udid, Digest::md5Hex("0A1B2C3D4E5F"));
    EXPECT_TRUE(std::regex_match(*udid, std::regex("[0-9a-f]{32}")));
    Configuration::clearOverrides();
}

TEST(UtilsDevice, ClientIdIsAConfigurationValue) {
    // The client id defaults to a configuration value, and its key path overrides it.
    EXPECT_EQ(Utils::getTTIDString(), "518917@jxe_omal_huwciu_0.0.8");
    Configuration::setOverride(Utils::kTTIDKeyPath, "1@other");
    EXPECT_EQ(Utils::getTTIDString(), "1@other");
    Configuration::clearOverrides();
    // IMEI and serial number are not available, so they give nullopt.
    EXPECT_EQ(Utils::getIMEI(), std::nullopt);
    EXPECT_EQ(Utils::getSerialNumber(), std::nullopt);
}

TEST(UtilsDevice, ReachabilityFlags) {
    // The flags start nonzero to show they are overwritten, to zero when unreachable.
    uint32_t flags = 12345;
    Reachability::setSimulatedStatus(NotReachable);
    EXPECT_FALSE(Utils::isNetworkAvailableFlags(&flags));
    EXPECT_EQ(flags, 0u);
    Reachability::setSimulatedStatus(ReachableViaWWAN);
    EXPECT_TRUE(Utils::isNetworkAvailableFlags(&flags));
    // Mobile data reports reachable together with the WWAN flag.
    EXPECT_EQ(flags, Utils::kSCNetworkReachabilityFlagsReachable | Utils::kSCNetworkReachabilityFlagsIsWWAN);
    Reachability::setSimulatedStatus(ReachableViaWiFi);
    EXPECT_TRUE(Utils::isNetworkAvailable());
    Reachability::setSimulatedStatus(std::nullopt);
}

TEST(UtilsText, Encodings) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Reserved characters and '%' are encoded as uppercase %XX, while the unreserved '-', '_', '.'
    // and '~' are kept.
    const Case cases[] = {
        {"a b&c", "a%20b%26c"},
        {"张", "%E5%BC%A0"},
        {";/?:@&=+$,!'()*", "%3B%2F%3F%3A%40%26%3D%2B%24%2C%21%27%28%29%2A"},
        {"100%", "100%25"},
        {"a-b_c.d~", "a-b_c.d~"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::urlEncodeStringEncoding(c.in, NSUTF8StringEncoding), c.out) << c.in;
    // The same character encodes to different bytes under GB18030 than under UTF-8.
    EXPECT_EQ(Utils::urlEncodeStringEncoding("张", NSGB18030StringEncoding), "%D5%C5");
    // encodeURL encodes the space but keeps '/' and '?', so a whole URL keeps its structure.
    EXPECT_EQ(Utils::encodeURL("a b/c?d"), "a%20b/c?d");
}

TEST(UtilsText, Utf8Conversions) {
    // Only string values convert. A number, an empty value and null all give empty text.
    EXPECT_EQ(Utils::specialUTF8String(Value("张三")), "张三");
    EXPECT_EQ(Utils::specialUTF8String(Value(12)), "");
    EXPECT_EQ(Utils::specialUTF8String(Value()), "");
    EXPECT_EQ(Utils::specialUTF8String(Value::null()), "");

    const std::string zhang = "张";  // three bytes
    // Two bytes of a three-byte character are incomplete and give nullopt. A null pointer is fine
    // only with length zero, and an invalid byte is rejected.
    EXPECT_EQ(Utils::stableStringWithUTF8StringWithLength(zhang.data(), 3), "张");
    EXPECT_EQ(Utils::stableStringWithUTF8StringWithLength(zhang.data(), 2), std::nullopt);
    EXPECT_EQ(Utils::stableStringWithUTF8StringWithLength(nullptr, 0), "");
    EXPECT_EQ(Utils::stableStringWithUTF8StringWithLength(nullptr, 4), std::nullopt);
    EXPECT_EQ(Utils::stableStringWithUTF8String("abc"), "abc");
    EXPECT_EQ(Utils::stableStringWithUTF8String("\xff"), std::nullopt);
    EXPECT_EQ(Utils::stableStringWithUTF8String(nullptr), std::nullopt);
}

TEST(UtilsText, UuidsAreFreshUpperCaseAndHyphenated) {
    std::string a = Utils::createUUID(), b = Utils::createUUID();
    EXPECT_NE(a, b);
    // UUIDs are upper-case and hyphenated 8-4-4-4-12.
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"))) << a;
}

TEST_F(UtilsClock, RelativeTimes) {
    Date now{kMonday};
    struct Case {
        double secondsAgo;
        const char* text;
    };
    // Times under 60 seconds ago read "within a minute", then whole minutes, so 150 s gives 2.
    // From 180 s the clock time is shown: 10:20:30 − 180 s = 10:17. A later time within the hour
    // counts minutes, but an hour later shows 11:20.
    const Case cases[] = {
        {0, "1分钟内"},   {30, "1分钟内"},  {59.9, "1分钟内"}, {60, "1分钟前"},
        {150, "2分钟前"}, {179, "2分钟前"}, {180, "10:17"},   {200, "10:17"},
        {-600, "10分钟前"},  // a time later today counts in minutes within the hour
        {-3600, "11:20"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::getTimeIntervalDescOffset(Date{kMonday - c.secondsAgo}, now), c.text) << c.secondsAgo;
    }
    // A time on an earlier day shows month and day.
    EXPECT_EQ(Utils::getTimeIntervalDescOffset(Date{kMonday - 86400}, now), "5月5日");
    // Just after midnight, a minute before is yesterday.
    Date midnight{1367769600};  // 2013-05-06 00:00:00 +08:00
    // One minute before midnight already falls on the previous calendar day, so it shows the date
    // rather than minutes.
    EXPECT_EQ(Utils::getTimeIntervalDescOffset(Date{midnight.timeIntervalSince1970 - 60}, midnight), "5月5日");
}

TEST_F(UtilsClock, DateTexts) {
    Date monday{kMonday};
    // With no separator given, '-' is used, and the year flag drops the year. An empty separator
    // joins the parts directly.
    EXPECT_EQ(Utils::getStringWithDateSeperatorIncludeYear(monday, std::nullopt, true), "2013-05-06");
    EXPECT_EQ(Utils::getStringWithDateSeperatorIncludeYear(monday, std::nullopt, false), "05-06");
    EXPECT_EQ(Utils::getStringWithDateSeperator(monday, std::string("/")), "2013/05/06");
    EXPECT_EQ(Utils::getStringWithDateSeperator(monday, std::string("")), "20130506");
    EXPECT_EQ(Utils::getStringWithDataFormat(monday, "yyyy-MM-dd HH:mm:ss"), "2013-05-06 10:20:30");
    // Parsing uses the default time zone, so the text maps back to the same instant. Text that
    // does not parse gives nullopt.
    EXPECT_EQ(Utils::getDateWithStringFormate("2013-05-06 10:20:30", "yyyy-MM-dd HH:mm:ss"), monday);
    EXPECT_EQ(Utils::getDateWithStringFormate("not a date", "yyyy-MM-dd"), std::nullopt);

    // Weekday names cover Sunday before Monday and Saturday five days after.
    EXPECT_EQ(Utils::getWeekdayWithDate(Date{kMonday - 86400}), "星期日");
    EXPECT_EQ(Utils::getWeekdayWithDate(monday), "星期一");
    EXPECT_EQ(Utils::getWeekdayWithDate(Date{kMonday + 5 * 86400}), "星期六");

    // Relative dates add whole days of 86,400 seconds, counted from the clock's now or from the
    // given date.
    EXPECT_EQ(Utils::theDateRelativeTodayWithInterval(-2), Date{kMonday - 2 * 86400});
    EXPECT_EQ(Utils::theDateRelativeGivenDayWithIntervalDate(3, Date{100}), Date{100 + 3 * 86400});
    EXPECT_EQ(Utils::getSecondsSince1970(), uint32_t(kMonday));
    clock->advance(1.5);
    // Seconds are truncated, so advancing 1.5 s adds one.
    EXPECT_EQ(Utils::getSecondsSince1970(), uint32_t(kMonday + 1));
}

TEST(UtilsPinyin, Readings) {
    // An ASCII letter is its own reading, and a polyphone lists every reading in table order.
    // Characters past U+9FA5, including non-BMP ones, come back unchanged.
    EXPECT_EQ(Utils::findPinyin(u'a'), std::vector<std::string>{"a"});
    EXPECT_EQ(Utils::findPinyin(u'张'), std::vector<std::string>{"zhang"});
    EXPECT_EQ(Utils::findPinyin(u'长'), (std::vector<std::string>{"chang", "zhang"}));
    EXPECT_EQ(Utils::findPinyin(u'行'), (std::vector<std::string>{"xing", "hang", "heng"}));
    EXPECT_EQ(Utils::findPinyin(u'一'), std::vector<std::string>{"yi"});
    EXPECT_EQ(Utils::findPinyin(u'\u9FA5'), std::vector<std::string>{"yu"});   // the last character of the table
    EXPECT_EQ(Utils::findPinyin(u'吕'), std::vector<std::string>{"lv"});       // u-diaeresis is spelt v
    EXPECT_EQ(Utils::findPinyin(u'\u9FA6'), std::vector<std::string>{"\u9FA6"});  // past the table
    EXPECT_EQ(Utils::findPinyin(U'\U0001F600'), std::vector<std::string>{"\U0001F600"});
}

TEST(UtilsPinyin, IndexLetters) {
    struct Case {
        const char* name;
        std::optional<std::string> letter;
    };
    const Case cases[] = {
        {"张三", "Z"}, {"长安", "C"}, {"abc", "A"}, {"Abc", "A"}, {"1abc", "1"},
        {"", std::nullopt}, {"#x", "#"}, {"\U0001F600x", "\U0001F600"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::getPinyinCapChar(c.name), c.letter) << c.name;
}

TEST(UtilsPinyin, SearchLinesAndFields) {
    // Each line is the full spelling, a tab, then the initials. Non-Chinese characters go into
    // both, and empty text still makes one line.
    EXPECT_EQ(Utils::getPinyinLookforString("长安"), "changan\tca\nzhangan\tza\n");
    EXPECT_EQ(Utils::getPinyinLookforString(""), "\t\n");
    EXPECT_EQ(Utils::getPinyinLookforString("张a1"), "zhanga1\tza1\n");
    // Every combination, readings of the later character outermost.
    EXPECT_EQ(Utils::getPinyinLookforString("长行"),
              "changxing\tcx\nzhangxing\tzx\nchanghang\tch\nzhanghang\tzh\nchangheng\tch\nzhangheng\tzh\n");

    // With no old field or an empty one, the new lines are used. An old field containing a tab is
    // kept unchanged. An old field without one is kept as its own line before the new lines.
    EXPECT_EQ(Utils::genNewSearchFieldMIF(std::nullopt, "长安"), "changan\tca\nzhangan\tza\n");
    EXPECT_EQ(Utils::genNewSearchFieldMIF(std::string(), "张"), "zhang\tz\n");
    EXPECT_EQ(Utils::genNewSearchFieldMIF(std::string("old\tx\n"), "张"), "old\tx\n");
    EXPECT_EQ(Utils::genNewSearchFieldMIF(std::string("nick"), "张"), "nick\nzhang\tz\n");
}

TEST(UtilsPinyin, ManyPolyphonesAreCapped) {
    // Twenty characters of three readings each would make 3^20 lines.
    std::string name;
    for (int i = 0; i < 20; ++i) name += "行";
    std::string lines = Utils::getPinyinLookforString(name);
    // 3^20 combinations are cut down to at most the limit, but at least a third of it remains.
    size_t count = std::count(lines.begin(), lines.end(), '\n');
    EXPECT_LE(count, Utils::kMaxSearchCombinations);
    EXPECT_GE(count, Utils::kMaxSearchCombinations / 3);
    // The first line spells every character, as "xing" × 20 = 80 letters.
    EXPECT_EQ(lines.substr(0, lines.find('\t')).size(), 20 * 4u);  // every character is spelt
}

}  // namespace
