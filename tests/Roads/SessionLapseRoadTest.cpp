// A login that lapses for good: the marketplace forgets demo's sessions and his auto-login
// token, so the silent log-in cannot mend it.
//
// The first walk: demo has his cart, his messaging, a flight order form and his trades up when
// his session lapses; 交易管理's ↻ finds it gone and the silent log-in is refused. He is told once,
// over the login panel; every module is back at its root with nothing of his (home shows, the
// flight form is off the screen, his messaging logged out). He closes the panel: the cart asks
// for the login again, and so does a flight fare. He logs in there as himself and books the
// flight, and his trades show without another login.
//
// The second walk meets the lapse in flights first: the filled order form's 提交订单 is refused
// for the lapsed login and the silent log-in is refused too. He is told once, with the login
// panel (the flight adds no word of its own), and one order was sent; he logs in on the panel
// and books the flight again.
//
// The third walk meets a lapse for good in the payment kit (its sessions forgotten too, as a
// restart with a reset forgets them): while its identity check is up, 立即认证 is refused as
// "支付会话已失效，请重新发起付款。"; the kit asks what became of the login, closes without a sheet of
// its own, the lapse is told once, and the login panel comes once the kit's panel has gone.
// Logged in again, 付款 of the order waiting for payment and then 确认收货 of a shipped one meet a
// lapse each: each is told once, by the one alert, with the login panel, and the kit shows
// nothing of its own.
#include "RoadFinders.h"
#include "RoadTest.h"

#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDShell/QDXLoginViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightFillOrderViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Views/QDUserRefreshButton.h"
#include "Libraries/QDXScreens/Account/QDXTradeListViewController.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Platform/TableFramework/TableFrameworkStrings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"

using road_test::webPageShows;

namespace {

constexpr const char* kLapseFlightHomeURL = "controller://QDFlightHomeViewController";
constexpr const char* kLapsePassengerName = "张三";
constexpr const char* kLapsePassengerID = "110105198001010024";
constexpr const char* kLapseFlightRefusal = "您的登录已过期，请重新登录后再试";

class SessionLapseRoad : public road_test::RoadTest {
protected:
    // It pays at the web cashier.
    SessionLapseRoad() { paysAtWebCashier = true; }

    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        auto kept = market->keepPassenger(kBuyer, kLapsePassengerName, kLapsePassengerID, "1980-01-01");
        ASSERT_TRUE(kept) << kept.error()->localizedDescription();
    }

    std::shared_ptr<QDXLoginViewController> loginPanel() const {
        return std::dynamic_pointer_cast<QDXLoginViewController>(
            mainScreen()->toolbarController()->embedModalViewController());
    }
    void closeLoginPanel() {
        auto panel = loginPanel();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(tapView(panel->closeButton()));
        ASSERT_TRUE(waitUntil([&] { return loginPanel() == nullptr; })) << "the login panel closes";
    }
    // The order submissions the flight server received.
    size_t flightSubmissions() const {
        size_t n = 0;
        for (const auto& request : requestsTo(LocalMarketplace::Host::Flight)) n += request.path == "/api/ticket/order/submit";
        return n;
    }
    ::testing::AssertionResult openFlightHome() {
        auto open =
            QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(kLapseFlightHomeURL, "_portal", 0, nullptr);
        if (!QDUINavigator::navigator()->openURLAction(open)) return ::testing::AssertionFailure() << "not opened";
        return waitUntil([&] { return showsText("机票查询") && showsText("我的机票订单"); });
    }
    // From the flight home to the evening flight's fares.
    void openTheFares() {
        ASSERT_TRUE(openFlightHome());
        ASSERT_TRUE(tap("查 询"));
        ASSERT_TRUE(waitForText("17:30")) << "the evening flight to 杭州";
        ASSERT_TRUE(tap("17:30"));
        ASSERT_TRUE(waitForText("在线支付"));
    }
    // On the order form: the kept passenger ticked and a contact given.
    void fillTheForm() {
        ASSERT_TRUE(tap("选择登机人"));
        ASSERT_TRUE(waitForText(kLapsePassengerName)) << "the kept passenger";
        ASSERT_TRUE(tap(kLapsePassengerName));
        ASSERT_TRUE(tap("确 定"));
        ASSERT_TRUE(waitForText(kLapsePassengerID)) << "back on the order form";
        ASSERT_TRUE(typeInto("请输入联系人姓名", "李四"));
        ASSERT_TRUE(typeInto("请输入联系人电话", "13800000000"));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressDismissKey());
    }
    // 提交订单 goes through and the order reaches the cashier.
    void submitGoesToTheCashier(size_t submittedBefore) {
        ASSERT_TRUE(tap("提交订单"));
        ASSERT_TRUE(waitUntil([&] { return flightSubmissions() > submittedBefore; }));
        ASSERT_TRUE(waitUntil([&] { return webPageShows("收银台"); })) << "the order went to the payment";
        EXPECT_FALSE(showsText(kLapseFlightRefusal));
    }
};

