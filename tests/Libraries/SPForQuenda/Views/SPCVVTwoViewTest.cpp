/*
 * Drives SPCVVTwoView, the card-check panel that asks for an expiry, a CVV2 or both, through the
 * VozPanelTest fixture. Each test builds panels with show, then acts on them by typing, pasting,
 * tapping or setting messages. It then reads back frames, texts, tips and the calls
 * PanelCallRecorder logged. A passing confirm appears as one recorded pairDone:with: call holding
 * the expiry and the code, with nil for a field not asked for; a failing one appears as a tip and
 * no call. Panels made by show are kept in shown so TearDown can detach any that a test left in
 * the window.
 */
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Views/SPCVVTwoView.h"
#include "Platform/UIKit/UILabel.h"
#include "VozPanelTestSupport.h"

namespace {

class SPCVVTwoViewTest : public VozPanelTest {
protected:
    // A card check asking for what is given, reporting to the recorder, in the window.
    std::shared_ptr<SPCVVTwoView> show(bool expiry, bool cvv2) {
        // The rect passed in is not the frame the panel ends up with: the first test expects
        // 768×190 at the origin for these arguments. Target and kTwo selector are set before the
        // panel joins the window, so any confirm reaches the recorder.
        auto panel = std::make_shared<SPCVVTwoView>(CGRectMake(5, 5, 100, 100), expiry, cvv2);
        panel->setTarget(recorder.get());
        panel->setSelCallBack(PanelCallRecorder::kTwo);
        window->addSubview(panel);
        shown.push_back(panel);
        return panel;
    }
    void TearDown() override {
        // Runs before the base TearDown, so no panel made here stays in the window that the base
        // fixture tears down.
        for (const auto& panel : shown) panel->removeFromSuperview();
        shown.clear();
        VozPanelTest::TearDown();
    }
    // The confirm button is found by its title; the up button is the one whose title is empty.
    static std::shared_ptr<UIButton> confirmOf(const std::shared_ptr<SPCVVTwoView>& panel) {
        return buttonTitled(panel, "确认");
    }
    std::vector<std::shared_ptr<SPCVVTwoView>> shown;
};

TEST_F(SPCVVTwoViewTest, TheFieldsAskedForStandInARowBeforeTheConfirm) {
    struct Row {
        bool expiry, cvv2;
        CGRect cvv2Frame;
        double confirmX;
    };
    // Each row encodes a chained layout in which the expiry spans 0 to 235 and each later control
    // starts 10 past the previous one's end. With both fields the CVV2 sits at 245 and ends at
    // 370, so confirm is at 380. Without the CVV2, confirm moves to 245. Without the expiry, the
    // CVV2 starts at 0 and ends at 125, so confirm is at 135.
    const Row rows[] = {
        {true, true, CGRectMake(245, 81, 125, 43), 380},
        {true, false, CGRectZero, 245},
        {false, true, CGRectMake(0, 81, 125, 43), 135},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.expiry) + std::to_string(row.cvv2));
        auto panel = show(row.expiry, row.cvv2);
        EXPECT_EQ(panel->frame(), CGRectMake(0, 0, 768, 190));
        // The fields live in autoView, shifted 139 right, so the prompt's width of 768 − 139 = 629
        // fills the rest of the panel.
        EXPECT_EQ(panel->autoView()->frame(), CGRectMake(139, 0, 490, 190));
        auto prompt = allOf<UILabel>(panel->autoView()).at(0);
        EXPECT_EQ(prompt->text(), "请输入您的银行卡信息。");
        EXPECT_EQ(prompt->frame(), CGRectMake(0, 35, 768 - 139, 16));

