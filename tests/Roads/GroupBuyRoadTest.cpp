// The group-buy road: the buyer finds a group-buy item by a search and taps 参团购买 on its page
// (the login gate asks first); the page joins the group buy, and the buy panel opens at the
// group buy's price. The SKU chosen, the order form shows that price, the order goes with the
// join's key and is paid at the web cashier; the trade waits for its seller to ship (木子家居
// ships half an hour after a payment). The second walk: another user opens a group buy from
// the home page's 特色服务 → 团购 and buys it the same way.
#include "RoadTest.h"
#include "RoadFinders.h"

#include <string>

#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXKapiItemBuyController.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmJoinGroupForItemModel.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmNavViewController.h"

namespace {

constexpr const char* kGroupBuyKeyword = "蜡烛";
constexpr const char* kGroupBuyTitle = "轻薄香薰蜡烛 家居4号";  // ¥39.00, ¥23.40 in the group buy, free post
constexpr const char* kGroupBuySkuName = "小号";  // 18 in stock
constexpr const char* kGroupBuySku = "10000014800";
constexpr const char* kListedTitle = "轻薄移动电源 手机数码10号";  // ¥39.00, ¥23.40 in the group buy, ¥6.00 post
constexpr const char* kListedSkuName = "白色";  // 31 in stock
constexpr const char* kJoinButton = "参团购买";
constexpr const char* kOtherBuyer = "小青";
constexpr const char* kOtherBuyerPassword = "qingqing8";
constexpr const char* kGroupBuyFormMethod = "kapi.trade.queryTradeBuy";
constexpr const char* kGroupBuyCreateMethod = "kapi.trade.createTradeOrder";

class GroupBuyRoad : public road_test::RoadTest {
protected:
    // It pays at the web cashier.
    GroupBuyRoad() { paysAtWebCashier = true; }

    size_t joins() const { return openPlatformCalls(QDSwarmJoinGroupForItemModel::kMethod).size(); }

    // From the shown item page to a paid order: 参团购买 (the login gate first, as the user
    // named), the join, the buy panel with the SKU, the order form at the group buy's price, the
    // web cashier and its payment, then back from the cashier into the trades module.
    void joinOrderAndPay(const std::string& skuName, const std::string& stock, const std::string& formTotal,
                         const std::string& user, const std::string& password) {
        step("join-gate", [&] {
            ASSERT_TRUE(tap(kJoinButton));
            ASSERT_TRUE(waitForText(kLoginButtonTitle)) << "the login screen";
        });
        step("log-in-and-join", [&] {
            logInOnLoginScreen(user, password);
            if (HasFatalFailure()) return;
            ASSERT_TRUE(waitForText(QDXKapiItemBuyController::kConfirmTitle)) << "the buy panel, once joined";
            EXPECT_EQ(joins(), 1u);
            EXPECT_TRUE(showsText("¥23.40")) << "the group buy's price";
            // The join's HUD stays a second, holding the touches meanwhile.
            EXPECT_TRUE(waitUntil([&] { return !showsText(QDXItemDetailViewController::kJoiningText); }));
        });
        step("choose-sku", [&] {
            ASSERT_TRUE(tap(skuName));
            // Under the group buy a SKU keeps the price; the stock shown is the SKU's.
            EXPECT_TRUE(waitForText("(库存" + stock + "件)"));
            EXPECT_TRUE(showsText("¥23.40")) << "the group buy's price stays";
        });
        step("order-form", [&] {
            ASSERT_TRUE(tap(QDXKapiItemBuyController::kConfirmTitle));
            ASSERT_TRUE(waitForText("确认订单")) << "the order form";
            auto asked = gatewayCalls(kGroupBuyFormMethod);
            ASSERT_FALSE(asked.empty());
            EXPECT_TRUE(road_test::callDataHas(asked.back()["data"], "tgKey", "500", false))
                << "the join's key: " << asked.back()["data"];
            EXPECT_TRUE(waitForText(formTotal)) << "the group buy's price and the post";
        });
        step("confirm-and-cashier", [&] {
            ASSERT_TRUE(tap("确认订单"));
            ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("收银台"); })) << "the web cashier";
            auto created = gatewayCalls(kGroupBuyCreateMethod);
            ASSERT_EQ(created.size(), 1u);
            EXPECT_TRUE(road_test::callDataHas(created[0]["data"], "swarmKey", "500", false)) << created[0]["data"];
            EXPECT_TRUE(road_test::webPageShows("应付 " + formTotal)) << "the cashier asks what the form showed";
            EXPECT_TRUE(waitUntil(road_test::cashierAmountDrawn())) << "the fix script's amount, drawn";
        });
        step("pay", [&] {
            ASSERT_TRUE(tap("确认付款"));
            ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("付款成功"); })) << "the cashier's answer";
        });
        step("cashier-back", [&] {
            swipeBackFromTheCashier(mainScreen()->tradeStepNavigationController(), "back in the application");
        });
    }
};

}  // namespace

TEST_F(GroupBuyRoad, JoinFromASearchOrderPayAndTheTradeWaitsForTheSeller) {
    setRoad("group-buy");
    startUp();
    closeNotice();
    searchFor(kGroupBuyKeyword, kGroupBuyTitle);
    step("open-item", [&] {
        ASSERT_TRUE(tap(kGroupBuyTitle));
        ASSERT_TRUE(waitForText(kJoinButton));
    });
    joinOrderAndPay(kGroupBuySkuName, "18", "¥23.40", kBuyer, kBuyerPassword);
    step("waits-for-the-seller", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText("等待卖家发货"));
        ASSERT_TRUE(tap("等待卖家发货"));
        ASSERT_TRUE(waitForText(kGroupBuyTitle)) << "the paid group-buy trade";
        auto charges = market->chargesOf();
        ASSERT_EQ(charges.size(), 1u) << "paid once";
        EXPECT_EQ(charges[0]["fen"].longLongValue(), 2340) << "at the group buy's price";
        auto created = gatewayCalls(kGroupBuyCreateMethod);
        ASSERT_EQ(created.size(), 1u);
        EXPECT_TRUE(road_test::callDataHas(created[0]["data"], "skuId", kGroupBuySku)) << created[0]["data"];
    });
}

TEST_F(GroupBuyRoad, AnotherUserBuysFromTheGroupBuyingPage) {
    setRoad("group-buy-listed");
    startUp();
    closeNotice();
    step("group-buying", [&] {
        ASSERT_TRUE(tap("团购"));
        ASSERT_TRUE(waitUntil([&] { return onMainScreen<QDXSwarmNavViewController>() != nullptr; }));
        ASSERT_TRUE(waitForText(kListedTitle)) << "a group buy of the marketplace";
    });
    step("open-item", [&] {
        ASSERT_TRUE(tap(kListedTitle));
        ASSERT_TRUE(waitForText(kJoinButton));
    });
    joinOrderAndPay(kListedSkuName, "31", "¥29.40", kOtherBuyer, kOtherBuyerPassword);
    step("waits-for-receipt", [&] {
        // 山月数码 ships at once.
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText("等待买家收货"));
        ASSERT_TRUE(tap("等待买家收货"));
        ASSERT_TRUE(waitForText(kListedTitle)) << "the paid group-buy trade";
    });
}
