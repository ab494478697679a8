/*
 * Tests the date layer: one replaceable clock behind "now", pattern formatting and strict parsing
 * through NSDateFormatter, locale-specific patterns made from templates, and NSCalendar components
 * and arithmetic. formatter() pins the zh_CN locale and, when given one, a time zone. The rows
 * that pin no zone depend on the process zone being Asia/Shanghai, which is asserted below.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSDateFormatter.h"

namespace {

// 2012-03-04 05:06:07 in UTC+8.
constexpr double kMarch4 = 1330808767;

// The locale is fixed so output does not follow the machine's locale. With no zone, the formatter
// keeps its default, the system zone.
std::shared_ptr<NSDateFormatter> formatter(const char* pattern, std::shared_ptr<NSTimeZone> zone = nullptr) {
    auto f = std::make_shared<NSDateFormatter>();
    f->setDateFormat(pattern);
    f->setLocale(NSLocale::localeWithLocaleIdentifier("zh_CN"));
    if (zone) f->setTimeZone(zone);
    return f;
}

double testClock() { return 1234.5; }

}  // namespace

TEST(Dates, NowGoesThroughOneReplaceableClock) {
    double before = NSDateNow().timeIntervalSince1970;
    EXPECT_GT(before, 1.3e9);
    // NSDateSetClock returns the clock it replaces. Nullptr here means the built-in clock was in
    // use, and passing nullptr later restores it and hands back testClock.
    EXPECT_EQ(NSDateSetClock(&testClock), nullptr);
    EXPECT_EQ(NSDateNow().timeIntervalSince1970, 1234.5);
    EXPECT_EQ(NSDateTimeIntervalSince1970(), 1234.5);
    EXPECT_EQ(NSDateSetClock(nullptr), &testClock);
    // The real clock only moves forward, so the value read after restoring is at least the earlier
    // reading.
    EXPECT_GE(NSDateNow().timeIntervalSince1970, before);
}

TEST(Dates, FormatsPatternsInAPinnedZone) {
    auto utc8 = NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600);
    ASSERT_TRUE(utc8);
    EXPECT_EQ(utc8->name(), "GMT+0800");
    struct Row {
        const char* pattern;
        double date;
        const char* expect;
    } rows[] = {
        {"yyyyMMddHHmmss", kMarch4, "20120304050607"},
        {"yyyy-MM-dd HH:mm:ss", kMarch4, "2012-03-04 05:06:07"},
        {"HH:mm:ss", kMarch4, "05:06:07"},
        {"yyyy-MM-dd", kMarch4, "2012-03-04"},
        {"MM-dd", kMarch4, "03-04"},
        {"yyyy年MM月dd日", kMarch4, "2012年03月04日"},
        {"YYYY", 1356955200, "2013"},  // 2012-12-31 belongs to the first week of 2013
        {"yyyy", 1356955200, "2012"},
        {"", kMarch4, ""},
    };
    // Every row is formatted in the pinned UTC+8 zone. kMarch4 is 21:06:07 UTC on 3 March, which
    // is 05:06:07 on 4 March in UTC+8.
    for (auto& r : rows) EXPECT_EQ(formatter(r.pattern, utc8)->stringFromDate(Date{r.date}), r.expect) << r.pattern;

    // The zone matters; the tests' own process runs in Asia/Shanghai.
    EXPECT_EQ(formatter("HH:mm", NSTimeZone::timeZoneWithName("UTC"))->stringFromDate(Date{kMarch4}), "21:06");
    // No zone is given, so the system zone applies and gives the same text as the pinned UTC+8
    // row.
    EXPECT_EQ(formatter("yyyyMMddHHmmss")->stringFromDate(Date{kMarch4}), "20120304050607");
    EXPECT_EQ(NSTimeZone::systemTimeZone()->name(), "Asia/Shanghai");
    EXPECT_EQ(NSTimeZone::systemTimeZone()->secondsFromGMTForDate(Date{kMarch4}), 8 * 3600);
    // An unknown zone name gives no zone, not a fallback.
    EXPECT_FALSE(NSTimeZone::timeZoneWithName("No/Such_Zone"));
}

TEST(Dates, TemplatesGiveTheLocalesOwnPattern) {
    struct Row {
        const char* dateTemplate;
        const char* locale;
        std::optional<std::string> expect;
    } rows[] = {
        {"hh:mm  a", "zh_CN", "ahh:mm"},  // blanks and punctuation of the template do not count
        // ICU's en_US patterns put a narrow no-break space before the day period.
        {"hh:mm a", "en_US", "hh:mm\u202fa"},
        {"h:mm a", "en_US", "h:mm\u202fa"},  // the hour keeps the template's length
        {"yyyyMMdd", "zh_CN", "yyyy/MM/dd"},
        {"", "zh_CN", std::nullopt},
        {": -", "en_US", std::nullopt},
    };
    // A template keeps only its field letters and is rearranged into the locale's own order. A
    // template with no field letters gives nullopt.
    for (auto& r : rows) {
        auto pattern = NSDateFormatter::dateFormatFromTemplateOptionsLocale(
            r.dateTemplate, 0, NSLocale::localeWithLocaleIdentifier(r.locale));
        EXPECT_EQ(pattern, r.expect) << r.dateTemplate << " " << r.locale;
    }
}

// 1330444800 is midnight of 29 February 2012 in UTC+8, which is 16:00 UTC on the 28th.
TEST(Dates, ParsingReportsFailure) {
    auto utc8 = NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600);
    struct Row {
        const char* pattern;
        const char* text;
        std::optional<double> expect;
    } rows[] = {
        {"yyyy-MM-dd HH:mm:ss", "2012-03-04 05:06:07", kMarch4},
        {"yyyyMMddHHmmss", "20120304050607", kMarch4},
        {"yyyy-MM-dd", "2012-02-29", 1330444800},
        {"yyyy-MM-dd", "2012-02-30", std::nullopt},  // no such day
        {"yyyy-MM-dd", "2012-03-04x", std::nullopt},  // the whole text must match
        {"yyyy-MM-dd", "today", std::nullopt},
        {"yyyy-MM-dd", "", std::nullopt},
        {"", "2012", std::nullopt},
    };
    for (auto& r : rows) {
        auto d = formatter(r.pattern, utc8)->dateFromString(r.text);
        // Presence is compared first, and the values only when both sides have one, so a row that
        // expects failure never dereferences an empty optional.
        EXPECT_EQ(d.has_value(), r.expect.has_value()) << r.text;
        if (d && r.expect) {
            EXPECT_EQ(d->timeIntervalSince1970, *r.expect) << r.text;
        }
    }
}

TEST(Dates, CalendarComponentsAndArithmetic) {
    NSCalendar cal;
    cal.setTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600));
    NSDateComponents c = cal.components(Date{kMarch4});
    EXPECT_EQ(c.year, 2012);
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 4);
    EXPECT_EQ(c.hour, 5);
    EXPECT_EQ(c.minute, 6);
    EXPECT_EQ(c.second, 7);
    // Weekdays count from Sunday as 1.
    EXPECT_EQ(c.weekday, 1);  // a Sunday

    EXPECT_EQ(cal.dateFromComponents(c)->timeIntervalSince1970, kMarch4);
    // The braces fill year, month and day, and the missing time fields give midnight in the
    // calendar's zone.
    EXPECT_EQ(cal.dateFromComponents(NSDateComponents{2012, 2, 29})->timeIntervalSince1970, 1330444800);
    EXPECT_FALSE(cal.dateFromComponents(NSDateComponents{}));
    // Start of day is 5 h 6 min 7 s (18367 s) before kMarch4, which is 1330790400.
    EXPECT_EQ(cal.startOfDayForDate(Date{kMarch4}).timeIntervalSince1970, kMarch4 - (5 * 3600 + 6 * 60 + 7));

    auto leapDay = Date{1330444800};
    NSDateComponents oneYear;
    oneYear.year = 1;
    // 29 February 2012 plus one year has no 29 February to land on, so the day is clamped to 28.
    EXPECT_EQ(cal.components(cal.dateByAddingComponents(oneYear, leapDay)).day, 28);  // clamped to 28 February
    NSDateComponents back;
    back.month = -1;
    back.day = 1;
    // Minus one month and plus one day from 4 March gives 5 February.
    auto moved = cal.components(cal.dateByAddingComponents(back, Date{kMarch4}));
    EXPECT_EQ(moved.month, 2);
    EXPECT_EQ(moved.day, 5);

    EXPECT_EQ(cal.numberOfDaysInMonthForDate(leapDay), 29);
    EXPECT_EQ(cal.numberOfDaysInMonthForDate(Date{kMarch4}), 31);
    EXPECT_EQ(cal.numberOfDaysInMonthForDate(cal.dateByAddingComponents(oneYear, leapDay)), 28);
}
