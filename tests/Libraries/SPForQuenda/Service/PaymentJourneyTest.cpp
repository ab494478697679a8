#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Controllers/CashierTestSupport.h"
#include "Libraries/SPForQuenda/Views/SPNoPasswordView.h"
#include "Libraries/SPForQuenda/Views/SPSafecertifyView.h"

namespace {

// The whole kit as a host uses it: the entry, then only what the payer does on the
// screens the host was handed, against the loopback payment service.
using PaymentJourneyTest = CashierTest;

// "type/method" of each gateway request, in order.
std::vector<std::string> journeyMethods(const std::vector<TestHTTPRequest>& requests) {
    std::vector<std::string> out;
    for (const auto& request : requests) {
        Value action = test_support::json(request.body)["data"]["params"]["action"];
        out.push_back(action["type"].stringValue() + "/" + action["method"].stringValue());
    }
    return out;
}

}  // namespace

TEST_F(PaymentJourneyTest, FromTheHostsEntryThroughTheIdentityCheckAndTheCashierToThePaymentResult) {
    // The host hands over its order; the service wants the payer's identity checked.
    answerGatewayParams(
        R"({"success":"true","status":"initial_invalid","session":"S1","logon_id":"payer@example","biztype":"trade"})");
    SPLibService::initialSPServiceWithOrderWithSessionIDDelegate(
        {SPOrder::initWithImageTradeNum(server->url("/order.png"), "T-111")}, "host-session", host);
    settle();
    EXPECT_EQ(host->described(), std::vector<std::string>{"present 1: identity payer@example 2 "});
    auto check = host->last<SPSafecertifyViewController>();
    ASSERT_TRUE(check);
    auto form = std::dynamic_pointer_cast<SPSafecertifyView>(
        check->view()->viewWithTag(SPSafecertifyViewController::kFormTag));
    ASSERT_TRUE(form);

    // The pay password passes; the no-password setting is kept as it is, and the
    // session goes on to the cashier.
    ASSERT_TRUE(tap(form->passwordField()));
    keyboard().typeText("pay-pw");
    answerGatewayParams(R"({"success":"true"})");
    ASSERT_TRUE(tap(form->viewWithTag(SPSafecertifyView::kConfirmTag)));
    settle();
    advance(0.51);
    auto setting = check->view()->viewWithTag(SPSafecertifyViewController::kNoPasswordTag);
    ASSERT_TRUE(setting);
    answerGatewayParams(R"({"success":"true","otpcode":"false"})");
    BalanceAnswer balance;
    balance.pwd = true;
    answerGatewayParams(balance.json());
    ASSERT_TRUE(tap(setting->viewWithTag(SPNoPasswordView::kConfirmTag)));
    settle();
    auto cashier = host->last<SPConfirmViewController>();
    ASSERT_TRUE(cashier);
    EXPECT_EQ(cashier->view()->window(), window);
    EXPECT_TRUE(runUntil([&] { return cashier->productView()->pictureView()->image() != nullptr; }));

    // On the cashier: the second saved card, the red packet ticked, the password on the bar.
    nextFace(cashier);
    ASSERT_TRUE(tap(cashier->accountView()->checkBoxCoupon()));
    ASSERT_TRUE(cashier->productView()->confirmBtn()->isEnabled());
    ASSERT_TRUE(tap(cashier->productView()->confirmBtn()));
    keyboard().typeText("8");
    keyboard().typeText("88888");
    answerGatewayParams(
        R"({"success":"true","status":"payment_result","tradefee":"115.00","logon_id":"payer@example","device":"iPad"})");
    ASSERT_TRUE(tap(cashier->keyboardView()->pwdConfirmBtn()));
    settle();

    auto gateway = requestsTo(kGatewayPath);
    EXPECT_EQ(journeyMethods(gateway), (std::vector<std::string>{"initial/validate", "initial/verifyPwd",
                                                                 "initial/setNoPwd", "cashier/getBalance",
                                                                 "cashier/pay"}));
    ASSERT_EQ(gateway.size(), 5u);
    std::string orderInfo = paramsOf(gateway[0])["orderInfo"].stringValue();
    EXPECT_NE(orderInfo.find("host-session"), std::string::npos);
    EXPECT_NE(orderInfo.find("T-111"), std::string::npos);
    EXPECT_EQ(actionFields(paramsOf(gateway[1]))["pwd"], Value("pay-pw"));
    Value pay = paramsOf(gateway[4]);
    EXPECT_EQ(pay["session"], Value("S1"));
    EXPECT_EQ(actionFields(pay), test_support::json(R"({"action":{"type":"cashier","method":"pay"},"cardid":"card-2",)"
                                                    R"("balance":"false","coupon":"true","point":"false",)"
                                                    R"("pwd":"888888"})"));
    EXPECT_TRUE(requestsTo(kCardPath).empty());

    // The result dialog, and the payment over when the payer confirms it.
    auto dialog = host->last<SPTipdialogViewController>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(tap(sheetButton(dialog->view(), "确定")));
    EXPECT_EQ(host->described(),
              (std::vector<std::string>{"present 1: identity payer@example 2 ", "dismiss 3", "present 0: cashier 0",
                                        "present 2: tip 0 成功付款115.00元！ payment_result", "result 0", "dismiss 0"}));
    for (const auto& event : host->events) {
        EXPECT_TRUE(event.onMainThread);
        EXPECT_FALSE(event.overlayShown && event.kind == "result");
    }
}
