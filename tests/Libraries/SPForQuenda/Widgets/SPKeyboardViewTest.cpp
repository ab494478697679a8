/*
 * Checks SPKeyboardView, a strip holding a secure password field and a confirm button, driven
 * through the shared on-screen keyboard and injected touches. A recording delegate collects each
 * password the bar hands over, in order, so tests can see what confirming, pressing return or
 * ending editing reports. Between those calls the tests follow the bar's state: whether typing is
 * accepted, whether confirm is enabled, which background the field wears, and whether an error
 * bubble sits in the strip. showKeyboard reopens input after a hand-over; showErrorMessage empties
 * the field and adds a bubble that the next typed character removes.
 */
#include <vector>

#include "Libraries/SPForQuenda/Widgets/SPButton.h"
#include "Libraries/SPForQuenda/Widgets/SPErrorImageView.h"
#include "Libraries/SPForQuenda/Widgets/SPKeyboardView.h"
#include "Libraries/SPForQuenda/Widgets/SPLabel.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "WidgetTestSupport.h"

namespace {

// The cashier's side of the bar: what it was told, in order.
class PasswordRecorder : public NSObject, public SPKeyboardViewDelegate {
public:
    // Every hand-over arrives here, whether from confirming, the return key or ending editing, so
    // the vector holds one entry per report.
    void delegateKeyboardViewCancel(const std::string& password) override { passwords.push_back(password); }
    std::vector<std::string> passwords;
};

class SPKeyboardViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        cashier = std::make_shared<PasswordRecorder>();
        // The layout numbers in the first test are all measured against this 768-point width.
        bar = std::make_shared<SPKeyboardView>(std::nullopt, CGRectMake(0, 300, 768, 55), cashier);
        window->addSubview(bar);
    }
    void TearDown() override {
        bar->removeFromSuperview();
        WidgetTest::TearDown();
    }
    UIKeyboard& keyboard() { return *UIKeyboard::sharedKeyboard(); }
    const std::string& text() { return bar->paypwdTxt()->text(); }
    bool confirmEnabled() { return bar->pwdConfirmBtn()->isEnabled(); }
    size_t bubbles() {
        size_t n = 0;
        // Counts only the SPErrorImageView subviews of the strip, so a test can tell one bubble
        // from two or none.
        for (auto& v : bar->keyboardView()->subviews()) n += std::dynamic_pointer_cast<SPErrorImageView>(v) != nullptr;
        return n;
    }

    std::shared_ptr<PasswordRecorder> cashier;
    std::shared_ptr<SPKeyboardView> bar;
};

TEST_F(SPKeyboardViewTest, TheStripHoldsTheSecureFieldAndTheConfirmButton) {
    EXPECT_EQ(bar->keyboardView()->frame(), CGRectMake(0, 0, 768, 55));
    EXPECT_EQ(bar->bgImgv()->frame(), CGRectMake(0, 0, 768, 55));
    EXPECT_EQ(pictureName(bar->bgImgv()->image()), "keyboard_bg.png");

    auto field = bar->paypwdTxt();
    // The field runs from x 20 to 626 and the button from 636 to 748. That leaves 10 points
    // between them and 20 at the right edge (768 - 748).
    EXPECT_EQ(field->frame(), CGRectMake(20, 6, 606, 43));
    EXPECT_EQ(field->placeholder(), "请输入支付密码");
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(field->keyboardType(), UIKeyboardTypeASCIICapable);
    EXPECT_EQ(field->returnKeyType(), UIReturnKeyDone);
    EXPECT_EQ(field->clearButtonMode(), UITextFieldViewModeWhileEditing);
    EXPECT_EQ(field->textInputTraits().autocorrectionType, UITextAutocorrectionTypeNo);
    EXPECT_EQ(pictureName(field->background()), "keyboard_input.png");
    ASSERT_TRUE(field->leftView());
    EXPECT_EQ(field->leftViewMode(), UITextFieldViewModeAlways);
    EXPECT_EQ(field->leftView()->frame().size, CGSizeMake(74, 43));
    auto logo = std::dynamic_pointer_cast<UIImageView>(field->leftView()->subviews().at(0));
    ASSERT_TRUE(logo);
    // The 18-high logo is centred in the 43-high left view, (43 - 18) / 2 = 12.5, with 10 on each
    // side of its 54 width: 10 + 54 + 10 = 74.
    EXPECT_EQ(logo->frame(), CGRectMake(10, 12.5, 54, 18));
    EXPECT_EQ(pictureName(logo->image()), "keyboard_logo.png");

    auto confirm = bar->pwdConfirmBtn();
    EXPECT_EQ(confirm->frame(), CGRectMake(636, 6, 112, 43));
    EXPECT_EQ(confirm->text(), "确认付款");
    EXPECT_EQ(pictureName(confirm->backgroundImageForState(UIControlStateNormal)), "keyboard_confirm.png");
    EXPECT_TRUE(bar->isEditEnable());

    // A wider bar keeps the button at the right edge and widens the field.
    bar->setFrame(CGRectMake(0, 300, 1024, 55));
    // The button sits at 1024 - 20 - 112 = 892, and the field stretches to 10 points before it:
    // 892 - 10 - 20 = 862.
    EXPECT_EQ(field->frame(), CGRectMake(20, 6, 862, 43));
    EXPECT_EQ(confirm->frame(), CGRectMake(892, 6, 112, 43));
}

