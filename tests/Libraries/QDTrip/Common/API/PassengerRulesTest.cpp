/*
 * Tests helpers used by the flight screens: identity-number checks in QDIDCardUtils, and passenger
 * typing, passenger text and pay-status texts in QDFlightHelper. It also covers the sorting of
 * dictionary lists in NSDictionatySort and the reload-animation choice in QDFlightLayoutUtility.
 * The tests are table-driven or short lists of calls and share no state. Only the layout test
 * touches configuration, and it clears its overrides itself.
 */
#include <gtest/gtest.h>

#include "Libraries/QDTrip/Common/API/NSArray+NSDictionatySort.h"
#include "Libraries/QDTrip/Common/API/QDFlightHelper.h"
#include "Libraries/QDTrip/Common/API/QDFlightLayoutUtility.h"
#include "Libraries/QDTrip/Common/API/QDIDCardUtils.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"

namespace {

// verifyError returns whether the number is valid. When it is given a place, it also stores an
// IdCardError carrying the code of the failing check; the table groups inputs by the code 100 to
// 104 they must produce.
TEST(QDIDCardUtilsTest, NumbersAndTheirErrorCodes) {
    struct Case {
        const char* number;
        int code;  // 0: valid
    } cases[] = {
        {"440301198808081239", 0},
        {"11010519491231002X", 0},
        {"11010519491231002x", 0},   // a lower-case check character
        {"110105200002290013", 0},   // 29 February of a leap year
        {"110105491231002", 0},      // 15 characters, 1949
        {"110105960229002", 0},      // 15 characters, 29 February 1996
        {"", 104},
        {"100105198808081234", 100},  // "10" is no province
        {"1", 100},
        {"ab0301198808081239", 100},
        {"44030119880808123", 101},
        {"4403011988080812390", 101},
        {"1101051A9001010012", 102},  // a letter among the year digits
        {"1101054A1231002", 102},
        {"110105中90010100123", 102},   // a Chinese character among the year digits (18 characters)
        {"110105190002290017", 103},  // 1900 is no leap year
        {"110105000229002", 103},     // 15 characters: 1900 again
        {"110105199004310019", 103},  // 31 April
        {"110105189001010012", 103},  // the century must be 19 or 20
        {"11中051990010100123", 103},    // 18 characters, not all digits
        {"440301198808081230", 104},  // a wrong check character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        std::shared_ptr<NSError> error;
        // The return value alone must agree with the table: true exactly when the expected code is
        // 0.
        EXPECT_EQ(QDIDCardUtils::verifyError(c.number, &error), c.code == 0);
        if (c.code) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->domain(), "IdCardError");
            EXPECT_EQ(error->code(), c.code);
        } else {
            // A valid number leaves the error place empty.
            EXPECT_FALSE(error);
        }
    }
    EXPECT_FALSE(QDIDCardUtils::verifyError("110105199004310019")) << "no place for the error is fine";
}

// caculateCheckBit reads only the first 17 characters and gives an empty text when fewer are
// present. isLeapYear follows the Gregorian rule, so 1900 and 2100 are not leap years while 2000
// is.
TEST(QDIDCardUtilsTest, CheckCharacterLeapYearsAndDigitRanges) {
    EXPECT_EQ(QDIDCardUtils::caculateCheckBit("44030119880808123"), "9");
    EXPECT_EQ(QDIDCardUtils::caculateCheckBit("110105194912310021"), "X") << "only the first 17 count";
    EXPECT_EQ(QDIDCardUtils::caculateCheckBit("4403011988"), "");
    for (auto [year, leap] : {std::pair{2000, true}, {1900, false}, {1996, true}, {2013, false}, {2100, false}})
        EXPECT_EQ(QDIDCardUtils::isLeapYear(year), leap) << year;
    std::shared_ptr<NSError> error;
    // Takes a start and a length. Starting at 2 for 3 characters of "ab123" covers "123", all
    // digits, and gives true. Starting at 1 covers "b12", which gives false and stores code 102.
    EXPECT_TRUE(QDIDCardUtils::isNumberRangeError("ab123", 2, 3, &error));
    EXPECT_FALSE(QDIDCardUtils::isNumberRangeError("ab123", 1, 3, &error));
    EXPECT_EQ(error->code(), 102);
    EXPECT_FALSE(QDIDCardUtils::isNumberRangeError("123", 2, 5)) << "a range past the end is no number";
    // Maps a two-digit code to a province name; an unknown code gives an empty text.
    EXPECT_EQ(QDIDCardUtils::provinceForCode("33"), "浙江");
    EXPECT_EQ(QDIDCardUtils::provinceForCode("99"), "");
}

