// The cart-order road: the buyer, with an item put in the cart before, logs in from the cart
// entry, takes one more with the row's stepper, settles the chosen entry, picks the delivery
// on the order confirmation and confirms; the payment hand-off opens the web cashier on the
// trades module, and the cashier pays (the quantity and the delivery picked billed). Leaving it asks first; once left, the waiting-for-payment list
// reloads without the paid order, which now waits for receipt.
#include "RoadFinders.h"
#include "RoadTest.h"

#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartViewController.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Libraries/QDXScreens/Search/QDXFavoriteViewController.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

using road_test::shownWebView;
using road_test::webPageShows;

constexpr const char* kCartItem = "1000000111";
constexpr const char* kCartTitle = "新款风衣 女装3号";
constexpr const char* kReceiver = "王小明";
constexpr const char* kReceiverStreet = "文三路 90 号";
constexpr const char* kTradesToPay = "WAIT_BUYER_PAY";

class CartOrderRoad : public road_test::RoadTest {
protected:
    // It pays at the web cashier.
    CartOrderRoad() { paysAtWebCashier = true; }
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

    // The image button drawn above a caption (the leave question's ✓ over "确定").
    std::shared_ptr<UIView> buttonAbove(const std::string& caption) const {
        auto label = findText(caption);
        if (!label || !label->superview()) return nullptr;
        const CGRect under = label->frame();
        for (auto& view : label->superview()->subviews())
            if (auto button = std::dynamic_pointer_cast<UIButton>(view);
                button && CGRectGetMidX(button->frame()) == CGRectGetMidX(under) &&
                CGRectGetMaxY(button->frame()) <= under.origin.y)
                return button;
        return nullptr;
    }
    // The waiting-for-payment lists the marketplace was asked for.
    size_t tradesToPayAsked() const {
        size_t asked = 0;
        for (auto& call : openPlatformCalls("quenda.trades.bought.get")) asked += call["status"] == kTradesToPay;
        return asked;
    }
};

}  // namespace