TEST_F(SPKeyboardViewTest, ConfirmingHandsThePasswordOverAndRefusesInputUntilShownAgain) {
    bar->showKeyboard(UIKeyboardTypeASCIICapable);
    EXPECT_TRUE(bar->paypwdTxt()->isFirstResponder());
    EXPECT_TRUE(confirmEnabled());
    keyboard().typeText("pay123");
    EXPECT_EQ(text(), "pay123");

    // After the confirm tap, typing and deleting are both ignored, so the text stays as it was
    // handed over.
    ASSERT_TRUE(UITouchInjector::tap(bar->pwdConfirmBtn()));
    EXPECT_EQ(cashier->passwords, std::vector<std::string>{"pay123"});
    EXPECT_FALSE(bar->isEditEnable());
    keyboard().typeText("x");
    keyboard().pressDeleteKey();
    EXPECT_EQ(text(), "pay123");

    // Showing the keyboard again reopens input and sets the requested keyboard type. It keeps the
    // text, so "4" is appended to "pay123".
    bar->showKeyboard(UIKeyboardTypeNumberPad);
    EXPECT_EQ(bar->paypwdTxt()->keyboardType(), UIKeyboardTypeNumberPad);
    keyboard().typeText("4");
    EXPECT_EQ(text(), "pay1234");
}

TEST_F(SPKeyboardViewTest, TheReturnKeyHandsThePasswordOverAndRefusesInput) {
    bar->showKeyboard(UIKeyboardTypeASCIICapable);
    keyboard().typeText("secret");
    // The bar treats the return key as a hand-over, just like the confirm button.
    ASSERT_TRUE(keyboard().pressReturnKey());
    EXPECT_EQ(cashier->passwords, std::vector<std::string>{"secret"});
    keyboard().typeText("x");
    EXPECT_EQ(text(), "secret");
}

TEST_F(SPKeyboardViewTest, AnErrorEmptiesTheFieldUntilTheNextCharacter) {
    bar->showKeyboard(UIKeyboardTypeASCIICapable);
    keyboard().typeText("wrong");
    bar->showErrorMessage("支付密码错误");
    // The error clears the typed text and turns the button off, and the bubble is placed above the
    // field.
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(confirmEnabled());
    ASSERT_TRUE(bar->errorImgv());
    EXPECT_EQ(bubbles(), 1u);
    EXPECT_EQ(bar->errorImgv()->style(), SPErrorImageView::kStyleAbove);
    EXPECT_EQ(bar->errorImgv()->messageLabel()->text(), "支付密码错误");
    EXPECT_EQ(pictureName(bar->paypwdTxt()->background()), "keyboard_error.png");
    // A second error while the bubble shows keeps the one bubble.
    bar->showErrorMessage("again");
    EXPECT_EQ(bubbles(), 1u);
    // The second message is dropped: the existing bubble keeps the first text.
    EXPECT_EQ(bar->errorImgv()->messageLabel()->text(), "支付密码错误");

    // The first character typed after an error removes the bubble, restores the normal field
    // background and turns the button back on.
    keyboard().typeText("1");
    EXPECT_EQ(text(), "1");
    EXPECT_EQ(bar->errorImgv(), nullptr);
    EXPECT_EQ(bubbles(), 0u);
    EXPECT_EQ(pictureName(bar->paypwdTxt()->background()), "keyboard_input.png");
    EXPECT_TRUE(confirmEnabled());
    keyboard().typeText("2");
    keyboard().pressDeleteKey();
    // The button follows the text: it stays on while one character remains and goes off once the
    // field is empty.
    EXPECT_TRUE(confirmEnabled());
    keyboard().pressDeleteKey();
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(confirmEnabled());

    // Once dropped, the next error makes a new bubble.
    bar->showErrorMessage("密码错误，还可以输入2次");
    EXPECT_EQ(bubbles(), 1u);
    EXPECT_EQ(bar->errorImgv()->messageLabel()->text(), "密码错误，还可以输入2次");
    // Asking for the password again drops it too.
    bar->showKeyboard(UIKeyboardTypeASCIICapable);
    EXPECT_EQ(bubbles(), 0u);
    // Errors, typing and showing the keyboard again make no report to the delegate.
    EXPECT_TRUE(cashier->passwords.empty());
}