// Ages are counted in fixed 365-day years, not calendar birthdays. From 2001-06-01, the date
// 2013-05-29 is exactly 12 × 365 = 4380 days later and still counts as a child, while the real
// twelfth birthday lies 4383 days on because of three leap days. The bounds are strict: only more
// than 4380 days makes an adult, and only more than 730 days a child.
TEST(QDFlightHelperTest, PassengerTypeFollowsFixedDayCounts) {
    struct Case {
        const char* depart;
        int type;
    } cases[] = {
        {"2013-05-30", 0},  // 12 × 365 days and one more
        {"2013-05-29", 1},  // exactly 12 × 365 days: still a child
        {"2013-06-01", 0},  // the twelfth birthday falls after the adult bound
        {"2003-06-02", 1},  // 2 × 365 days and one more
        {"2003-06-01", 2},  // exactly 2 × 365 days: still an infant
        {"2001-06-01", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depart);
        // Both entry points must agree; the dictionary form reads its birthday key.
        EXPECT_EQ(QDFlightHelper::getPassengerTypeWithBirthdayDepartDate("2001-06-01", c.depart), c.type);
        EXPECT_EQ(QDFlightHelper::getPassengerTypeDepartDate(Value::dictionary({{"birthday", "2001-06-01"}}), c.depart),
                  c.type);
    }
    EXPECT_EQ(QDFlightHelper::getPassengerTypeWithBirthdayDepartDate("", "2013-05-30"), 0) << "no birthday: adult";

    // On 2013-06-01 the 1980 and 1990 birthdays are adults, 2005 is a child and 2013-01-01 is an
    // infant. The result counts them under adult, child and baby.
    const Value passengers = Value::array({Value::dictionary({{"birthday", "1980-01-01"}}),
                                           Value::dictionary({{"birthday", "2005-01-01"}}),
                                           Value::dictionary({{"birthday", "1990-10-10"}}),
                                           Value::dictionary({{"birthday", "2013-01-01"}})});
    EXPECT_EQ(QDFlightHelper::getPassengerTypeInfoDepartDate(passengers, "2013-06-01"),
              Value::dictionary({{"adult", 2}, {"child", 1}, {"baby", 1}}));
    EXPECT_EQ(QDFlightHelper::getPassengerInfoByType(0), "成人");
    EXPECT_EQ(QDFlightHelper::getPassengerInfoByType(1), "儿童");
    EXPECT_EQ(QDFlightHelper::getPassengerInfoByType(2), "婴儿");
    EXPECT_EQ(QDFlightHelper::getPassengerInfoByType(3), "");
}

// A stored passenger is written as id;name;certificate_type;certificate_id;birthday;type, and a
// new one the same way without the id. Passengers are joined by commas.
TEST(QDFlightHelperTest, PassengerTextWithAndWithoutStoredIds) {
    const Value stored = Value::dictionary({{"id", 1024},
                                            {"name", "张三"},
                                            {"certificate_type", 0},
                                            {"certificate_id", "440301198808081239"},
                                            {"birthday", "1988-08-08"},
                                            {"type", "成人"}});
    const Value added = Value::dictionary(
        {{"type", "1"}, {"name", "李四"}, {"certificate_type", "1"}, {"certificate_id", "G1234"}, {"birthday", "2005-01-01"}});
    EXPECT_EQ(QDFlightHelper::passengerStringFromArray(Value::array({stored, added})),
              "1024;张三;0;440301198808081239;1988-08-08;成人,李四;1;G1234;2005-01-01;1");
    // A map holding only a name gives the name and one separator.
    EXPECT_EQ(QDFlightHelper::passengerStringFromArray(Value::array({Value::dictionary({{"name", "王五"}})})), "王五;");
    EXPECT_EQ(QDFlightHelper::passengerStringFromArray(Value::array()), "");
}

