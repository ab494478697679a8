// The flight order list against a loopback server playing the flight API, opened on the
// main screen's portal stack as the flight home opens it.
#include <algorithm>

#include "FlightOrderTestSupport.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDTrip/Common/API/QDFlightHelper.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderCell.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderViewController.h"
#include "Libraries/QDUI/Views/QDEmptyView.h"
#include "Libraries/QDXScreens/Coinwell/QDXTradeCoinwellWapController.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/UserTrack/TrackedRecords.h"

namespace {

// An order as the list returns it.
std::string orderJSON(int id, int status, bool withPassengers = true) {
    // One order with a fixed price, cities, contact and one flight segment. withPassengers false
    // gives an empty passenger list, which the card shows as zero passengers.
    const std::string passengers =
        withPassengers ? R"([{"passenger_name": "张三"}, {"passenger_name": "李四"}])" : "[]";
    return R"({"id": )" + std::to_string(id) + R"(, "price": "2900", "status": )" + std::to_string(status) +
           R"(, "depart_city_name": "北京", "arrive_city_name": "上海", "passengers": )" + passengers +
           R"(, "relation_name": "王五", "relation_phone": "137", "flight": [{"airline_name": "国航",
           "flight_name": "CA1501", "depart_date": "2026-12-20 08:00", "arrive_date": "2026-12-20 10:10",
           "depart_airport_name": "首都机场", "arrive_airport_name": "虹桥机场", "seller_nick": "航旅代理"}]})";
}

// Joins the orders with commas. nextPage is pasted in as raw JSON, so "true" and "false" become
// booleans, and nullptr leaves the key out. For example, pageJSON({}, "false") gives {"status":
// "ok", "results": {"orders": [], "next_page": false}}.
std::string pageJSON(std::initializer_list<std::string> orders, const char* nextPage) {
    std::string list;
    for (const auto& order : orders) list += (list.empty() ? "" : ",") + order;
    std::string results = R"("orders": [)" + list + "]";
    if (nextPage) results += std::string(R"(, "next_page": )") + nextPage;
    return R"({"status": "ok", "results": {)" + results + "}}";
}

class FlightOrdersTest : public FlightOrderTest {
protected:
    void SetUp() override {
        FlightOrderTest::SetUp();
        QDPrefsHelper::setCoinwellSecurityEnabled(false);
    }
    // Queues the first page's reply before the screen exists. It then waits until the first orders
    // request went out and loading ended, and lays out so that cells exist.
    void open(const std::string& firstPage) {
        replyJSON("orders", firstPage);
        screen = makeScreen();
        openOnPortal(screen, Value());
        ASSERT_TRUE(pumpUntil([&] { return requestsTo("orders") >= 1 && !screen->isLoading(); }));
        window->layoutIfNeeded();
    }
    // The list as the flight home makes it: by its class name.
    static std::shared_ptr<QDFlightOrderViewController> makeScreen() {
        // The cast gives null if the name builds some other class; the first test asserts it does
        // not.
        return std::dynamic_pointer_cast<QDFlightOrderViewController>(QDTripViewController::controllerWithClassNameFrame(
            "QDFlightOrderViewController", CGRectMake(0, 0, 1024, 748)));
    }
    // Scrolls the list to that many points past its end.
    void scrollPastEnd(double points) {
        // Puts the visible bottom `points` past the content's end: offset = content height −
        // visible height + points.
        auto table = screen->orderTableView();
        table->setContentOffset(
            CGPointMake(0, table->contentSize().height - table->bounds().size.height + points));
    }
    std::shared_ptr<QDFlightOrderCell> card(int64_t row) {
        // Lays out first so the row's cell is on screen; the result is null for a row with no
        // visible cell.
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<QDFlightOrderCell>(
            screen->orderTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0)));
    }
    std::vector<std::string> pagesAsked() const {
        // Collects page_number from every list request in the order sent, failed ones included.
        std::vector<std::string> pages;
        for (const auto& request : server.requests())
            if (request.path == "/api/ticket/orders") pages.push_back(request.queryItem("page_number"));
        return pages;
    }

    std::shared_ptr<QDFlightOrderViewController> screen;
};

