// The payment kit road: the demo buyer buys an item at once; the order's hand-off opens the
// payment kit (the marketplace's secure-pay switch is on), which first checks who pays (pay
// password and SMS code) on this new device, then shows its cashier: the red packet ticked,
// the saved debit card in the middle. The pay password pays; the result says so and the trade
// waits for the buyer to receive it. A second order on the same device goes straight to the
// cashier, where the buyer adds a new card: its number, the bank's mobile, the SMS code. Its
// result is answered on its sheet: a tap on the toolbar beside it asks nothing and leaves nothing.
// Another road pays a dearer item with the saved credit card whose bank takes ¥5 off: its codes,
// the discount sheet, the result; the paid trade, still waiting for its seller, handed to the
// kit again is refused, and the marketplace has charged it once. A third adds a new credit card
// with the red packet ticked: its SMS code first, then the offer to pay the whole sum alone.
#include "RoadTest.h"

#include <string>
#include <vector>

#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXKapiItemBuyController.h"
#include "Libraries/SPForQuenda/Controllers/SPConfirmViewController.h"
#include "Libraries/SPForQuenda/Controllers/SPDiscountViewController.h"
#include "Libraries/SPForQuenda/Controllers/SPTipdialogViewController.h"
#include "Libraries/SPForQuenda/Models/SPDiscountTipInfo.h"
#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"
#include "Libraries/SPForQuenda/Service/SPOrder.h"
#include "Libraries/SPForQuenda/Models/SPCardInfo.h"
#include "Libraries/SPForQuenda/Views/SPBaseCard.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITouchInjector.h"

namespace {

constexpr const char* kKitRoadKeyword = "皮鞋";
constexpr const char* kKitRoadItem = "1000000555";
constexpr const char* kKitRoadTitle = "精选皮鞋 男鞋3号";  // ¥69.00, no SKUs, free post
constexpr const char* kKitRoadSecondKeyword = "风衣";
constexpr const char* kKitRoadSecondItem = "1000000111";
constexpr const char* kKitRoadSecondTitle = "新款风衣 女装3号";  // ¥39.00, no SKUs, free post
constexpr const char* kKitRoadPayPassword = "135790";       // demo's, Catalogue.json
constexpr const char* kKitRoadNewCard = "6222020200112233446";  // a CCB debit card (valid check digit)
constexpr const char* kKitRoadBankMobile = "13800000001";   // demo's, as the bank keeps it
constexpr const char* kKitRoadNewCreditCard = "4111111111111111";  // a credit card (valid check digit)
// Over ¥100, no SKUs; its seller ships half an hour after the payment, so the paid trade waits
// for him (a trade that ships at once would be handed over again for its receipt).
constexpr const char* kKitRoadDearKeyword = "亚麻抱枕";
constexpr const char* kKitRoadDearItem = "1000001443";
constexpr const char* kKitRoadDearTitle = "简约亚麻抱枕 家居3号";
constexpr const char* kKitRoadCreditCard = "招商银行信用卡(尾号1024)";  // demo's, ¥5 off from ¥100

class PaymentKitRoad : public road_test::RoadTest {
protected:
    static constexpr const char* kCardNumberPlaceholder = "请输入银行卡号";
    // The card face in the middle of the carousel (with a number field, when asked).
    static std::shared_ptr<SPBaseCard> middleCardIn(const std::shared_ptr<UIView>& view) {
        if (auto face = std::dynamic_pointer_cast<SPBaseCard>(view); face && face->centerFlags()) return face;
        for (const auto& sub : view->subviews())
            if (auto found = middleCardIn(sub)) return found;
        return nullptr;
    }
    std::shared_ptr<SPBaseCard> middleCard() const {
        auto screen = cashier();
        return screen && screen->isViewLoaded() ? middleCardIn(screen->view()) : nullptr;
    }
    std::shared_ptr<SPConfirmViewController> cashier() const {
        auto steps = mainScreen() ? mainScreen()->tradeStepNavigationController() : nullptr;
        if (!steps) return nullptr;
        for (const auto& screen : steps->viewControllers())
            if (auto found = std::dynamic_pointer_cast<SPConfirmViewController>(screen)) return found;
        return nullptr;
    }
    // The actions the kit sent to one of the payment hosts, as "type.method", in order.
    std::vector<std::string> kitActions(LocalMarketplace::Host host) const;
    // Taps the field showing the text, empties it and types anew.
    bool retype(const std::string& shown, const std::string& typed) {
        if (!tap(shown)) return false;
        for (size_t i = 0; i < shown.size(); ++i) UIKeyboard::sharedKeyboard()->pressDeleteKey();
        return UIKeyboard::sharedKeyboard()->typeText(typed);
    }
    // Searches (replacing the search shown, when one is), opens the item, buys it at once
    // (logging in first when asked) and stops at the order form.
    bool buyNow(const std::string& keyword, const std::string& title, const std::string& itemId, bool logIn,
                const std::string& searchShown = "");
    // Hands the order to the kit on a new device: the identity check (pay password, SMS code),
    // then the cashier.
    bool passIdentityCheck();
    // From the cashier (its saved debit card in the middle): the card that adds a new one, the
    // quick banks, the number typed; stops at the new-card form. bank: the quick bank's name.
    bool openNewCardForm(const std::string& number, std::string& bank);
};

}  // namespace

