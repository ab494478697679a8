/*
 * Checks the payment actions end to end: the fields and endpoint each action sends, and how each
 * answer chooses the next screen, closes code panels and reaches completions. Gateway actions post
 * an octet-stream envelope to `kGatewayPath`, while card actions post a URL-encoded form to
 * `kCardPath`. Both carry `tid`, `session`, `logon_id` and `action` ahead of the action's own
 * fields. Rows script quiet `not_pop_type` failures where only the request matters, so nothing
 * else follows it. Password requests for card-only payments arrive as a notification, counted by a
 * fixture observer that `TearDown` removes.
 */
#include <vector>

#include "Libraries/SPForQuenda/Models/SPCaisherBanklistInfo.h"
#include "Libraries/SPForQuenda/Models/SPCaisherCardlistInfo.h"
#include "Libraries/SPForQuenda/Models/SPConfirmTradeInfo.h"
#include "Libraries/SPForQuenda/Models/SPDiscountTipInfo.h"
#include "Libraries/SPForQuenda/Models/SPNewCardInfo.h"
#include "Libraries/SPForQuenda/Models/SPOldCardPayInfo.h"
#include "Libraries/SPForQuenda/Models/SPProtcolInfo.h"
#include "Libraries/SPForQuenda/Models/SPSignCardData.h"
#include "Libraries/SPForQuenda/Models/SPSignNewCardInfo.h"
#include "Libraries/SPForQuenda/Service/SPNotifications.h"
#include "PaymentKitTestSupport.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UITouchInjector.h"

namespace {

// Adds field-order helpers, a new-card builder, a password-notification counter and a tap helper
// for bottom sheets.
class SPForQuendaLibPaymentsTest : public PaymentKitTest {
protected:
    // The fields every later action carries before its own, in this session.
    static constexpr const char* kSessionKeys[] = {"tid", "session", "logon_id", "action"};

    // The action's own fields, in the order sent.
    static std::vector<std::string> ownKeys(const Value& params) {
        // Keeps the order `keysOf` reports and removes only the four session keys, so the result
        // is the action's own fields in send order.
        std::vector<std::string> keys = keysOf(params);
        std::erase_if(keys, [](const std::string& key) {
            return std::find(std::begin(kSessionKeys), std::end(kSessionKeys), key) != std::end(kSessionKeys);
        });
        return keys;
    }
    // A new card as the new-card form hands it over.
    static std::shared_ptr<SPSignCardData> newCard(int32_t cardType, bool save,
                                                   std::shared_ptr<SPNeedInputData> input) {
        // Bank code and card number are fixed; only the card type, the save flag and the extra
        // inputs vary between rows.
        auto data = std::make_shared<SPSignCardData>();
        data->setBankCode("CMB");
        data->setCardIndex("6225880212345678");
        data->setCardType(cardType);
        data->setSaveCard(save);
        data->setNeedinputData(std::move(input));
        return data;
    }

    // Counts the requests for the pay password of a card-only payment.
    void observePasswordRequests() {
        // Registered only by tests that need it. Each notification must carry no object, so the
        // password is requested for the current payment without a sender.
        passwordObserver_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            kSPNotificationCardPayNeedPwd, {}, [this](const std::shared_ptr<NSNotification>& notification) {
                ++passwordRequests;
                EXPECT_FALSE(notification->object());
            });
    }
    void TearDown() override {
        // Removes the observer before the base teardown, and only if one was registered, since the
        // block captures `this`.
        if (passwordObserver_) NSNotificationCenter::defaultCenter()->removeObserver(passwordObserver_);
        PaymentKitTest::TearDown();
    }

    // Taps a button of the bottom sheet shown last.
    void tapOnLastTip(const std::string& title) {
        // These are gtest `ASSERT`s inside a void helper, so a failure returns from the helper
        // only and the calling test keeps running.
        auto tip = host->last<SPTipdialogViewController>();
        ASSERT_TRUE(tip);
        // Finds the button by its title inside the sheet's view.
        auto button = sheetButton(tip->view(), title);
        ASSERT_TRUE(button);
        ASSERT_TRUE(UITouchInjector::tap(button));
    }

