// The first purchase of a new user: "tester", who has no address in a fresh marketplace, logs in
// from My information (the address row reads "无" and offers the new-address form), finds an item
// and buys it at once. The order form cannot be built without an address: its overlay says so and
// offers a new address.
// The buyer fills in the new-address form there, with the region chosen on its picker; the
// order form comes back with that address, the order is confirmed and paid at the cashier,
// whose result page tells the way back: a right swipe over it leaves the cashier.
#include "RoadTest.h"
#include "RoadFinders.h"

#include <string>

#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDXScreens/Account/QDXAddNewAddressViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXKapiItemBuyController.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIKeyboard.h"

namespace {

constexpr const char* kNewUser = "tester";
constexpr const char* kNewUserPassword = "tester99";
constexpr const char* kFirstKeyword = "皮鞋";
constexpr const char* kFirstItem = "1000000555";
constexpr const char* kFirstTitle = "精选皮鞋 男鞋3号";  // ¥69.00, no SKUs, free post
constexpr const char* kNoAddressMessage = "您还没有收货地址，请先新建收货地址";
constexpr const char* kNewAddressButton = "新建收货地址";
constexpr const char* kFirstReceiver = "张新";
constexpr const char* kFirstMobile = "13912345678";
constexpr const char* kFirstPost = "310002";
constexpr const char* kFirstStreet = "河坊街 12 号";
constexpr const char* kFirstProvince = "浙江省";
constexpr const char* kFirstRegion = "浙江省杭州市上城区";
constexpr const char* kFirstFormMethod = "kapi.trade.queryTradeBuy";
constexpr const char* kFirstCreateAddressMethod = "com.quenda.kapi.deliver.createAddress";

class FirstPurchaseRoad : public road_test::RoadTest {
protected:
    // It pays at the web cashier.
    FirstPurchaseRoad() { paysAtWebCashier = true; }
};

}  // namespace

TEST_F(FirstPurchaseRoad, ANewUserWithoutAddressAddsOneFromTheOrderFormAndPays) {
    setRoad("first-purchase");
    startUp();
    closeNotice();
    if (!logInFromToolbar(QDXMainViewController::kMyInfoIndex, kNewUser, kNewUserPassword)) return;
    step("my-information", [&] {
        ASSERT_TRUE(waitForText("收货地址")) << "the address row";
        ASSERT_TRUE(waitForText("无")) << "no address yet";
    });
    step("address-row", [&] {
        // The row offers the new-address form; the buyer first looks for something to buy.
        ASSERT_TRUE(tap("无"));
        ASSERT_TRUE(waitForText("收件人姓名:")) << "the new-address form";
    });
    searchFor(kFirstKeyword, kFirstTitle);
    step("open-item", [&] {
        ASSERT_TRUE(tap(kFirstTitle));
        ASSERT_TRUE(waitUntil([&] {
            auto page = onMainScreen<QDXItemDetailTabBarController>();
            return page && page->itemId() == kFirstItem;
        }));
        ASSERT_TRUE(waitForText("立即购买"));
    });
    step("buy-now", [&] {
        ASSERT_TRUE(tap("立即购买"));
        ASSERT_TRUE(waitForText(QDXKapiItemBuyController::kConfirmTitle)) << "the buy panel (logged in already)";
    });
    step("no-address", [&] {
        ASSERT_TRUE(tap(QDXKapiItemBuyController::kConfirmTitle));
        ASSERT_TRUE(waitForText(kNoAddressMessage)) << "the server's reason over the order form";
        EXPECT_TRUE(waitForText(kNewAddressButton)) << "the way on";
        EXPECT_FALSE(showsText("确认订单")) << "no order without an address";
        EXPECT_FALSE(gatewayCalls(kFirstFormMethod).empty());
    });
    step("new-address-form", [&] {
        ASSERT_TRUE(tap(kNewAddressButton));
        ASSERT_TRUE(waitUntil([&] { return onMainScreen<QDXAddNewAddressViewController>() != nullptr; }));
        ASSERT_TRUE(waitForText("收件人姓名:"));
    });
    step("fill-address", [&] {
        ASSERT_TRUE(typeInto("姓名", kFirstReceiver));
        ASSERT_TRUE(typeInto("手机号码", kFirstMobile));
        ASSERT_TRUE(typeInto("邮政编码", kFirstPost));
        // The keyboard covers the last field: its "next" key goes on to it.
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressReturnKey());
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText(kFirstStreet));
        EXPECT_TRUE(showsText(kFirstStreet));
        ASSERT_TRUE(tap("所在地区:")) << "the region row puts the keyboard away";
        EXPECT_TRUE(waitUntil([] { return !UIKeyboard::sharedKeyboard()->isVisible(); }));
    });
    step("choose-region", [&] {
        ASSERT_TRUE(waitForText(kFirstProvince)) << "the provinces on the picker";
        ASSERT_TRUE(tap(kFirstProvince));
        ASSERT_TRUE(waitForText(kFirstRegion)) << "the province, its first city and district";
    });
    step("save-address", [&] {
        ASSERT_TRUE(tap(QDXAddNewAddressViewController::kSaveTitle));
        ASSERT_TRUE(waitUntil([&] { return !gatewayCalls(kFirstCreateAddressMethod).empty(); }));
        const std::string sent = gatewayCalls(kFirstCreateAddressMethod)[0]["data"];
        EXPECT_NE(sent.find(kFirstReceiver), std::string::npos) << sent;
        EXPECT_NE(sent.find("\"divisionCode\":\"330102\""), std::string::npos) << sent;
        // The form goes and the order form loads again, now with the address.
        ASSERT_TRUE(waitForText("确认订单")) << "the order form";
        EXPECT_TRUE(waitForText(std::string(kFirstReceiver) + " " + kFirstRegion + " " + kFirstStreet));
        EXPECT_TRUE(showsText(kFirstTitle));
    });
    step("confirm-and-cashier", [&] {
        ASSERT_TRUE(tap("确认订单"));
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("收银台"); })) << "the web cashier";
        EXPECT_TRUE(road_test::webPageShows(kFirstTitle));
        EXPECT_TRUE(road_test::webPageShows("应付 ¥69.00"));
        EXPECT_TRUE(waitUntil(road_test::cashierAmountDrawn())) << "the fix script's amount, drawn";
    });
    step("cashier-pays", [&] {
        ASSERT_TRUE(tap("确认付款"));
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("付款成功"); })) << "the cashier's answer";
        EXPECT_TRUE(road_test::webPageShows(LocalMarketplace::kCashierWayBack)) << "the way back told";
    });
    step("cashier-back", [&] {
        swipeBackFromTheCashier(mainScreen()->tradeStepNavigationController(), "back in the application");
    });
}