        auto expiry = tagged<UITextField>(panel, SPCVVTwoView::kExpiryTag);
        // The tag lookup and the accessor must agree, and both are null when the field is not
        // asked for.
        EXPECT_EQ(expiry != nullptr, row.expiry);
        EXPECT_EQ(expiry, panel->timefeild());
        if (expiry) {
            EXPECT_EQ(expiry->frame(), CGRectMake(0, 81, 235, 43));
            EXPECT_EQ(expiry->placeholder(), "有效期");
            EXPECT_EQ(expiry->keyboardType(), UIKeyboardTypeNumberPad);
            EXPECT_EQ(backgroundOf(expiry), "verifybg");
        }
        auto cvv2 = tagged<UITextField>(panel, SPCVVTwoView::kCVV2Tag);
        EXPECT_EQ(cvv2 != nullptr, row.cvv2);
        EXPECT_EQ(cvv2, panel->cvv2feild());
        if (cvv2) {
            EXPECT_EQ(cvv2->frame(), row.cvv2Frame);
            EXPECT_EQ(cvv2->placeholder(), "CVV2");
            EXPECT_EQ(cvv2->keyboardType(), UIKeyboardTypeNumberPad);
        }
        EXPECT_EQ(confirmOf(panel)->frame(), CGRectMake(row.confirmX, 81, 110, 43));
        // The up button keeps the same frame whichever fields are shown.
        EXPECT_EQ(buttonTitled(panel, "")->frame(), CGRectMake(20, 20, 40, 40));
        // Removed per row so the panels of different rows never share the window.
        panel->removeFromSuperview();
    }
}

