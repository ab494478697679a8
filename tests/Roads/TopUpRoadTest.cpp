// The top-up road: from the home page's 特色服务 the buyer opens 话费充值 (the login gate asks
// first), types a phone number, keeps the face value chosen first and confirms; the confirmation
// names the card the marketplace sells for the number, and 确认充值 makes the order, which is
// paid at the web cashier and then waits for the buyer's receipt among the bought trades.
#include "RoadTest.h"
#include "RoadFinders.h"

#include <string>

#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDXScreens/Charge/QDEcardInfoViewController.h"
#include "Libraries/QDXScreens/Charge/QDXChargeViewController.h"
#include "Libraries/QDXScreens/Charge/QDXMobileEcardInfoViewController.h"
#include "Libraries/QDXScreens/Order/QDChargeDataSource.h"

namespace {

constexpr const char* kTopUpNumber = "13812345678";
constexpr const char* kTopUpCardMethod = "kapi.ecard.charge.getMobileEcardItemInfo";
constexpr const char* kTopUpOrderMethod = "com.quenda.kzr.api.charge.createOrder";

class TopUpRoad : public road_test::RoadTest {
protected:
    // It pays at the web cashier.
    TopUpRoad() { paysAtWebCashier = true; }
};

}  // namespace

TEST_F(TopUpRoad, APhoneTopUpIsOrderedAndPaid) {
    setRoad("top-up");
    startUp();
    closeNotice();
    step("top-up-gate", [&] {
        ASSERT_TRUE(tap("话费充值"));
        ASSERT_TRUE(waitForText(kLoginButtonTitle)) << "the login screen";
    });
    step("log-in", [&] {
        logInOnLoginScreen();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitUntil([&] { return onMainScreen<QDXChargeViewController>() != nullptr; }));
        ASSERT_TRUE(waitForText("充值中心"));
    });
    step("number", [&] {
        ASSERT_TRUE(typeInto(QDChargeDataSource::kAccountPlaceholder, kTopUpNumber));
        EXPECT_TRUE(showsText(kTopUpNumber));
    });
    step("confirmation", [&] {
        ASSERT_TRUE(tap("确\t认"));
        ASSERT_TRUE(waitForText(QDEcardInfoViewController::kConfirmTitle)) << "the confirmation";
        auto asked = gatewayCalls(kTopUpCardMethod);
        ASSERT_FALSE(asked.empty());
        EXPECT_NE(asked.back()["data"].find(kTopUpNumber), std::string::npos) << asked.back()["data"];
        EXPECT_TRUE(waitUntil([&] { return onMainScreen<QDXMobileEcardInfoViewController>() != nullptr; }));
        EXPECT_TRUE(waitForText("295.50元")) << "the price of the face value chosen first, 300元";
    });
    step("order-and-cashier", [&] {
        ASSERT_TRUE(tap(QDEcardInfoViewController::kConfirmTitle));
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("收银台"); })) << "the web cashier";
        EXPECT_EQ(gatewayCalls(kTopUpOrderMethod).size(), 1u);
        EXPECT_TRUE(waitUntil(road_test::cashierAmountDrawn())) << "the fix script's amount, drawn";
    });
    step("pay", [&] {
        ASSERT_TRUE(tap("确认付款"));
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("付款成功"); })) << "the cashier's answer";
        auto charges = market->chargesOf();
        ASSERT_EQ(charges.size(), 1u) << "paid once";
        EXPECT_EQ(charges[0]["fen"].longLongValue(), 29550) << "what the confirmation showed";
    });
    step("cashier-back", [&] {
        swipeBackFromTheCashier(mainScreen()->tradeStepNavigationController(), "back in the application");
    });
    step("waits-for-receipt", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText("等待买家收货"));
        ASSERT_TRUE(tap("等待买家收货"));
        EXPECT_TRUE(waitForText("确认收货")) << "the top-up trade, paid";
    });
}