    // Reset by hand where a test counts per row.
    int passwordRequests = 0;

private:
    std::shared_ptr<NSObject> passwordObserver_;
};

TEST_F(SPForQuendaLibPaymentsTest, EachActionSendsItsFieldsToItsEndpoint) {
    startCheckedSession({"111"});
    // Every input is set, so the sign request carries all seven `needinput` fields.
    auto fullInput = std::make_shared<SPNeedInputData>();
    fullInput->setCertNum("110101199003071234");
    fullInput->setCertType("0");
    fullInput->setCvv2("123");
    fullInput->setValidate("0915");
    fullInput->setPwd("654321");
    fullInput->setUserName("张三");
    fullInput->setBankMobile("13800000000");
    // Only two inputs, to show that unset inputs are left out rather than sent empty.
    auto someInput = std::make_shared<SPNeedInputData>();
    someInput->setUserName("张三");
    someInput->setBankMobile("13800000000");

    struct Row {
        const char* what;
        std::function<void()> send;
        // The card endpoint receives a URL-encoded form; the gateway receives the params inside
        // its envelope.
        bool card;  // the card endpoint, as a form; else the gateway's envelope
        const char* action;
        // Parsed and compared both by value and by key order.
        const char* fields;  // the action's own fields, in this order
    };
    // The rows pin several encodings. Booleans go out as "true"/"false" strings. Card type 1 is
    // "credit", and 0 and 2 are both "debit". A missing `needinput` sends `{}`. An absent card
    // index drops `cardid`, while an empty password is still sent. The card check goes to the card
    // endpoint under a cashier action, sends `cvv2` before `validate` and omits a missing expiry.
    // The new card's SMS code reuses the `sign` method.
    const Row rows[] = {
        {"saved cards", [] { lib()->getCaisherCardInfoWithComplation(nullptr); }, false,
         R"({"type":"cashier","method":"getCardList"})", "{}"},
        {"banks", [] { lib()->getCaisherBankInfoWithComplation(nullptr); }, false,
         R"({"type":"cashier","method":"getBankList"})", "{}"},
        {"card number with funds",
         [] {
             lib()->contractNewCardWithBankCodeCardIDCheckBalanceCheckCouponCheckPointComplation(
                 "CMB", "6225880212345678", true, false, true, nullptr);
         },
         true, R"({"type":"card","method":"verifyCardNo"})",
         R"({"cardno":"6225880212345678","bankcode":"CMB","balance":"true","coupon":"false","point":"true"})"},
        {"agreement of a debit card",
         [] { lib()->watchCardProtcolWithBankCodeCardIDCardTypeComplation("CMB", "idx9", 0, nullptr); }, false,
         R"({"type":"card","method":"protocol"})", R"({"bankcode":"CMB","cardindex":"idx9","cardtype":"debit"})"},
        {"agreement of a credit card",
         [] { lib()->watchCardProtcolWithBankCodeCardIDCardTypeComplation("ICBC", "idx1", 1, nullptr); }, false,
         R"({"type":"card","method":"protocol"})", R"({"bankcode":"ICBC","cardindex":"idx1","cardtype":"credit"})"},
        {"signing a credit card with every input", [&] { lib()->signNewCardWithDataComplation(newCard(1, true, fullInput), nullptr); },
         true, R"({"type":"card","method":"sign"})",
         R"({"bankcode":"CMB","cardno":"6225880212345678","cardtype":"credit","savecard":"true",
             "needinput":{"certno":"110101199003071234","certType":"0","cvv2":"123","validate":"0915","pwd":"654321",
                          "username":"张三","bankmobile":"13800000000"}})"},
        {"signing a debit card with some inputs",
         [&] { lib()->signNewCardWithDataComplation(newCard(0, false, someInput), nullptr); }, true,
         R"({"type":"card","method":"sign"})",
         R"({"bankcode":"CMB","cardno":"6225880212345678","cardtype":"debit","savecard":"false",
             "needinput":{"username":"张三","bankmobile":"13800000000"}})"},
        {"signing without inputs", [&] { lib()->signNewCardWithDataComplation(newCard(2, false, nullptr), nullptr); },
         true, R"({"type":"card","method":"sign"})",
         R"({"bankcode":"CMB","cardno":"6225880212345678","cardtype":"debit","savecard":"false","needinput":{}})"},
        {"the new card's SMS code", [] { lib()->signNewCardCheckSMSCodeComplation("246810", nullptr); }, true,
         R"({"type":"card","method":"sign"})", R"({"smscode":"246810"})"},
        {"the new card pays alone", [] { lib()->signNewCardFromMixTipView(); }, true,
         R"({"type":"card","method":"payFullUsingCard"})", "{}"},
        {"confirming receipt", [] { lib()->confirmTradeWithPWDComplation("pw1", nullptr); }, false,
         R"({"type":"cashier","method":"pay"})", R"({"pwd":"pw1"})"},
        {"the confirmation's SMS code", [] { lib()->confirmTradeCheckSMSCodeComplation("1357", nullptr); }, false,
         R"({"type":"cashier","method":"confirm"})", R"({"smscode":"1357"})"},
        {"paying with a saved card",
         [] { lib()->payWithOldCardIndexPWDCheckBalanceCouponPointComplation("card7", "pw2", false, true, false, nullptr); },
         false, R"({"type":"cashier","method":"pay"})",
         R"({"cardid":"card7","balance":"false","coupon":"true","point":"false","pwd":"pw2"})"},
        {"paying with funds only, no password typed",
         [] { lib()->payWithOldCardIndexPWDCheckBalanceCouponPointComplation(std::nullopt, "", true, true, true, nullptr); },
         false, R"({"type":"cashier","method":"pay"})", R"({"balance":"true","coupon":"true","point":"true","pwd":""})"},
        {"the saved card pays alone", [] { lib()->payOldCardFromMixTipView(); }, false,
         R"({"type":"cashier","method":"pay"})", R"({"onlycardpay":"true"})"},
        {"the payment's SMS code", [] { lib()->checkSMSCodeComplation("9753", nullptr); }, false,
         R"({"type":"cashier","method":"payment"})", R"({"smscode":"9753"})"},
        {"the card check", [] { lib()->checkValidateCvv2Complation("1226", "321", nullptr); }, true,
         R"({"type":"cashier","method":"payment"})", R"({"cvv2":"321","validate":"1226"})"},
        {"the card check, security code only", [] { lib()->checkValidateCvv2Complation(std::nullopt, "321", nullptr); },
         true, R"({"type":"cashier","method":"payment"})", R"({"cvv2":"321"})"},
        {"after the discount", [] { lib()->payWithDiscountCard(); }, false,
         R"({"type":"cashier","method":"payment"})", "{}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        server->clearRequests();
        // Quiet failures, so that nothing follows the request.
        if (row.card) answerCard(TestHTTPResponse::json(R"({"success":"false","status":"not_pop_type"})"));
        else answerGatewayParams(R"({"success":"false","status":"not_pop_type"})");
        row.send();
        settle();

        ASSERT_EQ(server->requestCount(), 1u);
        TestHTTPRequest request = server->lastRequest();
        Value params;
        if (row.card) {
            // Paths and content types distinguish the two transports.
            EXPECT_EQ(request.path, kCardPath);
            EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded;charset=utf-8");
            params = cardParamsOf(request);
        } else {
            EXPECT_EQ(request.path, kGatewayPath);
            EXPECT_EQ(request.header("Content-Type"), "application/octet-stream");
            params = paramsOf(request);
        }
        EXPECT_EQ(params["action"], test_support::json(row.action));
        EXPECT_EQ(params["session"], Value("S1"));
        EXPECT_EQ(params["logon_id"], Value("payer@example"));
        Value fields = test_support::json(row.fields);
        Value sent = params;
        // Session keys are removed before comparing, so `fields` must match the action's own
        // fields exactly.
        for (const char* key : kSessionKeys) sent.removeObjectForKey(key);
        EXPECT_EQ(sent, fields);
        // Checks the order as well, against the order `keysOf` gives for the row's JSON.
        EXPECT_EQ(ownKeys(params), keysOf(fields));
    }
}

