// The flight list's rows and buttons on their own: the flight row, the cabin row, a
// day of the price calendar and the sort button.
#include "FlightPageTestSupport.h"
#include "Libraries/QDTrip/Page/Controller/QDCabinInfoCell.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightCell.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightHotPriceButton.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderButton.h"
#include "Libraries/QDTrip/Page/Controller/QDPriceButton.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Row width shared by every row built here; frame expectations are written against it, so with 700
// the price label's x is 700 − 160 = 540.
constexpr double kRowsTestWidth = 700;

// Builds the full default flight record, then applies the changes in order: a nil value removes
// the key and any other value replaces it. For example, {{"share", Value()}} yields a record with
// no "share" key, so a case can test a missing field.
Value rowsTestFlight(std::initializer_list<std::pair<std::string, Value>> changes) {
    Value flight = Value::dictionary({{"airline_code", "CA"},
                                      {"airline_name", "国航"},
                                      {"flight_name", "CA1501"},
                                      {"flight_size", "330"},
                                      {"depart_hour", "08:00"},
                                      {"arrive_hour", "10:05"},
                                      {"depart_airport_name", "首都机场"},
                                      {"depart_airport_terminal", "T-3"},
                                      {"arrive_airport_name", "萧山机场"},
                                      {"price", 900},
                                      {"discount", 6.5},
                                      {"left_number", "A"}});
    for (const auto& [key, value] : changes) {
        // Nil stands for an absent key here, not for a stored nil value.
        if (value.isNil())
            flight.removeObjectForKey(key);
        else
            flight.setObjectForKey(value, key);
    }
    return flight;
}

// Builds a cell 112 high at the shared width, fills it and lays it out at once, because the frame
// assertions read positions that exist only after layout.
std::shared_ptr<QDFlightCell> rowsTestFlightRow(const Value& flight) {
    auto row = std::make_shared<QDFlightCell>(CGRectMake(0, 0, kRowsTestWidth, 112));
    row->setFlightInfo(flight);
    row->layoutIfNeeded();
    return row;
}

using FlightListRowsTest = FlightPageTest;

// The default record appears formatted on the row. Airline, flight number and size share one
// label, the terminal "T-3" is shown as "T3", the price gets the full-width ￥ and the discount
// gets 折.
TEST_F(FlightListRowsTest, TheFlightRowShowsItsRecord) {
    auto row = rowsTestFlightRow(rowsTestFlight({}));
    EXPECT_EQ(row->airLineLable()->text(), "国航 CA1501 (330)");
    EXPECT_EQ(row->departTimeLabel()->text(), "08:00");
    EXPECT_EQ(row->arriveTimeLabel()->text(), "10:05");
    EXPECT_EQ(row->departAirportLabel()->text(), "首都机场 T3");
    EXPECT_EQ(row->arriveAirportLabel()->text(), "萧山机场");
    EXPECT_EQ(row->priceLabel()->text(), "￥900");
    EXPECT_EQ(row->discountLabel()->text(), "6.5折");
    EXPECT_EQ(row->logoImage()->image(), UIImage::imageNamed("CA"));
    // Guards the line above: if the "CA" image were missing, both sides would be null and the
    // equality would still pass.
    EXPECT_TRUE(row->logoImage()->image());
    // Price and arrow hang off the right edge. At width 700 the price label starts at x 540 and
    // the arrow at x 600.
    EXPECT_EQ(row->priceLabel()->frame(), CGRectMake(kRowsTestWidth - 160, 46, 60, 20));
    EXPECT_EQ(row->arrowDown()->frame(), CGRectMake(kRowsTestWidth - 100, 103, 17, 10));
    EXPECT_TRUE(row->arrowDown()->isHidden());

    // A record without a logo among the resources shows none.
    auto unknown = rowsTestFlightRow(rowsTestFlight({{"airline_code", "ZZ"}}));
    EXPECT_FALSE(unknown->logoImage()->image());
    RenderedView(*row).save("FlightListRowsTest_flight");
}

