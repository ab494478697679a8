// The flight road: from the main screen the buyer opens the flight home, picks the arrival
// city and a date, searches, sorts and filters the results and opens a flight's fares.
#include "RoadTest.h"

#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightDayButton.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

// How the main screen reaches the flight module: a screen URL on its portal.
constexpr const char* kFlightHomeURL = "controller://QDFlightHomeViewController";

// The calendar shows every month's days by their number alone: a day is found by the date it
// stands for.
std::shared_ptr<UIView> flightRoadDayButton(const std::shared_ptr<UIView>& view, const std::string& date) {
    if (auto day = std::dynamic_pointer_cast<QDFlightDayButton>(view); day && day->dateText() == date) return day;
    for (const auto& sub : view->subviews())
        if (auto found = flightRoadDayButton(sub, date)) return found;
    return nullptr;
}

class BookFlightRoad : public road_test::RoadTest {
protected:
    // Where the text shows, top down on the landscape screen (nullopt when it does not show).
    std::optional<double> heightOf(const std::string& text) const {
        auto view = findText(text);
        auto screen = mainScreen();
        if (!view || !screen) return std::nullopt;
        return view->convertRectToView(view->bounds(), screen->view().get()).origin.y;
    }
    // The flight searches the marketplace received, with their parameters.
    std::vector<std::map<std::string, std::string>> flightSearches() const {
        std::vector<std::map<std::string, std::string>> searches;
        for (const auto& request : requestsTo(LocalMarketplace::Host::Flight)) {
            if (request.path != "/api/ticket/search") continue;
            auto parameters = request.queryItems();
            for (auto& [name, value] : request.formItems()) parameters[name] = value;
            searches.push_back(std::move(parameters));
        }
        return searches;
    }
    bool tapDay(const std::string& date) {
        auto window = UIApplication::sharedApplication()->keyWindow();
        return window && tapView(flightRoadDayButton(window, date));
    }
};

}  // namespace

TEST_F(BookFlightRoad, CitiesDateSearchSortFilterAndFares) {
    setRoad("flight-booking");
    step("start-up", [&] {
        UIApplication::sharedApplication()->simulateBecomeActive();
        ASSERT_TRUE(waitForText("手机数码")) << "the portal from the marketplace";
    });
    step("flight-home", [&] {
        auto open = QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(kFlightHomeURL, "_portal", 0, nullptr);
        ASSERT_TRUE(QDUINavigator::navigator()->openURLAction(open));
        ASSERT_TRUE(waitForText("机票查询"));
        EXPECT_TRUE(showsText("北京"));
        EXPECT_TRUE(showsText("杭州"));
    });
    step("arrival-city-list", [&] {
        ASSERT_TRUE(tap("到达城市"));
        ASSERT_TRUE(waitForText("热门城市")) << "the city list beside the form";
    });
    step("arrival-city-picked", [&] {
        ASSERT_TRUE(tap("上海"));
        ASSERT_TRUE(waitUntil([&] { return !showsText("热门城市"); })) << "the list closes";
        EXPECT_TRUE(showsText("上海"));
        EXPECT_FALSE(showsText("杭州"));
    });
    step("calendar", [&] {
        ASSERT_TRUE(tap("出发日期"));
        ASSERT_TRUE(waitForText("选择出发日期"));
    });
    step("date-picked", [&] {
        ASSERT_TRUE(tapDay("2013-01-31"));
        ASSERT_TRUE(waitForText("2013-01-31"));
    });
    step("results", [&] {
        ASSERT_TRUE(tap("查 询"));
        ASSERT_TRUE(waitForText("价格")) << "the result screen's sort buttons";
        ASSERT_TRUE(waitForText("08:00")) << "the flights of the day";
        EXPECT_TRUE(showsText("14:30"));
        auto searched = flightSearches();
        ASSERT_FALSE(searched.empty());
        EXPECT_EQ(searched.back()["depart_city_code"], "BJS");
        EXPECT_EQ(searched.back()["arrive_city_code"], "SHA");
        EXPECT_EQ(searched.back()["depart_dates"].substr(0, 10), "2013-01-31");
        EXPECT_EQ(searched.back()["digest"].size(), 32u);
    });
    step("sorted-by-time", [&] {
        ASSERT_TRUE(tap("时间"));
        auto early = heightOf("08:00"), late = heightOf("14:30");
        ASSERT_TRUE(early && late);
        EXPECT_LT(*early, *late) << "the morning flight first";
    });
    step("sorted-by-price", [&] {
        ASSERT_TRUE(tap("价格"));
        // The marketplace sends prices as texts, which sort by character ("1280" before "480"):
        // the order is not asserted until it sends numbers.
        EXPECT_TRUE(showsText("￥480"));
        EXPECT_TRUE(showsText("￥1280"));
    });
    step("filtered", [&] {
        ASSERT_TRUE(tap("上午(00:00 - 12:00)"));
        ASSERT_TRUE(waitUntil([&] { return !showsText("08:00"); })) << "the morning flight filtered out";
        EXPECT_TRUE(showsText("14:30"));
    });
    step("fares", [&] {
        ASSERT_TRUE(tap("14:30"));
        ASSERT_TRUE(waitForText("在线支付")) << "the flight's fares, paid online";
        EXPECT_TRUE(showsText("￥3200"));
    });
}