// Paying after the discount dismisses the discount sheet synchronously, before the loading overlay
// is shown, so a refusal cannot leave the sheet open.
TEST_F(SPForQuendaLibPaymentsTest, TheDiscountSheetClosesBeforeThePaymentGoesOut) {
    startCheckedSession({"111"});
    answerGatewayParams(R"({"success":"true","status":"other","tradefee":"2.00"})");
    lib()->payWithDiscountCard();
    ASSERT_EQ(host->events.size(), 1u);
    EXPECT_EQ(host->described()[0], "dismiss 1");
    // This flag records the overlay's state at the moment of the dismissal: not shown means the
    // sheet closed before sending.
    EXPECT_FALSE(host->events[0].overlayShown);  // not yet sent
    EXPECT_TRUE(SPLoadingView::share()->isShown());
    settle();
    // The result follows whatever its status code.
    EXPECT_EQ(host->described(),
              (std::vector<std::string>{"dismiss 1", "present 2: tip 0 成功付款2.00元！ other", "result 0"}));

    // A refusal leaves no sheet: it was closed before the request.
    host->events.clear();
    answerGatewayParams(R"({"success":"false","status":"xyz","msg":"优惠已过期"})");
    lib()->payWithDiscountCard();
    settle();
    // A refusal shows only a style-1 tip with no result, unlike a failed `payment_result`.
    EXPECT_EQ(host->described(), (std::vector<std::string>{"dismiss 1", "present 2: tip 1 优惠已过期 xyz"}));
}

