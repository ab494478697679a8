// The chat input bar in text, voice and emoticon modes, driven by taps and typed
// text in virtual time.
#include <gtest/gtest.h>

#include "InputBarTestSupport.h"
#include "Libraries/QDHollo/EmoticonPicker/QDColorPageControl.h"
#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonGridView.h"
#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonView.h"
#include "Platform/QuartzCore/CAAnimation.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UITouchInjector.h"

namespace {

class InputBarModesTest : public InputBarTest {
protected:
    // The text view of the current bar's text input view. Each call looks it up through bar, so it
    // follows the new bar after makeBar.
    const std::shared_ptr<UITextView>& field() const { return bar->textInputView()->textView(); }
    // Taps the field and lets the bar settle on the keyboard.
    void openKeyboard() {
        ASSERT_TRUE(tap(field()));
        ASSERT_TRUE(keyboardUp());
        // Waits the keyboard's own animation duration, since the keyboard drives this move rather
        // than the bar.
        clock->advance(UIKeyboard::kAnimationDuration);
        ASSERT_EQ(bar->keyboardStatus(), QDMessageInputView::kKeyboardAreaKeyboard);
    }
    void openPicker() {
        ASSERT_TRUE(tap(bar->keyboardSwitchButton()));
        // Waits the bar's own animation duration, since the bar drives the picker opening itself.
        clock->advance(QDMessageInputView::kAnimationDuration);
        ASSERT_EQ(bar->keyboardStatus(), QDMessageInputView::kKeyboardAreaEmoticons);
    }
    // The bar's y with the picker open, so that the picker's bottom meets the host's bottom. It
    // uses the toolbar's current height, so a taller toolbar gives a smaller y.
    double pickerVoz() const { return kHostHeight - bar->toolbarView()->frame().size.height - kPicker; }
    // The animation held under the position key of the bar's layer, or null when there is none.
    std::shared_ptr<CAAnimation> moveAnimation() const { return bar->layer()->animationForKey("position"); }
    // "voice"/"text"/"emoticons"/"keyboard": what the two switch buttons offer, by their pictures.
    std::pair<std::string, std::string> buttonPictures() const {
        // Names come from the colour lookup, so an image the fixture did not write reads as an
        // empty name.
        return {normalImage(bar->inputSwitchButton()), normalImage(bar->keyboardSwitchButton())};
    }
    // The bar's own numeric state for each switch button, checked apart from the pictures so that
    // state and look are tested separately.
    std::pair<int, int> buttonTypes() const { return {bar->inputSwitchButtonType(), bar->keyboardSwitchButtonType()}; }
};

// What the two switch buttons show in text mode when neither voice nor the picker is open.
const std::pair<std::string, std::string> kOffersVoiceAndEmoticons{"qdxmessage_button_speak.png",
                                                                   "qdxmessage_button_emoticon.png"};

}  // namespace

TEST_F(InputBarModesTest, TheBarIsBuiltInTextMode) {
    // This bar is built directly rather than through makeBar. It has no host, no delegate and no
    // notification registrations, so only its built-in layout and state are checked.
    auto fresh = std::make_shared<QDMessageInputView>();
    // The 276-point height leaves 216 points below the 60-point toolbar.
    EXPECT_EQ(fresh->frame(), CGRectMake(0, 0, 320, 276));
    EXPECT_EQ(fresh->toolbarView()->frame(), CGRectMake(0, 0, 320, 60));
    EXPECT_EQ(fresh->inputSwitchButton()->frame(), CGRectMake(7, 12, 36, 36));
    EXPECT_EQ(fresh->inputFieldBackgroundView()->frame(), CGRectMake(46, 9, 190, 41));
    EXPECT_EQ(fresh->textInputViewContainer()->frame(), CGRectMake(10, 5.5, 170, 30));
    EXPECT_EQ(fresh->imageButton()->frame(), CGRectMake(250, 18, 24, 24));
    EXPECT_EQ(fresh->keyboardSwitchButton()->frame(), CGRectMake(278, 12, 36, 36));
    EXPECT_EQ(fresh->textInputView()->frame().origin, CGPointMake(0, -3));
    EXPECT_EQ(fresh->textInputView()->textView()->returnKeyType(), UIReturnKeySend);
    EXPECT_FALSE(fresh->isKeyboardAreaOpened());
    EXPECT_EQ(fresh->speakerTouchView(), nullptr);
    EXPECT_EQ(fresh->emoticonSelectionViewController(), nullptr);
    // buttonPictures and the image helpers read bar, so the fresh bar is put there for the picture
    // checks.
    bar = fresh;
    EXPECT_EQ(buttonPictures(), kOffersVoiceAndEmoticons);
    EXPECT_EQ(highlightedImage(bar->inputSwitchButton()), "qdxmessage_button_speak_alt.png");
    EXPECT_EQ(normalImage(bar->imageButton()), "qdxmessage_button_image.png");
    EXPECT_EQ(highlightedImage(bar->imageButton()), "qdxmessage_button_image_alt.png");
    // The fresh bar was never registered by makeBar, so it is dropped before TearDown looks at
    // bar.
    bar.reset();
}

