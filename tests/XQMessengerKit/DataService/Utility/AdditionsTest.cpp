/*
 * Checks the text-measuring, digest, device-version, stopwatch and locale helpers. Each test sets
 * shared platform state first: a fixed-metric text measurer, configuration overrides, a virtual
 * clock or the current locale. Each test then resets that state where later tests would otherwise
 * see it.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/NSLocale.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIFont.h"
#include "XQMessengerKit/DataService/Utility/CommomFunction.h"
#include "XQMessengerKit/DataService/Utility/LocaleUtils.h"
#include "XQMessengerKit/DataService/Utility/NSString+ITTAdditions.h"
#include "XQMessengerKit/DataService/Utility/Utils.h"

namespace {

TEST(TextAdditions, MeasuringWithAFont) {
    // The shared measurer makes widths predictable, at 5 points per narrow character and 10 per
    // wide one at size 10. It is cleared at the end so no other test measures with it.
    TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
    auto font = UIFont::systemFontOfSize(10);
    EXPECT_FLOAT_EQ(NSString::widthWithFont("abcd", *font), 20);     // 4 narrow characters of 5 points
    EXPECT_FLOAT_EQ(NSString::widthWithFont("张三", *font), 20);     // 2 wide characters of 10 points
    // Ten wide characters in 45 points: four to a line, three lines of 12 points.
    std::string text = "一二三四五六七八九十";
    // At 45 points, 45 / 10 = 4.5 gives four wide characters per line. Ten characters then need
    // three lines (4 + 4 + 2), and 3 × 12 = 36.
    EXPECT_FLOAT_EQ(NSString::heightWithFontWithLineWidth(text, *font, 45), 36);
    // 36 / (9 + 3 + 1) = 2.77: two lines.
    EXPECT_EQ(NSString::numberOfLinesWithFontWithLineWidth(text, *font, 45), 2);
    // Empty text counts as zero lines, not one.
    EXPECT_EQ(NSString::numberOfLinesWithFontWithLineWidth("", *font, 45), 0);
    TextMeasurer::setShared(nullptr);
}

TEST(TextAdditions, Md5IsBareLowerCaseHex) {
    EXPECT_EQ(NSString::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    // The character is digested as its three UTF-8 bytes, so both sides must hash the same
    // encoding.
    EXPECT_EQ(NSString::md5("张"), Digest::md5Hex("\xE5\xBC\xA0"));
}

TEST(CommonFunctions, VersionsNamesAndTheStopwatch) {
    // Version 3.2 falls below the high-resolution cut, so image names get ".png" appended. From
    // version 10.0 the name is returned bare.
    Configuration::setOverride("device.systemVersion", "3.2");
    EXPECT_FALSE(CommomFunction::isHighResolutionDevice());
    EXPECT_EQ(CommomFunction::imageName("icon"), "icon.png");
    Configuration::setOverride("device.systemVersion", "10.0");  // compared as numbers, not as text
    EXPECT_TRUE(CommomFunction::isHighResolutionDevice());
    EXPECT_EQ(CommomFunction::imageName("icon"), "icon");
    Configuration::setOverride("device.model", "iPhone");
    EXPECT_TRUE(Utils::isiPhone());
    Configuration::setOverride("device.model", "iPad");
    EXPECT_FALSE(Utils::isiPhone());
    Configuration::clearOverrides();

    auto clock = VirtualClock::install();
    CommomFunction::IFQCountStart();
    clock->advance(0.25);
    // A quarter second on the virtual clock reads back as 250,000,000, so the stopwatch counts in
    // nanoseconds.
    EXPECT_EQ(CommomFunction::IFQCountEnd(), 250000000u);
    // Removing the virtual clock keeps later tests on the real one.
    Clock::setCurrent(nullptr);
    // 36 characters is the hyphenated text form of a UUID.
    EXPECT_EQ(CommomFunction::generateUUID().size(), 36u);
}

TEST(CommonFunctions, LocaleCodes) {
    // The country code comes from the part after the underscore and the language from the part
    // before it.
    NSLocale::setCurrentLocaleIdentifier("en_US");
    EXPECT_EQ(LocaleUtils::getCountryCode(), "US");
    EXPECT_EQ(LocaleUtils::getLanguageCode(), "en");
    NSLocale::setCurrentLocaleIdentifier("zh_CN");
    EXPECT_EQ(LocaleUtils::getCountryCode(), "CN");
    EXPECT_EQ(LocaleUtils::getLanguageCode(), "zh");
}

}  // namespace
