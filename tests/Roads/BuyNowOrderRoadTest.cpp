// The buy-now order road: the buyer, with an address kept, finds an item with SKUs by a
// search, buys it at once from its page (the login gate asks for the login first), chooses
// its SKU and two units on the buy panel, and confirms; the server's order form opens with
// its typed nodes. The buyer picks EMS for the delivery, switches a paid service on, leaves a
// message to the seller and confirms the order; the payment hand-off opens the web cashier
// for it. Left unpaid and confirmed again, the form pays for the same order; paid and
// confirmed again, it says the order is paid and opens the bought trades, no cashier; a
// logout closes it, with the item's page and the query it was found by.
#include "RoadTest.h"
#include "RoadFinders.h"

#include <string>

#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Views/QDXErrorUtility.h"
#include "Libraries/QDUI/Views/QDNumberStepper.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDXScreens/Account/QDXUserInfoViewController.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXKapiItemBuyController.h"
#include "Libraries/QDXScreens/Order/Screen/QDXCreateOrderViewController.h"
#include "Libraries/QDXScreens/Order/QDCheckButtonTableViewCell.h"
#include "Libraries/QDXScreens/Search/QDXSearchBar.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITextField.h"

namespace {

constexpr const char* kBuyNowKeyword = "连衣裙";
constexpr const char* kBuyNowItem = "1000000037";
constexpr const char* kBuyNowTitle = "简约连衣裙 女装1号";
constexpr const char* kBuyNowColor = "米白";
constexpr const char* kBuyNowSize = "S";
constexpr const char* kBuyNowSku = "10000000370";  // 米白, S: ¥59.00, 17 in stock
constexpr const char* kBuyNowReceiver = "李小红";
constexpr const char* kBuyNowStreet = "教工路 18 号";
constexpr const char* kBuyNowMemo = "请周末送达";
constexpr const char* kBuyNowMemoPlaceholder = "选填，可告诉卖家您的特殊要求";
constexpr const char* kBuyNowService = "退货运费险(1.00元)";
constexpr const char* kFormMethod = "kapi.trade.queryTradeBuy";
constexpr const char* kCreateMethod = "kapi.trade.createTradeOrder";

class BuyNowOrderRoad : public road_test::RoadTest {
protected:
    // It pays at the web cashier.
    BuyNowOrderRoad() { paysAtWebCashier = true; }
    std::string addressId;

    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        auto address = market->keepAddress(kBuyer, kBuyNowReceiver, kBuyNowStreet);
        ASSERT_TRUE(address) << address.error()->localizedDescription();
        addressId = *address;
    }

    // Two steps: a toolbar entry while the cashier shows asks before the payment is left, and
    // "确定" leaves it.
    void leaveCashierBy(int32_t entry, const std::string& name) {
        step(name, [&] {
            ASSERT_TRUE(tapToolbarEntry(entry));
            ASSERT_TRUE(waitForText(QDXCoinwellUtility::kLeaveQuestion));
            ASSERT_TRUE(tapView(buttonAboveCaption("确定")));
            ASSERT_TRUE(waitUntil([] { return !QDXCoinwellUtility::isInCoinwelling(); })) << "the cashier closes";
            EXPECT_TRUE(waitUntil([] { return !road_test::shownWebView(); }));
        });
    }

    // The switch row whose name shows the text.
    std::shared_ptr<QDCheckButtonTableViewCell> serviceRow(const std::string& name) const {
        for (auto view = findText(name); view; view = view->superview())
            if (auto row = std::dynamic_pointer_cast<QDCheckButtonTableViewCell>(view)) return row;
        return nullptr;
    }
};

// The same buyer while every answer to an order's creation is a redirect to its own address.
class RedirectedOrderRoad : public BuyNowOrderRoad {
protected:
    void adjustMarketplaceOptions(LocalMarketplace::Options& options) override {
        options.damageRate = 1;
        options.damageOnly = "redirect-self";
        options.damageOn = kCreateMethod;
    }
};

}  // namespace