TEST_F(InputBarModesTest, SendHandsOverTheTextOnceAndNeverInsertsANewline) {
    makeBar();
    openKeyboard();
    auto keyboard = UIKeyboard::sharedKeyboard();
    // A newline is refused whichever way it arrives: by the return key on an empty field, by a
    // paste, or by a direct delegate call.
    EXPECT_FALSE(keyboard->pressReturnKey());  // Send is off while the field is empty
    keyboard->pasteText("\n");
    EXPECT_FALSE(bar->growingTextViewShouldChangeTextInRangeReplacementText(bar->textInputView().get(), {0, 0}, "\n"));
    EXPECT_EQ(bar->textInputView()->text(), "");
    EXPECT_TRUE(told->texts.empty());

    keyboard->typeText("hi");
    // Return with text hands the text to the delegate exactly once, empties the field and leaves
    // the field focused.
    EXPECT_TRUE(keyboard->pressReturnKey());
    EXPECT_EQ(told->texts, std::vector<std::string>{"hi"});
    EXPECT_EQ(bar->textInputView()->text(), "");
    EXPECT_TRUE(field()->isFirstResponder());
    // Other changes go in as typed.
    keyboard->typeText("a b");
    // Spaces typed after a send go in as they are, and no second send happens.
    EXPECT_EQ(bar->textInputView()->text(), "a b");
    EXPECT_EQ(told->texts.size(), 1u);
}

TEST_F(InputBarModesTest, EveryFrameChangeIsAnnouncedBeforeItTakesEffect) {
    makeBar(320);
    CGRect start = bar->frame();
    openKeyboard();                                                                             // moves up
    UIKeyboard::sharedKeyboard()->typeText("hello world hello world hello world hello world");  // grows
    ASSERT_GT(bar->toolbarView()->frame().size.height, kToolbar);
    ASSERT_TRUE(tap(bar->inputSwitchButton()));  // shrinks, then goes down
    clock->advance(0.3);
    ASSERT_TRUE(tap(bar->keyboardSwitchButton()));  // grows back, goes up
    clock->advance(0.3);

    // Needs at least six reports: up with the keyboard, the growth, the shrink and the drop for
    // voice, then the growth and the rise for the picker.
    ASSERT_GE(told->frames.size(), 6u);
    CGRect previous = start;
    // The reports must chain from the starting frame. Each report's before must equal the previous
    // report's to, so a report made after the frame had already moved breaks the chain.
    for (const auto& report : told->frames) {
        EXPECT_EQ(report.before, previous) << "announced after it took effect";
        previous = report.to;
    }
    EXPECT_EQ(bar->frame(), previous);
}