TEST_F(FlightOrdersTest, TheFirstPageLeavesFromTheRunLoopAndAnEmptyOneShowsTheEmptyView) {
    replyJSON("orders", pageJSON({}, "false"));
    screen = makeScreen();
    ASSERT_TRUE(screen);
    // A screen not yet opened has not started loading; its first request goes out only after
    // openOnPortal runs the loop.
    EXPECT_FALSE(screen->isLoading()) << "queued, not yet asked";
    openOnPortal(screen, Value());
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("orders") == 1 && !screen->isLoading(); }));
    const auto request = server.requests().back();
    EXPECT_EQ(request.queryItem("page_number"), "1");
    // Pages hold five orders, which is why the next test's full first page has five.
    EXPECT_EQ(request.queryItem("rows_per_number"), "5");
    EXPECT_EQ(request.queryItem("token"), "page-test-sid");
    ASSERT_TRUE(screen->emptyView());
    EXPECT_EQ(screen->emptyView()->superview(), screen->view());
    EXPECT_TRUE(CGRectEqualToRect(screen->emptyView()->frame(), screen->view()->bounds()));
    bool entered = false;
    // The screen's entry must appear among the tracked records in the home directory.
    for (const auto& record : trackedRecords(home.path()))
        entered = entered || record.find("Page_FlightOrder") != std::string::npos;
    EXPECT_TRUE(entered);
}

TEST_F(FlightOrdersTest, PagesFollowScrollingPastTheEndOnceAtATime) {
    open(pageJSON({orderJSON(1, 1), orderJSON(2, 2), orderJSON(3, 3), orderJSON(4, 1), orderJSON(5, 4)}, "true"));
    EXPECT_FALSE(screen->emptyView());
    EXPECT_EQ(screen->orderTableView()->numberOfRowsInSection(0), 5);

    scrollPastEnd(40);
    // 40 points past the end do not load a page, while 41 do, so the trigger lies between them.
    EXPECT_FALSE(screen->orderTableView()->tableFooterView()) << "40 points are not enough";
    // The stall holds page 2 open, so scrolls made while it loads can be checked.
    reply("orders", TestHTTPResponse::stall());
    scrollPastEnd(41);
    auto footer = std::dynamic_pointer_cast<ActivityLabel>(screen->orderTableView()->tableFooterView());
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->text(), "加载中...");
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("orders") == 2; }));
    // Further qualifying scrolls while page 2 is held ask for nothing new.
    scrollPastEnd(60);
    scrollPastEnd(80);
    settle();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));

    // The page fails: the same page is asked at the next qualifying scroll.
    reply("orders", TestHTTPResponse::closeConnection());
    server.releaseStalled();
    ASSERT_TRUE(pumpUntil([&] { return !screen->isLoading(); }));
    EXPECT_FALSE(screen->orderTableView()->tableFooterView());
    // A failed page shows the network alert, and the empty view stays hidden because rows already
    // exist.
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"温馨提示 / 亲，请检查网络连接状态 / 确定"});
    EXPECT_FALSE(screen->emptyView());
    replyJSON("orders", pageJSON({orderJSON(6, 1)}, nullptr));
    scrollPastEnd(50);
    ASSERT_TRUE(pumpUntil([&] { return screen->orderInfoArray().count() == 6 && !screen->isLoading(); }));
    const auto asked = pagesAsked();
    // The retry asks for page 2 again and never page 3, so the failed page was not counted as
    // loaded.
    EXPECT_EQ(asked.back(), "2");
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "3"), 0);
    EXPECT_EQ(screen->orderTableView()->numberOfRowsInSection(0), 6);

    // No "next_page": nothing more is asked.
    window->layoutIfNeeded();
    scrollPastEnd(100);
    settle();
    // With "next_page" absent, the number of requests stays the same after scrolling.
    EXPECT_EQ(pagesAsked().size(), asked.size());
    EXPECT_FALSE(screen->orderTableView()->tableFooterView());
}