// The discount as a number of tenths, or the answer's own short word ("全价", full fare)
// instead of "0.0折"; a price no fare can be (a damaged answer's) shows as none.
TEST_F(FlightListRowsTest, DiscountsInWordsAndImpossiblePrices) {
    // Each case feeds one discount and one price to four views: the flight row, the cabin cell,
    // the hot-price tile and the calendar day. Empty expected texts mean the view shows nothing.
    // Numeric 10 becomes "全价", text "5.2" becomes "5.2折", and zero, negative, huge, int64-max,
    // overlong and missing values all show as empty.
    struct Case {
        Value discount, price;
        std::string discountText, priceText;
    } cases[] = {
        {"全价", 480, "全价", "￥480"},
        {"5.2", "1280", "5.2折", "￥1280"},
        {10, 920, "全价", "￥920"},
        {0, -1, "", ""},
        {-3.5, -1e308, "", ""},
        {1e308, 1e308, "", ""},
        {"9223372036854775807", Value(int64_t(9223372036854775807)), "", ""},
        {std::string(300, 'x'), "not a price", "", ""},
        {Value(), Value(), "", ""},
    };
    for (const auto& c : cases) {
        // Labels any failure with the case's two values, so a failing row in the table can be told
        // apart.
        SCOPED_TRACE(c.discount.description() + " / " + c.price.description());
        auto row = rowsTestFlightRow(rowsTestFlight({{"discount", c.discount}, {"price", c.price}}));
        EXPECT_EQ(row->discountLabel()->text(), c.discountText);
        EXPECT_EQ(row->priceLabel()->text(), c.priceText);
        // The cabin cell gets only cabin_class 2 plus the case's fields; nil fields are left out
        // rather than stored.
        auto cell = std::make_shared<QDCabinInfoCell>();
        Value cabin = Value::dictionary({{"cabin_class", 2}});
        if (!c.discount.isNil()) cabin.setObjectForKey(c.discount, "discount");
        if (!c.price.isNil()) cabin.setObjectForKey(c.price, "price");
        cell->setCabinInfo(cabin);
        // The cabin cell wraps the row's discount text in parentheses, e.g. "5.2折" becomes
        // "(5.2折)", and stays empty when the row does.
        EXPECT_EQ(cell->discountLabel()->text(), c.discountText.empty() ? "" : "(" + c.discountText + ")");
        EXPECT_EQ(cell->priceLabel()->text(), c.priceText);
        // The hot-price tile and the calendar's day show the same price, or none.
        auto tile = std::make_shared<QDFlightHotPriceButton>(CGRectMake(0, 0, 122, 122), UIColor::whiteColor(),
                                                             UIColor::orangeColor());
        tile->setHotFlightInfo(Value::dictionary({{"price", c.price}, {"depart_date", "2013-05-01"}}));
        // The tile uses the half-width ¥. The expectation strips the full-width ￥ by its byte
        // length, not one character, and prefixes ¥, so "￥480" becomes "¥480".
        EXPECT_EQ(tile->priceLabel()->text(), c.priceText.empty() ? "" : "¥" + c.priceText.substr(std::string("￥").size()));
        auto day = std::make_shared<QDPriceButton>(CGRectMake(0, 0, 95, 45));
        day->fillPriceInfo(Value::dictionary({{"depart_date", "2013-05-01"}, {"price", c.price}}));
        // The calendar day keeps the full-width sign, so its text equals the row's.
        EXPECT_EQ(day->priceLabel()->text(), c.priceText);
    }
}