class FlightLapseRoad : public SessionLapseRoad {};

constexpr const char* kKitLapseKeyword = "皮鞋";
constexpr const char* kKitLapseTitle = "精选皮鞋 男鞋3号";
constexpr const char* kKitLapseShippedItem = "1000000148";  // 精选半身裙 女装4号, on its way
constexpr const char* kKitLapseShippedTitle = "精选半身裙 女装4号";
constexpr const char* kKitLapsePayPassword = "135790";  // demo's, Catalogue.json
constexpr const char* kKitLapseLoginRefusal = "登录信息已过期，请重新登录后再付款。";
// The kit's own word for a session the service ended.
constexpr const char* kKitSessionGone = "支付会话已失效，请重新发起付款。";

class KitLapseRoad : public SessionLapseRoad {
protected:
    // Orders are handed to the payment kit.
    KitLapseRoad() { paysAtWebCashier = false; }

    void SetUp() override {
        SessionLapseRoad::SetUp();
        if (HasFatalFailure()) return;
        auto shipped = market->placeEarlierOrder(kBuyer, kKitLapseShippedItem, false);
        ASSERT_TRUE(shipped) << shipped.error()->localizedDescription();
    }
    // The lapse is told once, with the login panel; the alert's 确定 closes only itself.
    void toldOnceWithTheLoginPanel() {
        ASSERT_TRUE(waitUntil([] { return !VOX::isLoggedIn(); })) << "the silent log-in refused";
        ASSERT_TRUE(waitForText(QDXMainViewController::kSessionLapsedMessage)) << "the person is told";
        ASSERT_TRUE(waitUntil([&] { return loginPanel() != nullptr; })) << "with the login panel";
        EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u) << "told once";
        EXPECT_FALSE(showsText(kKitLapseLoginRefusal)) << "the kit adds no word";
        ASSERT_TRUE(tap(QDXMainViewController::kSessionLapsedButton));
        ASSERT_TRUE(waitUntil([&] { return !showsText(QDXMainViewController::kSessionLapsedMessage); }));
        EXPECT_TRUE(loginPanel()) << "the login panel stays";
        EXPECT_FALSE(QDXCoinwellUtility::isInCoinwelling()) << "the payment closed";
    }
};

}  // namespace

