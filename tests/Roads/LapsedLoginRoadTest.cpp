// The lapsed-login road: demo, logged in with an order on its way, a line in his cart and a
// flight order form on its way, has his login lapse again and again while the app runs (the
// marketplace ends his sessions and keeps his auto-login token, as a server whose sessions time
// out). Each time the call that meets the lapse is refused as expired, the silent log-in renews
// the session without a login panel and the call goes once more on the new session, so the
// person's tap goes through with no error shown: the flight's kept passengers, 交易管理's ↻, the
// cart's first load, its + and 确认购买 (one order), the flight's 提交订单 (one order), 我的信息,
// messaging's contacts, an item page's ♡; and a chat with a seller goes on. No login panel
// shows anywhere on the way.
#include "ChatRoadTest.h"
#include "RoadFinders.h"

#include "Libraries/QDHollo/Tab/QDXQVContactsTabController.h"
#include "Libraries/QDHollo/User/QDHolloUser.h"
#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDShell/QDXLoginViewController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Views/QDSegmentActionControl.h"
#include "Libraries/QDUI/Views/QDUserRefreshButton.h"
#include "Libraries/QDXScreens/Account/QDXUserInfoViewController.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailHeaderView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarController.h"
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
constexpr const char* kLapseFlightRefusal = "您的登录已过期，请重新登录后再试";
constexpr const char* kLapseRefreshFailed = "刷新失败，请稍后重试";
constexpr const char* kLapseKitLoginRefusal = "登录信息已过期，请重新登录后再付款。";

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
        auto address = market->keepAddress(kBuyer, "张三", "文三路 1 号");
        ASSERT_TRUE(address) << address.error()->localizedDescription();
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
    // No refusal, no lapse and no login panel shown.
    void nothingRefusedShown() const {
        EXPECT_FALSE(loginPanel()) << "no login panel";
        for (const char* refusal : {kLapseFlightRefusal, kLapseRefreshFailed, KAPIRequest::kSessionExpiredMessage,
                                    "状态异常", "更新数量失败", "购买失败，请稍后重试", "出错"})
            EXPECT_FALSE(showsText(refusal)) << refusal;
    }
    // The trades list's ↻ on screen.
    std::shared_ptr<QDUserRefreshButton> shownRefreshButton() const {
        auto shown = road_test::shownViewsOnScreen<QDUserRefreshButton>();
        return shown.empty() ? nullptr : shown.front();
    }
};

// The same lapses where orders are handed to the payment kit: the order of a buy at once
// meets the lapse and goes once more (one order), the kit starts on the renewed login, and
// 付款 of it from 交易管理 after another lapse opens the kit's cashier, its first start refused
// for the lapsed login and started once more on the renewed one.
class LapsedKitRoad : public LapsedLoginRoad {
protected:
    LapsedKitRoad() { paysAtWebCashier = false; }
    // Leaves the kit's cashier by the toolbar's trades entry and its question.
    void leaveTheCashier() {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText(QDXCoinwellUtility::kLeaveQuestion));
        ASSERT_TRUE(tapView(buttonAboveCaption("确定")));
        ASSERT_TRUE(waitUntil([] { return !QDXCoinwellUtility::isInCoinwelling(); })) << "the cashier closes";
    }
};

constexpr const char* kLapseKitKeyword = "皮鞋";
constexpr const char* kLapseKitTitle = "精选皮鞋 男鞋3号";
constexpr const char* kLapseKitPayPassword = "135790";  // demo's, Catalogue.json

}  // namespace