std::vector<std::string> PaymentKitRoad::kitActions(LocalMarketplace::Host host) const {
    std::vector<std::string> actions;
    for (const auto& request : market->requestsTo(host)) {
        std::string body = host == LocalMarketplace::Host::PaymentGateway ? request.body : request.formItems()["requestData"];
        auto parsed = JSON::parse(body);
        if (!parsed) continue;
        Value params = host == LocalMarketplace::Host::PaymentGateway ? (*parsed)["data"]["params"] : *parsed;
        actions.push_back(params["action"]["type"].stringValue() + "." + params["action"]["method"].stringValue());
    }
    return actions;
}

bool PaymentKitRoad::buyNow(const std::string& keyword, const std::string& title, const std::string& itemId, bool logIn,
                            const std::string& searchShown) {
    if (searchShown.empty() ? !searchFor(keyword, title) : !step("search-again", [&] {
            // The first tap on the search shown goes back to its results; the field then takes the keyboard.
            ASSERT_TRUE(tap(searchShown));
            if (!UIKeyboard::sharedKeyboard()->isVisible()) ASSERT_TRUE(tap(searchShown));
            ASSERT_TRUE(waitUntil([] { return UIKeyboard::sharedKeyboard()->isVisible(); }));
            ASSERT_TRUE(retype(searchShown, keyword));
            ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressReturnKey());
            ASSERT_TRUE(waitForText(title)) << "the results of the keyword";
        }))
        return false;
    if (!step("open-item", [&] {
            ASSERT_TRUE(tap(title));
            ASSERT_TRUE(waitUntil([&] {
                auto page = onMainScreen<QDXItemDetailTabBarController>();
                return page && page->itemId() == itemId;
            }));
            ASSERT_TRUE(waitForText("立即购买"));
        }))
        return false;
    if (logIn) {
        if (!step("buy-now-gate", [&] {
                ASSERT_TRUE(tap("立即购买"));
                ASSERT_TRUE(waitForText(kLoginButtonTitle)) << "the login screen";
            }))
            return false;
        if (!step("log-in", [&] {
                logInOnLoginScreen();
                if (HasFatalFailure()) return;
                ASSERT_TRUE(waitForText(QDXKapiItemBuyController::kConfirmTitle)) << "the buy panel";
            }))
            return false;
    } else if (!step("buy-now", [&] {
                   ASSERT_TRUE(tap("立即购买"));
                   ASSERT_TRUE(waitForText(QDXKapiItemBuyController::kConfirmTitle)) << "the buy panel";
               })) {
        return false;
    }
    return step("order-form", [&] {
        ASSERT_TRUE(tap(QDXKapiItemBuyController::kConfirmTitle));
        ASSERT_TRUE(waitForText("确认订单")) << "the order form";
        EXPECT_TRUE(waitForText(title));
    });
}

bool PaymentKitRoad::passIdentityCheck() {
    return step("identity-check", [&] {
        ASSERT_TRUE(tap("确认订单"));
        ASSERT_TRUE(waitForText("立即认证")) << "the kit's identity check";
        ASSERT_TRUE(typeInto("支付密码", kKitRoadPayPassword));
        ASSERT_TRUE(typeInto("短信校验码", LocalMarketplace::kPaymentSMSCode));
        ASSERT_TRUE(tap("立即认证"));
        ASSERT_TRUE(waitForText("免输密码支付")) << "the small-amount setting";
        ASSERT_TRUE(tap("确定"));
        ASSERT_TRUE(waitUntil([&] { return cashier() != nullptr; })) << "the kit's cashier";
        ASSERT_TRUE(waitForText("确认付款"));
    });
}

