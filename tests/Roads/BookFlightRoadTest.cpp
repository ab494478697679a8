// The flight road: from the main screen the buyer opens the flight home, picks the arrival
// city and a date, searches, sorts and filters the results and opens a flight's fares; buying
// a fare asks for the login first, then the order form takes a passenger (a wrong resident ID
// is refused, a valid one taken and kept; chosen again from 常用登机人 he stays one row) and a
// contact, and the submitted order goes to the payment.
// Paid, and back on the form, a second submit creates no second order and pays nothing: the
// form says the order is paid and 我的机票订单 shows it paid in the form's place, as it does
// when opened from the flight home. A passenger kept from earlier orders is ticked in
// 常用登机人 and goes to the order under his id; the ticket carries his name, as 订单详情 shows.
#include "RoadFinders.h"
#include "RoadTest.h"

#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightDayButton.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderCell.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightHotPriceButton.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"

using road_test::webPageShows;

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

// A button without a title (its picture carries the words) is found by what it does.
std::shared_ptr<UIView> flightRoadButtonFor(const std::shared_ptr<UIView>& view, const std::string& action) {
    if (view->isHidden()) return nullptr;
    for (const auto& sub : view->subviews())
        if (auto found = flightRoadButtonFor(sub, action)) return found;
    if (auto button = std::dynamic_pointer_cast<UIButton>(view))
        for (auto* target : button->allTargets())
            for (const auto& name : button->actionsForTargetForControlEvent(target, UIControlEventTouchUpInside))
                if (name == action) return button;
    return nullptr;
}

// The demo passenger: a resident ID with its check digit, and the same number with a wrong one.
constexpr const char* kPassengerName = "张三";
constexpr const char* kPassengerID = "110105198001010024";
constexpr const char* kWrongPassengerID = "110105198001010025";