TEST_F(InputBarModesTest, TheLeftButtonSwitchesToVoiceAndBack) {
    makeBar();
    openKeyboard();
    EXPECT_EQ(bar->frame().origin.y, keyboardTop() - kToolbar);

    ASSERT_TRUE(tap(bar->inputSwitchButton()));
    ASSERT_NE(bar->speakerTouchView(), nullptr);
    EXPECT_FALSE(bar->speakerTouchView()->isHidden());
    // Type 1 on the left button goes with the text picture: in voice mode the button offers text.
    EXPECT_EQ(buttonTypes(), std::make_pair(1, 0));
    EXPECT_EQ(buttonPictures(),
              std::make_pair(std::string("qdxmessage_button_text.png"), std::string("qdxmessage_button_emoticon.png")));
    // The keyboard is still up at this point. Its dismissal waits 0.01 s, which the two 0.005 s
    // steps below bracket.
    EXPECT_EQ(bar->currentAnimation(), QDMessageInputView::kAnimationKeyboardClosing);
    clock->advance(0.005);
    EXPECT_TRUE(keyboardUp()) << "the keyboard goes after 0.01 s";
    clock->advance(0.005);
    EXPECT_FALSE(keyboardUp());
    EXPECT_TRUE(bar->inputFieldBackgroundView()->isHidden());
    ASSERT_NE(moveAnimation(), nullptr);
    EXPECT_DOUBLE_EQ(moveAnimation()->duration(), 0.25);
    // The model frame is at the bottom at once, while the presentation layer moves over 0.25 s.
    // shownFrame follows that movement.
    EXPECT_EQ(bar->frame().origin.y, bottomVoz());
    // After 0.01 s of delay plus 0.125 s, the shown frame lies between its start and its end,
    // while the status still reads keyboard.
    clock->advance(0.125);
    EXPECT_GT(shownFrame().origin.y, keyboardTop() - kToolbar);
    EXPECT_LT(shownFrame().origin.y, bottomVoz());
    EXPECT_EQ(bar->keyboardStatus(), QDMessageInputView::kKeyboardAreaKeyboard);
    // At 0.265 s in total, both the 0.01 s delay and the 0.25 s move are over, so the status is
    // closed and no animation remains.
    clock->advance(0.13);
    EXPECT_EQ(shownFrame().origin.y, bottomVoz());
    EXPECT_EQ(bar->keyboardStatus(), QDMessageInputView::kKeyboardAreaClosed);
    EXPECT_EQ(bar->currentAnimation(), QDMessageInputView::kAnimationNone);

    // One tap in voice mode hides the press area, shows the field, focuses it and raises the
    // keyboard.
    ASSERT_TRUE(tap(bar->inputSwitchButton()));
    EXPECT_TRUE(bar->speakerTouchView()->isHidden());
    EXPECT_FALSE(bar->inputFieldBackgroundView()->isHidden());
    EXPECT_TRUE(field()->isFirstResponder());
    EXPECT_TRUE(keyboardUp());
    EXPECT_EQ(buttonTypes(), std::make_pair(0, 0));
    EXPECT_EQ(buttonPictures(), kOffersVoiceAndEmoticons);
    clock->advance(0.25);
    EXPECT_EQ(bar->frame().origin.y, keyboardTop() - kToolbar);
    EXPECT_EQ(bar->keyboardStatus(), QDMessageInputView::kKeyboardAreaKeyboard);
}

// A chat left in voice mode while another field takes the keyboard (the toolbar's search
// field): the bar keeps its mode, buttons and place, and the first tap on the left button
// goes back to text.
TEST_F(InputBarModesTest, AnotherFieldsKeyboardLeavesTheVoiceModeAlone) {
    makeBar();
    ASSERT_TRUE(tap(bar->inputSwitchButton()));
    // Half a second is past the 0.25 s move, so voice mode has settled at the bottom before the
    // other field takes focus.
    clock->advance(0.5);
    ASSERT_EQ(buttonTypes(), std::make_pair(1, 0));
    auto other = std::make_shared<UITextField>(CGRectMake(10, 10, 200, 30));
    host->addSubview(other);
    // A field outside the bar raises the keyboard here, and the bar's will-show handling must
    // neither move the bar nor change its mode.
    ASSERT_TRUE(other->becomeFirstResponder());
    ASSERT_TRUE(keyboardUp());
    clock->advance(0.5);
    EXPECT_EQ(buttonTypes(), std::make_pair(1, 0));
    EXPECT_EQ(buttonPictures(),
              std::make_pair(std::string("qdxmessage_button_text.png"), std::string("qdxmessage_button_emoticon.png")));
    EXPECT_EQ(bar->frame().origin.y, bottomVoz()) << "the bar stays at the bottom";
    EXPECT_EQ(bar->keyboardStatus(), QDMessageInputView::kKeyboardAreaClosed);
    ASSERT_TRUE(other->resignFirstResponder());
    // After the other field lets go, the bar is still at the bottom and its press area is still
    // showing.
    clock->advance(0.5);
    EXPECT_EQ(bar->frame().origin.y, bottomVoz());
    EXPECT_FALSE(bar->speakerTouchView()->isHidden());

    ASSERT_TRUE(tap(bar->inputSwitchButton()));
    EXPECT_TRUE(bar->speakerTouchView()->isHidden()) << "back to text at the first tap";
    EXPECT_FALSE(bar->inputFieldBackgroundView()->isHidden());
    EXPECT_TRUE(field()->isFirstResponder());
    EXPECT_EQ(buttonTypes(), std::make_pair(0, 0));
}