TEST_F(BuyNowOrderRoad, ItemBuyFillsTheOrderFormAndHandsOffPayment) {
    setRoad("buy-now-order");
    startUp();
    closeNotice();
    searchFor(kBuyNowKeyword, kBuyNowTitle);
    step("open-item", [&] {
        ASSERT_TRUE(tap(kBuyNowTitle));
        ASSERT_TRUE(waitUntil([&] {
            auto page = onMainScreen<QDXItemDetailTabBarController>();
            return page && page->itemId() == kBuyNowItem;
        }));
        ASSERT_TRUE(waitForText("立即购买"));
    });
    step("buy-now-gate", [&] {
        ASSERT_TRUE(tap("立即购买"));
        ASSERT_TRUE(waitForText(kLoginButtonTitle)) << "the login screen";
    });
    step("log-in", [&] {
        logInOnLoginScreen();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitForText(QDXKapiItemBuyController::kBuyCountTitle)) << "the buy panel, once logged in";
        EXPECT_TRUE(showsText(QDXKapiItemBuyController::kConfirmTitle));
        EXPECT_TRUE(showsText("(库存65件)")) << "the item's stock before a SKU is chosen: its SKUs' together";
    });
    step("choose-sku", [&] {
        ASSERT_TRUE(tap(kBuyNowColor));
        ASSERT_TRUE(tap(kBuyNowSize));
        EXPECT_TRUE(waitForText("(库存17件)")) << "the chosen SKU's stock";
    });
    step("two-units", [&] {
        auto panel = onMainScreen<QDXKapiItemBuyController>();
        ASSERT_TRUE(panel && panel->buyNumberStepper());
        auto stepper = panel->buyNumberStepper();
        ASSERT_EQ(stepper->numField()->text(), "1");
        ASSERT_TRUE(tapView(stepper->increaseButton())) << "the stepper's plus";
        EXPECT_EQ(stepper->numField()->text(), "2");
    });
    step("order-form", [&] {
        ASSERT_TRUE(tap(QDXKapiItemBuyController::kConfirmTitle));
        ASSERT_TRUE(waitForText("确认订单")) << "the order form";
        auto asked = gatewayCalls(kFormMethod);
        ASSERT_FALSE(asked.empty());
        EXPECT_TRUE(road_test::callDataHas(asked.back()["data"], "itemId", kBuyNowItem)) << asked.back()["data"];
        EXPECT_TRUE(road_test::callDataHas(asked.back()["data"], "skuId", kBuyNowSku)) << asked.back()["data"];
        EXPECT_TRUE(road_test::callDataHas(asked.back()["data"], "quantity", "2")) << asked.back()["data"];
        EXPECT_TRUE(waitForText(kBuyNowTitle));
        EXPECT_TRUE(showsText("2件")) << "the quantity";
        EXPECT_TRUE(showsText("¥124.00")) << "two units at ¥59.00 and the first delivery's ¥6.00";
        EXPECT_TRUE(showsText(std::string(kBuyNowReceiver) + " 浙江省杭州市西湖区 " + kBuyNowStreet)) << "the address";
        EXPECT_TRUE(showsText("快递:6.00元")) << "the delivery chosen first";
        EXPECT_TRUE(showsText("网上支付")) << "the payment radio node";
        EXPECT_TRUE(showsText(kBuyNowMemoPlaceholder)) << "the message input node";
        EXPECT_TRUE(showsText(kBuyNowService)) << "the paid service's switch node";
    });
    step("delivery-modes", [&] {
        ASSERT_TRUE(tap("快递:6.00元"));
        ASSERT_TRUE(waitForText("EMS:16.00")) << "the delivery modes";
        EXPECT_TRUE(showsText("快递:6.00"));
    });
    step("pick-ems", [&] {
        ASSERT_TRUE(tap("EMS:16.00"));
        ASSERT_TRUE(waitForText("EMS:16.00元")) << "the order's delivery is EMS";
        EXPECT_TRUE(waitForText("¥134.00")) << "the total with EMS";
    });
    step("return-insurance", [&] {
        // The switch node's row: its name and the switch beside it.
        auto row = serviceRow(kBuyNowService);
        ASSERT_TRUE(row && row->checkBtn()) << "the paid service's switch row";
        EXPECT_FALSE(row->checkBtn()->isOn()) << "off at first";
        ASSERT_TRUE(tapView(row->checkBtn()));
        EXPECT_TRUE(waitForText("¥135.00")) << "the total with the service";
        row = serviceRow(kBuyNowService);
        ASSERT_TRUE(row && row->checkBtn());
        EXPECT_TRUE(row->checkBtn()->isOn());
    });
    step("message-to-seller", [&] {
        ASSERT_TRUE(typeInto(kBuyNowMemoPlaceholder, kBuyNowMemo));
        // The return key puts the keyboard away, which covered the confirm button.
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressReturnKey());
        EXPECT_TRUE(waitUntil([] { return !UIKeyboard::sharedKeyboard()->isVisible(); }));
        EXPECT_TRUE(showsText(kBuyNowMemo));
    });
    step("confirm-and-cashier", [&] {
        ASSERT_TRUE(tap("确认订单"));
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("收银台"); })) << "the web cashier";
        auto created = gatewayCalls(kCreateMethod);
        ASSERT_EQ(created.size(), 1u);
        const std::string& sent = created[0]["data"];
        EXPECT_TRUE(road_test::callDataHas(sent, "itemId", kBuyNowItem)) << sent;
        EXPECT_TRUE(road_test::callDataHas(sent, "skuId", kBuyNowSku)) << sent;
        EXPECT_TRUE(road_test::callDataHas(sent, "quantity", "2")) << sent;
        EXPECT_TRUE(road_test::callDataHas(sent, "shipping", "3")) << "EMS: " << sent;
        EXPECT_TRUE(road_test::callDataHas(sent, "addressId", addressId)) << sent;
        EXPECT_TRUE(road_test::callDataHas(sent, "payType", "1")) << sent;
        EXPECT_TRUE(road_test::callDataHas(sent, "memo", kBuyNowMemo)) << sent;
        EXPECT_TRUE(road_test::callDataHas(sent, "returnPostInsurance", "1")) << "the service switched on: " << sent;
        EXPECT_EQ(created[0]["sign"].size(), 32u) << "signed";
        EXPECT_TRUE(road_test::webPageShows(kBuyNowTitle));
        EXPECT_TRUE(road_test::webPageShows("应付 ¥135.00")) << "the cashier asks what the form showed";
        EXPECT_TRUE(waitUntil(road_test::cashierAmountDrawn())) << "the fix script's amount, drawn";
    });
    // The buyer leaves the cashier unpaid by a toolbar icon and comes back to the form.
    leaveCashierBy(QDXMainViewController::kHomeIndex, "leave-cashier");
    step("back-to-the-form", [&] {
        // The search bar shows the search made; a tap goes back to its results and the item's page.
        ASSERT_TRUE(tap(kBuyNowKeyword));
        ASSERT_TRUE(waitForText("确认订单")) << "the form, still on the item's page";
    });
    step("confirm-again-pays-the-same-order", [&] {
        ASSERT_TRUE(tap("确认订单"));
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("收银台"); })) << "the web cashier";
        EXPECT_EQ(gatewayCalls(kCreateMethod).size(), 1u) << "the order is not created twice";
        EXPECT_TRUE(road_test::webPageShows("应付 ¥135.00")) << "the same order's payment";
        EXPECT_TRUE(waitUntil(road_test::cashierAmountDrawn())) << "the fix script's amount, drawn";
    });
    step("pay-the-order", [&] {
        ASSERT_TRUE(tap("确认付款"));
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("付款成功"); })) << "the cashier's answer";
    });
    leaveCashierBy(QDXMainViewController::kHomeIndex, "leave-the-paid-cashier");
    step("back-to-the-paid-form", [&] {
        ASSERT_TRUE(tap(kBuyNowKeyword));
        ASSERT_TRUE(waitForText("确认订单")) << "the form, still on the item's page";
    });
    step("confirm-a-paid-order", [&] {
        const size_t cashierPages = requestsTo(LocalMarketplace::Host::Web).size();
        ASSERT_TRUE(tap("确认订单"));
        ASSERT_TRUE(waitForText(QDXCreateOrderViewController::kPaidMessage)) << "the form says the order is paid";
        EXPECT_FALSE(road_test::shownWebView()) << "no cashier for a paid order";
        EXPECT_FALSE(QDXCoinwellUtility::isInCoinwelling());
        EXPECT_EQ(gatewayCalls(kCreateMethod).size(), 1u) << "still one order";
        EXPECT_FALSE(openPlatformCalls(QDXCreateOrderViewController::kTradeStateMethod).empty());
        for (size_t i = cashierPages; i < requestsTo(LocalMarketplace::Host::Web).size(); ++i)
            EXPECT_EQ(requestsTo(LocalMarketplace::Host::Web)[i].path.find("pay"), std::string::npos)
                << requestsTo(LocalMarketplace::Host::Web)[i].path;
        ASSERT_TRUE(tap(QDXCreateOrderViewController::kPaidButton));
        EXPECT_TRUE(waitUntil([&] { return !showsText(QDXCreateOrderViewController::kPaidMessage); }));
    });
    // Logging out closes the form that shows the buyer's address.
    step("leave-for-my-information", [&] { ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kMyInfoIndex)); });
    step("log-out", [&] {
        ASSERT_NO_FATAL_FAILURE(logOutOnMyInformation());
    });
    // The next user finds neither the buyer's query nor the pages opened under it: the same
    // search again shows the results at their root.
    step("form-closed", [&] {
        EXPECT_EQ(mainScreen()->searchBar()->searchedString(), "") << "the buyer's query is gone";
        EXPECT_FALSE(showsText(kBuyNowKeyword)) << "no searched look";
        ASSERT_TRUE(typeInto(QDXSearchBar::kItemPlaceholder, kBuyNowKeyword));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressReturnKey());
        ASSERT_TRUE(waitForText(kBuyNowTitle)) << "the results";
        EXPECT_FALSE(showsText("立即购买")) << "the item's page is closed";
        EXPECT_FALSE(showsText("确认订单")) << "the order form is closed";
        EXPECT_FALSE(showsText(std::string(kBuyNowReceiver) + " 浙江省杭州市西湖区 " + kBuyNowStreet))
            << "no address of the buyer's on screen";
    });
}

