// The short time text of rows and the styled text label.
#include <gtest/gtest.h>

#include "Platform/CoreGraphics/CGContext.h"

#include "Platform/Foundation/NSDate.h"
#include "Platform/TableFramework/NSDate+TableFramework.h"
#include "Platform/TableFramework/Style/BoxStyle.h"
#include "Platform/TableFramework/Style/SolidFillStyle.h"
#include "Platform/TableFramework/Style/TextStyle.h"
#include "Platform/TableFramework/Views/Label.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "TableFrameworkTestSupport.h"

namespace {

class ShortTimeAndLabelTest : public TableFrameworkUITest {};

TEST_F(ShortTimeAndLabelTest, ShortTimeIsTheTimeOfDayForTodayAndTheDateOtherwise) {
    // 2013-01-01 10:30 in Shanghai (the tests' time zone, UTC+8).
    const double now = VirtualClock::kDefaultStartSince1970 + 2.5 * 3600;
    clock->setTimeIntervalSince1970(now);
    const struct {
        double offset;
        const char* text;
    } cases[] = {
        {0, "10:30"},
        {-(10 * 3600 + 25 * 60), "00:05"},             // the first minutes of today
        {13 * 3600 + 29 * 60, "23:59"},                // later today still counts as today
        {-(10 * 3600 + 31 * 60), "12-12-31"},          // a minute before midnight: yesterday
        {-(400 * 86400.0), "11-11-28"},                // another year
        {13 * 3600 + 31 * 60, "13-1-2"},               // tomorrow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NSDateTableFramework::formatShortTime(Date{now + c.offset}), c.text);
    }
}

TEST_F(ShortTimeAndLabelTest, LabelMeasuresAndDrawsItsTextThroughItsStyle) {
    auto label = std::make_shared<Label>("42");
    label->setFont(UIFont::systemFontOfSize(20));
    // Without a style the label keeps the size it is given and draws nothing.
    EXPECT_EQ(label->sizeThatFits(CGSizeMake(7, 9)), CGSizeMake(7, 9));

    label->setStyle(SolidFillStyle::styleWithColor(
        UIColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1),
        BoxStyle::styleWithMarginPadding(UIEdgeInsetsZero, UIEdgeInsetsMake(1, 5, 1, 5),
                                         TextStyle::styleWithFontColor(nullptr, UIColor::whiteColor()))));
    // The fixed measurer: 10 points a letter, 24 a line, in the label's font when the
    // text style names none; the box adds its padding.
    const CGSize fitted = label->sizeThatFits(CGSizeZero);
    EXPECT_EQ(fitted, CGSizeMake(2 * 10 + 10, 24 + 2));
    label->setText("123");
    EXPECT_EQ(label->sizeThatFits(CGSizeZero).width, 3 * 10 + 10);

    label->setFrame(CGRectMake(0, 0, 40, 26));
    auto ctx = CGContext::createBitmap(label->bounds().size);
    label->layer()->renderInContext(*ctx);
    auto image = ctx->makeImage();
    EXPECT_EQ(image->pixelAt(1, 1), (CGPixel{0, 0, 255, 255})) << "the fill";

}

}  // namespace