TEST_F(InputBarModesTest, AGrownFieldGivesWayToTheToolbarInVoiceModeAndComesBack) {
    makeBar(320);
    openKeyboard();
    // This is enough text to grow the field to its limit of three lines.
    UIKeyboard::sharedKeyboard()->typeText("hello world hello world hello world hello world hello world");
    ASSERT_EQ(bar->textInputView()->maxNumberOfLines(), 3);
    // d is how much the toolbar grew. The field background, the text container and the bar all
    // grow by the same d.
    double d = bar->toolbarView()->frame().size.height - kToolbar;
    ASSERT_GT(d, 30);
    EXPECT_EQ(bar->inputFieldBackgroundView()->frame().size.height, 41 + d);
    EXPECT_EQ(bar->textInputViewContainer()->frame().size.height, 30 + d);
    // The bar also rises by d, so the toolbar's bottom stays on the keyboard's top.
    EXPECT_EQ(bar->frame(), CGRectMake(0, keyboardTop() - kToolbar - d, 320, 276 + d));
    EXPECT_EQ(bar->keyboardSwitchButton()->frame().origin.y, 12 + d) << "the buttons stay at the bottom";

    // Voice mode shows no field, so the toolbar drops back to its base height at once, before the
    // bar moves down.
    ASSERT_TRUE(tap(bar->inputSwitchButton()));
    EXPECT_EQ(bar->toolbarView()->frame().size.height, kToolbar);
    EXPECT_EQ(bar->frame(), CGRectMake(0, keyboardTop() - kToolbar, 320, 276));
    EXPECT_EQ(bar->keyboardSwitchButton()->frame().origin.y, 12);
    clock->advance(0.3);
    EXPECT_EQ(bar->frame(), CGRectMake(0, bottomVoz(), 320, 276));

    // The text is kept, so going back to text restores the grown height straight away.
    ASSERT_TRUE(tap(bar->inputSwitchButton()));
    EXPECT_EQ(bar->toolbarView()->frame().size.height, kToolbar + d);
    EXPECT_EQ(bar->frame().size.height, 276 + d);
    clock->advance(0.25);
    EXPECT_EQ(bar->frame().origin.y + kToolbar + d, keyboardTop());
}

TEST_F(InputBarModesTest, TheRightButtonOpensThePickerBelowTheToolbar) {
    struct Case {
        double width;
        int columns;
    } cases[] = {{320, 7}, {321, 10}, {768, 10}};
    for (const auto& c : cases) {
        makeBar(c.width);
        ASSERT_TRUE(tap(bar->keyboardSwitchButton())) << c.width;
        auto picker = bar->emoticonSelectionViewController();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->emoticonColumnCount(), c.columns) << c.width;
        EXPECT_EQ(picker->emoticonRowCount(), 3);
        // The 48 emoticons are the ones SetUp writes into the table.
        EXPECT_EQ(picker->emoticons().size(), 48u);
        EXPECT_EQ(picker->view()->superview(), bar);
        // The picker lies inside the bar, just under the toolbar, and fills the keyboard-area
        // height.
        EXPECT_EQ(picker->view()->frame(), CGRectMake(0, kToolbar, c.width, kPicker));
        EXPECT_EQ(bar->currentAnimation(), QDMessageInputView::kAnimationPickerOpening);
        // The model frame rises by the picker height at once, and the 0.25 s move animates the
        // change.
        EXPECT_EQ(bar->frame().origin.y, bottomVoz() - kPicker);
        ASSERT_NE(moveAnimation(), nullptr);
        EXPECT_DOUBLE_EQ(moveAnimation()->duration(), 0.25);
        clock->advance(0.25);
        EXPECT_EQ(bar->keyboardStatus(), QDMessageInputView::kKeyboardAreaEmoticons);
        EXPECT_EQ(buttonTypes(), std::make_pair(0, 1));
        EXPECT_EQ(normalImage(bar->keyboardSwitchButton()), "qdxmessage_button_keyboard.png");
        EXPECT_EQ(highlightedImage(bar->keyboardSwitchButton()), "qdxmessage_button_keyboard_alt.png");
    }
}