TEST_F(FlightOrdersTest, CardsShowTheOrderAndExpandOnATap) {
    open(pageJSON({orderJSON(11, 1), orderJSON(12, 3, false)}, "false"));
    auto unpaid = card(0);
    ASSERT_TRUE(unpaid);
    EXPECT_FALSE(unpaid->payBtn()->isHidden());
    EXPECT_FALSE(unpaid->cancelBtn()->isHidden());
    EXPECT_EQ(unpaid->priceLabel()->text(), "￥2900");
    EXPECT_EQ(unpaid->sellerLabel()->text(), "(航旅代理)");
    EXPECT_EQ(unpaid->cityLabel()->text(), "北京-上海");
    EXPECT_EQ(unpaid->timeLabel()->text(), "起飞时间：2026-12-20 08:00");
    EXPECT_EQ(unpaid->passcountLabel()->text(), "乘机人数：2");
    EXPECT_EQ(unpaid->airLineLabel()->text(), "国航-CA1501");
    EXPECT_EQ(unpaid->orderNoLabel()->text(), "订单号:11");
    // Compared with the helper's text for status 1, so the test follows whatever that helper
    // returns.
    EXPECT_EQ(unpaid->orderStatusLabel()->text(), QDFlightHelper::getPayStatus(1));
    // Detail lines are joined by "\r\n"; passengers are separated by commas, and the contact's
    // phone goes in parentheses.
    EXPECT_EQ(unpaid->detailInfoLabel()->text(),
              "起飞时间:2026-12-20 08:00   起飞机场:首都机场 \r\n降落时间:2026-12-20 10:10   降落机场:虹桥机场 \r\n"
              "登机人:张三,李四 \r\n联系人:王五(137)");
    auto paid = card(1);
    ASSERT_TRUE(paid);
    EXPECT_TRUE(paid->payBtn()->isHidden());
    EXPECT_TRUE(paid->cancelBtn()->isHidden());
    EXPECT_EQ(paid->passcountLabel()->text(), "乘机人数：0");
    EXPECT_NE(paid->detailInfoLabel()->text().find("登机人: \r\n"), std::string::npos);

    auto table = screen->orderTableView();
    // Tapping the city label toggles the row between 200 and 300 points high.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0)).size.height, 200);
    ASSERT_TRUE(UITouchInjector::tap(card(0)->cityLabel()));
    settle();
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0)).size.height, 300);
    RenderedView(*window).save("FlightOrdersTest_cards");
    ASSERT_TRUE(UITouchInjector::tap(card(0)->cityLabel()));
    settle();
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0)).size.height, 200);
}

TEST_F(FlightOrdersTest, AnOrderWithoutSegmentsIsDrawnWithEmptyTexts) {
    // The order has no flight or passengers, yet its card still appears with an empty time and
    // zero passengers.
    open(pageJSON({R"({"id": 5, "price": 10, "status": 1})"}, "false"));
    auto row = card(0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->timeLabel()->text(), "起飞时间：");
    EXPECT_EQ(row->passcountLabel()->text(), "乘机人数：0");
}

TEST_F(FlightOrdersTest, PayHandsTheNumbersToThePaymentAndCancelMarksTheCard) {
    open(pageJSON({orderJSON(11, 1), orderJSON(12, 1)}, "false"));
    replyJSON("order/pay", R"({"status": "ok", "results": {"coinwell_ids": "1,2"}})");
    replyJSON("order/cancel", R"({"status": "ok"})");

    ASSERT_TRUE(UITouchInjector::tap(card(1)->cancelBtn()));
    EXPECT_EQ(shownHUDText(), "取消订单中");
    ASSERT_TRUE(waitFor([&] { return shownHUDText().empty(); }));
    settle();
    auto cancelled = server.requests().back();
    EXPECT_EQ(cancelled.path, "/api/ticket/order/cancel");
    EXPECT_EQ(cancelled.formItems()["order_id"], "12");
    EXPECT_EQ(cancelled.formItems()["token"], "page-test-sid");
    // Cancelling marks the card with status 2's text locally and hides both buttons.
    EXPECT_EQ(card(1)->orderStatusLabel()->text(), QDFlightHelper::getPayStatus(2));
    EXPECT_TRUE(card(1)->payBtn()->isHidden());
    EXPECT_TRUE(card(1)->cancelBtn()->isHidden());
    // The card is updated without reading the list again.
    EXPECT_EQ(requestsTo("orders"), 1u) << "no new list request";

    ASSERT_TRUE(UITouchInjector::tap(card(0)->payBtn()));
    EXPECT_EQ(shownHUDText(), "提交订单中");
    // A successful pay sets the main screen's trip trade controller, which the test waits for.
    ASSERT_TRUE(pumpUntil([&] { return main->tripTradeController() != nullptr; }));
    settle();
    EXPECT_EQ(requestsTo("order/pay"), 1u);
    EXPECT_EQ(main->tripTradeController(), orderSteps);
    auto cashier = std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(orderSteps->vozViewController());
    ASSERT_TRUE(cashier);
    // The ids "1,2" are split at the comma into the batch payment URL.
    EXPECT_EQ(cashier->url(), VOX::batchPayURL({"1", "2"}));
    EXPECT_EQ(shownHUDText(), "");

    bool paid = false, cancelTracked = false;
    for (const auto& record : trackedRecords(home.path())) {
        paid = paid || record.find("Page_FlightOrder_Button_FlightOrder_Pay") != std::string::npos;
        cancelTracked = cancelTracked || record.find("Page_FlightOrder_Button_FlightOrder_Cancel") != std::string::npos;
    }
    EXPECT_TRUE(paid);
    EXPECT_TRUE(cancelTracked);
}

