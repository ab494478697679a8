/*
 * Drives the library's dialog and status routing against a scripted test server and a host that
 * records each present, dismiss, completion and result call as a short string. Most tests are
 * tables of rows: each row clears the recorded events, scripts the gateway or card endpoint, calls
 * a library entry point and runs `settle()` so the answer is handled. It then restores the
 * endpoint and compares `host->described()` with the expected sequence. The event strings carry
 * the presentation style, the screen kind and its arguments, so for example "present 2: tip 1
 * <msg> <status>" and "dismiss 3" can be compared as plain text. Sessions started with
 * `startCheckedSession` carry session "S1" and logon "payer@example", which later requests are
 * checked against.
 */
#include <algorithm>

#include "Libraries/SPForQuenda/Models/SPConfirmTradeInfo.h"
#include "Libraries/SPForQuenda/Models/SPDiscountTipInfo.h"
#include "Libraries/SPForQuenda/Models/SPOTPResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPOldCardPayInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdAndOTPResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdSettingResponeInfo.h"
#include "Libraries/SPForQuenda/Service/SPNotifications.h"
#include "PaymentKitTestSupport.h"
#include "Platform/RunLoop/NSNotificationCenter.h"

namespace {

// Adds only a sort helper; `lib()`, `host`, `server` and the endpoint scripting come from
// `PaymentKitTest`.
class SPForQuendaLibDialogsTest : public PaymentKitTest {
protected:
    // Takes the vector by value and returns it sorted, so a key-set check does not depend on the
    // order in which the fields were sent.
    static std::vector<std::string> sorted(std::vector<std::string> keys) {
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

// Only a well-formed object with `data.params` is routed by its status; every unusable answer, and
// a refused connection, ends in the same network tip.
TEST_F(SPForQuendaLibDialogsTest, TheStatusCheckDecidesWhatTheHostSees) {
    lib()->setDelegate(host);
    struct Row {
        const char* what;
        bool refused;
        TestHTTPResponse answer;
        std::vector<std::string> events;
    };
    // The first six rows are unusable answers: refused, a non-JSON 500 page, no `data`, no
    // `params`, non-object `params`, and an array at the top. Among usable failures,
    // `not_pop_type` shows nothing, `pop_type` gets tip style 3 and any other status gets style 1.
    // `payment_result` and `mix_pay_illegal` pass silently even with `success` "false". Only real
    // success presents the cashier modally (style 0).
    const Row rows[] = {
        {"refused connection", true, {}, {kNetworkTip}},
        {"error page", false, TestHTTPResponse::text("<html>Internal Server Error</html>", 500, "text/html"),
         {kNetworkTip}},
        {"no data", false, TestHTTPResponse::json(R"({"params":{"success":"true"}})"), {kNetworkTip}},
        {"no params", false, TestHTTPResponse::json(R"({"data":{"success":"true"}})"), {kNetworkTip}},
        {"params not an object", false, TestHTTPResponse::json(R"({"data":{"params":"true"}})"), {kNetworkTip}},
        {"an array", false, TestHTTPResponse::json(R"([{"data":{"params":{}}}])"), {kNetworkTip}},
        {"not_pop_type", false,
         TestHTTPResponse::json(R"({"data":{"params":{"success":"false","status":"not_pop_type","msg":"M"}}})"), {}},
        {"pop_type", false,
         TestHTTPResponse::json(R"({"data":{"params":{"success":"false","status":"pop_type","msg":"稍后再试"}}})"),
         {"present 2: tip 3 稍后再试 pop_type"}},
        {"another failure", false,
         TestHTTPResponse::json(R"({"data":{"params":{"success":"false","status":"xyz","msg":"余额不足"}}})"),
         {"present 2: tip 1 余额不足 xyz"}},
        {"a result passes", false,
         TestHTTPResponse::json(R"({"data":{"params":{"success":"false","status":"payment_result"}}})"), {}},
        {"a mixed payment passes", false,
         TestHTTPResponse::json(R"({"data":{"params":{"success":"false","status":"mix_pay_illegal"}}})"), {}},
        {"success", false, TestHTTPResponse::json(R"({"data":{"params":{"success":"true"}}})"),
         {"present 0: cashier 0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Cleared per row so each expectation covers only that row's events.
        host->events.clear();
        if (row.refused) refuseGateway();
        else answerGateway(row.answer);
        // The loading view appears synchronously, before any answer, which the next line checks.
        lib()->getCaisherBalanceInfo();
        EXPECT_TRUE(SPLoadingView::share()->isShown());
        settle();
        // Undoes a refusal so it cannot leak into the next row.
        restoreGateway();
        EXPECT_EQ(host->described(), row.events);
        // The loading view is hidden after every outcome, the network tip and silent failures
        // included.
        EXPECT_FALSE(SPLoadingView::share()->isShown());
    }

    // The network tip's buttons close only the sheet.
    host->events.clear();
    // Confirming the network tip and cancelling any tip both only dismiss with type 1; no request
    // follows.
    lib()->confirmTipDialogWithStatusType("err_network");
    lib()->cancelTipDialog();
    EXPECT_EQ(host->described(), (std::vector<std::string>{"dismiss 1", "dismiss 1"}));
}

// The mapping has four targets: exit, forced exit and the result word dismiss with 0; the
// `Vertify_*_Over` words use 3; `reset_cashier` uses 6. Every other word seen here, including
// unknown ones such as "xyz", falls to 1.
TEST_F(SPForQuendaLibDialogsTest, StatusWordsMapToDismissalTypes) {
    lib()->setDelegate(host);
    const std::pair<const char*, int> rows[] = {
        {"Exit_Fortiva", 0},         {"force_exit", 0},           {"payment_result", 0},
        {"Cancel_TipDialog", 1},     {"err_network", 1},          {"mix_pay_illegal", 1},
        {"Discount_View_Over", 1},   {"xyz", 1},                  {"", 1},
        {"reset_cashier", 6},        {"Vertify_Initial_Over", 3}, {"Vertify_Pay_Over", 3},
        {"Vertify_Confirm_Over", 3}, {"Vertify_SignNewCard_Over", 3},
    };
    // Streaming `word` into the assertion names the failing row, since there is no `SCOPED_TRACE`
    // here.
    for (const auto& [word, type] : rows) {
        host->events.clear();
        lib()->destoryViewControllerWithStatusType(word);
        EXPECT_EQ(host->described(), std::vector<std::string>{"dismiss " + std::to_string(type)}) << word;
    }
}

// Status 0 gets one exit question and both 1 and 7 get the other, always as a style-2 tip tagged
// `Exit_Fortiva`. The tip buttons then dismiss with the same types as the mapping test above.
TEST_F(SPForQuendaLibDialogsTest, TheExitQuestionAndTheTipButtons) {
    lib()->setDelegate(host);
    lib()->exitFortivaWithCurrentStatus(0);
    lib()->exitFortivaWithCurrentStatus(1);
    lib()->exitFortivaWithCurrentStatus(7);
    lib()->confirmTipDialogWithStatusType("Exit_Fortiva");
    lib()->cancelTipDialog();
    lib()->confirmTipDialogWithStatusType("reset_cashier");
    lib()->confirmTipDialogWithStatusType("pop_type");
    lib()->confirmTipDialogWithStatusType("payment_result");
    settle();
    EXPECT_EQ(host->described(), (std::vector<std::string>{
                                     "present 2: tip 2 安全认证尚未成功，确认退出快捷支付？ Exit_Fortiva",
                                     "present 2: tip 2 您的交易尚未完成付款，确认退出快捷支付？ Exit_Fortiva",
                                     "present 2: tip 2 您的交易尚未完成付款，确认退出快捷支付？ Exit_Fortiva",
                                     "dismiss 0",
                                     "dismiss 1",
                                     "dismiss 6",
                                     "dismiss 1",
                                     "dismiss 0",
                                 }));
    // None of these questions or buttons talks to the server.
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(SPForQuendaLibDialogsTest, ConfirmingAMixedPaymentTipPaysWithTheCardAlone) {
    // One order, "111"; the session id "S1" is asserted below.
    startCheckedSession({"111"});

    // A new card pays the whole sum: the sheet closes while the request runs.
    answerCard(TestHTTPResponse::json(R"({"success":"true","status":"payment_result","tradefee":"9.00"})"));
    // For a new card, confirming the mixed-payment tip closes the sheet synchronously (checked
    // before `settle`). It then pays the whole sum through the card endpoint's `payFullUsingCard`.
    lib()->confirmTipDialogWithStatusType("mix_pay_illegal");
    EXPECT_EQ(host->described(), std::vector<std::string>{"dismiss 1"});
    settle();
    EXPECT_EQ(host->described(),
              (std::vector<std::string>{"dismiss 1", "present 2: tip 0 成功付款9.00元！ payment_result", "result 0"}));
    auto request = server->lastRequest();
    EXPECT_EQ(request.path, "/pad/padpci.htm");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded;charset=utf-8");
    Value params = cardParamsOf(request);
    // Exactly these four keys, compared sorted; the action adds no fields of its own.
    EXPECT_EQ(sorted(keysOf(params)), (std::vector<std::string>{"action", "logon_id", "session", "tid"}));
    EXPECT_EQ(params["action"], test_support::json(R"({"type":"card","method":"payFullUsingCard"})"));
    EXPECT_EQ(params["session"], Value("S1"));

    // The saved card pays alone; what the answer asks for comes next.
    int passwordRequests = 0;
    // Counts password requests raised through the notification rather than through a host screen.
    auto observer = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        kSPNotificationCardPayNeedPwd, {}, [&](const std::shared_ptr<NSNotification>&) { ++passwordRequests; });
    struct Row {
        const char* answer;
        std::vector<std::string> events;
        int passwordRequests;
    };
    // The rows show the priority of the saved-card answer. `pwd` outranks `cvv2` and raises one
    // password notification with no screen. The card-code panel outranks the SMS panel. The SMS
    // panel outranks the discount sheet. A failed `payment_result` gives a style-1 tip plus
    // "result 1", and bare success shows nothing.
    const Row rows[] = {
        {R"({"success":"true","pwd":"true","cvv2":"true"})", {}, 1},
        {R"({"success":"true","cvv2":"true","validate":"false","smscode":"true"})",
         {"present 1: cardcode validate=0 cvv2=1 biz 1"}, 0},
        {R"({"success":"true","smscode":"true","smstip":"T","discountdetail":{"discountamt":"1.00"}})",
         {"present 1: sms T biz 1"}, 0},
        {R"({"success":"true","discountdetail":{"discountamt":"1.00"}})", {"present 2: discount"}, 0},
        {R"({"success":"false","status":"payment_result","msg":"支付失败"})",
         {"present 2: tip 1 支付失败 payment_result", "result 1"}, 0},
        {R"({"success":"true"})", {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.answer);
        host->events.clear();
        server->clearRequests();
        passwordRequests = 0;
        answerGatewayParams(row.answer);
        lib()->confirmTipDialogWithStatusType("mix_oldcard_pay_illegal");
        settle();
        // Every row starts with the tip closing, before the payment's own events.
        std::vector<std::string> expected{"dismiss 1"};
        expected.insert(expected.end(), row.events.begin(), row.events.end());
        EXPECT_EQ(host->described(), expected);
        EXPECT_EQ(passwordRequests, row.passwordRequests);
        // `ASSERT` ends the row early, since `lastRequest` would be meaningless without exactly
        // one request.
        ASSERT_EQ(server->requestCount(), 1u);
        Value pay = paramsOf(server->lastRequest());
        EXPECT_EQ(pay["action"], test_support::json(R"({"type":"cashier","method":"pay"})"));
        // The card-only flag is sent as the string "true", not a boolean.
        EXPECT_EQ(pay["onlycardpay"], Value("true"));
    }
    // Must run before the test returns, because the block captures the local `passwordRequests` by
    // reference.
    NSNotificationCenter::defaultCenter()->removeObserver(observer);
}

// Each identity action posts an `initial`-type action with only its given fields plus the session
// fields. Some successes chain a balance request, whose answer is queued second.
TEST_F(SPForQuendaLibDialogsTest, IdentityCheckActionsSendTheirFieldsAndRouteTheirAnswers) {
    startCheckedSession({"111", "222"});
    // The cashier event that follows a chained balance request in this two-order session.
    const std::string kCashier = "present 0: cashier 1";
    struct Row {
        const char* what;
        std::function<void()> send;
        const char* method;
        const char* fields;  // the action's own fields
        // Queued in order; the count is also the number of requests expected.
        std::vector<const char*> answers;  // to the action, then to the balance request
        bool refused;
        std::vector<std::string> events;
    };
    // An omitted SMS code is left out of the fields rather than sent empty. A failure reports
    // completion 0 before its tip, and a refusal reports a null model before the network tip.
    // Successful OTP checks dismiss the panel with 3 and then reload the cashier. `not_pop_type`
    // only completes. `setNoPwd` sends "open" or "close"; of its rows, only the one answered with
    // `otpcode` "false" chains the balance request.
    const Row rows[] = {
        {"password and SMS code",
         [&] { lib()->sendInitialPwdAndSMSComplation("123456", "8888", noting<SPPwdResponeInfo>()); }, "verifyPwd",
         R"({"pwd":"123456","smscode":"8888"})", {R"({"success":"true","nopwd":"1"})"}, false, {"completion 1"}},
        {"password alone", [&] { lib()->sendInitialPwdAndSMSComplation("123456", std::nullopt, noting<SPPwdResponeInfo>()); },
         "verifyPwd", R"({"pwd":"123456"})", {R"({"success":"true"})"}, false, {"completion 1"}},
        {"wrong password",
         [&] { lib()->sendInitialPwdAndSMSComplation("1", std::nullopt, noting<SPPwdResponeInfo>()); }, "verifyPwd",
         R"({"pwd":"1"})", {R"({"success":"false","status":"pwd_error","msg":"密码错误"})"}, false,
         {"completion 0", "present 2: tip 1 密码错误 pwd_error"}},
        {"no connection",
         [&] { lib()->sendInitialPwdAndSMSComplation("1", "2", noting<SPPwdResponeInfo>()); }, "verifyPwd",
         R"({"pwd":"1","smscode":"2"})", {}, true, {"completion nil", kNetworkTip}},
        {"password and one-time password",
         [&] { lib()->sendInitialPwdAndOTPCOmplation("123456", "777", noting<SPPwdAndOTPResponeInfo>()); }, "verifyOtp",
         R"({"pwd":"123456","otpcode":"777"})", {R"({"success":"true"})", R"({"success":"true"})"}, false,
         {"completion 1", "dismiss 3", kCashier}},
        {"one-time password refused quietly",
         [&] { lib()->sendInitialPwdAndOTPCOmplation("123456", "0", noting<SPPwdAndOTPResponeInfo>()); }, "verifyOtp",
         R"({"pwd":"123456","otpcode":"0"})", {R"({"success":"false","status":"not_pop_type"})"}, false,
         {"completion 0"}},
        {"no password from now on",
         [&] { lib()->sendInitialPwdSettingComplation(true, noting<SPPwdSettingResponeInfo>()); }, "setNoPwd",
         R"({"nopwd":"open"})", {R"({"success":"true","otpcode":"false"})", R"({"success":"true"})"}, false,
         {"completion 1", "dismiss 3", kCashier}},
        {"password kept, one-time password next",
         [&] { lib()->sendInitialPwdSettingComplation(false, noting<SPPwdSettingResponeInfo>()); }, "setNoPwd",
         R"({"nopwd":"close"})", {R"({"success":"true"})"}, false, {"completion 1"}},
        {"one-time password alone",
         [&] { lib()->sendInitialOTPComplation("555", noting<SPOTPResponeInfo>()); }, "verifyOtp",
         R"({"otpcode":"555"})", {R"({"success":"true"})", R"({"success":"true"})"}, false,
         {"completion 1", "dismiss 3", kCashier}},
        {"one-time password wrong", [&] { lib()->sendInitialOTPComplation("5", noting<SPOTPResponeInfo>()); },
         "verifyOtp", R"({"otpcode":"5"})", {R"({"success":"false","status":"otp_error","msg":"口令错误"})"}, false,
         {"completion 0", "present 2: tip 1 口令错误 otp_error"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        host->events.clear();
        server->clearRequests();
        // Queue every answer first; the chained balance request takes the second one.
        for (const char* answer : row.answers) answerGatewayParams(answer);
        if (row.refused) refuseGateway();
        row.send();
        settle();
        restoreGateway();
        EXPECT_EQ(host->described(), row.events);
        // A refused row has no request to inspect.
        if (row.refused) continue;

        auto requests = server->requests();
        // Equal counts prove the chained balance request happens only in rows that queued a second
        // answer.
        ASSERT_EQ(requests.size(), row.answers.size());
        Value params = paramsOf(requests[0]);
        Value expected = test_support::json(row.fields);
        // The first request must equal exactly these fields: session "S1", the logon, an empty
        // `tid` and the action. Comparing whole objects also rules out extra keys.
        expected.setObjectForKey(Value("S1"), "session");
        expected.setObjectForKey(Value("payer@example"), "logon_id");
        expected.setObjectForKey(Value(""), "tid");
        expected.setObjectForKey(test_support::json(std::string(R"({"type":"initial","method":")") + row.method + "\"}"),
                                 "action");
        EXPECT_EQ(params, expected);
        if (requests.size() == 2) {
            EXPECT_EQ(paramsOf(requests[1])["action"], test_support::json(R"({"type":"cashier","method":"getBalance"})"));
        }
    }
}

// The result tip and result code depend on the trade type, the order count and the counts in the
// answer. A success with `failedcount` above zero among several orders gives tip style 3, a
// message built from the success count, fee and failed count, and result 2. With one order,
// `failedcount` is ignored, as the "one order, paid" row shows, and `payCount` stays empty. A
// trade without `biztype` pays with status "other" and still shows the fee.
TEST_F(SPForQuendaLibDialogsTest, PaymentResultDialogs) {
    struct Row {
        const char* what;
        std::vector<std::string> orders;
        const char* initial;  // sets the trade type
        const char* answer;
        std::string event;
        std::string payCount;
        int result;
    };
    const char* kTrade = R"({"data":{"params":{"biztype":"trade"}}})";
    const Row rows[] = {
        {"several, all paid", {"1", "2"}, kTrade,
         R"({"success":"true","status":"payment_result","successcount":"2","failedcount":"0","tradefee":"9.00"})",
         "present 2: tip 0 成功付款9.00元！ payment_result", "2", 0},
        {"several, some waiting", {"1", "2", "3"}, kTrade,
         R"({"success":"true","status":"payment_result","successcount":"1","failedcount":"2","tradefee":"9.00"})",
         "present 2: tip 3 成功付款1笔订单，共9.00元，您还有2订单待付款！ payment_result", "2", 2},
        {"several, no failed count", {"1", "2"}, kTrade,
         R"({"success":"true","status":"payment_result","successcount":"2","tradefee":"9.00"})",
         "present 2: tip 0 成功付款9.00元！ payment_result", "2", 0},
        {"several, failed", {"1", "2"}, kTrade,
         R"({"success":"false","status":"payment_result","msg":"支付失败","failedcount":"2"})",
         "present 2: tip 1 支付失败 payment_result", "2", 1},
        {"one order, failed", {"1"}, kTrade, R"({"success":"false","status":"payment_result","msg":"支付失败"})",
         "present 2: tip 1 支付失败 payment_result", "", 1},
        {"one order, paid", {"1"}, kTrade,
         R"({"success":"true","status":"payment_result","failedcount":"1","tradefee":"9.00"})",
         "present 2: tip 0 成功付款9.00元！ payment_result", "", 0},
        {"confirmation trade", {"1", "2"}, R"({"data":{"params":{}}})",
         R"({"success":"true","status":"other","tradefee":"3.50"})", "present 2: tip 0 成功付款3.50元！ other", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Answers the session's initial request quietly, so starting the session shows nothing.
        answerGatewayParams(R"({"success":"false","status":"not_pop_type"})");
        startSession(row.orders);
        settle();
        // Applied after `settle` so it sets the trade type for this row's session, overriding the
        // initial answer.
        lib()->dealWithInitialData(std::string(row.initial));
        host->events.clear();

        lib()->createPaymentStatusViewControllerWithInfo(SPOldCardPayInfo::initWithData(test_support::json(row.answer)));
        EXPECT_EQ(host->described(), (std::vector<std::string>{row.event, "result " + std::to_string(row.result)}));
        auto dialog = host->last<SPTipdialogViewController>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->dialoginfo()->payCount(), row.payCount);
    }

    // What else the dialog carries.
    host->events.clear();
    // Built in the last row's session. It shows the dialog carrying account, device and only the
    // tips entries that have a `tip` key; the `{"x":1}` entry is skipped. The content is left
    // empty.
    lib()->createPaymentStatusViewControllerWithInfo(SPOldCardPayInfo::initWithData(test_support::json(
        R"({"status":"payment_result","logon_id":"payer@example","device":"iPad","tips":[{"tip":"a"},{"x":1},{"tip":"b"}]})")));
    auto info = host->last<SPTipdialogViewController>()->dialoginfo();
    EXPECT_EQ(info->accountInfo(), "payer@example");
    EXPECT_EQ(info->deviceName(), "iPad");
    EXPECT_EQ(info->tipsArray(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(info->statusType(), "payment_result");
    EXPECT_EQ(info->content(), "");
}

// Confirmation results use a fixed success wording or the answer's `msg`. Unlike payment dialogs,
// they drop the device and tips given in the answer, and `payCount` is empty.
TEST_F(SPForQuendaLibDialogsTest, ConfirmationResultDialogs) {
    lib()->setDelegate(host);
    lib()->createConfirmTradeStatusViewControllerWithInfo(SPConfirmTradeInfo::initWithData(test_support::json(
        R"({"success":"true","status":"payment_result","logon_id":"payer@example","device":"iPad","tips":[{"tip":"a"}]})")));
    lib()->createConfirmTradeStatusViewControllerWithInfo(SPConfirmTradeInfo::initWithData(
        test_support::json(R"({"success":"false","status":"payment_result","msg":"确认失败"})")));
    EXPECT_EQ(host->described(), (std::vector<std::string>{"present 2: tip 0 确认收货成功！ payment_result", "result 0",
                                                           "present 2: tip 1 确认失败 payment_result", "result 1"}));
    auto first = std::dynamic_pointer_cast<SPTipdialogViewController>(host->events[0].controller)->dialoginfo();
    EXPECT_EQ(first->accountInfo(), "payer@example");
    EXPECT_EQ(first->deviceName(), "");
    EXPECT_TRUE(first->tipsArray().empty());
    EXPECT_EQ(first->payCount(), "");
}

TEST_F(SPForQuendaLibDialogsTest, CardScreensAndTheDiscountDetailAreHandedOverWithTheirArguments) {
    startCheckedSession({"111"});
    // The first argument is the security-code flag and the second the expiry flag: (true, false,
    // 1) shows validate=0 cvv2=1 biz 1.
    lib()->createCvv2AndValidateViewControllerWithCvv2ValidateAndBizType(true, false, 1);
    lib()->createCvv2AndValidateViewControllerWithCvv2ValidateAndBizType(false, true, 0);
    lib()->createSMSCodeViewControllerWithTipAndBizType("短信已发送", 2);
    lib()->createCardMixPaymentTipViewControllerWithInfo(
        SPBaseInfo::initWithData(test_support::json(R"({"success":"false","status":"mix_pay_illegal","msg":"不能混合支付"})")));
    // Maps `bankname` to `carinfo`, `discountamt` to `discount`, `discountdesc` to `discountinfo`,
    // `tradefee` to `paymoney` and `tips` to `tipArray`; the expectations below check each.
    lib()->createCardPayDiscountDetailViewController(SPOldCardPayInfo::initWithData(test_support::json(
        R"({"bankname":"招商银行","tradefee":"9.00","discountdetail":{"discountamt":"1.00","discountdesc":"立减"},"tips":[{"tip":"a"}]})")));
    EXPECT_EQ(host->described(), (std::vector<std::string>{
                                     "present 1: cardcode validate=0 cvv2=1 biz 1",
                                     "present 1: cardcode validate=1 cvv2=0 biz 0",
                                     "present 1: sms 短信已发送 biz 2",
                                     "present 2: tip 2 不能混合支付 mix_pay_illegal",
                                     "present 2: discount",
                                 }));
    auto detail = host->last<SPDiscountViewController>()->info();
    EXPECT_EQ(detail->carinfo(), "招商银行");
    EXPECT_EQ(detail->discount(), "1.00");
    EXPECT_EQ(detail->discountinfo(), "立减");
    EXPECT_EQ(detail->paymoney(), "9.00");
    EXPECT_EQ(detail->tipArray(), std::vector<std::string>{"a"});
    EXPECT_FALSE(detail->showTipInfo());
    // Every presented screen, dialogs included, is handed the session's single order.
    for (const auto& event : host->events) {
        ASSERT_EQ(event.orders.size(), 1u);
        EXPECT_EQ(event.orders[0]->tradeNum(), "111");
    }
}

}  // namespace
