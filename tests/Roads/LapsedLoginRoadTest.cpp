// The lapsed-login road: demo, logged in with an order on its way, a line in his cart and a
// flight order form filled in, has his login lapse while the app runs (the marketplace ends his
// sessions and keeps his auto-login token, as a server whose sessions time out). 交易管理's ↻
// is refused as expired and the silent log-in renews the session without a login panel; the
// list's ↻ then shows his trade. The login lapses again: the cart's first load is refused, the
// cart offers its reload, which shows his line. The flight form he left is submitted on the
// renewed login and goes to the cashier. The login lapses once more: messaging logs in from its
// tab, its contacts are refused and renewed and offer their reload, which lists their groups,
// and a chat with a seller goes on: his question is sent and the seller's answer shows. No
// login panel shows anywhere on the way.
#include "ChatRoadTest.h"
#include "RoadFinders.h"

#include "Libraries/QDHollo/Tab/QDXQVContactsTabController.h"
#include "Libraries/QDHollo/User/QDHolloUser.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDShell/QDXLoginViewController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Views/QDUserRefreshButton.h"
#include "Platform/UIKit/UIKeyboard.h"

namespace {

constexpr const char* kLapseShippedItem = "1000000148";  // 精选半身裙 女装4号, on its way
constexpr const char* kLapseShippedTitle = "精选半身裙 女装4号";
constexpr const char* kLapseCartItem = "1000000111";  // 新款风衣 女装3号, in the cart
constexpr const char* kLapseCartTitle = "新款风衣 女装3号";
constexpr const char* kLapsePassenger = "张三";
constexpr const char* kLapsePassengerID = "110105198001010024";
constexpr const char* kLapseFlightHomeURL = "controller://QDFlightHomeViewController";
constexpr const char* kLapseChatKeyword = "连衣裙";
constexpr const char* kLapseChatItemTitle = "简约连衣裙 女装1号";
constexpr const char* kLapseSeller = "青禾小铺";
constexpr const char* kLapseAsked = "这件连衣裙还有货吗？";

class LapsedLoginRoad : public road_test::ChatRoadTest {
protected:
    // The flight order pays at the web cashier.
    LapsedLoginRoad() { paysAtWebCashier = true; }

    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        auto shipped = market->placeEarlierOrder(kBuyer, kLapseShippedItem, false);
        ASSERT_TRUE(shipped) << shipped.error()->localizedDescription();
        auto line = market->putInCart(kBuyer, kLapseCartItem, 1);
        ASSERT_TRUE(line) << line.error()->localizedDescription();
        auto passenger = market->keepPassenger(kBuyer, kLapsePassenger, kLapsePassengerID, "1980-01-01");
        ASSERT_TRUE(passenger) << passenger.error()->localizedDescription();
    }

    // The login panel over the main screen, or nil.
    std::shared_ptr<QDXLoginViewController> loginPanel() const {
        return std::dynamic_pointer_cast<QDXLoginViewController>(
            mainScreen()->toolbarController()->embedModalViewController());
    }
    // The marketplace forgets demo's sessions and keeps his auto-login token: answers the
    // session id the app still holds.
    std::string lapse() {
        const std::string lapsed = VOX::wapSID();
        market->endSessionsOf(kBuyer, LocalMarketplace::AutoLogin::keep);
        return lapsed;
    }
    // The silent log-in has opened a new session for demo.
    ::testing::AssertionResult renewedAfter(const std::string& lapsed) {
        return waitUntil(
            [&] {
                return !QDSession::isReactivating() && VOX::isLoggedIn() && VOX::wapSID() != lapsed &&
                       VOX::userNick() == kBuyer;
            },
            kWaitSeconds, "the silent log-in's new session");
    }
    // The calls of the gateway method that carried the session id.
    size_t gatewayCallsWith(const std::string& method, const std::string& sid) const {
        size_t count = 0;
        for (auto& call : gatewayCalls(method)) count += road_test::callDataHas(call["data"], "sid", sid);
        return count;
    }
    size_t openPlatformCallsWith(const std::string& method, const std::string& session) const {
        size_t count = 0;
        for (auto& call : openPlatformCalls(method)) count += call["session"] == session;
        return count;
    }
    size_t flightCallsWith(const std::string& path, const std::string& token) const {
        size_t count = 0;
        for (const auto& request : requestsTo(LocalMarketplace::Host::Flight)) {
            if (request.path != path) continue;
            auto parameters = request.queryItems();
            for (auto& [name, value] : request.formItems()) parameters[name] = value;
            count += parameters["token"] == token;
        }
        return count;
    }
    // Whether a finger on the chat's input lands on it (the panel has unfolded over the page).
    bool chatInputTakesTouches() const {
        auto chat = chatShown();
        auto input = chat ? chat->messageInputView()->textInputView()->textView() : nullptr;
        auto window = input ? input->window() : nullptr;
        if (!window) return false;
        CGRect frame = input->convertRectToView(input->bounds(), window.get());
        return window->hitTest(CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)), nullptr) == input;
    }
    // The trades list's ↻ on screen.
    std::shared_ptr<QDUserRefreshButton> shownRefreshButton() const {
        auto shown = road_test::shownViewsOnScreen<QDUserRefreshButton>();
        return shown.empty() ? nullptr : shown.front();
    }
};

}  // namespace