TEST_F(SPKeyboardViewTest, EndingEditingThrowsTheTextAwayAndReportsNothingTyped) {
    bar->showKeyboard(UIKeyboardTypeASCIICapable);
    keyboard().typeText("abc");
    bar->showErrorMessage("支付密码错误");
    keyboard().typeText("d");
    ASSERT_TRUE(bar->paypwdTxt()->resignFirstResponder());
    // The field held "d" when editing ended, yet the delegate received an empty string and the
    // field was emptied.
    EXPECT_EQ(cashier->passwords, std::vector<std::string>{""});
    EXPECT_EQ(text(), "");

    // closeKeyboard ends editing the same way and drops a bubble.
    bar->showKeyboard(UIKeyboardTypeASCIICapable);
    keyboard().typeText("e");
    bar->showErrorMessage("x");
    bar->closeKeyboard();
    EXPECT_FALSE(bar->paypwdTxt()->isFirstResponder());
    EXPECT_EQ(bubbles(), 0u);
    // Each end of editing adds one empty report, so there are two in all.
    EXPECT_EQ(cashier->passwords, (std::vector<std::string>{"", ""}));
}

TEST_F(SPKeyboardViewTest, TheConfirmButtonFollowsBeginningAndClearing) {
    bar->paypwdTxt()->setText("12");
    bar->setConfirmEnable();
    // setConfirmEnable leaves the button off here even though the field holds "12"; the field is
    // not yet editing.
    EXPECT_FALSE(confirmEnabled());
    // Beginning to edit a field that holds text enables it.
    ASSERT_TRUE(UITouchInjector::tap(bar->paypwdTxt()));
    EXPECT_TRUE(bar->paypwdTxt()->isEditing());
    EXPECT_TRUE(confirmEnabled());
    // The clear button disables it.
    bar->paypwdTxt()->layoutIfNeeded();
    ASSERT_TRUE(UITouchInjector::tap(bar->paypwdTxt()->clearButton()));
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(confirmEnabled());
}

TEST_F(SPKeyboardViewTest, TheBubbleShowsAboveTheField) {
    auto screen = std::make_shared<UIView>(CGRectMake(0, 0, 768, 120));
    screen->setBackgroundColor(UIColor::whiteColor());
    window->addSubview(screen);
    bar->setFrame(CGRectMake(0, 65, 768, 55));
    screen->addSubview(bar);
    bar->showKeyboard(UIKeyboardTypeASCIICapable);
    keyboard().typeText("abc");
    bar->showErrorMessage("支付密码错误，请重新输入");
    RenderedView shot(*screen);
    shot.save("SPKeyboardView_error");

    CGRect tip = bar->errorImgv()->frame();  // in the strip, which lies at the bar's origin
    // The bubble starts 26 above the field's top, which is at 6 in the strip, and ends at the
    // field's right end, 20 + 606 = 626.
    EXPECT_EQ(tip.origin.y, 6 - 26);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(tip), 626);
    // Sampled two points inside the bubble's top right corner; with the bar at 65, that is y 65 -
    // 20 + 2 = 47.
    EXPECT_TRUE(pixelNear(shot.at(CGRectGetMaxX(tip) - 2, 65 + tip.origin.y + 2), colourOf("error_popdown.png")));
    EXPECT_TRUE(pixelNear(shot.at(100, 65 + 10), colourOf("keyboard_error.png")));
    // The button shows its disabled picture because the error turned it off.
    EXPECT_TRUE(pixelNear(shot.at(700, 65 + 10), colourOf("keyboard_confirm_disable.png")));
    // x 630 falls in the 10-point gap between the field (ending at 626) and the button (starting
    // at 636), so the strip's own background shows.
    EXPECT_TRUE(pixelNear(shot.at(630, 65 + 2), colourOf("keyboard_bg.png")));
    // The message is written on the bubble.
    EXPECT_GT(shot.countDiffering(CGRectMake(tip.origin.x + 3, 65 + tip.origin.y + 3, tip.size.width - 10, 14),
                                  colourOf("error_popdown.png")),
              20);
}

}  // namespace
