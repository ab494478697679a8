/*
 * Drives the SMS-code and card-code panel controller on a started session against a stub server.
 * It checks which panel the controller opens with, which action and fields each confirm sends and
 * to which endpoint, and how not_pop_type refusals appear as tips on the panel rather than as a
 * dialog. It also checks how an answer asking for the other kind of code slides the other panel
 * in. Helpers make a screen, register it with the host and the window, type into the panel's
 * fields, tap confirm and settle. Each answer is queued before the tap that sends its request.
 */
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Controllers/SPMsgCodeViewController.h"
#include "Libraries/SPForQuenda/Views/SPCVVTwoView.h"
#include "Libraries/SPForQuenda/Views/SPNoPasswordView.h"
#include "Libraries/SPForQuenda/Views/VozPanelTestSupport.h"
#include "Platform/UIKit/UILabel.h"

namespace {

// The SMS and card-code panel on a started session; SMS codes go to the gateway
// (signing: the card endpoint), card codes to the card endpoint.
class SPMsgCodeViewControllerTest : public VozPanelTest {
protected:
    void SetUp() override {
        VozPanelTest::SetUp();
        startCheckedSession();
    }
    std::shared_ptr<SPMsgCodeViewController> keep(std::shared_ptr<SPMsgCodeViewController> screen) {
        // Records the screen as shown by the host and puts its view in the window before any
        // typing or tapping.
        host->shown.push_back(screen);
        window->addSubview(screen->view());
        return screen;
    }
    std::shared_ptr<SPMsgCodeViewController> smsScreen(int32_t biz, const std::string& tip = "短信已发送") {
        return keep(SPMsgCodeViewController::initSetType(tip, biz));
    }
    std::shared_ptr<SPMsgCodeViewController> cardScreen(bool validate, bool cvv2, int32_t biz = 1) {
        return keep(SPMsgCodeViewController::initSetCVV2SetType(validate, cvv2, biz));
    }
    // ASSERT inside a void helper only returns from the helper, so the calling test carries on
    // even when the panel is missing.
    void confirmCode(const std::shared_ptr<SPMsgCodeViewController>& screen, const std::string& code) {
        auto panel = screen->msgCodeView();
        ASSERT_TRUE(panel);
        typeInto(panel->inPutText(), code);
        ASSERT_TRUE(tap(tagged<UIButton>(panel, SPNoPasswordView::kConfirmTag)));
        settle();
    }
    void confirmCard(const std::shared_ptr<SPMsgCodeViewController>& screen, const std::string& expiry,
                     const std::string& cvv2) {
        auto panel = screen->cvv2View();
        ASSERT_TRUE(panel);
        // An empty value types nothing, so a panel made without that field is never asked for it;
        // with validate false, timefeild is null.
        if (!expiry.empty()) typeInto(panel->timefeild(), expiry);
        if (!cvv2.empty()) typeInto(panel->cvv2feild(), cvv2);
        ASSERT_TRUE(tap(buttonTitled(panel, "确认")));
        settle();
    }
    static std::string titleOf(const std::shared_ptr<SPNoPasswordView>& panel) {
        return allOf<UILabel>(panel->autoView()).at(0)->text();
    }
    // The action and the fields of a request, without the later parameters.
    static Value fieldsOf(Value params) {
        Dictionary fields;
        for (const auto& key : keysOf(params))
            if (key != "tid" && key != "session" && key != "logon_id") fields.set(key, params[key]);
        return Value(fields);
    }
};

TEST_F(SPMsgCodeViewControllerTest, ItStartsWithThePanelItWasMadeFor) {
    auto sms = smsScreen(0, "验证码已发送至138****0000");
    // The screen is a 768-by-190 band, and (700, 180) lies inside it near its lower right.
    EXPECT_EQ(sms->view()->frame(), CGRectMake(0, 0, 768, 190));
    EXPECT_TRUE(pixelNear(RenderedView(*sms->view()).at(700, 180), kBandColour));
    ASSERT_TRUE(sms->msgCodeView());
    EXPECT_FALSE(sms->cvv2View());
    EXPECT_EQ(sms->msgCodeView()->controlltype(), SPNoPasswordView::kTypeSMSCode);
    EXPECT_EQ(titleOf(sms->msgCodeView()), "验证码已发送至138****0000");
    EXPECT_EQ(sms->msgCodeView()->superview(), sms->view());

    // The expiry flag comes first.
    auto card = cardScreen(true, false);
    ASSERT_TRUE(card->cvv2View());
    EXPECT_FALSE(card->msgCodeView());
    // With validate true and cvv2 false, only the expiry field exists.
    EXPECT_TRUE(card->cvv2View()->timefeild());
    EXPECT_FALSE(card->cvv2View()->cvv2feild());
    EXPECT_EQ(card->cvv2View()->frame(), CGRectMake(0, 0, 768, 190));
    // The card panel's target is the controller, so its confirm reaches the controller.
    EXPECT_EQ(card->cvv2View()->target(), card.get());

    // Only the upright orientation.
    for (auto orientation : {UIInterfaceOrientationPortrait, UIInterfaceOrientationPortraitUpsideDown,
                             UIInterfaceOrientationLandscapeLeft, UIInterfaceOrientationLandscapeRight})
        EXPECT_EQ(sms->shouldAutorotateToInterfaceOrientation(orientation), orientation == UIInterfaceOrientationPortrait);
}

TEST_F(SPMsgCodeViewControllerTest, TheSMSCodeGoesOutForItsBusinessAndAQuietRefusalShowsOnThePanel) {
    // Each row gives the business type, which endpoint answers, the queued answer, the fields
    // expected in the single request, and the tips left on the panel.
    struct Row {
        int32_t biz;
        bool card;  // answered by the card endpoint
        const char* answer;
        const char* sent;
        std::vector<std::string> tips;
    };
    // Types 0 and 1 send cashier confirm and cashier payment to the gateway. Type 2 sends card
    // sign to the card endpoint and shows only the first errlist entry, or nothing for an empty
    // list. Type 3 sends no request.
    const Row rows[] = {
        {0, false, R"({"success":"false","status":"not_pop_type","msg":"校验码错误"})",
         R"({"action":{"type":"cashier","method":"confirm"},"smscode":"1357"})", {"校验码错误"}},
        {1, false, R"({"success":"false","status":"not_pop_type","msg":"校验码已过期"})",
         R"({"action":{"type":"cashier","method":"payment"},"smscode":"1357"})", {"校验码已过期"}},
        {2, true,
         R"({"success":"false","status":"not_pop_type","msg":"x","errlist":[{"type":"sms","msg":"第一条"},{"type":"sms","msg":"第二条"}]})",
         R"({"action":{"type":"card","method":"sign"},"smscode":"1357"})", {"第一条"}},
        {2, true, R"({"success":"false","status":"not_pop_type","msg":"x","errlist":[]})",
         R"({"action":{"type":"card","method":"sign"},"smscode":"1357"})", {}},
        {3, false, nullptr, nullptr, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.biz);
        // Requests and events are cleared for each row, so the counts and the empty-event check
        // refer to that row alone.
        server->clearRequests();
        host->events.clear();
        // A card row's answer is queued on the card endpoint; the others go to the gateway.
        if (row.answer && row.card) answerCard(TestHTTPResponse::json(row.answer));
        else if (row.answer) answerGatewayParams(row.answer);
        auto screen = smsScreen(row.biz);
        confirmCode(screen, "1357");
        if (!row.sent) {
            EXPECT_EQ(server->requestCount(), 0u);
            continue;
        }
        ASSERT_EQ(server->requestCount(), 1u);
        auto request = server->lastRequest();
        EXPECT_EQ(fieldsOf(row.card ? cardParamsOf(request) : paramsOf(request)), test_support::json(row.sent));
        EXPECT_EQ(tips(screen->msgCodeView()), row.tips);
        EXPECT_TRUE(host->events.empty());  // nothing closes, no dialog
        // Removes this row's view before the next row adds its own.
        screen->view()->removeFromSuperview();
    }
}

TEST_F(SPMsgCodeViewControllerTest, APaymentCodeThatWantsTheCardsCodeSlidesTheCardCheckIn) {
    auto screen = smsScreen(1);
    auto sms = screen->msgCodeView();
    // cvv2 true with validate false asks for the card code only.
    answerGatewayParams(R"({"success":"true","cvv2":"true","validate":"false"})");
    confirmCode(screen, "2468");
    auto card = screen->cvv2View();
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->timefeild());
    EXPECT_TRUE(card->cvv2feild());
    EXPECT_EQ(card->superview(), screen->view());
    // The card check comes from the right while the SMS panel leaves to the left.
    EXPECT_EQ(card->frame().origin.x, 0);
    EXPECT_EQ(sms->frame().origin.x, -768);
    EXPECT_TRUE(card->layer()->animationForKey("position"));
    advance(0.25);
    double cardX = card->layer()->presentationLayer()->frame().origin.x;
    EXPECT_GT(cardX, 0);
    EXPECT_LT(cardX, 768);
    EXPECT_NEAR(card->layer()->presentationLayer()->frame().origin.x -
                    sms->layer()->presentationLayer()->frame().origin.x,
                768, 1);
    // Until the slide ends the controller still points at the SMS panel; afterwards that panel is
    // removed and msgCodeView is null.
    EXPECT_EQ(screen->msgCodeView(), sms);
    advance(0.25);
    EXPECT_FALSE(sms->superview());
    EXPECT_FALSE(screen->msgCodeView());
    EXPECT_EQ(screen->cvv2View(), card);