class BookFlightRoad : public road_test::RoadTest {
protected:
    // It pays at the web cashier.
    BookFlightRoad() { paysAtWebCashier = true; }
    // Where the text shows, top down on the landscape screen (nullopt when it does not show).
    std::optional<double> heightOf(const std::string& text) const {
        auto view = findText(text);
        auto screen = mainScreen();
        if (!view || !screen) return std::nullopt;
        return view->convertRectToView(view->bounds(), screen->view().get()).origin.y;
    }
    // The flight searches the marketplace received, with their parameters.
    std::vector<std::map<std::string, std::string>> flightSearches() const { return flightCalls("/api/ticket/search"); }
    // The hot-price tiles shown.
    std::vector<std::shared_ptr<QDFlightHotPriceButton>> hotTiles() const {
        return road_test::shownViewsOf<QDFlightHotPriceButton>(UIApplication::sharedApplication()->keyWindow());
    }
    bool tapButtonFor(const std::string& action) {
        auto windows = UIApplication::sharedApplication()->windows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (*it && !(*it)->isHidden())
                if (auto button = flightRoadButtonFor(*it, action)) return tapView(button);
        return false;
    }
    // The flight API calls the marketplace received under the path, with their parameters.
    std::vector<std::map<std::string, std::string>> flightCalls(const std::string& path) const {
        std::vector<std::map<std::string, std::string>> calls;
        for (const auto& request : requestsTo(LocalMarketplace::Host::Flight)) {
            if (request.path != path) continue;
            auto parameters = request.queryItems();
            for (auto& [name, value] : request.formItems()) parameters[name] = value;
            calls.push_back(std::move(parameters));
        }
        return calls;
    }
    bool tapDay(const std::string& date) {
        auto window = UIApplication::sharedApplication()->keyWindow();
        return window && tapView(flightRoadDayButton(window, date));
    }
    // Back on the form of a paid order: it says the order is paid (by itself once it has looked
    // the order up after the cashier, or when 提交订单 is tapped again) and 我的机票订单 shows
    // the order of the route, paid, in the form's place; no second order, no second payment.
    void paidFormLandsInMyFlightOrders(const std::string& route) {
        // The form looks its order up once the cashier has gone, so on a slow machine it may say
        // the order is paid before 提交订单 is tapped again; otherwise the tap asks.
        ASSERT_TRUE(waitUntil([&] { return showsText("订单已付款") || showsText("提交订单"); })) << "the form";
        if (!showsText("订单已付款")) EXPECT_TRUE(tap("提交订单") || showsText("订单已付款"));
        ASSERT_TRUE(waitForText("订单已付款")) << "the form says the order is paid";
        ASSERT_TRUE(waitUntil([&] { return showsText(route); })) << "我的机票订单 with the order's card";
        EXPECT_FALSE(road_test::shownWebView()) << "no second payment";
        EXPECT_TRUE(showsText("已付款"));
        EXPECT_FALSE(showsText("立即付款")) << "nothing to pay";
        EXPECT_FALSE(showsText("乘机人信息")) << "the list in place of the form";
        EXPECT_EQ(flightCalls("/api/ticket/order/submit").size(), 1u) << "one order";
        ASSERT_TRUE(tap("确定"));
        EXPECT_TRUE(waitUntil([&] { return !showsText("订单已付款"); }));
    }
    // The flight home, as the main screen opens it (its form and 我的机票订单).
    ::testing::AssertionResult openFlightHome() {
        auto open = QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(kFlightHomeURL, "_portal", 0, nullptr);
        if (!QDUINavigator::navigator()->openURLAction(open)) return ::testing::AssertionFailure() << "not opened";
        return waitUntil([&] { return showsText("机票查询") && showsText("我的机票订单"); });
    }
    // On the login screen the fare's 在线支付 asked for: logged in, the fare bought again opens
    // the order form.
    void logInAndOpenTheOrderForm() {
        logInOnLoginScreen();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitForText("在线支付")) << "back on the fares";
        ASSERT_TRUE(tap("在线支付"));
        ASSERT_TRUE(waitForText("乘机人信息")) << "the order form";
    }
    // From the flight home: tomorrow's flight to 杭州 leaving at the hour, its fare bought, the
    // login, and its order form.
    void orderFormOfTomorrowsFlightAt(const std::string& hour) {
        step("results", [&] {
            ASSERT_TRUE(openFlightHome());
            ASSERT_TRUE(tap("查 询"));
            ASSERT_TRUE(waitForText(hour));
        });
        step("fares", [&] {
            ASSERT_TRUE(tap(hour));
            ASSERT_TRUE(waitForText("在线支付"));
            ASSERT_TRUE(tap("在线支付"));
            ASSERT_TRUE(waitForText(kLoginButtonTitle));
        });
        step("logged-in-fill-order", [&] { logInAndOpenTheOrderForm(); });
    }
    // How many labels shown read the text (a passenger's name or number: the form's rows, the chooser's).
    int labelsReading(const std::string& text) const {
        int shown = 0;
        for (const auto& label : road_test::shownViewsOnScreen<UILabel>()) shown += label->text() == text;
        return shown;
    }
    // The detail text of the order cards shown expanded (订单详情 unfolded).
    std::vector<std::string> unfoldedOrderDetails() const {
        std::vector<std::string> details;
        for (const auto& card : road_test::shownViewsOnScreen<QDFlightOrderCell>())
            if (card->frame().size.height >= QDFlightOrderCell::kExpandedHeight && card->detailInfoLabel())
                details.push_back(card->detailInfoLabel()->text());
        return details;
    }
};

// The buyer keeps a passenger from earlier orders.
class SavedPassengerFlightRoad : public BookFlightRoad {
protected:
    std::string passengerId;

    void SetUp() override {
        BookFlightRoad::SetUp();
        if (HasFatalFailure()) return;
        auto kept = market->keepPassenger(kBuyer, kPassengerName, kPassengerID, "1980-01-01");
        ASSERT_TRUE(kept) << kept.error()->localizedDescription();
        passengerId = *kept;
    }
};

