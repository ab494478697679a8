/*
 * Tests the panels that the up-view factory builds for SMS-code entry, token entry and the
 * no-password setting. The show helper builds a panel of a given type, wires the fixture's
 * recorder as its callback target, adds it to the window and returns it. Each test then checks
 * frames, tags, texts and rendered pixels, or drives taps and typing and checks what reaches the
 * recorder or the host. The code-entry types put a title, a field and a confirm button in a
 * 490-wide centred block, with a back button on the band outside it. The no-password type puts a
 * rule, a switch row, a confirm button and a site tip there instead.
 */
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Views/SPNoPasswordView.h"
#include "Libraries/SPForQuenda/Views/SPPasswordSwichControl.h"
#include "Libraries/SPForQuenda/Widgets/SPUPUIControl.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"
#include "VozPanelTestSupport.h"

namespace {

class SPNoPasswordViewTest : public VozPanelTest {
protected:
    // A panel of that type calling the recorder back, shown in the window.
    std::shared_ptr<SPNoPasswordView> show(int32_t type, std::optional<std::string> text = std::nullopt) {
        // The recorder goes in as a raw pointer, so the panel's calls land on the fixture's
        // recorder for as long as it exists. AConfirmWithoutItsTargetDoesNothing resets it on
        // purpose.
        auto panel = SPUPUIControl::createUpViewSetTypeSetcallBackSetTarget(text, type, PanelCallRecorder::kOne,
                                                                           recorder.get());
        // Only the no-password type gets the switch-change callback. In the code-entry tests,
        // recorder calls can therefore come only from the confirm path.
        if (type == SPNoPasswordView::kTypeNoPassword)
            panel->setSwitchChangCallBackSetCallBack(recorder.get(), PanelCallRecorder::kOne);
        // Each call adds another panel to the window, so the looping tests remove each panel at
        // the end of its row.
        window->addSubview(panel);
        return panel;
    }
    // Compares origin y exactly and skips labels whose superview is a button, so a button's title
    // at the same height is never returned. It returns the first match in allOf's order, or null
    // when nothing matches.
    static std::shared_ptr<UILabel> labelAt(const std::shared_ptr<UIView>& root, double y) {
        for (const auto& label : allOf<UILabel>(root))
            if (label->frame().origin.y == y && !std::dynamic_pointer_cast<UIButton>(label->superview())) return label;
        return nullptr;
    }
};

TEST_F(SPNoPasswordViewTest, CodeEntryPanelsLayTheirTitleFieldAndConfirmInTheCentredBlock) {
    struct Row {
        int32_t type;
        std::optional<std::string> text;
        int64_t fieldTag;
        std::string title, placeholder;
    };
    // The first row passes a title text, which becomes the title label verbatim. The second passes
    // none and gets the token prompt as its title.
    const Row rows[] = {
        {0, "验证码已发送至138****0000", SPNoPasswordView::kSMSFieldTag, "验证码已发送至138****0000", "短信校验码"},
        {1, std::nullopt, SPNoPasswordView::kTokenFieldTag, "请输入6位数的动态口令", "动态口令"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        auto panel = show(row.type, row.text);
        // The panel spans the upright width of 768 and is 190 high.
        EXPECT_EQ(panel->frame(), CGRectMake(0, 0, 768, 190));
        EXPECT_EQ(panel->controlltype(), row.type);
        // Point (700, 180) lies right of the block, which ends at 139 + 490 = 629, so it samples
        // the band's colour.
        EXPECT_TRUE(pixelNear(RenderedView(*panel).at(700, 180), kBandColour));
        // The block is centred: (768 - 490) / 2 = 139.
        EXPECT_EQ(panel->autoView()->frame(), CGRectMake(139, 0, 490, 190));

        auto title = labelAt(panel->autoView(), 35);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), row.title);
        // The title's width is 629 (768 - 139), so it runs from the block's left edge to the right
        // edge of the screen.
        EXPECT_EQ(title->frame(), CGRectMake(0, 35, 768 - 139, 16));
        EXPECT_EQ(title->font()->pointSize(), 18);

        auto field = tagged<UITextField>(panel->autoView(), row.fieldTag);
        ASSERT_TRUE(field);
        // inPutText hands back the same field that the tag search finds.
        EXPECT_EQ(field, panel->inPutText());
        EXPECT_EQ(field->frame(), CGRectMake(0, 66, 370, 43));
        EXPECT_EQ(field->placeholder(), row.placeholder);
        EXPECT_EQ(field->keyboardType(), UIKeyboardTypeNumberPad);
        EXPECT_EQ(backgroundOf(field), "verifybg");

        auto confirm = tagged<UIButton>(panel->autoView(), SPNoPasswordView::kConfirmTag);
        ASSERT_TRUE(confirm);
        // The confirm starts 10 points after the field's right end: 370 + 10 = 380.
        EXPECT_EQ(confirm->frame(), CGRectMake(380, 66, 103, 43));
        EXPECT_EQ(confirm->titleForState(UIControlStateNormal), "确认");

        // The back button lies on the band, outside the block.
        auto back = std::dynamic_pointer_cast<UIButton>(panel->subviews().back());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->frame(), CGRectMake(20, 20, 40, 40));
        EXPECT_EQ(back->titleForState(UIControlStateNormal), "");
        panel->removeFromSuperview();
    }
}