    // The card code then goes to the card endpoint with what was asked for.
    answerCard(TestHTTPResponse::json(R"({"success":"false","status":"not_pop_type","errlist":[{"type":"cvv2","msg":"安全码错误"}]})"));
    server->clearRequests();
    // Only the code is typed because this panel has no expiry field. The request keeps business
    // 1's payment action and carries no validate key.
    confirmCard(screen, "", "123");
    EXPECT_EQ(fieldsOf(cardParamsOf(server->lastRequest())),
              test_support::json(R"({"action":{"type":"cashier","method":"payment"},"cvv2":"123"})"));
    EXPECT_EQ(tips(card), std::vector<std::string>{"安全码错误"});
}

TEST_F(SPMsgCodeViewControllerTest, ACardCodeThatWantsAnSMSCodeSlidesTheSMSPanelInWithTheTip) {
    auto screen = cardScreen(true, true);
    auto card = screen->cvv2View();
    // smscode true together with an smstip asks for an SMS code, and the tip becomes the new
    // panel's title.
    answerCard(TestHTTPResponse::json(R"({"success":"true","smscode":"true","smstip":"校验码已发送至138****0000"})"));
    confirmCard(screen, "0920", "123");
    EXPECT_EQ(fieldsOf(cardParamsOf(server->lastRequest())),
              test_support::json(R"({"action":{"type":"cashier","method":"payment"},"cvv2":"123","validate":"0920"})"));
    auto sms = screen->msgCodeView();
    ASSERT_TRUE(sms);
    EXPECT_EQ(titleOf(sms), "校验码已发送至138****0000");
    // msgType becomes 1, and the SMS code later goes out with the cashier payment action.
    EXPECT_EQ(screen->msgType(), 1);
    EXPECT_EQ(card->frame().origin.x, -768);
    EXPECT_EQ(sms->frame().origin.x, 0);
    EXPECT_TRUE(sms->layer()->animationForKey("position"));
    // One 0.5-second advance covers the whole slide, after which the card panel is gone.
    advance(0.5);
    EXPECT_FALSE(card->superview());
    EXPECT_FALSE(screen->cvv2View());
    EXPECT_TRUE(host->events.empty());  // the panel stays for the code

    // The new SMS panel sends the payment's code.
    answerGatewayParams(R"({"success":"false","status":"not_pop_type","msg":"校验码错误"})");
    confirmCode(screen, "99");
    EXPECT_EQ(fieldsOf(paramsOf(server->lastRequest())),
              test_support::json(R"({"action":{"type":"cashier","method":"payment"},"smscode":"99"})"));
    EXPECT_EQ(tips(sms), std::vector<std::string>{"校验码错误"});
}