// Each case sets left_number, is_stop and share together; nil values remove the key. By the cases,
// only "A" and "10" or more count as plenty, while a missing count, another letter or 9 show the
// few-seats badge. A share code shows its label only when its prefix names a known airline.
TEST_F(FlightListRowsTest, FewSeatsStopAndSharedFlightBadges) {
    struct Case {
        const char* what;
        Value leftNumber, isStop, share;
        bool few, stop;
        double stopX;
        std::string shared;  // "" when hidden
    } cases[] = {
        {"plenty", "A", 0, Value(), false, false, 0, ""},
        {"nine left", "9", 0, Value(), true, false, 0, ""},
        {"ten left", "10", 0, Value(), false, false, 0, ""},
        {"no count", Value(), 0, Value(), true, false, 0, ""},
        {"a letter other than A", "B", 0, Value(), true, false, 0, ""},
        {"stop, plenty", "A", 1, Value(), false, true, kRowsTestWidth - 160, ""},
        {"stop as text, few", 3, "1", Value(), true, true, kRowsTestWidth - 120, ""},
        {"shared with a known airline", "A", 0, "MU5101", false, false, 0, "与东航MU5101共享航班"},
        {"unknown prefix", "A", 0, "ZZ123", false, false, 0, ""},
        {"too short to name an airline", "A", 0, "M", false, false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto row = rowsTestFlightRow(
            rowsTestFlight({{"left_number", c.leftNumber}, {"is_stop", c.isStop}, {"share", c.share}}));
        // The badge's visibility must match c.few in both directions, not only when few seats are
        // expected.
        EXPECT_EQ(!row->lessLable()->isHidden(), c.few);
        if (c.few) EXPECT_EQ(row->lessLable()->currentTitle(), "少量");
        EXPECT_EQ(!row->jingtingLabel()->isHidden(), c.stop);
        if (c.stop) {
            EXPECT_EQ(row->jingtingLabel()->currentTitle(), "经停");
            // The stop badge's x depends on the few-seats badge: 540 (700 − 160) when it stands
            // alone, and 580 (700 − 120) when the few-seats badge also shows.
            EXPECT_EQ(row->jingtingLabel()->frame(), CGRectMake(c.stopX, 71, 35, 18));
        }
        // The label is hidden exactly when no shared text is expected; "ZZ123" and the one-letter
        // "M" both leave it hidden.
        EXPECT_EQ(row->gongxiangLabel()->isHidden(), c.shared.empty());
        if (!c.shared.empty()) EXPECT_EQ(row->gongxiangLabel()->text(), c.shared);
    }
}

// Starts from a cabin with agent, price 880 and class name, then varies the class, discount,
// flagship flag, pay description and seat count.
TEST_F(FlightListRowsTest, TheCabinRowShowsDiscountFlagshipBuyTitleAndFewSeats) {
    struct Case {
        const char* what;
        Value cabinClass, discount, qijian, payType, leftNumber;
        std::string discountText;
        bool flagship;
        std::string buyTitle;
        bool few;
    } cases[] = {
        {"economy class without a discount", 0, 7.5, 0, "", "A", "", false, "购买", false},
        {"discounted cabin", 2, 7.5, 1, "立即预订", "9", "(7.5折)", true, "立即预订", true},
        {"class as text", "2", "6", "0", Value(), Value(), "(6.0折)", false, "购买", true},
        {"ten seats", 3, 9, 0, "", "10", "(9.0折)", false, "购买", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto cell = std::make_shared<QDCabinInfoCell>();
        cell->setFrame(CGRectMake(0, 0, kRowsTestWidth, 84));
        Value cabin = Value::dictionary({{"nick", "携程"}, {"price", 880}, {"cabin_class_name", "经济舱"}});
        // Only non-nil fields are added, so the nil cases test keys absent from the cabin
        // dictionary.
        for (const auto& [key, value] : {std::pair<const char*, Value>{"cabin_class", c.cabinClass},
                                         {"discount", c.discount},
                                         {"qijian", c.qijian},
                                         {"pay_type_description", c.payType},
                                         {"left_number", c.leftNumber}})
            if (!value.isNil()) cabin.setObjectForKey(value, key);
        cell->setCabinInfo(cabin);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->agentNameLabel()->text(), "携程");
        EXPECT_EQ(cell->priceLabel()->text(), "￥880");
        // Class 0 shows no discount even with 7.5. Other classes, whether given as a number or as
        // text, show one decimal, e.g. "6" becomes "(6.0折)" and 9 becomes "(9.0折)".
        EXPECT_EQ(cell->discountLabel()->text(), c.discountText);
        EXPECT_EQ(!cell->qijianLabel()->isHidden(), c.flagship);
        // The flagship label always carries its text; only its visibility follows qijian.
        EXPECT_EQ(cell->qijianLabel()->text(), "［旗舰］");
        EXPECT_EQ(cell->cabinTypeLabel()->currentTitle(), "经济舱");
        // An empty or missing pay_type_description falls back to "购买".
        EXPECT_EQ(cell->buyBtn()->currentTitle(), c.buyTitle);
        EXPECT_EQ(!cell->lessLabel()->isHidden(), c.few);
        // The buy button is anchored 110 from the right edge, which is x 590 at width 700.
        EXPECT_EQ(cell->buyBtn()->frame(), CGRectMake(kRowsTestWidth - 110, 30, 90, 33));
        if (c.flagship) RenderedView(*cell).save("FlightListRowsTest_cabin");
    }
}

// Each date string becomes "MM-DD" plus a weekday, and the button's tag becomes the date's digits
// read as one integer. The cases include the last day of a year and a day early in the next.
TEST_F(FlightListRowsTest, ADayShowsMonthDayAndWeekdayAndIsTaggedWithItsDate) {
    struct Case {
        const char* day;
        std::string label;
        int64_t tag;
    } cases[] = {
        {"2013-12-31", "12-31 周二", 20131231},
        {"2013-05-01", "05-01 周三", 20130501},
        {"2014-01-05", "01-05 周日", 20140105},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        auto button = std::make_shared<QDPriceButton>(CGRectMake(0, 0, 95, 45));
        button->fillPriceInfo(Value::dictionary({{"depart_date", c.day}, {"price", 560}}));
        EXPECT_EQ(button->dateLabel()->text(), c.label);
        EXPECT_EQ(button->tag(), c.tag);
        EXPECT_EQ(button->priceLabel()->text(), "￥560");
    }
    // The labels take the title colour of the state.
    auto button = std::make_shared<QDPriceButton>(CGRectMake(0, 0, 95, 45));
    const auto normal = button->dateLabel()->textColor();
    // Selecting recolours both labels to the selected title colour, and deselecting brings back
    // the normal title colour.
    button->setSelected(true);
    EXPECT_EQ(button->dateLabel()->textColor(), button->titleColorForState(UIControlStateSelected));
    EXPECT_EQ(button->priceLabel()->textColor(), button->titleColorForState(UIControlStateSelected));
    button->setSelected(false);
    EXPECT_EQ(button->dateLabel()->textColor(), button->titleColorForState(UIControlStateNormal));
}

// A new sort button is titled "价格" with the neutral arrow. setOrder then picks the arrow (1 up, 2
// down, 0 neutral) and the background: the select image for 1 and 2, the normal image for 0.
TEST_F(FlightListRowsTest, TheSortButtonShowsItsThreeStates) {
    auto button = std::make_shared<QDFlightOrderButton>(CGRectMake(0, 0, 69, 30));
    EXPECT_EQ(button->currentTitle(), "价格");
    EXPECT_EQ(button->imageForState(UIControlStateNormal), UIImage::imageNamed("icon_arrownormal.png"));
    EXPECT_FALSE(button->adjustsImageWhenHighlighted());
    auto normal = UIImage::imageNamed("left_sort_normal.png");
    auto selected = UIImage::imageNamed("left_sort_select.png");
    // The background images must be set before any setOrder call, since every case compares
    // against them.
    button->setNormalImage(normal);
    button->setSelectImage(selected);
    struct Case {
        int64_t order;
        const char* arrow;
        std::shared_ptr<UIImage> background;
    } cases[] = {{1, "icon_arrowup.png", selected}, {2, "icon_arrowdown.png", selected},
                 {0, "icon_arrownormal.png", normal}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        button->setOrder(c.order);
        EXPECT_EQ(button->buttonStatus(), c.order);
        // Guards the next comparisons: a missing arrow resource would make both sides null and
        // pass.
        EXPECT_TRUE(UIImage::imageNamed(c.arrow));
        EXPECT_EQ(button->imageForState(UIControlStateNormal), UIImage::imageNamed(c.arrow));
        // The highlighted state carries the same arrow as the normal state.
        EXPECT_EQ(button->imageForState(UIControlStateHighlighted), UIImage::imageNamed(c.arrow));
        EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal), c.background);
        // The arrow sits after the two-character title, not on its last character.
        button->layoutIfNeeded();
        // The frames are read after layout. The title must be at least 28 wide, and the arrow must
        // start at or past the title's right edge and end within the 69-point button.
        const CGRect arrow = button->imageView()->frame(), title = button->titleLabel()->frame();
        EXPECT_GE(title.size.width, 28);
        EXPECT_GE(CGRectGetMinX(arrow), CGRectGetMaxX(title)) << "arrow at " << CGRectGetMinX(arrow);
        EXPECT_LE(CGRectGetMaxX(arrow), 69);
    }
    // A button made through the class factory also gets the "价格" title.
    EXPECT_EQ(QDFlightOrderButton::buttonWithType(UIButtonTypeCustom)->currentTitle(), "价格");
}

}  // namespace