TEST_F(SPNoPasswordViewTest, TheNoPasswordPanelShowsTheRuleTheSwitchRowAndWhereToManageIt) {
    auto panel = show(SPNoPasswordView::kTypeNoPassword, "NO");
    auto block = panel->autoView();
    auto rule = tagged<UILabel>(block, SPNoPasswordView::kRuleTag);
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->text(), "当日累计消费≤200.00元，可免输密码支付。");
    // The rule takes the same place as the code panels' title.
    EXPECT_EQ(rule->frame(), CGRectMake(0, 35, 768 - 139, 16));

    auto row = tagged<SPPasswordSwichControl>(block, SPNoPasswordView::kSwitchRowTag);
    ASSERT_TRUE(row);
    // The row is 365 wide, 5 less than the code field, so the confirm button moves to 365 + 10 =
    // 375.
    EXPECT_EQ(row->frame(), CGRectMake(0, 66, 365, 43));
    EXPECT_EQ(row->titleLabel()->text(), "免输密码支付");
    EXPECT_EQ(row->titleLabel()->frame().origin, CGPointMake(10, 12));
    // The switch is right-aligned in the row: 365 - 94 = 271.
    EXPECT_EQ(row->passwordSwich()->frame(), CGRectMake(365 - 94, 9, 94, 27));

    auto confirm = tagged<UIButton>(block, SPNoPasswordView::kConfirmTag);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->frame(), CGRectMake(375, 66, 103, 43));
    EXPECT_EQ(confirm->titleForState(UIControlStateNormal), "确定");

    // The tip names the service's mobile site from the configuration (https by default).
    std::string site = Configuration::stringForKeyPath(SPNoPasswordView::kMobileSiteKey);
    // The default configuration must yield an https address for the tip to read as checked below.
    EXPECT_TRUE(site.starts_with("https://")) << site;
    auto tip = labelAt(block, 124);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), "您可到" + site + "管理该功能。");
    EXPECT_EQ(tip->frame(), CGRectMake(16 + 5, 124, 768 - 139, 16));
    // The override is checked on a panel shown after it is set.
    Configuration::setOverride(SPNoPasswordView::kMobileSiteKey, "https://pay.example/m");
    auto other = show(SPNoPasswordView::kTypeNoPassword, "NO");
    EXPECT_EQ(labelAt(other->autoView(), 124)->text(), "您可到https://pay.example/m管理该功能。");

    // No code field and no back button in this use.
    EXPECT_FALSE(panel->inPutText());
    EXPECT_TRUE(allOf<UITextField>(panel).empty());
    // The back button is the only button with an empty title, so no empty-titled button means no
    // back button.
    EXPECT_FALSE(buttonTitled(panel, ""));

    RenderedView shot(*panel);
    shot.save("SPNoPasswordViewTest_noPassword");
    // The block offset is 139 and the row starts at y 66, so (144, 96) lies inside the switch row.
    EXPECT_TRUE(pixelNear(shot.at(139 + 5, 66 + 30), kRowColour));  // the row's picture
    // (147, 132) lies on the tip's icon, just left of the tip text at x 21 within the block.
    EXPECT_TRUE(pixelNear(shot.at(139 + 8, 124 + 8), kTipIconColour));
}