// The buyer keeps an adult and a child of his from earlier orders.
constexpr const char* kChildName = "张小宝";
constexpr const char* kChildID = "110105200801010014";
class ChildFlightRoad : public SavedPassengerFlightRoad {
protected:
    void SetUp() override {
        SavedPassengerFlightRoad::SetUp();
        if (HasFatalFailure()) return;
        auto kept = market->keepPassenger(kBuyer, kChildName, kChildID, "2008-01-01");
        ASSERT_TRUE(kept) << kept.error()->localizedDescription();
    }
};

}  // namespace

TEST_F(BookFlightRoad, SearchChooseAFareAddAPassengerOrderAndPay) {
    setRoad("flight-booking");
    startUp();
    step("flight-home", [&] {
        ASSERT_TRUE(openFlightHome());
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
        // The hot prices at rest: whole on the screen, their days from tomorrow on the run loop's clock.
        ASSERT_TRUE(waitForText("01-02"));
        auto tiles = hotTiles();
        ASSERT_FALSE(tiles.empty());
        const CGRect screen = UIApplication::sharedApplication()->keyWindow()->bounds();
        for (const auto& tile : tiles) {
            const CGRect onScreen = tile->convertRectToView(tile->bounds(), nullptr);
            EXPECT_LE(CGRectGetMaxX(onScreen), CGRectGetMaxX(screen)) << tile->getHotFlightInfo().description();
        }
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
        // The day strip: the calendar from today on the run loop's clock, asked for once.
        ASSERT_TRUE(waitForText("01-31 周四"));
        auto calendars = flightCalls("/api/ticket/onsale/price_calendar");
        ASSERT_EQ(calendars.size(), 1u);
        EXPECT_EQ(calendars[0]["begin_date"], "2013-01-01");
    });
    step("sorted-by-time", [&] {
        ASSERT_TRUE(tap("时间"));
        auto early = heightOf("08:00"), late = heightOf("14:30");
        ASSERT_TRUE(early && late);
        EXPECT_LT(*early, *late) << "the morning flight first";
    });
    step("sorted-by-price", [&] {
        ASSERT_TRUE(tap("价格"));
        auto cheap = heightOf("￥480"), dear = heightOf("￥1280");
        ASSERT_TRUE(cheap && dear);
        EXPECT_LT(*cheap, *dear) << "the cheaper flight first";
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
    step("fare-asks-login", [&] {
        ASSERT_TRUE(tap("在线支付"));
        ASSERT_TRUE(waitForText(kLoginButtonTitle)) << "buying needs the login";
    });
    step("logged-in-fill-order", [&] {
        logInAndOpenTheOrderForm();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(showsText("请输入联系人姓名"));
        EXPECT_TRUE(showsText("舱位等级：经济舱"));
    });
    step("add-passenger-form", [&] {
        ASSERT_TRUE(tap("＋添加乘机人"));
        ASSERT_TRUE(waitForText("登机人姓名:")) << "the passenger form";
        ASSERT_TRUE(tap("登机人姓名:"));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText(kPassengerName));
        ASSERT_TRUE(tap("证件号码:"));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText(kWrongPassengerID));
    });
    step("wrong-id-refused", [&] {
        ASSERT_TRUE(tapButtonFor("onTapOKButton:"));
        ASSERT_TRUE(waitForText("请输入正确身份证号码")) << "the check refuses the number";
        EXPECT_TRUE(showsText("证件填写错误"));
        EXPECT_TRUE(flightCalls("/api/ticket/passenger/add").empty()) << "nothing stored";
    });
    step("valid-id", [&] {
        ASSERT_TRUE(tap("确认"));
        ASSERT_TRUE(waitUntil([&] { return !showsText("请输入正确身份证号码"); }));
        ASSERT_TRUE(tap("证件号码:"));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText(kPassengerID));
        ASSERT_TRUE(tap("登机人姓名:")) << "leaving the number commits it";
        ASSERT_TRUE(waitForText("1980-01-01")) << "the birthday the number gives";
        EXPECT_TRUE(showsText(kPassengerName));
    });
    step("passenger-added", [&] {
        ASSERT_TRUE(tapButtonFor("onTapOKButton:"));
        ASSERT_TRUE(waitUntil([&] { return !showsText("添加乘机人"); })) << "back on the order form";
        ASSERT_TRUE(waitForText(kPassengerID));
        EXPECT_TRUE(showsText(kPassengerName));
        EXPECT_TRUE(showsText("1440.00")) << "the fare with fees and taxes";
        EXPECT_TRUE(showsText("(含机票￥1280+机建费￥50+燃油￥110)"));
        // Kept for later orders (the form's switch is on), signed, with the valid number only.
        ASSERT_TRUE(waitUntil([&] { return !flightCalls("/api/ticket/passenger/add").empty(); }));
        auto stored = flightCalls("/api/ticket/passenger/add");
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0]["name"], kPassengerName);
        EXPECT_EQ(stored[0]["certificate_id"], kPassengerID);
        EXPECT_EQ(stored[0]["birthday"], "1980-01-01");
        EXPECT_EQ(stored[0]["digest"].size(), 32u);
    });
    step("kept-passenger-chosen-again", [&] {
        // 常用登机人 lists the passenger just kept; ticked, he comes back as the traveller the form
        // already holds: one row, one ticket.
        ASSERT_TRUE(tap("选择登机人"));
        ASSERT_TRUE(waitForText("常用登机人"));
        ASSERT_TRUE(waitUntil([&] { return labelsReading(kPassengerName) == 2; })) << "the kept passenger listed beside the form's";
        ASSERT_TRUE(tap(kPassengerName));
        ASSERT_TRUE(tap("确 定"));
        ASSERT_TRUE(waitUntil([&] { return !showsText("常用登机人"); })) << "back on the order form";
        EXPECT_EQ(labelsReading(kPassengerID), 1) << "one row for the traveller";
        EXPECT_TRUE(showsText("共1人 价格:"));
        EXPECT_TRUE(showsText("1440.00")) << "one fare";
    });
    step("contact", [&] {
        ASSERT_TRUE(typeInto("请输入联系人姓名", "李四"));
        ASSERT_TRUE(typeInto("请输入联系人电话", "13800000000"));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressDismissKey()) << "the keyboard covers the submit button";
    });
    step("order-submitted", [&] {
        ASSERT_TRUE(tap("提交订单"));
        ASSERT_TRUE(waitUntil([&] { return !flightCalls("/api/ticket/order/submit").empty(); }));
        auto submitted = flightCalls("/api/ticket/order/submit");
        ASSERT_EQ(submitted.size(), 1u);
        EXPECT_EQ(submitted[0]["digest"].size(), 32u) << "signed";
        EXPECT_EQ(submitted[0]["depart_contact_name"], "李四");
        EXPECT_EQ(submitted[0]["depart_contact_phone"], "13800000000");
        EXPECT_NE(submitted[0]["depart_passengers"].find(kPassengerID), std::string::npos);
        EXPECT_NE(submitted[0]["depart_passengers"].find(kPassengerName), std::string::npos);
        EXPECT_EQ(submitted[0]["depart_date"].substr(0, 10), "2013-01-31");
        EXPECT_EQ(submitted[0]["depart_cabin_id"], "Y1") << "the economy fare chosen";
    });
    step("cashier", [&] {
        ASSERT_TRUE(waitUntil([&] { return webPageShows("收银台"); })) << "the payment hand-off opens the cashier";
        EXPECT_TRUE(webPageShows("机票 HU8568 2013-01-31 14:30"));
        EXPECT_TRUE(webPageShows("应付 ¥1440.00")) << "the fare with fees and taxes, one passenger";
        EXPECT_TRUE(waitUntil(road_test::cashierAmountDrawn())) << "the fix script's amount, drawn";
    });
    step("paid", [&] {
        ASSERT_TRUE(tap("确认付款"));
        ASSERT_TRUE(waitUntil([&] { return webPageShows("付款成功"); })) << "the cashier's answer";
    });
    step("cashier-back", [&] { swipeBackFromTheCashier(mainScreen()->tripTradeController(), "back on the form"); });
    step("submit-again-lands-in-my-flight-orders", [&] { paidFormLandsInMyFlightOrders("北京-上海"); });
    step("my-flight-orders", [&] {
        ASSERT_TRUE(openFlightHome());
        ASSERT_TRUE(tap("我的机票订单"));
        ASSERT_TRUE(waitForText("机票订单"));
        ASSERT_TRUE(waitUntil([&] { return showsText("北京-上海"); })) << "the order's card";
        auto asked = flightCalls("/api/ticket/orders");
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked[0]["page_number"], "1");
        EXPECT_TRUE(showsText("￥1440")) << "its price";
        EXPECT_TRUE(showsText("已付款")) << "paid";
        EXPECT_FALSE(showsText("立即付款")) << "nothing to pay";
        EXPECT_FALSE(showsText("没有找到符合条件的记录"));
    });
}