TEST_F(SessionLapseRoad, TheLapseIsToldEveryModuleIsAtItsRootAndTheNextTapAsksForTheLogin) {
    setRoad("session-lapse");
    startUp();
    closeNotice();
    if (!logInFromToolbar(QDXMainViewController::kCartIndex)) return;
    std::weak_ptr<UIViewController> demosCart, demosTrades, demosMessaging;
    step("demos-cart", [&] {
        ASSERT_TRUE(waitUntil([&] { return mainScreen()->cartNavigationController() != nullptr; }));
        demosCart = mainScreen()->cartNavigationController();
    });
    step("demos-messaging", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kMessagingIndex));
        ASSERT_TRUE(waitUntil([&] { return market->isOnMessaging(kBuyer); })) << "messaging logged in as demo";
        demosMessaging = mainScreen()->toolbarController()->contentViewController();
    });
    step("demos-flight-form", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
        openTheFares();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tap("在线支付"));
        ASSERT_TRUE(waitForText("乘机人信息")) << "the order form, no login asked";
    });
    step("demos-trades", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText("等待卖家发货"));
        demosTrades = mainScreen()->tradeStepNavigationController();
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
    });
    // The lapse logs demo's messaging out, which waits for the server on this thread.
    step("the-lapse-is-told", [&] {
        market->endSessionsOf(kBuyer);
        whileClockRuns([&] {
            ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
            ASSERT_TRUE(waitUntil([&] {
                auto list = onMainScreen<QDXTradeListViewController>();
                return list && list->refreshButton() && list->refreshButton()->window();
            })) << "demo's trades with their ↻";
            ASSERT_TRUE(tapView(onMainScreen<QDXTradeListViewController>()->refreshButton()));
            ASSERT_TRUE(waitUntil([] { return !VOX::isLoggedIn(); })) << "the silent log-in refused";
            ASSERT_TRUE(waitForText(QDXMainViewController::kSessionLapsedMessage)) << "the person is told";
        });
        EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u) << "told once";
        EXPECT_TRUE(loginPanel()) << "with the login panel";
    });
    step("every-module-at-its-root", [&] {
        ASSERT_TRUE(tap(QDXMainViewController::kSessionLapsedButton));
        ASSERT_TRUE(waitUntil([&] { return !showsText(QDXMainViewController::kSessionLapsedMessage); }));
        EXPECT_TRUE(loginPanel()) << "the alert closed only itself";
        EXPECT_EQ(mainScreen()->toolbarController()->contentViewController(), mainScreen()->portalNavigationController())
            << "home shows";
        EXPECT_EQ(mainScreen()->portalNavigationController()->viewControllers().size(), 1u) << "no flight form on it";
        EXPECT_FALSE(onMainScreen<QDFlightFillOrderViewController>());
        EXPECT_TRUE(demosCart.expired()) << "demo's cart";
        EXPECT_TRUE(demosTrades.expired()) << "demo's trades";
        EXPECT_TRUE(demosMessaging.expired()) << "demo's messaging tab";
        EXPECT_FALSE(market->isOnMessaging(kBuyer)) << "demo's messaging logged out";
        EXPECT_EQ(UIAlertView::shownAlerts().size(), 1u) << "told once";
    });
    step("login-panel-closed", [&] { closeLoginPanel(); });
    step("the-cart-asks-for-the-login", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kCartIndex));
        ASSERT_TRUE(waitUntil([&] { return loginPanel() != nullptr; })) << "the login panel";
        EXPECT_EQ(loginPanel()->usernameField()->text(), kBuyer) << "it remembers demo";
        closeLoginPanel();
    });
    step("a-fare-asks-for-the-login", [&] {
        openTheFares();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tap("在线支付"));
        ASSERT_TRUE(waitUntil([&] { return loginPanel() != nullptr; })) << "the flight asks for the login";
    });
    step("demo-again-books-the-flight", [&] {
        logInOnLoginScreen();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitForText("在线支付")) << "back on the fares";
        ASSERT_TRUE(tap("在线支付"));
        ASSERT_TRUE(waitForText("乘机人信息")) << "the order form";
        fillTheForm();
    });
    step("order-submitted", [&] { submitGoesToTheCashier(0); });
    step("cashier-back", [&] { swipeBackFromTheCashier(mainScreen()->tripTradeController(), "back on the form"); });
    step("demos-trades-again", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText("等待卖家发货")) << "his trades, no login asked";
        EXPECT_FALSE(loginPanel());
        EXPECT_TRUE(VOX::isLoggedIn());
    });
}