TEST_F(SPNoPasswordViewTest, AnEmptyCodeIsRefusedWithItsMessageAndAFilledOneIsHandedOver) {
    struct Row {
        int32_t type;
        int64_t fieldTag;
        std::string emptyMessage;
    };
    const Row rows[] = {
        {SPNoPasswordView::kTypeSMSCode, SPNoPasswordView::kSMSFieldTag, "短信校验码不能为空。"},
        {SPNoPasswordView::kTypeToken, SPNoPasswordView::kTokenFieldTag, "口令不能为空"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        recorder->calls.clear();
        auto panel = show(row.type, "tip");
        auto field = tagged<UITextField>(panel, row.fieldTag);
        auto confirm = tagged<UIButton>(panel, SPNoPasswordView::kConfirmTag);

        // With the field still empty, the confirm sets the type's message as both the tip and
        // errstring. It turns the field background red and calls nothing.
        ASSERT_TRUE(tap(confirm));
        EXPECT_EQ(tips(panel), std::vector<std::string>{row.emptyMessage});
        EXPECT_EQ(panel->errstring(), row.emptyMessage);
        EXPECT_EQ(backgroundOf(field), "verifyerrred");
        EXPECT_TRUE(recorder->calls.empty());

        // Typing makes the field first responder. The confirm then resigns it and hands the typed
        // code to the recorder as "codeDone: 246810".
        typeInto(field, "246810");
        EXPECT_TRUE(field->isFirstResponder());
        ASSERT_TRUE(tap(confirm));
        EXPECT_FALSE(field->isFirstResponder());
        EXPECT_EQ(recorder->calls, std::vector<std::string>{"codeDone: 246810"});
        panel->removeFromSuperview();
    }
}

TEST_F(SPNoPasswordViewTest, TheSwitchIsReadWhenTheConfirmIsTapped) {
    struct Row {
        std::string shown;
        bool turn;
        std::string sent;
    };
    // The value sent is the shown setting flipped when the switch is tapped. For example, "NO" and
    // turned sends "YES", while "YES" untouched sends "YES".
    const Row rows[] = {{"NO", true, "YES"}, {"NO", false, "NO"}, {"YES", false, "YES"}, {"YES", true, "NO"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown + (row.turn ? " turned" : " untouched"));
        recorder->calls.clear();
        auto panel = show(SPNoPasswordView::kTypeNoPassword, row.shown);
        auto row_ = tagged<SPPasswordSwichControl>(panel, SPNoPasswordView::kSwitchRowTag);
        // The panel's setting and the switch's starting state both come from the text passed to
        // show.
        EXPECT_EQ(panel->noPasswordSetting(), row.shown == "YES");
        EXPECT_EQ(row_->passwordSwich()->isOn(), row.shown == "YES");
        if (row.turn) {
            ASSERT_TRUE(tap(row_->passwordSwich()));
        }
        EXPECT_TRUE(recorder->calls.empty());  // turning it sends nothing
        // The confirm reads the switch's state at the moment it is tapped.
        ASSERT_TRUE(tap(tagged<UIButton>(panel, SPNoPasswordView::kConfirmTag)));
        EXPECT_EQ(recorder->calls, std::vector<std::string>{"codeDone: " + row.sent});
        panel->removeFromSuperview();
    }
}

TEST_F(SPNoPasswordViewTest, TheBackButtonAsksTheQuestionOfItsUse) {
    struct Row {
        int32_t type;
        std::string question;
    };
    const Row rows[] = {{SPNoPasswordView::kTypeSMSCode, "您的交易尚未完成付款，确认退出快捷支付？"},
                        {SPNoPasswordView::kTypeToken, "安全认证尚未成功，确认退出快捷支付？"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        host->events.clear();
        auto panel = show(row.type, "tip");
        // Typing first makes the field first responder, so the next checks can show that the back
        // button resigns it.
        typeInto(panel->inPutText(), "1");
        ASSERT_TRUE(tap(buttonTitled(panel, "")));
        EXPECT_FALSE(panel->inPutText()->isFirstResponder());
        // The host receives exactly one present event, carrying the question for this panel type.
        EXPECT_EQ(host->described(), std::vector<std::string>{"present 2: tip 2 " + row.question + " Exit_Fortiva"});
        EXPECT_TRUE(recorder->calls.empty());
        panel->removeFromSuperview();
    }
}

TEST_F(SPNoPasswordViewTest, TypingDropsTheBubbleAndALaterErrorShowsANewOne) {
    auto panel = show(SPNoPasswordView::kTypeSMSCode, "tip");
    auto field = panel->inPutText();
    panel->setErrorMsg(std::string("校验码错误"));
    ASSERT_TRUE(panel->errView());
    // The bubble hangs under the field's right end, in the block.
    EXPECT_EQ(panel->errView()->superview(), panel->autoView());
    // The bubble's right edge meets the field's right end at 370, and its top is level with the
    // field's top at 66.
    EXPECT_EQ(CGRectGetMaxX(panel->errView()->frame()), 370);
    EXPECT_EQ(panel->errView()->frame().origin.y, 66);
    EXPECT_EQ(backgroundOf(field), "verifyerrred");
    RenderedView withBubble(*panel);
    withBubble.save("SPNoPasswordViewTest_bubble");
    // (504, 129) is 20 points below the field's bottom (66 + 43), inside the bubble's tail area
    // near the field's end.
    EXPECT_TRUE(pixelNear(withBubble.at(139 + 365, 66 + 43 + 20), kBubbleColour));

    // The first typed character drops the bubble and restores the plain background.
    typeInto(field, "5");
    EXPECT_FALSE(panel->errView());
    EXPECT_TRUE(tips(panel).empty());
    EXPECT_EQ(backgroundOf(field), "verifybg");
    // With no bubble left, further typing only appends to the text.
    typeInto(field, "6");  // nothing more to drop
    EXPECT_EQ(field->text(), "56");

    panel->setErrorMsg(std::string("校验码已过期"));
    EXPECT_EQ(tips(panel), std::vector<std::string>{"校验码已过期"});
    // A new message replaces the shown one rather than adding a second bubble.
    panel->setErrorMsg(std::string("再试一次"));
    EXPECT_EQ(tips(panel), std::vector<std::string>{"再试一次"});  // at most one
    // A null message clears the bubble without showing a new one.
    panel->setErrorMsg(std::nullopt);
    EXPECT_TRUE(tips(panel).empty());
}

TEST_F(SPNoPasswordViewTest, AServerMessageOnTheNoPasswordPanelHangsUnderTheSwitchRow) {
    auto panel = show(SPNoPasswordView::kTypeNoPassword, "NO");
    panel->setErrorMsg(std::string("设置失败"));
    ASSERT_TRUE(panel->errView());
    EXPECT_EQ(tips(panel), std::vector<std::string>{"设置失败"});
    auto row = tagged<UIView>(panel, SPNoPasswordView::kSwitchRowTag);
    // Here the bubble lines up with the switch row's right edge and top, not with a code field.
    EXPECT_EQ(CGRectGetMaxX(panel->errView()->frame()), CGRectGetMaxX(row->frame()));
    EXPECT_EQ(panel->errView()->frame().origin.y, row->frame().origin.y);
    // No icon over the switch.
    EXPECT_FALSE(panel->errView()->iconView());
    RenderedView shot(*panel);
    shot.save("SPNoPasswordViewTest_noPasswordError");
    // The pixel (499, 129) lies below the switch row, inside the bubble.
    EXPECT_TRUE(pixelNear(shot.at(139 + 360, 66 + 43 + 20), kBubbleColour));
}

TEST_F(SPNoPasswordViewTest, AConfirmWithoutItsTargetDoesNothing) {
    auto panel = show(SPNoPasswordView::kTypeSMSCode, "tip");
    typeInto(panel->inPutText(), "1234");
    // With the recorder gone, the tap still goes through and the host sees no event.
    recorder.reset();
    EXPECT_TRUE(tap(tagged<UIButton>(panel, SPNoPasswordView::kConfirmTag)));
    EXPECT_TRUE(host->events.empty());
}

TEST_F(SPNoPasswordViewTest, InLandscapeTheBandSpansTheLongSide) {
    // The panel is built without being added to the window, since only its frame is read.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    auto panel = SPUPUIControl::createUpViewSetTypeSetcallBackSetTarget(std::string("tip"), 0, PanelCallRecorder::kOne,
                                                                       recorder.get());
    EXPECT_EQ(panel->frame(), CGRectMake(0, 0, 1024, 190));
    // In landscape the width becomes 1024 and the block is centred at (1024 - 490) / 2 = 267.
    EXPECT_EQ(panel->autoView()->frame(), CGRectMake(267, 0, 490, 190));
}

}  // namespace