TEST_F(SavedPassengerFlightRoad, ASavedPassengerIsBookedAndTheTicketCarriesHisName) {
    setRoad("flight-saved-passenger");
    startUp();
    step("flight-home", [&] {
        ASSERT_TRUE(openFlightHome());
        EXPECT_TRUE(showsText("杭州")) << "the arrival city at first";
    });
    step("results", [&] {
        ASSERT_TRUE(tap("查 询"));
        ASSERT_TRUE(waitForText("17:30")) << "the evening flight to 杭州";
    });
    step("fares", [&] {
        ASSERT_TRUE(tap("17:30"));
        ASSERT_TRUE(waitForText("在线支付"));
    });
    step("fare-asks-login", [&] {
        ASSERT_TRUE(tap("在线支付"));
        ASSERT_TRUE(waitForText(kLoginButtonTitle));
    });
    step("logged-in-fill-order", [&] { logInAndOpenTheOrderForm(); });
    step("saved-passengers", [&] {
        ASSERT_TRUE(tap("选择登机人"));
        ASSERT_TRUE(waitForText("常用登机人"));
        ASSERT_TRUE(waitForText(kPassengerName)) << "the kept passenger";
    });
    step("passenger-ticked", [&] {
        ASSERT_TRUE(tap(kPassengerName));
        ASSERT_TRUE(tap("确 定"));
        ASSERT_TRUE(waitUntil([&] { return !showsText("常用登机人"); })) << "back on the order form";
        ASSERT_TRUE(waitForText(kPassengerID));
        EXPECT_TRUE(showsText(kPassengerName));
    });
    step("contact", [&] {
        ASSERT_TRUE(typeInto("请输入联系人姓名", "李四"));
        ASSERT_TRUE(typeInto("请输入联系人电话", "13800000000"));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressDismissKey());
    });
    step("order-submitted", [&] {
        ASSERT_TRUE(tap("提交订单"));
        ASSERT_TRUE(waitUntil([&] { return !flightCalls("/api/ticket/order/submit").empty(); }));
        // The kept passenger's fields, his id first.
        EXPECT_EQ(flightCalls("/api/ticket/order/submit")[0]["depart_passengers"],
                  passengerId + ";" + kPassengerName + ";0;" + kPassengerID + ";1980-01-01;0");
        EXPECT_TRUE(flightCalls("/api/ticket/passenger/add").empty()) << "nobody new kept";
    });
    step("cashier", [&] {
        ASSERT_TRUE(waitUntil([&] { return webPageShows("收银台"); }));
        EXPECT_TRUE(webPageShows("应付 ¥640.00")) << "one passenger's fare with fees and taxes";
    });
    step("paid", [&] {
        ASSERT_TRUE(tap("确认付款"));
        ASSERT_TRUE(waitUntil([&] { return webPageShows("付款成功"); }));
    });
    step("cashier-back", [&] { swipeBackFromTheCashier(mainScreen()->tripTradeController(), "back on the form"); });
    step("my-flight-orders", [&] { paidFormLandsInMyFlightOrders("北京-杭州"); });
    step("order-detail", [&] {
        ASSERT_TRUE(tap("北京-杭州"));
        ASSERT_TRUE(waitUntil([&] { return !unfoldedOrderDetails().empty(); })) << "订单详情 unfolded";
        const std::string detail = unfoldedOrderDetails()[0];
        EXPECT_NE(detail.find(std::string("登机人:") + kPassengerName + " \r\n"), std::string::npos) << detail;
        EXPECT_NE(detail.find("联系人:李四(13800000000)"), std::string::npos) << detail;
    });
}