TEST_F(LapsedKitRoad, ALapseTheSilentLogInMendsNeverCostsAPayment) {
    setRoad("lapsed-login-mended-kit");
    startUp();
    closeNotice();
    if (!searchFor(kLapseKitKeyword, kLapseKitTitle)) return;
    step("order-form", [&] {
        buyNowLoggingInToTheOrderForm(kLapseKitTitle);
    });
    std::string lapsed;
    step("order-after-a-lapse", [&] {
        lapsed = lapse();
        ASSERT_TRUE(tap("确认订单"));
        ASSERT_TRUE(renewedAfter(lapsed));
        ASSERT_TRUE(waitForText("立即认证")) << "the kit's identity check, on the renewed login";
        EXPECT_EQ(gatewayCallsWith("kapi.trade.createTradeOrder", lapsed), 1u) << "the refused order";
        EXPECT_EQ(gatewayCallsWith("kapi.trade.createTradeOrder", VOX::wapSID()), 1u) << "one order made";
        EXPECT_FALSE(showsText(kLapseKitLoginRefusal));
        nothingRefusedShown();
    });
    step("identity-passed", [&] {
        ASSERT_TRUE(typeInto("支付密码", kLapseKitPayPassword));
        ASSERT_TRUE(typeInto("短信校验码", LocalMarketplace::kPaymentSMSCode));
        ASSERT_TRUE(tap("立即认证"));
        ASSERT_TRUE(waitForText("免输密码支付")) << "the small-amount setting";
        ASSERT_TRUE(tap("确定"));
        ASSERT_TRUE(waitForText("确认付款")) << "the kit's cashier";
    });
    step("cashier-left", [&] { leaveTheCashier(); });
    step("pay-after-a-lapse", [&] {
        ASSERT_TRUE(waitForText(kLapseKitTitle)) << "the order waiting for payment";
        ASSERT_TRUE(waitForText("付款"));
        lapsed = lapse();
        ASSERT_TRUE(tap("付款"));
        ASSERT_TRUE(renewedAfter(lapsed)) << "the kit's refusal renews the login";
        ASSERT_TRUE(waitForText("确认付款")) << "the kit's cashier, started on the renewed login";
        EXPECT_FALSE(showsText(kLapseKitLoginRefusal));
        nothingRefusedShown();
    });
    step("paid-cashier-left", [&] { leaveTheCashier(); });
}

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
    // A flight order form, which he fills in and leaves for later.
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

    std::string lapsed;
    step("flight-passengers-after-a-lapse", [&] {
        lapsed = lapse();
        ASSERT_TRUE(tap("选择登机人"));
        ASSERT_TRUE(renewedAfter(lapsed)) << "renewed without asking";
        ASSERT_TRUE(waitForText(kLapsePassenger)) << "the kept passenger, on the renewed login";
        EXPECT_EQ(flightCallsWith("/api/ticket/passengers", lapsed), 1u) << "the refused call";
        EXPECT_EQ(flightCallsWith("/api/ticket/passengers", VOX::wapSID()), 1u) << "sent once more";
        nothingRefusedShown();
    });
    step("flight-passenger-and-contact", [&] {
        ASSERT_TRUE(tap(kLapsePassenger));
        ASSERT_TRUE(tap("确 定"));
        ASSERT_TRUE(waitForText(kLapsePassengerID)) << "back on the form";
        ASSERT_TRUE(typeInto("请输入联系人姓名", "李四"));
        ASSERT_TRUE(typeInto("请输入联系人电话", "13800000000"));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressDismissKey());
    });

    step("trades-refresh-after-a-lapse", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText(kLapseShippedTitle));
        const std::string lapsedSession = VOX::session();
        lapsed = lapse();
        ASSERT_TRUE(tapView(shownRefreshButton()));
        ASSERT_TRUE(renewedAfter(lapsed)) << "renewed without asking";
        EXPECT_EQ(openPlatformCallsWith("quenda.trades.bought.get", lapsedSession), 1u) << "the ↻ met the lapse";
        ASSERT_TRUE(waitUntil([&] { return openPlatformCallsWith("quenda.trades.bought.get", VOX::session()) == 1; }))
            << "and went once more on the new session";
        ASSERT_TRUE(waitUntil([&] { return shownRefreshButton() != nullptr; }));
        ASSERT_TRUE(waitForText(kLapseShippedTitle)) << "his trade";
        nothingRefusedShown();
    });

    step("cart-after-a-lapse", [&] {
        lapsed = lapse();
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kCartIndex));
        ASSERT_TRUE(renewedAfter(lapsed)) << "the cart's refusal renews the login";
        EXPECT_EQ(gatewayCallsWith("com.quenda.kapi.cart.queryCartList", lapsed), 1u);
        ASSERT_TRUE(waitForText(kLapseCartTitle)) << "his line in the cart, at once";
        ASSERT_TRUE(waitForText("1件"));
        nothingRefusedShown();
        EXPECT_FALSE(showsText("重新刷新"));
    });
    step("cart-one-more-after-a-lapse", [&] {
        lapsed = lapse();
        ASSERT_TRUE(tapView(stepperButton("1", true)));
        ASSERT_TRUE(renewedAfter(lapsed));
        ASSERT_TRUE(waitForText("2件")) << "the count the marketplace answered";
        EXPECT_EQ(gatewayCallsWith("com.quenda.kapi.cart.updateCartCount", lapsed), 1u) << "the refused call";
        EXPECT_EQ(gatewayCallsWith("com.quenda.kapi.cart.updateCartCount", VOX::wapSID()), 1u) << "sent once more";
        nothingRefusedShown();
    });
    step("cart-purchase-after-a-lapse", [&] {
        ASSERT_TRUE(tap("结   算"));
        ASSERT_TRUE(waitForText("确认购买")) << "the order confirmation";
        ASSERT_TRUE(waitForText(kLapseCartTitle));
        lapsed = lapse();
        ASSERT_TRUE(tap("确认购买"));
        ASSERT_TRUE(renewedAfter(lapsed));
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("收银台"); })) << "the web cashier";
        EXPECT_EQ(gatewayCallsWith("com.quenda.kapi.cart.createCartOrder", lapsed), 1u) << "the refused order";
        EXPECT_EQ(gatewayCallsWith("com.quenda.kapi.cart.createCartOrder", VOX::wapSID()), 1u) << "one order made";
        nothingRefusedShown();
    });
    step("cart-cashier-left", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText(QDXCoinwellUtility::kLeaveQuestion));
        ASSERT_TRUE(tapView(buttonAboveCaption("确定")));
        ASSERT_TRUE(waitUntil([] { return !QDXCoinwellUtility::isInCoinwelling(); })) << "the cashier closes";
    });

    step("flight-order-after-a-lapse", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
        ASSERT_TRUE(waitForText("提交订单")) << "the form he left";
        EXPECT_TRUE(showsText(kLapsePassengerID));
        lapsed = lapse();
        ASSERT_TRUE(tap("提交订单"));
        ASSERT_TRUE(renewedAfter(lapsed));
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("收银台"); })) << "the cashier";
        EXPECT_EQ(flightCallsWith("/api/ticket/order/submit", lapsed), 1u) << "the refused order";
        EXPECT_EQ(flightCallsWith("/api/ticket/order/submit", VOX::wapSID()), 1u) << "one order made";
        nothingRefusedShown();
    });
    step("flight-cashier-back", [&] {
        swipeBackFromTheCashier(mainScreen()->tripTradeController(), "back on the form");
    });

    step("my-information-after-a-lapse", [&] {
        lapsed = lapse();
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kMyInfoIndex));
        ASSERT_TRUE(renewedAfter(lapsed));
        ASSERT_TRUE(waitForText(QDXUserInfoViewController::kLogoutTitle)) << "my information";
        ASSERT_TRUE(waitUntil([&] { return onMainScreen<QDXUserInfoViewController>() && !showsText(QDXUserInfoViewController::kNotLoadedText); }))
            << "loaded";
        nothingRefusedShown();
    });

    step("messaging-after-a-lapse", [&] {
        lapsed = lapse();
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kMessagingIndex));
        ASSERT_TRUE(waitUntil([&] { return QDHolloUser::currentUser()->isLogined(); })) << "messaging logged in";
        EXPECT_FALSE(loginPanel());
    });
    step("contacts-after-a-lapse", [&] {
        auto tabs = onMainScreen<QDXQVContactsTabController>();
        ASSERT_TRUE(tabs && tabs->contactsButton());
        // Messaging's own log-in may have met the lapse and renewed the session meanwhile: the
        // session lapses again here, so that the contacts' call is the one that meets it.
        ASSERT_TRUE(waitUntil([] { return !QDSession::isReactivating(); }));
        lapsed = lapse();
        ASSERT_TRUE(tapView(tabs->contactsButton()));
        ASSERT_TRUE(renewedAfter(lapsed)) << "the contacts' refusal renews the login";
        EXPECT_EQ(gatewayCallsWith("kapi.qv.login", lapsed), 1u);
        ASSERT_TRUE(waitForText("市场卖家")) << "the contacts' groups, the marketplace's sellers among them";
        nothingRefusedShown();
    });
    searchFor(kLapseChatKeyword, kLapseChatItemTitle);
    step("item-page", [&] {
        ASSERT_TRUE(tap(kLapseChatItemTitle));
        ASSERT_TRUE(waitUntil([&] { return itemPageWithChatIcon() != nullptr; })) << "the item page with its icons";
    });
    step("favourite-after-a-lapse", [&] {
        auto page = onMainScreen<QDXItemDetailTabBarController>();
        ASSERT_TRUE(page && page->detailHeaderView() && page->detailHeaderView()->actionSegmentControl());
        EXPECT_FALSE(page->detailHeaderView()->isFaved());
        lapsed = lapse();
        auto buttons = page->detailHeaderView()->actionSegmentControl()->buttons();
        ASSERT_TRUE(tapView(buttons[QDXItemDetailHeaderView::kActionFavourite]));
        ASSERT_TRUE(renewedAfter(lapsed));
        EXPECT_TRUE(waitForText("添加收藏成功"));
        EXPECT_TRUE(waitUntil([&] { return page->detailHeaderView()->isFaved(); })) << "the heart fills";
        nothingRefusedShown();
    });
    step("chat-goes-on", [&] {
        ASSERT_TRUE(waitUntil([&] { return !showsText("添加收藏成功"); }));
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