// An open list reads its orders again from the first page when a payment's screens end (the
// hand-off's refresh without a number): the paid card shows its new state and no 立即付款.
TEST_F(FlightOrdersTest, AnOpenListReadsItsOrdersAgainWhenAPaymentEnds) {
    Configuration::setOverride("serviceClient.paymentSiteURL", Value("http://127.0.0.1:" + std::to_string(server.port())));
    open(pageJSON({orderJSON(11, 1), orderJSON(12, 1)}, "true"));
    replyJSON("order/pay", R"({"status": "ok", "results": {"coinwell_ids": "F11"}})");
    ASSERT_TRUE(UITouchInjector::tap(card(0)->payBtn()));
    ASSERT_TRUE(pumpUntil([&] { return std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(orderSteps->vozViewController()) != nullptr; }));
    settle();
    // This reply is queued now, so only a reload reads it.
    replyJSON("orders", pageJSON({orderJSON(11, 3)}, "false"));

    // A refresh that names bought-trades lists only reads nothing.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(QDXCoinwellUtility::kRefreshTradeListNotification,
                                                                      Value(1));
    settle();
    // A refresh notification carrying 1 leaves the list unread.
    EXPECT_EQ(requestsTo("orders"), 1u);

    // The buyer leaves the cashier after paying.
    orderSteps->popToRootViewControllerAnimated(true);
    // Popping the steps back to the list reloads it from page 1.
    ASSERT_TRUE(waitFor([&] { return requestsTo("orders") == 2 && !screen->isLoading(); }));
    EXPECT_EQ(pagesAsked().back(), "1");
    EXPECT_EQ(screen->orderInfoArray().count(), 1u) << "the first page replaces the cards";
    EXPECT_FALSE(screen->hasNextPage());
    EXPECT_EQ(card(0)->orderStatusLabel()->text(), QDFlightHelper::getPayStatus(3));
    EXPECT_TRUE(card(0)->payBtn()->isHidden());
}

TEST_F(FlightOrdersTest, FailuresOfPayAndCancelShowTheNetworkAlert) {
    open(pageJSON({orderJSON(11, 1)}, "false"));
    reply("order/pay", TestHTTPResponse::closeConnection());
    reply("order/cancel", TestHTTPResponse::closeConnection());
    for (auto button : {card(0)->payBtn(), card(0)->cancelBtn()}) {
        // Clearing alerts before each tap means each check sees only that tap's alert.
        UIAlertView::resetForTesting();
        ASSERT_TRUE(UITouchInjector::tap(button));
        ASSERT_TRUE(pumpUntil([&] { return !alertTexts().empty(); }));
        settle();
        EXPECT_EQ(alertTexts(), std::vector<std::string>{"温馨提示 / 亲，请检查网络连接状态 / 确定"});
        EXPECT_EQ(shownHUDText(), "");
    }
    // A failed pay never sets the trip trade controller.
    EXPECT_EQ(main->tripSettings, 0);
    EXPECT_FALSE(card(0)->payBtn()->isHidden()) << "the card is unchanged";
}

}  // namespace