// An adult flies with his child on a flight that takes children: both are booked, each at his
// fare, and paid.
TEST_F(ChildFlightRoad, AnAdultWithAChildIsBookedAndPaid) {
    setRoad("flight-adult-with-child");
    startUp();
    orderFormOfTomorrowsFlightAt("17:30");  // to 杭州, which takes children
    step("adult-and-child-ticked", [&] {
        ASSERT_TRUE(tap("选择登机人"));
        ASSERT_TRUE(waitForText("常用登机人"));
        ASSERT_TRUE(waitForText(kChildName));
        ASSERT_TRUE(tap(kPassengerName));
        ASSERT_TRUE(tap(kChildName));
        ASSERT_TRUE(tap("确 定"));
        ASSERT_TRUE(waitUntil([&] { return !showsText("常用登机人"); })) << "back on the order form";
        EXPECT_FALSE(showsText("不支持儿童票"));
        ASSERT_TRUE(waitForText(kChildID));
        EXPECT_TRUE(showsText(kPassengerID));
        EXPECT_TRUE(showsText("共2人 价格:"));
        EXPECT_TRUE(showsText("940.00")) << "the adult's 640 and the child's 300";
    });
    step("contact", [&] {
        ASSERT_TRUE(typeInto("请输入联系人姓名", "李四"));
        ASSERT_TRUE(typeInto("请输入联系人电话", "13800000000"));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressDismissKey());
    });
    step("cashier", [&] {
        ASSERT_TRUE(tap("提交订单"));
        ASSERT_TRUE(waitUntil([&] { return webPageShows("收银台"); })) << "the order is made and goes to the cashier";
        EXPECT_TRUE(webPageShows("应付 ¥940.00")) << "the cashier asks what the form said";
        EXPECT_FALSE(showsText("儿童票不能单独购买"));
    });
    step("paid", [&] {
        ASSERT_TRUE(tap("确认付款"));
        ASSERT_TRUE(waitUntil([&] { return webPageShows("付款成功"); }));
    });
}