TEST_F(InputBarModesTest, AKeyboardWillShowMovesTheBarWithTheKeyboardsTiming) {
    auto keyboard = UIKeyboard::sharedKeyboard();
    // These values are set before the bar exists, so the 0.4 s ease-in checked below can only come
    // from the keyboard.
    keyboard->setAnimationDuration(0.4);
    keyboard->setAnimationCurve(UIViewAnimationCurveEaseIn);
    makeBar();
    openPicker();
    ASSERT_EQ(bar->frame().origin.y, pickerVoz());

    ASSERT_TRUE(tap(bar->keyboardSwitchButton()));  // the keyboard instead of the picker
    EXPECT_TRUE(keyboardUp());
    EXPECT_EQ(buttonTypes(), std::make_pair(0, 0));
    EXPECT_EQ(buttonPictures(), kOffersVoiceAndEmoticons);
    EXPECT_EQ(bar->currentAnimation(), QDMessageInputView::kAnimationKeyboardOpening);
    EXPECT_EQ(bar->frame().origin.y, keyboardTop() - kToolbar);  // up by 264 - 216
    auto move = moveAnimation();
    ASSERT_NE(move, nullptr);
    EXPECT_DOUBLE_EQ(move->duration(), 0.4);
    EXPECT_EQ(move->timingFunction()->name(), kCAMediaTimingFunctionEaseIn);
    clock->advance(0.4);
    EXPECT_EQ(bar->keyboardStatus(), QDMessageInputView::kKeyboardAreaKeyboard);

    // An end frame where the toolbar already stands only records the keyboard.
    bar->closeKeyboardArea();
    clock->advance(0.5);
    ASSERT_EQ(bar->keyboardStatus(), QDMessageInputView::kKeyboardAreaClosed);
    Dictionary info;
    // The end frame's top is the toolbar's bottom at the bar's current place, so there is nothing
    // to move.
    CGRect atToolbar = CGRectMake(0, bar->frame().origin.y + kToolbar, 768, 100);
    info.set(UIKeyboardFrameEndUserInfoKey, Value(NSValue::valueWithCGRect(atToolbar)));
    info.set(UIKeyboardAnimationDurationUserInfoKey, Value(0.3));
    // A 0.3 s duration and curve 0 are given here. No animation or frame report may result from
    // them.
    info.set(UIKeyboardAnimationCurveUserInfoKey, Value(0));
    size_t reports = told->frames.size();
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(UIKeyboardWillShowNotification, {},
                                                                              Value(info));
    EXPECT_EQ(bar->keyboardStatus(), QDMessageInputView::kKeyboardAreaKeyboard);
    EXPECT_EQ(bar->currentAnimation(), QDMessageInputView::kAnimationNone);
    EXPECT_EQ(told->frames.size(), reports);
}