TEST_F(FlightLapseRoad, ARefusedOrderIsToldOnceWithTheLoginPanelAndTheOrderGoesAfterTheLogin) {
    setRoad("session-lapse-in-flights");
    startUp();
    step("fares", [&] { openTheFares(); });
    step("fare-asks-login", [&] {
        ASSERT_TRUE(tap("在线支付"));
        ASSERT_TRUE(waitForText(kLoginButtonTitle));
    });
    step("order-form", [&] {
        logInOnLoginScreen();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitForText("在线支付"));
        ASSERT_TRUE(tap("在线支付"));
        ASSERT_TRUE(waitForText("乘机人信息"));
        fillTheForm();
    });
    step("submit-refused-for-the-lapsed-login", [&] {
        market->endSessionsOf(kBuyer);
        ASSERT_TRUE(tap("提交订单"));
        ASSERT_TRUE(waitUntil([] { return !VOX::isLoggedIn(); })) << "the silent log-in refused";
        ASSERT_TRUE(waitForText(QDXMainViewController::kSessionLapsedMessage)) << "the person is told";
        ASSERT_TRUE(waitUntil([&] { return loginPanel() != nullptr; })) << "with the login panel";
        EXPECT_FALSE(showsText(kLapseFlightRefusal)) << "told once";
        EXPECT_FALSE(showsText("订单提交失败，请稍后再试"));
        EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u) << "told once";
        EXPECT_EQ(flightSubmissions(), 1u);
    });
    step("the-alert-closes-only-itself", [&] {
        ASSERT_TRUE(tap(QDXMainViewController::kSessionLapsedButton));
        ASSERT_TRUE(waitUntil([&] { return !showsText(QDXMainViewController::kSessionLapsedMessage); }));
        EXPECT_TRUE(loginPanel()) << "the login panel stays";
        EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
    });
    step("logged-in-again", [&] { logInOnLoginScreen(); });
    step("the-flight-booked", [&] {
        openTheFares();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tap("在线支付"));
        ASSERT_TRUE(waitForText("乘机人信息")) << "the order form, no login asked";
        fillTheForm();
        if (HasFatalFailure()) return;
        submitGoesToTheCashier(1);
    });
}

TEST_F(KitLapseRoad, ALapseMetInThePaymentKitIsToldOnceWithTheLoginPanel) {
    setRoad("session-lapse-in-the-kit");
    startUp();
    closeNotice();
    if (!searchFor(kKitLapseKeyword, kKitLapseTitle)) return;
    step("buy-now", [&] {
        buyNowLoggingInToTheOrderForm(kKitLapseTitle);
    });
    step("identity-check", [&] {
        ASSERT_TRUE(tap("确认订单"));
        ASSERT_TRUE(waitForText("立即认证")) << "the kit's identity check";
    });
    step("identity-check-after-a-lapse", [&] {
        market->endSessionsOf(kBuyer);
        ASSERT_TRUE(typeInto("支付密码", kKitLapsePayPassword));
        ASSERT_TRUE(typeInto("短信校验码", LocalMarketplace::kPaymentSMSCode));
        ASSERT_TRUE(tap("立即认证"));
    });
    step("identity-check-lapse-told", [&] {
        toldOnceWithTheLoginPanel();
        EXPECT_FALSE(showsText(kKitSessionGone)) << "the kit adds no sheet of its own";
    });
    step("logged-in-again", [&] { logInOnLoginScreen(); });

    step("pay-after-a-lapse", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText(kKitLapseTitle)) << "the order waiting for payment";
        ASSERT_TRUE(waitForText("付款"));
        market->endSessionsOf(kBuyer);
        ASSERT_TRUE(tap("付款"));
    });
    step("pay-lapse-told", [&] { toldOnceWithTheLoginPanel(); });
    step("logged-in-once-more", [&] { logInOnLoginScreen(); });

    step("confirm-receipt-after-a-lapse", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText("等待买家收货"));
        ASSERT_TRUE(tap("等待买家收货"));
        ASSERT_TRUE(waitForText(kKitLapseShippedTitle)) << "the order on its way";
        ASSERT_TRUE(waitForText("确认收货"));
        market->endSessionsOf(kBuyer);
        ASSERT_TRUE(tap("确认收货"));
    });
    step("confirm-receipt-lapse-told", [&] { toldOnceWithTheLoginPanel(); });
    step("same-user-goes-on", [&] {
        logInOnLoginScreen();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText(kKitLapseTitle)) << "his order, still waiting for payment";
        EXPECT_TRUE(market->chargesOf().empty()) << "nothing paid";
    });
}