// The buyer fills the order of tomorrow's first flight and lingers until it has left: the
// flight server refuses the order in words the form shows, and the form stays.
TEST_F(SavedPassengerFlightRoad, AFlightThatHasLeftIsRefused) {
    setRoad("flight-departed");
    startUp();
    orderFormOfTomorrowsFlightAt("08:45");  // the first to 杭州
    step("passenger-and-contact", [&] {
        ASSERT_TRUE(tap("选择登机人"));
        ASSERT_TRUE(waitForText(kPassengerName));
        ASSERT_TRUE(tap(kPassengerName));
        ASSERT_TRUE(tap("确 定"));
        ASSERT_TRUE(waitForText(kPassengerID));
        ASSERT_TRUE(typeInto("请输入联系人姓名", "李四"));
        ASSERT_TRUE(typeInto("请输入联系人电话", "13800000000"));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressDismissKey());
    });
    step("refused-once-left", [&] {
        // A day and an hour later: the flight left at 08:45.
        clock->setTimeIntervalSince1970(clock->timeIntervalSince1970() + 25 * 3600);
        ASSERT_TRUE(tap("提交订单"));
        ASSERT_TRUE(waitForText("航班已起飞")) << "the flight server's refusal, in the form's words";
        EXPECT_TRUE(showsText("该航班已起飞，不能再预订，请选择其他航班"));
        EXPECT_FALSE(road_test::shownWebView()) << "no cashier";
        EXPECT_TRUE(showsText(kPassengerID)) << "the form stays";
        EXPECT_EQ(flightCalls("/api/ticket/order/submit").size(), 1u);
    });
}