TEST_F(InputBarModesTest, ClosingThePickerReturnsTheBarToTheBottom) {
    makeBar();
    bar->closeKeyboardArea();  // nothing open: nothing happens
    // With nothing open, not even a frame report is made.
    EXPECT_TRUE(told->frames.empty());
    openPicker();
    ASSERT_TRUE(bar->isKeyboardAreaOpened());

    bar->closeKeyboardArea();
    EXPECT_EQ(buttonTypes(), std::make_pair(0, 0));
    EXPECT_EQ(bar->currentAnimation(), QDMessageInputView::kAnimationPickerClosing);
    // As on the keyboard path, the model frame jumps to the bottom while the presentation layer
    // lags behind.
    EXPECT_EQ(bar->frame().origin.y, bottomVoz());
    clock->advance(0.01);
    EXPECT_EQ(shownFrame().origin.y, pickerVoz()) << "it starts after 0.01 s";
    // The 0.01 s delay plus two 0.125 s steps covers the 0.25 s move exactly.
    clock->advance(0.125);
    EXPECT_GT(shownFrame().origin.y, pickerVoz());
    clock->advance(0.125);
    EXPECT_EQ(shownFrame().origin.y, bottomVoz());
    EXPECT_FALSE(bar->isKeyboardAreaOpened());
    EXPECT_EQ(bar->currentAnimation(), QDMessageInputView::kAnimationNone);
}

TEST_F(InputBarModesTest, TheSwitchButtonsIgnoreTapsWhileTheBarMoves) {
    makeBar();
    // This tap starts the 0.25 s picker opening, and at 0.1 s in, the bar is still moving.
    ASSERT_TRUE(tap(bar->keyboardSwitchButton()));
    clock->advance(0.1);
    auto types = buttonTypes();
    // These taps change nothing: no press area is made and the keyboard stays down.
    ASSERT_TRUE(tap(bar->inputSwitchButton()));
    ASSERT_TRUE(tap(bar->keyboardSwitchButton()));
    EXPECT_EQ(buttonTypes(), types);
    EXPECT_EQ(bar->speakerTouchView(), nullptr);
    EXPECT_FALSE(keyboardUp());
    // Adding 0.15 s to the 0.1 s reaches the end of the 0.25 s opening.
    clock->advance(0.15);
    EXPECT_EQ(bar->frame().origin.y, pickerVoz());
    EXPECT_EQ(bar->keyboardStatus(), QDMessageInputView::kKeyboardAreaEmoticons);

    // Closing: from the picker to voice.
    ASSERT_TRUE(tap(bar->inputSwitchButton()));
    // From the picker, the left button goes straight to voice while the picker's closing animation
    // runs.
    ASSERT_EQ(bar->currentAnimation(), QDMessageInputView::kAnimationPickerClosing);
    clock->advance(0.1);
    types = buttonTypes();
    ASSERT_TRUE(tap(bar->inputSwitchButton()));
    ASSERT_TRUE(tap(bar->keyboardSwitchButton()));
    EXPECT_EQ(buttonTypes(), types);
    // The press area is visible even though the close is only 0.1 s in and the bar is still
    // moving.
    EXPECT_FALSE(bar->speakerTouchView()->isHidden());
    // A total of 0.3 s is past the 0.01 s delay and the 0.25 s move.
    clock->advance(0.2);
    EXPECT_EQ(bar->frame().origin.y, bottomVoz());
    EXPECT_FALSE(bar->isKeyboardAreaOpened());
}

TEST_F(InputBarModesTest, ChoosingAnEmoticonAppendsItsCodeAndOpensTheKeyboard) {
    makeBar(320);
    openKeyboard();
    UIKeyboard::sharedKeyboard()->typeText("ok");
    ASSERT_TRUE(tap(bar->keyboardSwitchButton()));
    clock->advance(0.3);
    ASSERT_EQ(bar->keyboardStatus(), QDMessageInputView::kKeyboardAreaEmoticons);
    EXPECT_FALSE(keyboardUp());
    auto picker = bar->emoticonSelectionViewController();
    auto grid = picker->emotionGridViews().at(0);
    // Index 8 is 1 × 7 + 1 with 7 columns at width 320. It holds the ninth table entry, whose code
    // from SetUp is /:e9x, and that code is appended after ok.
    auto cell = grid->emoticonViews().at(8);  // row 1, column 1
    CGPoint centre = cell->superview()->convertPointToView(cell->center(), nullptr);
    UITouchInjector::tapAt(window, centre);
    EXPECT_EQ(bar->textInputView()->text(), "ok/:e9x");
    EXPECT_TRUE(field()->isFirstResponder());
    // Choosing an emoticon moves focus back to the field and raises the keyboard.
    EXPECT_TRUE(keyboardUp());
}