// A saved-card payment always completes first: completion 1 exactly when `success` is "true", as
// the expected vector is built. The answer then picks the next screen.
TEST_F(SPForQuendaLibPaymentsTest, APaymentAnswerDecidesTheNextScreen) {
    startCheckedSession({"111"});
    observePasswordRequests();
    const char* kDiscount =
        R"("bankname":"招商银行","tradefee":"9.00","tips":[{"tip":"t1"}],"discountdetail":{"discountamt":"5.00","discountdesc":"D"})";
    struct Row {
        const char* what;
        std::string answer;
        std::vector<std::string> events;  // after the completion
    };
    // The card-code panel outranks the SMS panel ("expiry date"), and `pwd` hides everything else.
    // `mix_oldcard_pay_illegal` gets a style-2 tip that offers the card alone. Adding
    // `payment_result` to a success appends the fee tip and "result 0" after the panel, though not
    // after the password case.
    const Row rows[] = {
        {"security code", R"({"success":"true","cvv2":"true","validate":"false"})",
         {"present 1: cardcode validate=0 cvv2=1 biz 1"}},
        {"expiry date", R"({"success":"true","validate":"true","smscode":"true"})",
         {"present 1: cardcode validate=1 cvv2=0 biz 1"}},
        {"the password first", R"({"success":"true","pwd":"true","cvv2":"true","validate":"false"})", {}},
        {"SMS code", R"({"success":"true","smscode":"true","smstip":"S"})", {"present 1: sms S biz 1"}},
        {"discount", std::string(R"({"success":"true",)") + kDiscount + "}", {"present 2: discount"}},
        {"nothing more", R"({"success":"true"})", {}},
        {"mixed payment refused", R"({"success":"false","status":"mix_oldcard_pay_illegal","msg":"M"})",
         {"present 2: tip 2 M mix_oldcard_pay_illegal"}},
        {"refused", R"({"success":"false","status":"xyz","msg":"余额不足"})", {"present 2: tip 1 余额不足 xyz"}},
        {"security code, with the result",
         R"({"success":"true","status":"payment_result","cvv2":"true","tradefee":"9.00"})",
         {"present 1: cardcode validate=0 cvv2=1 biz 1", "present 2: tip 0 成功付款9.00元！ payment_result", "result 0"}},
        {"the password first, with the result", R"({"success":"true","status":"payment_result","pwd":"true","tradefee":"9.00"})",
         {"present 2: tip 0 成功付款9.00元！ payment_result", "result 0"}},
        {"SMS code, with the result", R"({"success":"true","status":"payment_result","smscode":"true","smstip":"S","tradefee":"1.00"})",
         {"present 1: sms S biz 1", "present 2: tip 0 成功付款1.00元！ payment_result", "result 0"}},
        {"discount, with the result", std::string(R"({"success":"true","status":"payment_result",)") + kDiscount + "}",
         {"present 2: discount", "present 2: tip 0 成功付款9.00元！ payment_result", "result 0"}},
        {"failed payment", R"({"success":"false","status":"payment_result","msg":"支付失败"})",
         {"present 2: tip 1 支付失败 payment_result", "result 1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        host->events.clear();
        answerGatewayParams(row.answer);
        lib()->payWithOldCardIndexPWDCheckBalanceCouponPointComplation("card7", "pw", true, false, false,
                                                                     noting<SPOldCardPayInfo>());
        settle();
        // Derives the completion flag from the answer text, so each row lists only what follows
        // the completion.
        std::vector<std::string> expected{row.answer.find(R"("success":"true")") != std::string::npos ? "completion 1"
                                                                                                      : "completion 0"};
        expected.insert(expected.end(), row.events.begin(), row.events.end());
        EXPECT_EQ(host->described(), expected);
    }
    // A password demanded by a normal saved-card payment never raises the card-only notification.
    EXPECT_EQ(passwordRequests, 0);

    // The discount sheet carries the bank, the discount, its wording, the fee and the tips.
    answerGatewayParams(std::string(R"({"success":"true",)") + kDiscount + "}");
    lib()->payWithOldCardIndexPWDCheckBalanceCouponPointComplation("card7", "pw", true, false, false, nullptr);
    settle();
    auto detail = host->last<SPDiscountViewController>()->info();
    EXPECT_EQ(detail->carinfo(), "招商银行");
    EXPECT_EQ(detail->discount(), "5.00");
    EXPECT_EQ(detail->discountinfo(), "D");
    EXPECT_EQ(detail->paymoney(), "9.00");
    EXPECT_EQ(detail->tipArray(), std::vector<std::string>{"t1"});
}

// Confirming a mixed-payment tip starts a card-only payment, and going back sends nothing.
TEST_F(SPForQuendaLibPaymentsTest, AMixedPaymentTipLeadsToTheCardAlone) {
    startCheckedSession({"111"});
    observePasswordRequests();

    // A saved card that may not be mixed: its tip's confirm pays with the card alone,
    // which here wants the password from the cashier.
    answerGatewayParams(R"({"success":"false","status":"mix_oldcard_pay_illegal","msg":"M"})");
    lib()->payWithOldCardIndexPWDCheckBalanceCouponPointComplation("card7", "", true, false, false, nullptr);
    settle();
    EXPECT_EQ(host->described(), std::vector<std::string>{"present 2: tip 2 M mix_oldcard_pay_illegal"});
    server->clearRequests();
    answerGatewayParams(R"({"success":"true","pwd":"true"})");
    // Taps the sheet's confirm button through the touch injector rather than calling the confirm
    // method, so the button wiring is covered too.
    tapOnLastTip("确定");
    settle();
    EXPECT_EQ(host->described(), (std::vector<std::string>{"present 2: tip 2 M mix_oldcard_pay_illegal", "dismiss 1"}));
    // The card-only payment asked for the password through the notification, with no host screen.
    EXPECT_EQ(passwordRequests, 1);
    ASSERT_EQ(server->requestCount(), 1u);
    Value pay = paramsOf(server->lastRequest());
    EXPECT_EQ(pay["action"], test_support::json(R"({"type":"cashier","method":"pay"})"));
    // The card-only request carries `onlycardpay` alone, with no password or balance flags.
    EXPECT_EQ(ownKeys(pay), std::vector<std::string>{"onlycardpay"});

    // A new card that may not be mixed: through the tip to the whole sum on the card.
    host->events.clear();
    answerCard(TestHTTPResponse::json(R"({"success":"false","status":"mix_pay_illegal","msg":"不能混合支付"})"));
    lib()->signNewCardWithDataComplation(newCard(1, true, nullptr), noting<SPSignNewCardInfo>());
    settle();
    answerCard(TestHTTPResponse::json(R"({"success":"true","status":"payment_result","tradefee":"9.00"})"));
    tapOnLastTip("确定");
    settle();
    // The failed sign completes with 0 before its tip. Confirming dismisses the tip, then the
    // whole-sum payment shows its result.
    EXPECT_EQ(host->described(), (std::vector<std::string>{"completion 0", "present 2: tip 2 不能混合支付 mix_pay_illegal",
                                                           "dismiss 1", "present 2: tip 0 成功付款9.00元！ payment_result",
                                                           "result 0"}));
    EXPECT_EQ(cardParamsOf(server->lastRequest())["action"],
              test_support::json(R"({"type":"card","method":"payFullUsingCard"})"));

    // Going back from the tip sends nothing.
    host->events.clear();
    server->clearRequests();
    answerCard(TestHTTPResponse::json(R"({"success":"false","status":"mix_pay_illegal","msg":"不能混合支付"})"));
    lib()->signNewCardWithDataComplation(newCard(1, true, nullptr), nullptr);
    settle();
    // The back button only dismisses the tip.
    tapOnLastTip("返回");
    settle();
    EXPECT_EQ(host->described(),
              (std::vector<std::string>{"present 2: tip 2 不能混合支付 mix_pay_illegal", "dismiss 1"}));
    // The one request is the sign; going back added none.
    EXPECT_EQ(server->requestCount(), 1u);
}

// Code panels are dismissed with 3 unless the answer is `not_pop_type` or asks for another code
// step. The tip's place relative to the dismissal differs by action and outcome, as the rows
// record.
TEST_F(SPForQuendaLibPaymentsTest, CodePanelsCloseAsTheirAnswersSay) {
    startCheckedSession({"111"});
    const char* kDiscount = R"("bankname":"B","tradefee":"9.00","discountdetail":{"discountamt":"1.00"})";
    enum Endpoint { kGateway, kCard };
    struct Row {
        const char* what;
        std::function<void()> send;
        Endpoint endpoint;
        // An empty answer makes the row refuse the connection instead.
        std::string answer;  // empty: no connection
        std::vector<std::string> events;
    };
    auto payment = [&] { lib()->checkSMSCodeComplation("1234", noting<SPOldCardPayInfo>()); };
    auto cardCheck = [&] { lib()->checkValidateCvv2Complation("1226", "321", noting<SPOldCardPayInfo>()); };
    auto signCode = [&] { lib()->signNewCardCheckSMSCodeComplation("5678", noting<SPSignNewCardInfo>()); };
    auto sign = [&] { lib()->signNewCardWithDataComplation(newCard(1, true, nullptr), noting<SPSignNewCardInfo>()); };
    auto confirm = [&] { lib()->confirmTradeWithPWDComplation("pw", noting<SPConfirmTradeInfo>()); };
    auto confirmCode = [&] { lib()->confirmTradeCheckSMSCodeComplation("1357", noting<SPConfirmTradeInfo>()); };
    // Rows to note: a refused payment code shows its tip before "dismiss 3", while a failed result
    // dismisses first. A card check that asks for an SMS code only completes, leaving the panel.
    // Signing has no panel to close, and its SMS panel uses biz 2. A confirmation asking for an
    // SMS code shows one only when `pwd` is "false". A refused confirmation code keeps its panel.
    const Row rows[] = {
        // The payment's SMS code.
        {"SMS code shown in place", payment, kGateway, R"({"success":"false","status":"not_pop_type","msg":"M"})",
         {"completion 0"}},
        {"SMS code refused", payment, kGateway, R"({"success":"false","status":"xyz","msg":"验证码错误"})",
         {"completion 0", "present 2: tip 1 验证码错误 xyz", "dismiss 3"}},
        {"SMS code, no connection", payment, kGateway, "", {"completion nil", kNetworkTip, "dismiss 3"}},
        {"SMS code passed", payment, kGateway, R"({"success":"true"})", {"completion 1", "dismiss 3"}},
        {"SMS code passed, discount", payment, kGateway, std::string(R"({"success":"true",)") + kDiscount + "}",
         {"completion 1", "dismiss 3", "present 2: discount"}},
        {"SMS code passed, result", payment, kGateway, R"({"success":"true","status":"payment_result","tradefee":"3.00"})",
         {"completion 1", "dismiss 3", "present 2: tip 0 成功付款3.00元！ payment_result", "result 0"}},
        // The card check.
        {"card check passed", cardCheck, kCard, R"({"success":"true"})", {"completion 1", "dismiss 3"}},
        {"card check passed, discount", cardCheck, kCard, std::string(R"({"success":"true",)") + kDiscount + "}",
         {"completion 1", "dismiss 3", "present 2: discount"}},
        {"card check passed, SMS code next", cardCheck, kCard,
         std::string(R"({"success":"true","smscode":"true",)") + kDiscount + "}", {"completion 1"}},
        {"card check passed, result", cardCheck, kCard,
         R"({"success":"false","status":"payment_result","msg":"支付失败"})",
         {"completion 0", "dismiss 3", "present 2: tip 1 支付失败 payment_result", "result 1"}},
        {"card check shown in place", cardCheck, kCard, R"({"success":"false","status":"not_pop_type"})",
         {"completion 0"}},
        {"card check refused", cardCheck, kCard, R"({"success":"false","status":"pop_type","msg":"卡已冻结"})",
         {"completion 0", "present 2: tip 3 卡已冻结 pop_type", "dismiss 3"}},
        {"card check, no connection", cardCheck, kCard, "", {"completion nil", kNetworkTip, "dismiss 3"}},
        // Signing a new card and its SMS code.
        {"sign wants an SMS code", sign, kCard, R"({"success":"true","smscode":"true","smstip":"T"})",
         {"completion 1", "present 1: sms T biz 2"}},
        {"sign paid at once", sign, kCard, R"({"success":"true","status":"payment_result","tradefee":"4.00"})",
         {"completion 1", "present 2: tip 0 成功付款4.00元！ payment_result", "result 0"}},
        {"sign refused", sign, kCard, R"({"success":"false","status":"xyz","msg":"卡号有误"})",
         {"completion 0", "present 2: tip 1 卡号有误 xyz"}},
        {"sign code paid", signCode, kCard, R"({"success":"true","status":"payment_result","tradefee":"4.00"})",
         {"completion 1", "dismiss 3", "present 2: tip 0 成功付款4.00元！ payment_result", "result 0"}},
        {"sign code, mixed payment refused", signCode, kCard,
         R"({"success":"false","status":"mix_pay_illegal","msg":"M"})",
         {"completion 0", "dismiss 3", "present 2: tip 2 M mix_pay_illegal"}},
        {"sign code shown in place", signCode, kCard, R"({"success":"false","status":"not_pop_type"})",
         {"completion 0"}},
        {"sign code refused", signCode, kCard, R"({"success":"false","status":"xyz","msg":"验证码错误"})",
         {"completion 0", "present 2: tip 1 验证码错误 xyz", "dismiss 3"}},
        {"sign code, no connection", signCode, kCard, "", {"completion nil", kNetworkTip, "dismiss 3"}},
        // Confirmation of receipt.
        {"confirm wants an SMS code", confirm, kGateway,
         R"({"success":"true","smscode":"true","pwd":"false","smstip":"C"})", {"completion 1", "present 1: sms C biz 0"}},
        {"confirm wants the password", confirm, kGateway, R"({"success":"true","smscode":"true","pwd":"true"})",
         {"completion 1"}},
        {"confirmed at once", confirm, kGateway, R"({"success":"true","status":"payment_result"})",
         {"completion 1", "present 2: tip 0 确认收货成功！ payment_result", "result 0"}},
        {"confirm refused", confirm, kGateway, R"({"success":"false","status":"pwd_error","msg":"密码错误"})",
         {"completion 0", "present 2: tip 1 密码错误 pwd_error"}},
        {"confirm code passed", confirmCode, kGateway, R"({"success":"true","status":"other"})",
         {"completion 1", "dismiss 3", "present 2: tip 0 确认收货成功！ other", "result 0"}},
        {"confirm code, failed result", confirmCode, kGateway,
         R"({"success":"false","status":"payment_result","msg":"确认失败"})",
         {"completion 0", "dismiss 3", "present 2: tip 1 确认失败 payment_result", "result 1"}},
        {"confirm code refused", confirmCode, kGateway, R"({"success":"false","status":"xyz","msg":"验证码错误"})",
         {"completion 0", "present 2: tip 1 验证码错误 xyz"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        host->events.clear();
        if (row.answer.empty()) {
            if (row.endpoint == kCard) refuseCard();
            else refuseGateway();
        } else if (row.endpoint == kCard) {
            answerCard(TestHTTPResponse::json(row.answer));
        } else {
            answerGatewayParams(row.answer);
        }
        row.send();
        settle();
        // Both endpoints are restored every row, whichever one was refused.
        restoreGateway();
        restoreCard();
        EXPECT_EQ(host->described(), row.events);
    }
}

// List, card-number and protocol actions hand their parsed models to the completion and present
// nothing themselves.
TEST_F(SPForQuendaLibPaymentsTest, ListsAndCardAnswersReachTheCompletion) {
    startCheckedSession({"111"});
    std::vector<std::string> seen;
    answerGatewayParams(R"({"success":"true","cardlist":[{"bankcode":"CMB","cardid":"c1"},{"bankcode":"ICBC","cardid":"c2"}]})");
    lib()->getCaisherCardInfoWithComplation([&](const std::shared_ptr<SPCaisherCardlistInfo>& model) {
        ASSERT_TRUE(model);
        // Saved cards expose `cardid` as `cardIndex`.
        for (const auto& card : model->cardlistArray()) seen.push_back(card->cardIndex());
    });
    settle();
    answerGatewayParams(R"({"success":"true","banklist":[{"bankcode":"ABC"}]})");
    lib()->getCaisherBankInfoWithComplation([&](const std::shared_ptr<SPCaisherBanklistInfo>& model) {
        ASSERT_TRUE(model);
        seen.push_back(std::to_string(model->banklistArray().size()) + " bank");
    });
    settle();
    answerCard(TestHTTPResponse::json(R"({"success":"true","bankname":"招商银行","cardtype":"credit","cardno":"6225"})"));
    lib()->contractNewCardWithBankCodeCardIDCheckBalanceCheckCouponCheckPointComplation(
        "CMB", "6225", false, false, false, [&](const std::shared_ptr<SPNewCardInfo>& model) {
            ASSERT_TRUE(model);
            // The card-number answer's `cardtype` "credit" arrives as 1, the same numbering the
            // agreement request uses.
            seen.push_back(model->bankName() + " " + std::to_string(model->cardType()));
        });
    settle();
    answerGatewayParams(R"({"success":"true","protocol":"协议正文"})");
    lib()->watchCardProtcolWithBankCodeCardIDCardTypeComplation("CMB", "i", 1, [&](const std::shared_ptr<SPProtcolInfo>& model) {
        ASSERT_TRUE(model);
        seen.push_back(model->protocol());
    });
    settle();
    // Order matches the call order, because each request settles before the next is scripted.
    EXPECT_EQ(seen, (std::vector<std::string>{"c1", "c2", "1 bank", "招商银行 1", "协议正文"}));
    // These actions leave the next step to their callers.
    EXPECT_TRUE(host->events.empty());
}

}  // namespace