TEST_F(SPCVVTwoViewTest, TheExpiryMustBeAMonthFollowedByTwoOrFourYearDigits) {
    struct Row {
        std::string typed;
        std::string outcome;  // the tip, or what the target got
    };
    // A valid expiry is a month from 01 to 12 followed by two or four year digits. 0020 and 1320
    // fail on the month, 2012 reads as month 20, and 123 and 12345 have the wrong length. A
    // passing row reports nil for the CVV2 that was not asked for.
    const Row rows[] = {
        {"0920", "pairDone:with: 0920 nil"},
        {"122014", "pairDone:with: 122014 nil"},
        {"0020", "有效期格式不正确，请重新输入。"},
        {"1320", "有效期格式不正确，请重新输入。"},
        {"2012", "有效期格式不正确，请重新输入。"},
        {"123", "有效期格式不正确，请重新输入。"},
        {"12345", "有效期格式不正确，请重新输入。"},
        {"", "有效期不能为空。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        recorder->calls.clear();
        auto panel = show(true, false);
        // The empty row types nothing, so the empty-expiry tip is expected rather than the format
        // tip.
        if (!row.typed.empty()) typeInto(panel->timefeild(), row.typed);
        EXPECT_EQ(panel->timefeild()->text(), row.typed);
        ASSERT_TRUE(tap(confirmOf(panel)));
        // Rows are told apart by prefix: a pairDone outcome is the one recorded call, and anything
        // else is the single tip that must appear.
        bool passed = row.outcome.starts_with("pairDone");
        EXPECT_EQ(recorder->calls, passed ? std::vector<std::string>{row.outcome} : std::vector<std::string>{});
        EXPECT_EQ(tips(panel), passed ? std::vector<std::string>{} : std::vector<std::string>{row.outcome});
        if (passed) {
            // A passing confirm also takes the keyboard away from the expiry field.
            EXPECT_FALSE(panel->timefeild()->isFirstResponder());
        }
        panel->removeFromSuperview();
    }
}

TEST_F(SPCVVTwoViewTest, TheSecurityCodeMustBeThreeOrFourDigits) {
    struct Row {
        bool expiry;
        std::string typed;
        std::string outcome;
    };
    // The CVV2 needs three or four digits. Rows with expiry true type a valid 0916 first, so only
    // the code decides the outcome, and the call carries both values.
    const Row rows[] = {
        {false, "", "CVV2不能为空。"},
        {false, "12", "cvv2格式不正确，请重新输入。"},
        {false, "123", "pairDone:with: nil 123"},
        {false, "1234", "pairDone:with: nil 1234"},
        {true, "321", "pairDone:with: 0916 321"},
        {true, "", "CVV2不能为空。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        recorder->calls.clear();
        auto panel = show(row.expiry, true);
        if (row.expiry) typeInto(panel->timefeild(), "0916");
        if (!row.typed.empty()) typeInto(panel->cvv2feild(), row.typed);
        ASSERT_TRUE(tap(confirmOf(panel)));
        bool passed = row.outcome.starts_with("pairDone");
        EXPECT_EQ(recorder->calls, passed ? std::vector<std::string>{row.outcome} : std::vector<std::string>{});
        EXPECT_EQ(tips(panel), passed ? std::vector<std::string>{} : std::vector<std::string>{row.outcome});
        if (!passed) {
            // A failing CVV2 row leaves its tip attached to the CVV2 field.
            EXPECT_TRUE(panel->errorcvv2view());
        }
        panel->removeFromSuperview();
    }
    // An empty expiry is named first.
    auto both = show(true, true);
    // One digit is also an invalid code, yet only the expiry tip appears: the expiry is checked
    // first and checking stops there.
    typeInto(both->cvv2feild(), "1");
    ASSERT_TRUE(tap(confirmOf(both)));
    EXPECT_EQ(tips(both), std::vector<std::string>{"有效期不能为空。"});
    EXPECT_TRUE(both->errortimeView());
}

TEST_F(SPCVVTwoViewTest, OnlyDigitsUpToTheFieldsLengthAreTakenTypedOrPasted) {
    auto panel = show(true, true);
    auto& keyboard = *UIKeyboard::sharedKeyboard();
    // Typed key by key, keys past the limit are dropped: the CVV2 keeps four digits and the expiry
    // six.
    typeInto(panel->cvv2feild(), "12345");
    EXPECT_EQ(panel->cvv2feild()->text(), "1234");
    typeInto(panel->timefeild(), "1220149");
    EXPECT_EQ(panel->timefeild()->text(), "122014");

    struct Row {
        bool paste;
        std::string before, input, after;
    };
    // Typed letters are dropped one key at a time, but a paste is taken whole or not at all. A
    // letter, a blank or a full-width digit refuses the paste, and so does a result longer than
    // six: 12 plus 34567 makes seven, while 12 plus 3456 makes six and is taken.
    const Row rows[] = {
        {false, "12", "a", "12"},     {false, "12", "3", "123"},    {true, "", "1a", ""},
        {true, "", "09ab", ""},       {true, "", "0920", "0920"},   {true, "12", "3456", "123456"},
        {true, "12", "34567", "12"},  {true, "", " 12", ""},        {true, "", "１２", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE((row.paste ? "paste '" : "type '") + row.input + "' after '" + row.before + "'");
        panel->timefeild()->setText(row.before);
        // Taps only when needed, since the expiry may still be first responder from the row
        // before.
        if (!panel->timefeild()->isFirstResponder()) tap(panel->timefeild());
        if (row.paste) keyboard.pasteText(row.input);
        else keyboard.typeText(row.input);
        EXPECT_EQ(panel->timefeild()->text(), row.after);
    }
    // A pasted code that would make five digits is refused whole.
    panel->cvv2feild()->setText("");
    // The field starts empty. 12345 would overflow four and 1ab holds letters, so both are
    // refused, while 987 is taken.
    tap(panel->cvv2feild());
    keyboard.pasteText("12345");
    EXPECT_EQ(panel->cvv2feild()->text(), "");
    keyboard.pasteText("1ab");
    EXPECT_EQ(panel->cvv2feild()->text(), "");
    keyboard.pasteText("987");
    EXPECT_EQ(panel->cvv2feild()->text(), "987");
}

TEST_F(SPCVVTwoViewTest, EachMessageStandsAtItsFieldAndAChangeTakesItsTipAway) {
    auto panel = show(true, true);
    // Each message given shows a tip at its field and switches that field to the error background.
    panel->setErrorMsgSetCVV2(std::string("有效期错误"), std::string("安全码错误"));
    ASSERT_TRUE(panel->errortimeView());
    ASSERT_TRUE(panel->errorcvv2view());
    EXPECT_EQ(panel->errortimeView()->message(), "有效期错误");
    // Tips end at their field's right edge: 235 for the expiry, and 245 + 125 = 370 for the CVV2.
    EXPECT_EQ(CGRectGetMaxX(panel->errortimeView()->frame()), 235);
    EXPECT_EQ(panel->errorcvv2view()->message(), "安全码错误");
    EXPECT_EQ(CGRectGetMaxX(panel->errorcvv2view()->frame()), 370);
    EXPECT_EQ(panel->errorcvv2view()->superview(), panel->autoView());
    EXPECT_EQ(backgroundOf(panel->timefeild()), "verifyerrred");
    EXPECT_EQ(backgroundOf(panel->cvv2feild()), "verifyerrred");
    RenderedView shot(*panel);
    shot.save("SPCVVTwoViewTest_errors");
    // Points are in panel space: autoView's 139 offset, plus a spot just inside each field's right
    // edge and 20 below the fields' bottom at 81 + 43. x = 139 + 400 falls inside the confirm
    // button, which spans 380 to 490.
    EXPECT_TRUE(pixelNear(shot.at(139 + 230, 81 + 43 + 20), kBubbleColour));
    EXPECT_TRUE(pixelNear(shot.at(139 + 365, 81 + 43 + 20), kBubbleColour));
    EXPECT_TRUE(pixelNear(shot.at(139 + 400, 81 + 20), kButtonColour));

    // Typing in one field takes its own tip away; deleting in the other too.
    typeInto(panel->cvv2feild(), "1");
    EXPECT_FALSE(panel->errorcvv2view());
    EXPECT_EQ(backgroundOf(panel->cvv2feild()), "verifybg");
    EXPECT_EQ(tips(panel), std::vector<std::string>{"有效期错误"});
    panel->timefeild()->setText("09");
    tap(panel->timefeild());
    // A delete is an edit too, so it removes the expiry's tip and restores the normal background.
    UIKeyboard::sharedKeyboard()->pressDeleteKey();
    EXPECT_EQ(panel->timefeild()->text(), "0");
    EXPECT_TRUE(tips(panel).empty());
    EXPECT_EQ(backgroundOf(panel->timefeild()), "verifybg");

    // A refused character leaves the tip where it is.
    panel->setErrorMsgSetCVV2(std::nullopt, std::string("安全码错误"));
    tap(panel->cvv2feild());
    // x is not a digit, so the field does not change and its tip stays.
    UIKeyboard::sharedKeyboard()->typeText("x");
    EXPECT_EQ(tips(panel), std::vector<std::string>{"安全码错误"});
    panel->setErrorMsgSetCVV2(std::nullopt, std::nullopt);
    EXPECT_TRUE(tips(panel).empty());

    // A message for a field that is not shown shows nowhere.
    auto codeOnly = show(false, true);
    // With no expiry field there is nothing to attach the expiry message to, so no tip appears.
    codeOnly->setErrorMsgSetCVV2(std::string("有效期错误"), std::nullopt);
    EXPECT_TRUE(tips(codeOnly).empty());
}

TEST_F(SPCVVTwoViewTest, TheUpButtonAsksWhetherToLeaveTheUnpaidTrade) {
    auto panel = show(true, true);
    typeInto(panel->timefeild(), "1");
    // The up button resigns the field and asks the host to present a confirmation tip. The
    // recorder gets nothing because leaving has not been confirmed.
    ASSERT_TRUE(tap(buttonTitled(panel, "")));
    EXPECT_FALSE(panel->timefeild()->isFirstResponder());
    EXPECT_EQ(host->described(),
              std::vector<std::string>{"present 2: tip 2 您的交易尚未完成付款，确认退出快捷支付？ Exit_Fortiva"});
    EXPECT_TRUE(recorder->calls.empty());
}

}  // namespace