TEST_F(CartOrderRoad, OneMoreSettlePickDeliveryPayAndLeaveTheCashier) {
    setRoad("cart-order");
    startUp();
    if (!logInFromToolbar(QDXMainViewController::kCartIndex)) return;
    step("cart", [&] {
        ASSERT_TRUE(waitForText(kCartTitle)) << "the entry put in the cart before";
        EXPECT_TRUE(waitForText("2件")) << "chosen at once: two units";
        EXPECT_FALSE(gatewayCalls("com.quenda.kapi.cart.queryCartList").empty());
        EXPECT_TRUE(showsText("￥78.00")) << "two at 39.00";
    });
    step("one-more", [&] {
        // The row's stepper: "+" beside its number asks the marketplace for three.
        ASSERT_TRUE(tapView(stepperButton("2", true)));
        ASSERT_TRUE(waitForText("3件")) << "the count follows the marketplace's answer";
        // The rows are laid out again with the answer.
        EXPECT_TRUE(waitUntil([&] { return stepperButton("3", false) != nullptr; })) << "the stepper shows three";
        EXPECT_TRUE(waitForText("￥117.00")) << "three at 39.00";
        auto updated = gatewayCalls("com.quenda.kapi.cart.updateCartCount");
        ASSERT_EQ(updated.size(), 1u);
        auto data = JSON::parse(updated[0]["data"]);
        ASSERT_TRUE(data);
        EXPECT_EQ((*data)["cartId"].stringValue(), cartId);
        EXPECT_EQ((*data)["quantity"].stringValue(), "3");
        EXPECT_EQ(updated[0]["sign"].size(), 32u);
    });
    step("confirm-order", [&] {
        ASSERT_TRUE(tap("结   算"));
        ASSERT_TRUE(waitForText("确认购买")) << "the order confirmation";
        ASSERT_TRUE(waitUntil([&] { return !gatewayCalls("com.quenda.kapi.cart.buildConfirmOrderInfo").empty(); }));
        auto built = gatewayCalls("com.quenda.kapi.cart.buildConfirmOrderInfo");
        EXPECT_NE(built.back()["data"].find(cartId), std::string::npos);
        EXPECT_TRUE(waitForText(kCartTitle));
        EXPECT_TRUE(showsText("快递 0.00 元")) << "the delivery chosen first";
        EXPECT_TRUE(showsText("￥117.00")) << "the three units";
    });
    step("pick-delivery", [&] {
        ASSERT_TRUE(tap("快递 0.00 元"));
        ASSERT_TRUE(waitForText("EMS")) << "the delivery modes";
        ASSERT_TRUE(tap("EMS"));
        ASSERT_TRUE(waitForText("EMS 15.00 元")) << "the order's delivery is EMS";
        EXPECT_TRUE(showsText("￥132.00")) << "three at 39.00 and EMS at 15.00";
    });
    step("confirm-and-cashier", [&] {
        ASSERT_TRUE(tap("确认购买"));
        ASSERT_TRUE(waitUntil([&] { return webPageShows("收银台"); })) << "the web cashier";
        auto created = gatewayCalls("com.quenda.kapi.cart.createCartOrder");
        ASSERT_EQ(created.size(), 1u);
        EXPECT_NE(created[0]["data"].find(cartId), std::string::npos);
        EXPECT_NE(created[0]["data"].find(addressId), std::string::npos);
        EXPECT_EQ(created[0]["sign"].size(), 32u);
        // The delivery picked goes in the order's key that ends in "post" ("EMS" is mode "7").
        auto data = JSON::parse(created[0]["data"]);
        ASSERT_TRUE(data && data->isDictionary());
        std::string post;
        for (auto& [key, value] : *data->dictionaryPtr())
            if (key.size() >= 5 && key.compare(key.size() - 5, 5, "|post") == 0) post = value.stringValue();
        EXPECT_EQ(post, "7");
        EXPECT_TRUE(webPageShows(kCartTitle));
        EXPECT_TRUE(webPageShows("应付 ¥132.00")) << "the quantity and the delivery picked are billed";
        // The cashier's fix script ran after the load: the prepaid amount the page hides shows.
        EXPECT_EQ(shownWebView()->stringByEvaluatingJavaScriptFromString(
                      "getComputedStyle(document.getElementById('J_prepaidAmount')).display"),
                  "block");
        EXPECT_TRUE(waitUntil(road_test::cashierAmountDrawn())) << "and drawn";
    });
    step("cashier-pays", [&] {
        // The user's finger on the cashier's drawn button sends its form.
        ASSERT_TRUE(tap("确认付款"));
        ASSERT_TRUE(waitUntil([&] { return webPageShows("付款成功"); })) << "the cashier's answer";
    });
    step("leave-cashier", [&] {
        // Back to the trades: the cashier asks before it is left.
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText(QDXCoinwellUtility::kLeaveQuestion));
        EXPECT_TRUE(QDXCoinwellUtility::isInCoinwelling());
    });
    step("cashier-left", [&] {
        const size_t askedBefore = tradesToPayAsked();
        ASSERT_TRUE(tapView(buttonAbove("确定")));
        ASSERT_TRUE(waitUntil([&] { return !showsText(QDXCoinwellUtility::kLeaveQuestion); })) << "the question goes";
        EXPECT_TRUE(waitUntil([] { return !QDXCoinwellUtility::isInCoinwelling(); })) << "the cashier closes";
        // The waiting-for-payment list reloads: the order paid no longer waits.
        ASSERT_TRUE(waitUntil([&] { return tradesToPayAsked() > askedBefore; })) << "the list asked again";
        EXPECT_TRUE(waitForText("没有找到符合条件的记录")) << "nothing waits for payment";
        EXPECT_FALSE(showsText(kCartTitle));
        EXPECT_FALSE(shownWebView());
    });
    step("waiting-for-receipt", [&] {
        // Paid, and shipped at once by the demo seller: it waits for the buyer's receipt.
        ASSERT_TRUE(tap("等待买家收货"));
        ASSERT_TRUE(waitForText(kCartTitle)) << "the order paid";
        auto asked = openPlatformCalls("quenda.trades.bought.get");
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back()["status"], "WAIT_BUYER_CONFIRM_GOODS");
    });
}

// The entry moves to the favourites: in the cart's editing mode its row offers 移到收藏夹; the
// entry leaves the cart and the favourites list it among the items.
TEST_F(CartOrderRoad, AnEntryMovesToTheFavourites) {
    setRoad("cart-to-favourites");
    startUp();
    closeNotice();  // it covers the cart's header buttons
    if (!logInFromToolbar(QDXMainViewController::kCartIndex)) return;
    step("editing", [&] {
        ASSERT_TRUE(waitForText(kCartTitle)) << "the entry put in the cart before";
        ASSERT_TRUE(tap(QDXCartViewController::kEditTitle));
        ASSERT_TRUE(waitForText(QDXCartViewController::kDoneTitle));
    });
    step("move-to-favourites", [&] {
        ASSERT_TRUE(tap("移到收藏夹"));
        ASSERT_TRUE(waitUntil([&] { return !showsText(kCartTitle); })) << "the entry leaves the cart";
        auto moved = gatewayCalls("com.quenda.kapi.cart.addFavor");
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_NE(moved[0]["data"].find(cartId), std::string::npos) << moved[0]["data"];
    });
    step("favourites", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kFavoriteIndex));
        ASSERT_TRUE(waitForText(QDXFavoriteViewController::kItemsHeaderTitle));
        EXPECT_TRUE(waitForText(kCartTitle)) << "the entry among the favourite items";
    });
}