bool PaymentKitRoad::openNewCardForm(const std::string& number, std::string& bank) {
    // The saved credit card comes to the middle, then the card that adds a new one; each
    // slides there before it takes another tap.
    return step("next-card", [&] {
               ASSERT_TRUE(tap("招商银行信用卡(尾号1024)")) << "the saved credit card, named with its number's tail";
               ASSERT_TRUE(waitForText("添加新银行卡"));
           }) &&
           step("new-card-card", [&] { ASSERT_TRUE(tap("添加新银行卡")); }) &&
           step("quick-banks", [&] {
               ASSERT_TRUE(tap("添加新银行卡")) << "in the middle, it opens the quick banks";
               ASSERT_TRUE(waitForText(kCardNumberPlaceholder));
           }) &&
           step("card-number", [&] {
               auto face = middleCard();
               ASSERT_TRUE(face && face->cardTextField()) << "a quick bank's card in the middle";
               ASSERT_TRUE(face->cardinfomation());
               bank = face->cardinfomation()->bankName();
               ASSERT_TRUE(tapView(face->cardTextField()));
               ASSERT_TRUE(waitUntil([] { return UIKeyboard::sharedKeyboard()->isVisible(); }));
               ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText(number));
           }) &&
           step("new-card-form", [&] {
               auto face = middleCard();
               ASSERT_TRUE(face);
               ASSERT_TRUE(tapView(face->nexButton()));
               ASSERT_TRUE(waitForText("手机号码")) << "the new-card form asks the bank's mobile";
               auto actions = kitActions(LocalMarketplace::Host::PaymentCard);
               ASSERT_FALSE(actions.empty());
               EXPECT_EQ(actions.back(), "card.verifyCardNo");
           });
}

