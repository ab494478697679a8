// The stock road: the buyer finds a coat with short SKUs by a search and puts the one piece left
// of 米白/M in the cart; the cart line's "+" is refused (库存不足) and its stepper keeps the one,
// which the buyer settles and pays. Bought at once, three of the two left of 藏青/M are refused
// by the buy panel; two go to the order form, but another buyer takes one meanwhile and the
// order is refused with the marketplace's words; the buyer goes back, buys the one left and
// pays. Each time the item is opened again its stock has fallen by what was sold.
#include "RoadFinders.h"
#include "RoadTest.h"

#include <string>

#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDNumberStepper.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailHeaderView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXKapiItemBuyController.h"
#include "Libraries/QDUI/Views/QDSegmentActionControl.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITouchInjector.h"

namespace {

using road_test::webPageShows;

constexpr const char* kStockKeyword = "风衣";
constexpr const char* kStockItem = "1000000259";
constexpr const char* kStockTitle = "轻薄风衣 女装7号";  // 33 pieces: 米白/S 22, 米白/M 1 (¥88), 藏青/M 2, 藏青/L 8 (¥93); ¥10 post
constexpr const char* kOneLeftSku = "10000002591";    // 米白/M
constexpr const char* kTwoLeftSku = "10000002592";    // 藏青/M
constexpr const char* kOtherBuyer = "小青";
constexpr const char* kCartLack = "库存不足,更新失败";
constexpr const char* kOneLeftMessage = "库存不足，轻薄风衣 女装7号（藏青/M）仅剩1件";
constexpr const char* kFormMethod = "kapi.trade.queryTradeBuy";
constexpr const char* kCreateMethod = "kapi.trade.createTradeOrder";
constexpr const char* kUpdateMethod = "com.quenda.kapi.cart.updateCartCount";

class StockRoad : public road_test::RoadTest {
protected:
    // It pays at the web cashier.
    StockRoad() { paysAtWebCashier = true; }

    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        auto address = market->keepAddress(kBuyer, "王小明", "文三路 90 号");
        ASSERT_TRUE(address) << address.error()->localizedDescription();
    }

    bool searched = false;
    std::shared_ptr<QDNumberStepper> buyPanelStepper() const {
        auto panel = onMainScreen<QDXKapiItemBuyController>();
        return panel ? panel->buyNumberStepper() : nullptr;
    }
    // Taps the buy panel's "+" or "−" until its field shows the number.
    void stepBuyPanelTo(int number) {
        auto stepper = buyPanelStepper();
        ASSERT_TRUE(stepper);
        for (int tries = 0; tries < 10 && stepper->numField()->text() != std::to_string(number); ++tries) {
            const bool more = std::stoi(stepper->numField()->text()) < number;
            ASSERT_TRUE(tapView(more ? stepper->increaseButton() : stepper->decreaseButton()));
        }
        ASSERT_EQ(stepper->numField()->text(), std::to_string(number));
    }
    // The search for the coat and its page opened afresh (its stock as the marketplace now has it).
    void openTheCoat(const std::string& name) {
        if (!searched) {
            searchFor(kStockKeyword, kStockTitle);
            searched = true;
        } else {
            step(name + "-results", [&] {
                // The search field (it still holds the keyword) leads back to the results, where
                // the page opened last lies over them; its stack's back button takes it away.
                ASSERT_TRUE(tap(kStockKeyword));
                ASSERT_TRUE(waitUntil([&] { return onMainScreen<QDXItemDetailTabBarController>() != nullptr; }));
                auto page = onMainScreen<QDXItemDetailTabBarController>();
                auto stack = UIViewControllerQDNavigationController::qdNavigationController(*page);
                ASSERT_TRUE(stack && stack->backButton()) << "the page on the results' stack";
                ASSERT_TRUE(tapView(stack->backButton()));
                ASSERT_TRUE(waitUntil([&] { return onMainScreen<QDXItemDetailTabBarController>() == nullptr; }));
                ASSERT_TRUE(waitForText(kStockTitle)) << "the results of the keyword";
            });
        }
        step(name, [&] {
            ASSERT_TRUE(tap(kStockTitle));
            ASSERT_TRUE(waitUntil([&] {
                auto page = onMainScreen<QDXItemDetailTabBarController>();
                return page && page->itemId() == kStockItem;
            }));
            ASSERT_TRUE(waitForText("立即购买"));
        });
    }
    // 立即购买 (logged in already): the buy panel with the item's stock before a SKU is chosen.
    void buyPanelShows(const std::string& name, const std::string& stock) {
        step(name, [&] {
            ASSERT_TRUE(tap("立即购买"));
            ASSERT_TRUE(waitForText(QDXKapiItemBuyController::kBuyCountTitle)) << "the buy panel";
            EXPECT_TRUE(waitForText("(库存" + stock + "件)")) << "the item's stock";
        });
    }
    // From the order form: 确认订单, the web cashier, its payment, and back in the application.
    void confirmAndPay(const std::string& name, const std::string& amount) {
        step(name + "-cashier", [&] {
            ASSERT_TRUE(tap("确认订单"));
            ASSERT_TRUE(waitUntil([&] { return webPageShows("收银台"); })) << "the web cashier";
            EXPECT_TRUE(webPageShows("应付 " + amount));
            EXPECT_TRUE(waitUntil(road_test::cashierAmountDrawn()));
        });
        step(name + "-pay", [&] {
            ASSERT_TRUE(tap("确认付款"));
            ASSERT_TRUE(waitUntil([&] { return webPageShows("付款成功"); })) << "the cashier's answer";
        });
        step(name + "-back", [&] {
            swipeBackFromTheCashier(mainScreen()->tradeStepNavigationController(), "back in the application");
        });
    }
};

}  // namespace

