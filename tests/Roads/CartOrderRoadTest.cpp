// The cart-order road: the buyer, with an item put in the cart before, logs in from the cart
// entry, settles the chosen entry, picks the delivery on the order confirmation and confirms;
// the payment hand-off opens the web cashier on the trades module, and the cashier pays.
#include "RoadFinders.h"
#include "RoadTest.h"

#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

constexpr const char* kCartItem = "1000000111";
constexpr const char* kCartTitle = "新款风衣 女装3号";
constexpr const char* kReceiver = "王小明";
constexpr const char* kReceiverStreet = "文三路 90 号";

class CartOrderRoad : public road_test::RoadTest {
protected:
    std::string cartId, addressId;

    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        // What the buyer had put in the cart, and the address the buyer keeps.
        auto line = market->putInCart(kBuyer, kCartItem, 2);
        ASSERT_TRUE(line) << line.error()->localizedDescription();
        auto address = market->keepAddress(kBuyer, kReceiver, kReceiverStreet);
        ASSERT_TRUE(address) << address.error()->localizedDescription();
        cartId = *line;
        addressId = *address;
    }
};

}  // namespace

TEST_F(CartOrderRoad, SettlePickDeliveryAndPayAtTheCashier) {
    setRoad("cart-order");
    step("start-up", [&] {
        UIApplication::sharedApplication()->simulateBecomeActive();
        ASSERT_TRUE(waitForText("手机数码")) << "the portal from the marketplace";
    });
    if (!logInFromToolbar(QDXMainViewController::kCartIndex)) return;
    step("cart", [&] {
        ASSERT_TRUE(waitForText(kCartTitle)) << "the entry put in the cart before";
        EXPECT_TRUE(waitForText("2件")) << "chosen at once: two units";
        EXPECT_FALSE(gatewayCalls("com.quenda.kapi.cart.queryCartList").empty());
    });
    step("confirm-order", [&] {
        ASSERT_TRUE(tap("结   算"));
        ASSERT_TRUE(waitForText("确认购买")) << "the order confirmation";
        ASSERT_TRUE(waitUntil([&] { return !gatewayCalls("com.quenda.kapi.cart.buildConfirmOrderInfo").empty(); }));
        auto built = gatewayCalls("com.quenda.kapi.cart.buildConfirmOrderInfo");
        EXPECT_NE(built.back()["data"].find(cartId), std::string::npos);
        EXPECT_TRUE(waitForText(kCartTitle));
        EXPECT_TRUE(showsText("快递 0.00 元")) << "the delivery chosen first";
    });
    step("pick-delivery", [&] {
        ASSERT_TRUE(tap("快递 0.00 元"));
        ASSERT_TRUE(waitForText("EMS")) << "the delivery modes";
        ASSERT_TRUE(tap("EMS"));
        ASSERT_TRUE(waitForText("EMS 15.00 元")) << "the order's delivery is EMS";
    });
    step("confirm-and-cashier", [&] {
        ASSERT_TRUE(tap("确认购买"));
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("收银台"); })) << "the web cashier";
        auto created = gatewayCalls("com.quenda.kapi.cart.createCartOrder");
        ASSERT_EQ(created.size(), 1u);
        EXPECT_NE(created[0]["data"].find(cartId), std::string::npos);
        EXPECT_NE(created[0]["data"].find(addressId), std::string::npos);
        EXPECT_EQ(created[0]["sign"].size(), 32u);
        EXPECT_TRUE(road_test::webPageShows(kCartTitle));
    });
    step("cashier-pays", [&] {
        ASSERT_TRUE(payAtCashier());
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("付款成功"); })) << "the cashier's answer";
    });
}