TEST_F(PaymentKitRoad, IdentityCheckCouponAndSavedCardThenANewCard) {
    setRoad("payment-kit");
    startUp();
    closeNotice();
    if (!buyNow(kKitRoadKeyword, kKitRoadTitle, kKitRoadItem, true)) return;
    step("hand-off-identity-check", [&] {
        ASSERT_TRUE(tap("确认订单"));
        ASSERT_TRUE(waitForText("立即认证")) << "the kit's identity check";
        EXPECT_TRUE(showsText("安全认证仅需一次，快速支付无忧!"));
        EXPECT_TRUE(showsText("支付密码"));
        EXPECT_TRUE(showsText("短信校验码"));
        auto actions = kitActions(LocalMarketplace::Host::PaymentGateway);
        ASSERT_FALSE(actions.empty());
        EXPECT_EQ(actions.front(), "initial.validate");
        EXPECT_TRUE(requestsTo(LocalMarketplace::Host::PaymentGateway).front().secure) << "over TLS";
    });
    step("identity-wrong-code", [&] {
        ASSERT_TRUE(typeInto("支付密码", kKitRoadPayPassword));
        ASSERT_TRUE(typeInto("短信校验码", "000000"));
        ASSERT_TRUE(tap("立即认证"));
        ASSERT_TRUE(waitForText("短信校验码不正确，请重新输入。")) << "the server's message at the code field";
    });
    step("identity-passed", [&] {
        ASSERT_TRUE(retype("000000", LocalMarketplace::kPaymentSMSCode));
        ASSERT_TRUE(tap("立即认证"));
        ASSERT_TRUE(waitForText("免输密码支付")) << "the small-amount setting";
    });
    step("cashier", [&] {
        ASSERT_TRUE(tap("确定"));
        ASSERT_TRUE(waitUntil([&] { return cashier() != nullptr; })) << "the kit's cashier";
        ASSERT_TRUE(waitForText("确认付款"));
        EXPECT_TRUE(showsText(std::string(kKitRoadTitle) + " × 1")) << "the order";
        EXPECT_TRUE(showsText("¥69.00"));
        EXPECT_TRUE(showsText("使用红包抵扣¥10.00。 剩余¥59.00可选择快捷支付(含链卡)付款。")) << "the red packet ticked";
        EXPECT_TRUE(showsText("工商银行储蓄卡(尾号6688)")) << "the saved debit card in the middle, with its number's tail";
        EXPECT_FALSE(showsText("立即认证")) << "the identity check closed";
    });
    step("pay-password-wrong", [&] {
        ASSERT_TRUE(tap("确认付款"));
        ASSERT_TRUE(waitForText("请输入支付密码")) << "the pay password bar";
        ASSERT_TRUE(typeInto("请输入支付密码", "000000"));
        ASSERT_TRUE(tap("确认付款"));
        ASSERT_TRUE(waitForText("支付密码不正确，请重新输入。"));
    });
    step("paid", [&] {
        ASSERT_TRUE(typeInto("请输入支付密码", kKitRoadPayPassword));
        ASSERT_TRUE(tap("确认付款"));
        ASSERT_TRUE(waitForText("成功付款69.00元！")) << "the result";
    });
    step("waits-for-delivery", [&] {
        EXPECT_TRUE(showsText("工商银行储蓄卡(尾号6688)支付¥59.00"));
        ASSERT_TRUE(tapView(buttonAboveCaption("确定")));
        ASSERT_TRUE(waitUntil([] { return !QDXCoinwellUtility::isInCoinwelling(); })) << "the payment closed";
        ASSERT_TRUE(waitForText("等待买家收货"));
        ASSERT_TRUE(tap("等待买家收货"));
        ASSERT_TRUE(waitForText(kKitRoadTitle)) << "the paid trade waits for the buyer to receive it";
    });

    // A second order on the same device: the kit goes straight to its cashier.
    if (!buyNow(kKitRoadSecondKeyword, kKitRoadSecondTitle, kKitRoadSecondItem, false, kKitRoadKeyword)) return;
    step("second-cashier", [&] {
        ASSERT_TRUE(tap("确认订单"));
        ASSERT_TRUE(waitUntil([&] { return cashier() != nullptr; })) << "the kit's cashier";
        ASSERT_TRUE(waitForText("确认付款"));
        EXPECT_FALSE(showsText("立即认证")) << "no identity check on a trusted device";
    });
    std::string newCardBank;
    if (!openNewCardForm(kKitRoadNewCard, newCardBank)) return;
    EXPECT_EQ(middleCard()->cardTextField()->text(), "6222 0202 0011 2233 446") << "grouped in fours";
    step("new-card-sms", [&] {
        ASSERT_TRUE(typeInto("手机号码", kKitRoadBankMobile));
        ASSERT_TRUE(tap("确定"));
        ASSERT_TRUE(waitUntil([&] {
            auto actions = kitActions(LocalMarketplace::Host::PaymentCard);
            return !actions.empty() && actions.back() == "card.sign";
        }));
        ASSERT_TRUE(waitForText("短信校验码")) << "the SMS code panel";
    });
    step("new-card-paid", [&] {
        ASSERT_TRUE(typeInto("短信校验码", LocalMarketplace::kPaymentSMSCode));
        ASSERT_TRUE(tap(showsText("确认") ? "确认" : "确定"));
        ASSERT_TRUE(waitForText("成功付款39.00元！")) << "the result";
        EXPECT_TRUE(showsText(newCardBank + "储蓄卡(尾号3446)支付¥39.00")) << newCardBank;
    });
    // The result's sheet lies over the whole main screen, toolbar included: a tap on a toolbar
    // entry lands on its mask, which makes the sheet breathe; no leave question, no module switch.
    step("result-holds-the-toolbar", [&] {
        auto screen = mainScreen();
        auto sheet = screen->qdSlidedModalViewController();
        ASSERT_TRUE(sheet && sheet->isViewLoaded()) << "the result's sheet";
        const auto selected = screen->toolbarController()->selectedItem();
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
        ASSERT_TRUE(waitUntil([&] { return sheet->view()->alpha() < 1; })) << "the sheet breathes";
        ASSERT_TRUE(waitUntil([&] { return sheet->view()->alpha() == 1; }));
        EXPECT_FALSE(showsText(QDXCoinwellUtility::kLeaveQuestion)) << "nothing asked over a result";
        EXPECT_TRUE(showsText("成功付款39.00元！"));
        EXPECT_EQ(screen->qdSlidedModalViewController(), sheet);
        EXPECT_EQ(screen->toolbarController()->selectedItem(), selected) << "no module switch";
        EXPECT_TRUE(QDXCoinwellUtility::isInCoinwelling());
    });
    step("second-trade-waits-for-delivery", [&] {
        ASSERT_TRUE(tapView(buttonAboveCaption("确定")));
        ASSERT_TRUE(waitUntil([] { return !QDXCoinwellUtility::isInCoinwelling(); })) << "the payment closed";
        ASSERT_TRUE(waitForText("等待买家收货"));
        ASSERT_TRUE(tap("等待买家收货"));
        ASSERT_TRUE(waitForText(kKitRoadSecondTitle)) << "the second trade, paid with the new card";
    });
}

