/*
 * Exercises the identity-check screen for the account payer@example in its three modes: 2 with a
 * password only, 0 with a password and an SMS code, and 1 with a password and a token. It covers
 * the form's layout, local refusal of empty fields, and how not_pop_type errlists place message
 * bubbles and lock an accepted code field. It then follows the slides from the form to the
 * no-password setting panel and on to the token panel. Answers are queued on the gateway before
 * each tap and settle() completes the request, so requests and host events can be read afterwards.
 */
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Controllers/SPSafecertifyViewController.h"
#include "Libraries/SPForQuenda/Views/SPNoPasswordView.h"
#include "Libraries/SPForQuenda/Views/SPPasswordSwichControl.h"
#include "Libraries/SPForQuenda/Views/SPSafecertifyView.h"
#include "Libraries/SPForQuenda/Views/VozPanelTestSupport.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"

namespace {

// The identity check on a started session (account "payer@example"), its
// requests going to the loopback gateway.
class SPSafecertifyViewControllerTest : public VozPanelTest {
protected:
    void SetUp() override {
        VozPanelTest::SetUp();
        startCheckedSession();
    }
    // A check in that mode, shown in the window as the host shows it.
    std::shared_ptr<SPSafecertifyViewController> show(int32_t mode, const std::string& tip = "") {
        // The mode and tip are set after construction and before the view joins the window.
        auto screen = SPSafecertifyViewController::initWithNibNameBundle();
        screen->setSafeParamSetMobileSetTip("payer@example", mode, tip);
        host->shown.push_back(screen);
        window->addSubview(screen->view());
        return screen;
    }
    static std::shared_ptr<SPSafecertifyView> formOf(const std::shared_ptr<SPSafecertifyViewController>& screen) {
        return tagged<SPSafecertifyView>(screen->view(), SPSafecertifyViewController::kFormTag);
    }
    static std::shared_ptr<UILabel> labelTagged(const std::shared_ptr<SPSafecertifyView>& form, int64_t tag) {
        return tagged<UILabel>(form, tag);
    }
    // Fills the form's fields and taps "立即认证".
    void confirm(const std::shared_ptr<SPSafecertifyView>& form, const std::string& password, const std::string& code) {
        // Empty values type nothing so empty fields can be tested. Callers settle afterwards,
        // because the tap only starts the request.
        if (!password.empty()) typeInto(form->passwordField(), password);
        if (!code.empty()) typeInto(form->codeField(), code);
        ASSERT_TRUE(tap(tagged<UIButton>(form, SPSafecertifyView::kConfirmTag)));
    }
    // The fields of the last gateway request, without the later parameters.
    Value sentFields() {
        Value params = paramsOf(server->lastRequest());
        Dictionary fields;
        for (const auto& key : keysOf(params))
            if (key != "tid" && key != "session" && key != "logon_id") fields.set(key, params[key]);
        return Value(fields);
    }
};

TEST_F(SPSafecertifyViewControllerTest, EachModeShowsItsFieldsAndSendsItsAction) {
    struct Row {
        int32_t mode;
        std::string tip;
        std::string codePlaceholder;  // "" without a code field
        double confirmX;
        bool tipLine;
        std::string typedCode;
        std::string sent;
    };
    // Without a code field, confirm sits 10 to the right of the 235-wide password field, at 245.
    // With one, the 125-wide code field takes 245 and confirm moves to 245 + 125 + 10 = 380.
    const Row rows[] = {
        {2, "", "", 245, false, "",
         R"({"action":{"type":"initial","method":"verifyPwd"},"pwd":"pw2"})"},
        {0, "验证码已发送至138****0000", "短信校验码", 380, true, "8888",
         R"({"action":{"type":"initial","method":"verifyPwd"},"pwd":"pw0","smscode":"8888"})"},
        {1, "验证码已发送", "动态口令", 380, false, "777777",
         R"({"action":{"type":"initial","method":"verifyOtp"},"pwd":"pw1","otpcode":"777777"})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        auto screen = show(row.mode, row.tip);
        // type() gives the mode back, and the form, tagged kFormTag, is the current step.
        EXPECT_EQ(screen->type(), row.mode);
        EXPECT_EQ(screen->view()->frame(), CGRectMake(0, 0, 768, 190));
        EXPECT_EQ(screen->currentStatus(), SPSafecertifyViewController::kFormTag);
        // Unlike the discount sheet and the code panel, this check accepts landscape-left too.
        EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
        auto form = formOf(screen);
        ASSERT_TRUE(form);
        // The form's column is 490 wide and centred at (768 - 490) / 2 = 139.
        EXPECT_EQ(form->autoView()->frame(), CGRectMake(139, 0, 490, 190));
        EXPECT_EQ(tagged<UIButton>(form, SPSafecertifyView::kBackTag)->frame(), CGRectMake(20, 20, 40, 40));
        EXPECT_EQ(labelTagged(form, SPSafecertifyView::kSloganTag)->text(), "安全认证仅需一次，快速支付无忧!");
        EXPECT_EQ(labelTagged(form, SPSafecertifyView::kCaptionTag)->frame(), CGRectMake(0, 70, 110, 20));
        auto account = labelTagged(form, SPSafecertifyView::kAccountTag);
        EXPECT_EQ(account->text(), "payer@example");
        EXPECT_EQ(account->frame(), CGRectMake(110, 70, 500, 20));

        auto password = form->passwordField();
        ASSERT_TRUE(password);
        EXPECT_EQ(password->frame(), CGRectMake(0, 100, 235, 43));
        EXPECT_EQ(password->placeholder(), "支付密码");
        EXPECT_TRUE(password->isSecureTextEntry());
        auto code = form->codeField();
        EXPECT_EQ(code != nullptr, !row.codePlaceholder.empty());
        if (code) {
            EXPECT_EQ(code->frame(), CGRectMake(245, 100, 125, 43));
            EXPECT_EQ(code->placeholder(), row.codePlaceholder);
            // Only the SMS mode uses the number pad.
            EXPECT_EQ(code->keyboardType() == UIKeyboardTypeNumberPad, row.mode == 0);
        }
        auto confirmButton = tagged<UIButton>(form, SPSafecertifyView::kConfirmTag);
        EXPECT_EQ(confirmButton->frame(), CGRectMake(row.confirmX, 100, 110, 43));
        EXPECT_EQ(confirmButton->titleForState(UIControlStateNormal), "立即认证");

        // The tip line is the label at y 173. Only mode 0 shows one, though mode 1 is also given a
        // tip.
        std::shared_ptr<UILabel> tipLabel;
        for (const auto& label : allOf<UILabel>(form->autoView()))
            if (label->frame().origin.y == 173) tipLabel = label;
        EXPECT_EQ(tipLabel != nullptr, row.tipLine);
        if (tipLabel) {
            EXPECT_EQ(tipLabel->text(), row.tip);
            EXPECT_EQ(tipLabel->frame(), CGRectMake(21, 173, 768, 16));
            EXPECT_EQ(tipLabel->font()->pointSize(), 12);
        }

        // Modes 0 and 2 send verifyPwd, while mode 1 sends verifyOtp with otpcode in place of
        // smscode. The password "pw" plus the mode number shows which screen sent it.
        server->clearRequests();
        answerGatewayParams(R"({"success":"false","status":"not_pop_type"})");
        confirm(form, "pw" + std::to_string(row.mode), row.typedCode);
        settle();
        ASSERT_EQ(server->requestCount(), 1u);
        EXPECT_EQ(sentFields(), test_support::json(row.sent));
        screen->view()->removeFromSuperview();
    }
}

TEST_F(SPSafecertifyViewControllerTest, AnEmptyFieldIsRefusedWithItsMessageAndNothingIsSent) {
    struct Row {
        int32_t mode;
        std::string password, code;
        std::vector<std::string> tips;
    };
    const Row rows[] = {
        {2, "", "", {"支付密码不能为空。"}},
        {0, "", "1234", {"支付密码不能为空。"}},
        {0, "pw", "", {"短信校验码不能为空。"}},
        {1, "pw", "", {"保令不能为空。"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.mode) + " '" + row.password + "' '" + row.code + "'");
        auto screen = show(row.mode);
        auto form = formOf(screen);
        confirm(form, row.password, row.code);
        settle();
        EXPECT_EQ(tips(form), row.tips);
        // A refused form sends nothing and leaves the code field open, with no tick.
        EXPECT_EQ(server->requestCount(), 0u);
        if (form->codeField()) {
            EXPECT_TRUE(form->codeField()->isEnabled());
        }
        EXPECT_FALSE(form->msgViewImage());
        screen->view()->removeFromSuperview();
    }
}

TEST_F(SPSafecertifyViewControllerTest, ErrorListsShowTheirMessagesAndLockAnAcceptedCode) {
    struct Row {
        const char* what;
        int32_t mode;
        const char* answer;
        std::vector<std::string> tips;
        bool codeLocked;
    };
    const Row rows[] = {
        {"password only", 0,
         R"({"success":"false","status":"not_pop_type","errlist":[{"type":"pwd","msg":"密码错误"}]})", {"密码错误"}, true},
        {"password and code", 0,
         R"({"success":"false","status":"not_pop_type","errlist":[{"type":"pwd","msg":"密码错误"},{"type":"sms","msg":"校验码错误"}]})",
         {"校验码错误"}, false},
        {"an empty list", 0, R"({"success":"false","status":"not_pop_type","errlist":[]})", {}, true},
        {"the later entry wins", 0,
         R"({"success":"false","status":"not_pop_type","errlist":[{"type":"pwd","msg":"一"},{"type":"pwd","msg":"二"}]})",
         {"二"}, true},
        {"token check", 1,
         R"({"success":"false","status":"not_pop_type","errlist":[{"type":"otp","msg":"口令错误"}]})", {"口令错误"}, false},
        {"token check, password only", 1,
         R"({"success":"false","status":"not_pop_type","errlist":[{"type":"pwd","msg":"密码错误"}]})", {"密码错误"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto screen = show(row.mode);
        auto form = formOf(screen);
        answerGatewayParams(row.answer);
        confirm(form, "pw", "1234");
        settle();
        EXPECT_EQ(tips(form), row.tips);
        auto code = form->codeField();
        EXPECT_EQ(code->isEnabled(), !row.codeLocked);
        EXPECT_EQ(form->msgViewImage() != nullptr, row.codeLocked);
        if (form->msgViewImage()) {
            EXPECT_EQ(form->msgViewImage()->frame(), CGRectMake(349, 113.5, 16, 16));
            EXPECT_EQ(form->msgViewImage()->superview(), form->autoView());
        }
        if (!row.tips.empty()) {
            // The bubble hangs under its own field.
            auto field = row.tips.size() == 1 && form->msgerrview() ? code : form->passwordField();
            EXPECT_EQ(backgroundOf(field), "verifyerrred");
        }
        EXPECT_TRUE(host->events.empty());  // shown in place, no dialog
        screen->view()->removeFromSuperview();
    }
}

TEST_F(SPSafecertifyViewControllerTest, AnErrorBubbleLeavesTheSMSHintReadable) {
    // The hint sits below where a bubble under the fields reaches, so both can be read.
    auto screen = show(0, "验证码已发送至138****0000");
    auto form = formOf(screen);
    answerGatewayParams(
        R"({"success":"false","status":"not_pop_type","errlist":[{"type":"pwd","msg":"密码错误"},{"type":"sms","msg":"短信校验码不正确，请重新输入。"}]})");
    confirm(form, "pw", "1234");
    settle();
    ASSERT_TRUE(form->msgerrview());
    std::vector<CGRect> hint;
    for (const auto& view : form->autoView()->subviews())
        if (view->frame().origin.y >= 143 && view != form->msgerrview()) hint.push_back(view->frame());
    ASSERT_EQ(hint.size(), 2u) << "the hint's mark and words";
    for (const CGRect& part : hint) EXPECT_FALSE(CGRectIntersectsRect(part, form->msgerrview()->frame()));
    // The words end within the 190-high band.
    EXPECT_LE(CGRectGetMaxY(hint[1]), 190) << "inside the band";
    screen->view()->removeFromSuperview();
}

TEST_F(SPSafecertifyViewControllerTest, ANewPasswordDropsItsBubbleAndACodeErrorFreesTheLockedField) {
    auto screen = show(0, "tip");
    auto form = formOf(screen);
    answerGatewayParams(R"({"success":"false","status":"not_pop_type","errlist":[{"type":"pwd","msg":"密码错误"}]})");
    confirm(form, "pw", "1234");
    settle();
    ASSERT_EQ(tips(form), std::vector<std::string>{"密码错误"});
    RenderedView locked(*screen->view());
    locked.save("SPSafecertifyViewControllerTest_passwordWrong");
    // Samples the tick 8 into it, at x 139 + 349 + 8 and y 113.5 + 8, and the bubble 20 below the
    // fields' bottom edge at 143.
    EXPECT_TRUE(pixelNear(locked.at(139 + 349 + 8, 113.5 + 8), kTickColour));
    EXPECT_TRUE(pixelNear(locked.at(139 + 230, 100 + 43 + 20), kBubbleColour));

    // The locked field takes no touch; a new password drops the bubble.
    tap(form->codeField());
    // The disabled code field does not become first responder.
    EXPECT_FALSE(form->codeField()->isFirstResponder());
    typeInto(form->passwordField(), "x");
    EXPECT_TRUE(tips(form).empty());
    EXPECT_EQ(backgroundOf(form->passwordField()), "verifybg");
    // A new password clears the tip and restores the plain background, but the tick stays because
    // the code is still locked.
    EXPECT_TRUE(form->msgViewImage());

    // A code message frees the field and takes the tick away.
    form->setTextErrorPwdSetMsgErr(std::string("密码错误"), std::string("校验码过期"));
    // With both messages given, only the code's message is shown.
    EXPECT_EQ(tips(form), std::vector<std::string>{"校验码过期"});
    EXPECT_TRUE(form->codeField()->isEnabled());
    EXPECT_FALSE(form->msgViewImage());
    typeInto(form->codeField(), "5");
    EXPECT_TRUE(tips(form).empty());
    EXPECT_EQ(backgroundOf(form->codeField()), "verifybg");
}

TEST_F(SPSafecertifyViewControllerTest, AnswersWithoutAModelOrThatPassChangeNothingOnTheForm) {
    auto screen = show(0, "tip");
    auto form = formOf(screen);
    // With the gateway refusing, the host shows only the network tip. The form stays as it was: no
    // tip, the code field open, still the current step and the only subview.
    refuseGateway();
    confirm(form, "pw", "1234");
    settle();
    restoreGateway();
    EXPECT_EQ(host->described(), std::vector<std::string>{kNetworkTip});
    EXPECT_TRUE(tips(form).empty());
    EXPECT_TRUE(form->codeField()->isEnabled());
    EXPECT_EQ(screen->currentStatus(), SPSafecertifyViewController::kFormTag);
    EXPECT_EQ(screen->view()->subviews().size(), 1u);
}

TEST_F(SPSafecertifyViewControllerTest, TheStepsSlideInOneAfterAnother) {
    auto screen = show(0, "tip");
    auto form = formOf(screen);

    // The password is accepted and the payer pays without it already: the
    // no-password panel slides in with its switch on.
    answerGatewayParams(R"({"success":"true","nopwd":"1"})");
    confirm(form, "pw", "1234");
    settle();
    auto setting = tagged<SPNoPasswordView>(screen->view(), SPSafecertifyViewController::kNoPasswordTag);
    ASSERT_TRUE(setting);
    EXPECT_EQ(screen->currentStatus(), SPSafecertifyViewController::kNoPasswordTag);
    EXPECT_EQ(setting->controlltype(), SPNoPasswordView::kTypeNoPassword);
    auto row = tagged<SPPasswordSwichControl>(setting, SPNoPasswordView::kSwitchRowTag);
    EXPECT_TRUE(row->passwordSwich()->isOn());
    // The frames take their end places at once while the position animation runs. At 0.25 seconds
    // the form is between 0 and -768, and the two panels stay 768 apart.
    EXPECT_EQ(form->frame().origin.x, -768);
    EXPECT_EQ(setting->frame().origin.x, 0);
    EXPECT_TRUE(form->layer()->animationForKey("position"));
    advance(0.25);
    double formX = form->layer()->presentationLayer()->frame().origin.x;
    double settingX = setting->layer()->presentationLayer()->frame().origin.x;
    EXPECT_LT(formX, 0);
    EXPECT_GT(formX, -768);
    EXPECT_NEAR(settingX - formX, 768, 1);
    // The form remains in the view until the slide has finished.
    EXPECT_TRUE(form->superview());
    advance(0.25);
    EXPECT_FALSE(form->superview());
    EXPECT_EQ(setting->superview(), screen->view());

    // A failed save shows the service's message on the panel.
    server->clearRequests();
    answerGatewayParams(R"({"success":"false","status":"not_pop_type","msg":"设置失败"})");
    ASSERT_TRUE(tap(tagged<UIButton>(setting, SPNoPasswordView::kConfirmTag)));
    settle();
    // With the switch on, the save sends nopwd open.
    EXPECT_EQ(sentFields(), test_support::json(R"({"action":{"type":"initial","method":"setNoPwd"},"nopwd":"open"})"));
    EXPECT_EQ(tips(setting), std::vector<std::string>{"设置失败"});
    EXPECT_TRUE(host->events.empty());

    // Saved by a payer with one-time passwords: the token panel follows.
    tap(row->passwordSwich());
    answerGatewayParams(R"({"success":"true","otpcode":"true"})");
    ASSERT_TRUE(tap(tagged<UIButton>(setting, SPNoPasswordView::kConfirmTag)));
    settle();
    EXPECT_EQ(sentFields(), test_support::json(R"({"action":{"type":"initial","method":"setNoPwd"},"nopwd":"close"})"));
    auto token = tagged<SPNoPasswordView>(screen->view(), SPSafecertifyViewController::kTokenTag);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->controlltype(), SPNoPasswordView::kTypeToken);
    EXPECT_EQ(screen->currentStatus(), SPSafecertifyViewController::kTokenTag);
    EXPECT_EQ(setting->frame().origin.x, -768);
    advance(0.5);
    EXPECT_FALSE(setting->superview());

    // A refused token is shown on its panel; an accepted one takes the panel away
    // and the session goes on to the cashier.
    answerGatewayParams(R"({"success":"false","status":"not_pop_type","msg":"口令错误"})");
    typeInto(token->inPutText(), "111111");
    ASSERT_TRUE(tap(tagged<UIButton>(token, SPNoPasswordView::kConfirmTag)));
    settle();
    // The token request carries only otpcode, without the password.
    EXPECT_EQ(sentFields(), test_support::json(R"({"action":{"type":"initial","method":"verifyOtp"},"otpcode":"111111"})"));
    EXPECT_EQ(tips(token), std::vector<std::string>{"口令错误"});

    // Two answers are queued: one for the token check and one for the request the session makes
    // before the cashier is presented.
    answerGatewayParams(R"({"success":"true"})");
    answerGatewayParams(R"({"success":"true"})");
    typeInto(token->inPutText(), "2");
    ASSERT_TRUE(tap(tagged<UIButton>(token, SPNoPasswordView::kConfirmTag)));
    settle();
    EXPECT_FALSE(token->superview());
    EXPECT_EQ(host->described(), (std::vector<std::string>{"dismiss 3", "present 0: cashier 0"}));
}

TEST_F(SPSafecertifyViewControllerTest, ASavedSettingOfAPayerWithoutTokensLeavesTheCheckToTheSession) {
    auto screen = show(2);
    auto form = formOf(screen);
    answerGatewayParams(R"({"success":"true"})");
    // Mode 2 takes a password only, and an answer without nopwd leaves the switch off.
    confirm(form, "pw", "");
    settle();
    auto setting = tagged<SPNoPasswordView>(screen->view(), SPSafecertifyViewController::kNoPasswordTag);
    ASSERT_TRUE(setting);
    EXPECT_FALSE(tagged<SPPasswordSwichControl>(setting, SPNoPasswordView::kSwitchRowTag)->passwordSwich()->isOn());
    // otpcode false brings no token panel and the step stays kNoPasswordTag. The second queued
    // answer lets the session go on to the cashier.
    answerGatewayParams(R"({"success":"true","otpcode":"false"})");
    answerGatewayParams(R"({"success":"true"})");
    ASSERT_TRUE(tap(tagged<UIButton>(setting, SPNoPasswordView::kConfirmTag)));
    settle();
    EXPECT_FALSE(tagged<UIView>(screen->view(), SPSafecertifyViewController::kTokenTag));
    EXPECT_EQ(screen->currentStatus(), SPSafecertifyViewController::kNoPasswordTag);
    EXPECT_EQ(host->described(), (std::vector<std::string>{"dismiss 3", "present 0: cashier 0"}));
}

TEST_F(SPSafecertifyViewControllerTest, TheFormsBackButtonAsksTheIdentityCheckQuestion) {
    auto screen = show(0, "tip");
    auto form = formOf(screen);
    typeInto(form->passwordField(), "p");
    // The back button first takes the keyboard from the password field, then asks the host for a
    // tip dialog whose action is Exit_Fortiva.
    ASSERT_TRUE(tap(tagged<UIButton>(form, SPSafecertifyView::kBackTag)));
    EXPECT_FALSE(form->passwordField()->isFirstResponder());
    EXPECT_EQ(host->described(), std::vector<std::string>{"present 2: tip 2 安全认证尚未成功，确认退出快捷支付？ Exit_Fortiva"});
}

TEST_F(SPSafecertifyViewControllerTest, TheSessionShowsTheSMSModeWithTheServicesTip) {
    SPForQuendaLib::resetForTesting();
    // After a library reset, an initial_invalid answer with is_mobile true makes the session
    // itself open the check. The form uses the answer's logon_id as the account and its smstip as
    // the hint.
    answerGatewayParams(R"({"success":"true","status":"initial_invalid","session":"S2","logon_id":"mobile@example","is_mobile":"true","smstip":"校验码已发送"})");
    startSession({"222"});
    settle();
    auto screen = host->last<SPSafecertifyViewController>();
    ASSERT_TRUE(screen);
    auto form = formOf(screen);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->codeField()->placeholder(), "短信校验码");
    EXPECT_EQ(tagged<UILabel>(form, SPSafecertifyView::kAccountTag)->text(), "mobile@example");
    std::vector<std::string> texts;
    for (const auto& label : allOf<UILabel>(form->autoView())) texts.push_back(label->text());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "校验码已发送"), texts.end());
    RenderedView shot(*screen->view());
    shot.save("SPSafecertifyViewControllerTest_smsMode");
    // Samples the hint icon at the column's left, the back button's centre at (20 + 20, 20 + 20),
    // and the password field 100 to the right of the column and 30 below the field's top.
    EXPECT_TRUE(pixelNear(shot.at(139 + 8, 173 + 8), kTipIconColour));
    EXPECT_TRUE(pixelNear(shot.at(40, 40), kBackColour));
    EXPECT_TRUE(pixelNear(shot.at(139 + 100, 100 + 30), kFieldColour));
}

}  // namespace