TEST_F(StockRoad, TheCartAndBuyNowTakeNoMoreThanIsLeftAndTheStockFalls) {
    setRoad("stock");
    startUp();
    closeNotice();
    openTheCoat("open-item");
    step("add-to-cart-gate", [&] { tapAddToCartAndMeetTheLogin(); });
    step("log-in", [&] {
        logInOnLoginScreen();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitForText(kSkuPanelConfirm)) << "the SKU panel, once logged in";
    });
    step("the-one-left", [&] {
        ASSERT_TRUE(tap("米白"));
        ASSERT_TRUE(tap("M"));
        ASSERT_TRUE(tap(kSkuPanelConfirm));
        ASSERT_TRUE(waitForText(kSkuPanelAdded));
        auto sent = gatewayCalls("com.quenda.kapi.cart.addCart");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(road_test::callDataHas(sent[0]["data"], "skuId", kOneLeftSku)) << sent[0]["data"];
        // The confirmation over the page goes first (it takes the touches while it shows).
        EXPECT_TRUE(waitUntil([&] { return !showsText(kSkuPanelAdded); }));
    });
    step("cart", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kCartIndex));
        ASSERT_TRUE(waitForText(kStockTitle)) << "the line put in the cart";
        EXPECT_TRUE(waitUntil([&] { return stepperButton("1", true) != nullptr; })) << "one piece";
    });
    step("one-more-refused", [&] {
        ASSERT_TRUE(tapView(stepperButton("1", true)));
        ASSERT_TRUE(waitForText(kCartLack)) << "the marketplace's refusal, in the cart's words";
        auto asked = gatewayCalls(kUpdateMethod);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(road_test::callDataHas(asked[0]["data"], "quantity", "2")) << asked[0]["data"];
        EXPECT_TRUE(waitUntil([&] { return stepperButton("1", false) != nullptr; })) << "the stepper keeps its one";
        EXPECT_TRUE(showsText("￥88.00")) << "one piece's amount";
    });
    step("settle", [&] {
        ASSERT_TRUE(tap("结   算"));
        ASSERT_TRUE(waitForText("确认购买")) << "the order confirmation";
        EXPECT_TRUE(waitForText(kStockTitle));
    });
    step("cart-cashier", [&] {
        ASSERT_TRUE(tap("确认购买"));
        ASSERT_TRUE(waitUntil([&] { return webPageShows("收银台"); })) << "the web cashier";
        EXPECT_TRUE(waitUntil(road_test::cashierAmountDrawn()));
    });
    step("cart-pay", [&] {
        ASSERT_TRUE(tap("确认付款"));
        ASSERT_TRUE(waitUntil([&] { return webPageShows("付款成功"); }));
        auto charges = market->chargesOf();
        ASSERT_EQ(charges.size(), 1u);
        EXPECT_EQ(charges[0]["fen"].longLongValue(), 9800) << "one piece and its post";
    });
    step("cart-back", [&] {
        swipeBackFromTheCashier(mainScreen()->tradeStepNavigationController(), "back in the application");
    });

    // Bought at once: the item, opened again, has one piece fewer.
    openTheCoat("open-again");
    buyPanelShows("buy-now", "32");
    step("the-two-left", [&] {
        ASSERT_TRUE(tap("藏青"));
        ASSERT_TRUE(tap("M"));
        EXPECT_TRUE(waitForText("(库存2件)")) << "the SKU's stock";
    });
    step("three-refused", [&] {
        stepBuyPanelTo(3);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tap(QDXKapiItemBuyController::kConfirmTitle));
        EXPECT_TRUE(waitForText(QDXKapiItemBuyController::kOverStock)) << "the panel's own check";
        EXPECT_TRUE(gatewayCalls(kFormMethod).empty());
    });
    step("two-on-the-form", [&] {
        stepBuyPanelTo(2);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tap(QDXKapiItemBuyController::kConfirmTitle));
        ASSERT_TRUE(waitForText("确认订单")) << "the order form";
        auto asked = gatewayCalls(kFormMethod);
        ASSERT_FALSE(asked.empty());
        EXPECT_TRUE(road_test::callDataHas(asked.back()["data"], "quantity", "2")) << asked.back()["data"];
    });
    step("taken-meanwhile", [&] {
        // Another buyer takes one of the two while the form shows.
        ASSERT_TRUE(market->placeEarlierOrder(kOtherBuyer, kStockItem, false, kTwoLeftSku));
        ASSERT_TRUE(tap("确认订单"));
        ASSERT_TRUE(waitForText(kOneLeftMessage)) << "the marketplace's words above the button";
        EXPECT_EQ(gatewayCalls(kCreateMethod).size(), 1u);
        EXPECT_EQ(market->chargesOf().size(), 1u) << "the cart's alone: no order was made";
    });
    step("back-to-the-panel", [&] {
        auto panel = onMainScreen<QDXKapiItemBuyController>();
        ASSERT_TRUE(panel);
        auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*panel);
        ASSERT_TRUE(steps && steps->viewControllers().back() != panel) << "the order form over the panel";
        // The panel shows dimmed left of the form: a tap on what shows of it goes back a step.
        auto mask = panel->view()->viewWithTag(QDStepNavigationController::kPopButtonTag);
        ASSERT_TRUE(mask && mask->window()) << "the panel's mask";
        const CGRect shown = CGRectIntersection(mask->convertRectToView(mask->bounds(), nullptr), mask->window()->bounds());
        ASSERT_FALSE(CGRectIsEmpty(shown));
        ASSERT_TRUE(waitUntil([] { return !UIApplication::sharedApplication()->isIgnoringInteractionEvents(); }));
        UITouchInjector::tapAt(mask->window(), CGPoint{CGRectGetMidX(shown), CGRectGetMidY(shown)});
        ASSERT_TRUE(waitUntil([&] { return steps->viewControllers().back() == panel; }));
        EXPECT_EQ(buyPanelStepper()->numField()->text(), "2");
    });
    step("the-one-on-the-form", [&] {
        stepBuyPanelTo(1);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tap(QDXKapiItemBuyController::kConfirmTitle));
        ASSERT_TRUE(waitForText("确认订单")) << "the order form";
        EXPECT_TRUE(road_test::callDataHas(gatewayCalls(kFormMethod).back()["data"], "quantity", "1"));
    });
    confirmAndPay("buy-now", "¥103.00");

    // Opened again: the cart's piece, the other buyer's and the one bought at once are gone.
    openTheCoat("open-after");
    buyPanelShows("stock-fallen", "30");
    step("nothing-left-of-it", [&] {
        ASSERT_TRUE(tap("藏青"));
        ASSERT_TRUE(tap("L"));
        EXPECT_TRUE(waitForText("(库存8件)")) << "藏青 is left in L alone";
        EXPECT_FALSE(showsText("M")) << "M is offered no more: nothing is left of it";
    });
}