TEST_F(PaymentKitRoad, DiscountedCreditCardPaysOnceAndThePaidTradeIsRefused) {
    setRoad("payment-kit-discount");
    startUp();
    closeNotice();
    if (!buyNow(kKitRoadDearKeyword, kKitRoadDearTitle, kKitRoadDearItem, true)) return;
    if (!passIdentityCheck()) return;
    step("credit-card", [&] {
        ASSERT_TRUE(tap(kKitRoadCreditCard)) << "the saved credit card slides to the middle";
        ASSERT_TRUE(waitUntil([&] {
            auto face = middleCard();
            return face && face->cardinfomation() && face->cardinfomation()->instName() == kKitRoadCreditCard;
        }));
        EXPECT_TRUE(showsText("减5.00")) << "its bank's spend-and-save ribbon";
    });
    step("pay-password", [&] {
        ASSERT_TRUE(tap("确认付款"));
        ASSERT_TRUE(waitForText("请输入支付密码")) << "the pay password bar";
        ASSERT_TRUE(typeInto("请输入支付密码", kKitRoadPayPassword));
        ASSERT_TRUE(tap("确认付款"));
        const std::string alone = "信用卡不能与余额、红包或点数泉组合付款，是否用这张信用卡支付全部金额？";
        ASSERT_TRUE(waitUntil([&] { return showsText("请输入您的银行卡信息。") || showsText(alone); }));
        if (showsText(alone)) {
            // The red packet ticked: the card pays the whole sum alone, after the password again.
            ASSERT_TRUE(tapView(buttonAboveCaption("确定")));
            ASSERT_TRUE(waitForText("请输入支付密码")) << "the pay password bar again";
            ASSERT_TRUE(typeInto("请输入支付密码", kKitRoadPayPassword));
            ASSERT_TRUE(tap("确认付款"));
        }
        ASSERT_TRUE(waitForText("请输入您的银行卡信息。")) << "the card check";
    });
    std::string payMoney;
    step("card-codes", [&] {
        ASSERT_TRUE(typeInto("有效期", "1228"));
        ASSERT_TRUE(typeInto("CVV2", "123"));
        ASSERT_TRUE(tap("确认"));
        ASSERT_TRUE(waitForText("抵扣金额")) << "the discount sheet";
        auto sheet = std::dynamic_pointer_cast<SPDiscountViewController>(mainScreen()->qdSlidedModalViewController());
        ASSERT_TRUE(sheet && sheet->info());
        EXPECT_EQ(sheet->info()->discount(), "5.00");
        payMoney = sheet->info()->paymoney();
        EXPECT_TRUE(showsText(payMoney + "元"));
    });
    const std::string result = "成功付款" + payMoney + "元！";
    step("discount-confirmed-paid", [&] {
        ASSERT_TRUE(tapView(buttonAboveCaption("确认")));
        ASSERT_TRUE(waitForText(result)) << "the result, as for any other card";
        EXPECT_FALSE(showsText("抵扣金额")) << "the discount sheet gone";
    });
    std::string tradeNumber;
    step("payment-closed", [&] {
        ASSERT_EQ(SPForQuendaLib::shareLib()->oderlist().size(), 1u);
        tradeNumber = SPForQuendaLib::shareLib()->oderlist().front()->tradeNum();
        ASSERT_TRUE(tapView(buttonAboveCaption("确定")));
        ASSERT_TRUE(waitUntil([] { return !QDXCoinwellUtility::isInCoinwelling(); })) << "the kit ends with its payment";
        EXPECT_FALSE(cashier()) << "no cashier left with 确认付款";
        const std::string tid = tradeNumber.rfind('P', 0) == 0 ? tradeNumber.substr(1) : tradeNumber;
        EXPECT_EQ(market->chargesOf(tid).size(), 1u) << "charged once";
    });
    // The paid trade handed to the kit again (as a screen that has not learnt of the payment
    // would): the marketplace refuses it, and the kit says so under no success mark.
    step("paid-trade-refused", [&] {
        ASSERT_FALSE(tradeNumber.empty());
        QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(
            std::vector<std::string>{tradeNumber}, nullptr, std::nullopt, 1, true);
        ASSERT_TRUE(waitForText("没有可支付的交易。")) << "the cashier's refusal";
        auto tip = std::dynamic_pointer_cast<SPTipdialogViewController>(mainScreen()->qdSlidedModalViewController());
        ASSERT_TRUE(tip && tip->dialoginfo());
        EXPECT_NE(tip->dialogType(), 0) << "not a success";
        EXPECT_FALSE(QDXCoinwellUtility::sharedCoinwellUtility()->resultShown()) << "no payment result";
        EXPECT_FALSE(cashier()) << "no cashier opened on the paid trade";
    });
    step("refusal-ends-the-payment", [&] {
        ASSERT_TRUE(tapView(buttonAboveCaption("确定")));
        ASSERT_TRUE(waitUntil([] { return !QDXCoinwellUtility::isInCoinwelling(); })) << "the refusal ends the payment";
        const std::string tid = tradeNumber.rfind('P', 0) == 0 ? tradeNumber.substr(1) : tradeNumber;
        EXPECT_EQ(market->chargesOf(tid).size(), 1u) << "still one charge for the paid trade";
        EXPECT_EQ(market->chargesOf().size(), 1u);
    });
}