// One tap makes one order even when the marketplace answers the order with a redirect to
// itself: the client sends it once, says in words that it failed, and the buyer opens the
// payment of the one order the marketplace holds from the trades waiting for payment, pays it
// once and finds it shipped, none left to pay.
TEST_F(RedirectedOrderRoad, OneTapMakesOneOrderUnderARedirectAndItIsPaidFromTheTrades) {
    setRoad("redirected-order");
    startUp();
    closeNotice();
    searchFor(kBuyNowKeyword, kBuyNowTitle);
    step("open-item", [&] {
        ASSERT_TRUE(tap(kBuyNowTitle));
        ASSERT_TRUE(waitForText("立即购买"));
    });
    step("buy-now-gate", [&] {
        ASSERT_TRUE(tap("立即购买"));
        ASSERT_TRUE(waitForText(kLoginButtonTitle)) << "the login screen";
    });
    step("log-in", [&] {
        logInOnLoginScreen();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitForText(QDXKapiItemBuyController::kConfirmTitle)) << "the buy panel, once logged in";
    });
    step("choose-sku", [&] {
        ASSERT_TRUE(tap(kBuyNowColor));
        ASSERT_TRUE(tap(kBuyNowSize));
        EXPECT_TRUE(waitForText("(库存17件)"));
    });
    step("order-form", [&] {
        ASSERT_TRUE(tap(QDXKapiItemBuyController::kConfirmTitle));
        ASSERT_TRUE(waitForText("确认订单")) << "the order form";
    });
    step("one-tap-one-order", [&] {
        ASSERT_TRUE(tap("确认订单"));
        ASSERT_TRUE(waitForText(QDXErrorUtility::kNetworkErrorPrompt)) << "the failure, in words";
        EXPECT_FALSE(showsText("HTTPRequest failed"));
        EXPECT_EQ(gatewayCalls(kCreateMethod).size(), 1u) << "one tap, one order request";
        EXPECT_EQ(market->damageLog().size(), 1u) << "one redirect answered";
        EXPECT_FALSE(road_test::shownWebView()) << "no cashier for an order the client never heard of";
    });
    step("the-order-waits-for-payment", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText(kBuyNowTitle)) << "the one order the marketplace holds";
        ASSERT_TRUE(waitForText("付款"));
    });
    step("pay-the-order", [&] {
        ASSERT_TRUE(tap("付款"));
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("收银台"); })) << "the web cashier";
        EXPECT_TRUE(road_test::webPageShows(kBuyNowTitle));
        EXPECT_TRUE(waitUntil(road_test::cashierAmountDrawn()));
        EXPECT_EQ(gatewayCalls(kCreateMethod).size(), 1u) << "still one order";
    });
    // The trades lists asked after the payment.
    size_t listsBeforeLeaving = 0;
    step("paid", [&] {
        ASSERT_TRUE(tap("确认付款"));
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("付款成功"); })) << "the cashier's answer";
        size_t payments = 0;
        for (const TestHTTPRequest& r : requestsTo(LocalMarketplace::Host::Web))
            if (r.path == "/w/pay_submit.do") ++payments;
        EXPECT_EQ(payments, 1u) << "one payment";
        EXPECT_EQ(gatewayCalls(kCreateMethod).size(), 1u) << "of the one order";
        listsBeforeLeaving = openPlatformCalls("quenda.trades.bought.get").size();
    });
    leaveCashierBy(QDXMainViewController::kTradeIndex, "leave-the-paid-cashier");
    step("the-one-order-is-paid", [&] {
        ASSERT_TRUE(waitForText("等待买家收货"));
        ASSERT_TRUE(tap("等待买家收货"));
        ASSERT_TRUE(waitForText(kBuyNowTitle)) << "paid and shipped at once";
        // The trades waiting for payment were asked again once the cashier closed: none left.
        ASSERT_TRUE(waitUntil([&] {
            auto calls = openPlatformCalls("quenda.trades.bought.get");
            for (size_t i = listsBeforeLeaving; i < calls.size(); ++i)
                if (calls[i]["status"] == "WAIT_BUYER_PAY") return true;
            return false;
        })) << "the list waiting for payment, reloaded";
        ASSERT_TRUE(tap("等待买家付款"));
        EXPECT_TRUE(waitUntil([&] { return !showsText(kBuyNowTitle); })) << "nothing left to pay";
        EXPECT_EQ(gatewayCalls(kCreateMethod).size(), 1u) << "one order in all";
        EXPECT_EQ(market->damageLog().size(), 1u) << "the one redirect";
    });
}