TEST_F(SPMsgCodeViewControllerTest, ARefusedCardCodeShowsEachMessageAtItsField) {
    struct Row {
        const char* what;
        const char* answer;
        std::optional<std::string> expiryTip, cvv2Tip;
    };
    // An errlist entry of type cvv2 goes to the card-code field and one of type validate to the
    // expiry field. For two entries on the same field the later one wins, and with no list both
    // fields end without a tip.
    const Row rows[] = {
        {"both", R"({"success":"false","status":"not_pop_type","errlist":[{"type":"cvv2","msg":"安全码错误"},{"type":"validate","msg":"有效期错误"}]})",
         "有效期错误", "安全码错误"},
        {"the later entry wins", R"({"success":"false","status":"not_pop_type","errlist":[{"type":"validate","msg":"一"},{"type":"validate","msg":"二"}]})",
         "二", std::nullopt},
        {"no list", R"({"success":"false","status":"not_pop_type"})", std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto screen = cardScreen(true, true);
        auto card = screen->cvv2View();
        card->setErrorMsgSetCVV2(std::string("旧的"), std::string("旧的"));
        answerCard(TestHTTPResponse::json(row.answer));
        // The old tips go as the payer types; the answer's come back at their fields.
        confirmCard(screen, "0920", "123");
        // A field without an error view compares as nullopt, matching a row that expects no tip
        // there.
        EXPECT_EQ(card->errortimeView() ? std::optional(card->errortimeView()->message()) : std::nullopt, row.expiryTip);
        EXPECT_EQ(card->errorcvv2view() ? std::optional(card->errorcvv2view()->message()) : std::nullopt, row.cvv2Tip);
        EXPECT_TRUE(host->events.empty());
        screen->view()->removeFromSuperview();
    }

    // A failure shown by a dialog closes the panel (the session's step) and changes nothing here.
    auto screen = cardScreen(false, true);
    // A status other than not_pop_type, here cvv2_error, is shown as a tip dialog carrying the
    // answer's message and status, and the host records a dismissal.
    answerCard(TestHTTPResponse::json(R"({"success":"false","status":"cvv2_error","msg":"卡信息有误"})"));
    confirmCard(screen, "", "123");
    EXPECT_TRUE(tips(screen->cvv2View()).empty());
    EXPECT_EQ(host->described(), (std::vector<std::string>{"present 2: tip 1 卡信息有误 cvv2_error", "dismiss 3"}));
}

}  // namespace