// A new credit card, the red packet ticked: the card is signed with its codes and the bank's
// mobile, then verified by its SMS code; only then the kit asks whether it pays the whole sum
// alone, and only that answer pays. Nothing is charged before the code.
TEST_F(PaymentKitRoad, NewCreditCardAsksItsCodeBeforeItPays) {
    setRoad("payment-kit-new-credit-card");
    startUp();
    closeNotice();
    if (!buyNow(kKitRoadSecondKeyword, kKitRoadSecondTitle, kKitRoadSecondItem, true)) return;
    if (!passIdentityCheck()) return;
    std::string bank;
    if (!openNewCardForm(kKitRoadNewCreditCard, bank)) return;
    const std::string alone = "信用卡不能与余额、红包或点数泉组合付款，是否用这张信用卡支付全部金额？";
    step("signed-asks-the-code", [&] {
        ASSERT_TRUE(typeInto("有效期", "1228"));
        ASSERT_TRUE(typeInto("CVV2", "123"));
        ASSERT_TRUE(typeInto("手机号码", kKitRoadBankMobile));
        ASSERT_TRUE(tap("确定"));
        ASSERT_TRUE(waitUntil([&] { return showsText("短信校验码") || showsText(alone); }));
        EXPECT_FALSE(showsText(alone)) << "no offer to pay before the card is verified";
        ASSERT_TRUE(showsText("短信校验码")) << "the SMS code panel";
        EXPECT_TRUE(market->chargesOf().empty()) << "nothing charged";
    });
    step("code-then-alone", [&] {
        ASSERT_TRUE(typeInto("短信校验码", LocalMarketplace::kPaymentSMSCode));
        ASSERT_TRUE(tap(showsText("确认") ? "确认" : "确定"));
        ASSERT_TRUE(waitForText(alone)) << "the verified card offered to pay the whole sum";
        EXPECT_TRUE(market->chargesOf().empty()) << "nothing charged before the answer";
    });
    step("paid-alone", [&] {
        ASSERT_TRUE(tapView(buttonAboveCaption("确定")));
        ASSERT_TRUE(waitForText("成功付款39.00元！")) << "the result";
        EXPECT_TRUE(showsText(bank + "信用卡(尾号1111)支付¥39.00")) << bank;
        ASSERT_EQ(market->chargesOf().size(), 1u) << "charged once";
        EXPECT_EQ(market->chargesOf()[0]["fen"].longLongValue(), 3900);
    });
}