TEST_F(LapsedLoginRoad, ALapseTheSilentLogInMendsGoesOnInEveryModule) {
    setRoad("lapsed-login-mended");
    startUp();
    closeNotice();
    if (!logInFromToolbar(QDXMainViewController::kTradeIndex)) return;
    step("demos-trade", [&] {
        ASSERT_TRUE(waitForText("等待买家收货"));
        ASSERT_TRUE(tap("等待买家收货"));
        ASSERT_TRUE(waitForText(kLapseShippedTitle)) << "the order on its way";
        ASSERT_TRUE(shownRefreshButton()) << "the list's ↻";
    });
    // A flight order form, filled in, that he leaves for later.
    step("flight-form", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
        auto open = QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(kLapseFlightHomeURL, "_portal", 0, nullptr);
        ASSERT_TRUE(QDUINavigator::navigator()->openURLAction(open));
        ASSERT_TRUE(waitUntil([&] { return showsText("机票查询") && showsText("我的机票订单"); })) << "the flight home";
        ASSERT_TRUE(tap("查 询"));
        ASSERT_TRUE(waitForText("17:30")) << "the evening flight";
        ASSERT_TRUE(tap("17:30"));
        ASSERT_TRUE(waitForText("在线支付"));
        ASSERT_TRUE(tap("在线支付"));
        ASSERT_TRUE(waitForText("乘机人信息")) << "the order form, the login in";
    });
    step("flight-passenger-and-contact", [&] {
        ASSERT_TRUE(tap("选择登机人"));
        ASSERT_TRUE(waitForText(kLapsePassenger)) << "the kept passenger";
        ASSERT_TRUE(tap(kLapsePassenger));
        ASSERT_TRUE(tap("确 定"));
        ASSERT_TRUE(waitForText(kLapsePassengerID)) << "back on the form";
        ASSERT_TRUE(typeInto("请输入联系人姓名", "李四"));
        ASSERT_TRUE(typeInto("请输入联系人电话", "13800000000"));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressDismissKey());
    });

    std::string lapsed;
    step("trades-refresh-renews-the-login", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText(kLapseShippedTitle));
        const std::string lapsedSession = VOX::session();
        lapsed = lapse();
        ASSERT_TRUE(tapView(shownRefreshButton()));
        ASSERT_TRUE(renewedAfter(lapsed)) << "renewed without asking";
        EXPECT_GE(openPlatformCallsWith("quenda.trades.bought.get", lapsedSession), 1u)
            << "the ↻ went with the lapsed session";
        EXPECT_FALSE(loginPanel()) << "no login panel";
    });
    step("trades-refresh-again", [&] {
        const std::string renewed = VOX::session();
        // The ↻ that was refused said so for a moment.
        ASSERT_TRUE(waitUntil([&] { return !showsText("刷新失败，请稍后重试"); }));
        ASSERT_TRUE(waitUntil([&] { return shownRefreshButton() != nullptr; }));
        ASSERT_TRUE(tapView(shownRefreshButton()));
        ASSERT_TRUE(waitUntil([&] { return openPlatformCallsWith("quenda.trades.bought.get", renewed) > 0; }))
            << "the ↻ on the new session";
        ASSERT_TRUE(waitForText(kLapseShippedTitle)) << "his trade";
        EXPECT_FALSE(showsText("刷新失败，请稍后重试"));
        EXPECT_FALSE(loginPanel());
    });

    step("cart-offers-its-reload", [&] {
        lapsed = lapse();
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kCartIndex));
        ASSERT_TRUE(renewedAfter(lapsed)) << "the cart's refusal renews the login";
        EXPECT_GE(gatewayCallsWith("com.quenda.kapi.cart.queryCartList", lapsed), 1u);
        ASSERT_TRUE(waitForText("重新刷新")) << "the cart offers its reload";
        EXPECT_FALSE(loginPanel());
    });
    step("cart-reloaded", [&] {
        ASSERT_TRUE(tap("重新刷新"));
        ASSERT_TRUE(waitForText(kLapseCartTitle)) << "his line in the cart";
        EXPECT_GE(gatewayCallsWith("com.quenda.kapi.cart.queryCartList", VOX::wapSID()), 1u);
        EXPECT_FALSE(loginPanel());
    });

    step("flight-order-submitted", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
        ASSERT_TRUE(waitForText("提交订单")) << "the form he left";
        EXPECT_TRUE(showsText(kLapsePassengerID));
        ASSERT_TRUE(tap("提交订单"));
        ASSERT_TRUE(waitUntil([&] { return flightCallsWith("/api/ticket/order/submit", VOX::wapSID()) == 1; }))
            << "the order on the renewed login";
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("收银台"); })) << "the cashier";
        EXPECT_FALSE(loginPanel());
    });
    step("flight-cashier-back", [&] {
        swipeBackFromTheCashier(mainScreen()->tripTradeController(), "back on the form");
    });

    step("messaging-after-a-lapse", [&] {
        lapsed = lapse();
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kMessagingIndex));
        ASSERT_TRUE(waitUntil([&] { return QDHolloUser::currentUser()->isLogined(); })) << "messaging logged in";
        EXPECT_FALSE(loginPanel());
    });
    step("contacts-offer-their-reload", [&] {
        auto tabs = onMainScreen<QDXQVContactsTabController>();
        ASSERT_TRUE(tabs && tabs->contactsButton());
        // Messaging's own log-in may have met the lapse and renewed the session meanwhile: the
        // session lapses again here, so that the contacts' call is the one that meets it.
        ASSERT_TRUE(waitUntil([] { return !QDSession::isReactivating(); }));
        lapsed = lapse();
        ASSERT_TRUE(tapView(tabs->contactsButton()));
        ASSERT_TRUE(renewedAfter(lapsed)) << "the contacts' refusal renews the login";
        EXPECT_GE(gatewayCallsWith("kapi.qv.login", lapsed), 1u);
        ASSERT_TRUE(waitForText("状态异常"));
        ASSERT_TRUE(waitForText("点击刷新")) << "the contacts offer their reload";
        EXPECT_FALSE(loginPanel());
    });
    step("contacts-reloaded", [&] {
        ASSERT_TRUE(tap("点击刷新"));
        ASSERT_TRUE(waitForText("市场卖家")) << "the contacts' groups, the marketplace's sellers among them";
        EXPECT_FALSE(showsText("状态异常"));
        EXPECT_FALSE(loginPanel());
    });
    searchFor(kLapseChatKeyword, kLapseChatItemTitle);
    step("chat-goes-on", [&] {
        ASSERT_TRUE(tap(kLapseChatItemTitle));
        ASSERT_TRUE(waitUntil([&] { return itemPageWithChatIcon() != nullptr; })) << "the item page with its icons";
        ASSERT_TRUE(openChatFromItemPage());
        ASSERT_TRUE(waitUntil([] { return QDHolloUser::currentUser()->isLogined(); })) << "messaging logged in";
        ASSERT_TRUE(waitForText(kLapseSeller)) << "the seller's nick in the chat's header";
        // The panel unfolds over the item page: the input takes touches once it has.
        ASSERT_TRUE(waitUntil([&] { return chatInputTakesTouches(); })) << "the chat panel unfolded";
        ASSERT_TRUE(sendInChat(kLapseAsked));
        ASSERT_TRUE(waitForText(sellerAnswerTo(kLapseSeller, kLapseAsked))) << "the seller's answer";
        EXPECT_EQ(sentBy(kBuyer, "text").size(), 1u);
        EXPECT_FALSE(loginPanel());
        EXPECT_TRUE(VOX::isLoggedIn());
    });
}