// Each status code maps to one of four texts. Codes outside the listed sets, including 0,
// negatives and the neighbours of 999, give an empty text.
TEST(QDFlightHelperTest, PayStatusTexts) {
    struct Case {
        int64_t code;
        const char* text;
    } cases[] = {{1, "未付款"}, {3, "已付款"}, {4, "已付款"}, {28, "已付款"}, {5, "成功"},   {8, "成功"},
                 {9, "成功"},   {23, "成功"},  {25, "成功"},  {26, "成功"},  {2, "失败"},   {10, "失败"},
                 {16, "失败"},  {22, "失败"},  {24, "失败"},  {27, "失败"},  {29, "失败"},  {999, "处理中"},
                 {0, ""},       {6, ""},       {7, ""},       {30, ""},      {998, ""},     {1000, ""},
                 {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(QDFlightHelper::getPayStatus(c.code), c.text) << c.code;
}

// sortDictionaryArrayBy returns a sorted copy. An entry lacking the key sorts first when ascending
// and last when descending. Numbers compare by value, so 1200 comes before 300 when descending.
TEST(NSDictionatySortTest, SortsByTheValuesUnderAKey) {
    const Value list = *JSON::parse(R"([{"d": "2013-05-03", "p": 300}, {"d": "2013-05-01", "p": 1200},
                                        {"d": "2013-05-02", "p": 80.5}, {"x": 1}])");
    auto key = [](const Value& sorted, const char* k) {
        std::string out;
        for (size_t i = 0; i < sorted.count(); ++i) out += sorted[i][k].description() + " ";
        return out;
    };
    EXPECT_EQ(key(NSDictionatySort::sortDictionaryArrayBy(list, "d", false), "d"),
              "(null) 2013-05-01 2013-05-02 2013-05-03 ");
    EXPECT_EQ(key(NSDictionatySort::sortDictionaryArrayBy(list, "p", true), "p"), "1200 300 80.5 (null) ");
    EXPECT_EQ(list[0]["d"], Value("2013-05-03")) << "the receiver is left as it was";
    // A receiver that is not an array gives an empty list.
    EXPECT_EQ(NSDictionatySort::sortDictionaryArrayBy(Value("no list"), "d", false).count(), 0u);
}

// Texts that read fully as numbers compare with real numbers by value. Texts that do not, such as
// "12e", and missing values count as not amounts and stay in input order at the low end.
TEST(NSDictionatySortTest, AmountsSortByValueWhetherSentAsNumbersOrTexts) {
    const Value list = *JSON::parse(R"([{"p": "1280"}, {"p": 480}, {"p": "95.5"}, {"p": "面议"}, {"p": "480"},
                                        {"p": "12e"}, {"x": 1}, {"p": 3200}])");
    auto prices = [](const Value& sorted) {
        std::string out;
        for (size_t i = 0; i < sorted.count(); ++i) out += sorted[i]["p"].description() + " ";
        return out;
    };
    // Not amounts first, in their order; equal amounts keep theirs.
    EXPECT_EQ(prices(NSDictionatySort::sortDictionaryArrayByAmount(list, "p", false)),
              "面议 12e (null) 95.5 480 480 1280 3200 ");
    EXPECT_EQ(prices(NSDictionatySort::sortDictionaryArrayByAmount(list, "p", true)),
              "3200 1280 480 480 95.5 面议 12e (null) ");
    EXPECT_EQ(NSDictionatySort::sortDictionaryArrayByAmount(Value("no list"), "p", false).count(), 0u);
}

TEST(QDFlightLayoutUtilityTest, ReloadAnimationBySystemVersion) {
    // Versions from 5 up get animation type 100 and older ones 0. "10.0" checks that the major
    // version is compared as a number, since as text it would sort below "5.0".
    for (auto [version, type] : {std::pair{"6.1.3", 100}, {"5.0", 100}, {"10.0", 100}, {"4.3.5", 0}}) {
        Configuration::setOverride("device.systemVersion", Value(version));
        EXPECT_EQ(QDFlightLayoutUtility::reloadSectionAnimationType(), type) << version;
    }
    // Cleared here because this test has no fixture to do it in a TearDown.
    Configuration::clearOverrides();
}

}  // namespace
