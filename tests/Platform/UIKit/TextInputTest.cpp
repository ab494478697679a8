/*
 * Exercises text input end to end against the shared keyboard: text fields, text views, a growing
 * text view and a search display controller. The fixture observes the four keyboard show and hide
 * notifications and the field text-change notification. It writes the keyboard notifications into
 * one Log alongside the FieldDelegate's messages, so a test can assert the exact interleaving of
 * delegate calls and keyboard notifications. Input comes from the keyboard's typing, paste and
 * key-press methods, from taps on its keys view, or from injected taps on controls. SetUp builds
 * two tagged fields sharing one delegate, and TearDown removes the observers it registered.
 */
#include <string>
#include <vector>

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/GrowingTextView.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIKeyboardKeysView.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UITextEditing.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Renderer/RenderedView.h"
#include "UIKitTestSupport.h"

namespace {

// One log for the keyboard's notifications and the inputs' delegate messages, in order.
struct Log {
    // Holds delegate messages such as "didBegin:1" and short keyboard names such as "WillShow" in
    // one sequence, so tests can compare whole orderings.
    std::vector<std::string> events;
    // Gets one entry per keyboard notification only, so its indices do not line up with events.
    std::vector<CGRect> endFrames;
};

// Records the field callbacks into the shared Log. The public flags let a test switch its answers
// between steps.
class FieldDelegate : public NSObject, public UITextFieldDelegate {
public:
    explicit FieldDelegate(Log& log) : log(log) {}
    Log& log;
    bool refuseDigits = false, allowEnd = true, allowClear = true, allowReturn = true;
    // The comma operator logs first and then yields the answer, so every asked begin is recorded
    // even though this delegate never refuses one.
    bool textFieldShouldBeginEditing(UITextField*) override { return log.events.push_back("shouldBegin"), true; }
    void textFieldDidBeginEditing(UITextField* f) override { log.events.push_back("didBegin:" + std::to_string(f->tag())); }
    // Not logged, so a refused end leaves no trace in the events.
    bool textFieldShouldEndEditing(UITextField*) override { return allowEnd; }
    void textFieldDidEndEditing(UITextField* f) override { log.events.push_back("didEnd:" + std::to_string(f->tag())); }
    // Refuses the whole replacement if any character in it is a digit. A paste of "12x" is
    // therefore rejected entirely, not filtered down to "x".
    bool textFieldShouldChangeCharactersInRangeReplacementString(UITextField*, NSRange, const std::string& s) override {
        return !(refuseDigits && s.find_first_of("0123456789") != std::string::npos);
    }
    // Logged before answering, so the event appears even when clearing is refused.
    bool textFieldShouldClear(UITextField*) override { return log.events.push_back("shouldClear"), allowClear; }
    bool textFieldShouldReturn(UITextField*) override { return log.events.push_back("shouldReturn"), allowReturn; }
};

class TextInputTest : public UIKitWindowTest {
protected:
    void SetUp() override {
        UIKitWindowTest::SetUp();
        auto center = NSNotificationCenter::defaultCenter();
        // Observers are added before the fields exist, so even the first focus change is captured.
        for (const char* name : {UIKeyboardWillShowNotification, UIKeyboardDidShowNotification,
                                 UIKeyboardWillHideNotification, UIKeyboardDidHideNotification})
            tokens.push_back(center->addObserverForNameObjectUsingBlock(name, {}, [this, name](auto& n) {
                // Drops a 10-character prefix and a 12-character suffix from the notification
                // name, leaving the short form the tests compare, such as WillShow.
                log.events.push_back(std::string(name).substr(10, std::string(name).size() - 22));
                // The end frame is in screen coordinates. The landscape test relies on this when
                // it converts it into a view's space.
                log.endFrames.push_back(NSValue::rectFromValue(n->userInfo()[UIKeyboardFrameEndUserInfoKey]));
            }));
        // Counts user-driven text changes only. The typing test checks that setText from code
        // leaves it unchanged.
        tokens.push_back(center->addObserverForNameObjectUsingBlock(UITextFieldTextDidChangeNotification, {},
                                                                     [this](auto&) { ++changes; }));
        // Must come before makeField, which hands this delegate to each new field.
        delegate = std::make_shared<FieldDelegate>(log);
        field = makeField(1, CGRectMake(100, 100, 200, 30));
        other = makeField(2, CGRectMake(100, 200, 200, 30));
    }
    void TearDown() override {
        // The blocks capture this and the notification center is shared across tests. Without
        // removal, a later test's keyboard would call into a destroyed fixture.
        for (auto& t : tokens) NSNotificationCenter::defaultCenter()->removeObserver(t);
        UIKitWindowTest::TearDown();
    }
    // Adds the field to the window, because a field outside a window cannot become first responder
    // (see the loose field below).
    std::shared_ptr<UITextField> makeField(int tag, const CGRect& frame) {
        auto f = std::make_shared<UITextField>(frame);
        f->setTag(tag);
        f->setDelegate(delegate);
        window->addSubview(f);
        return f;
    }
    // A single keyboard shared by all tests, so each test sets what it needs, such as its heights.
    UIKeyboard& keyboard() { return *UIKeyboard::sharedKeyboard(); }

    Log log;
    int changes = 0;
    std::vector<std::shared_ptr<NSObject>> tokens;
    std::shared_ptr<FieldDelegate> delegate;
    std::shared_ptr<UITextField> field, other;
};

}  // namespace

TEST_F(TextInputTest, BecomingFirstResponderShowsTheKeyboardBeforeDidBeginAndHidesItAfterDidEnd) {
    // The keyboard's bottom edge sits at y 1024 in every frame below. Here 724 + 300 = 1024.
    keyboard().setHeights(300, 400);
    ASSERT_TRUE(UITouchInjector::tap(field));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), field);
    // shouldBegin comes before WillShow, and WillShow before didBegin, so a delegate in didBegin
    // already sees the keyboard on its way.
    EXPECT_EQ(log.events, (std::vector<std::string>{"shouldBegin", "WillShow", "didBegin:1"}));
    EXPECT_EQ(log.endFrames.front(), CGRectMake(0, 724, 768, 300));
    EXPECT_TRUE(keyboard().isVisible());
    // Only the will-notifications are sent synchronously. The did-notification arrives once the
    // clock has advanced.
    advance(0.3);
    EXPECT_EQ(log.events.back(), "DidShow");

    // Moving to another field keeps the keyboard up.
    log.events.clear();
    ASSERT_TRUE(other->becomeFirstResponder());
    // No WillShow here: the height does not change, so the keyboard stays put. The new field is
    // asked before the old one ends.
    EXPECT_EQ(log.events, (std::vector<std::string>{"shouldBegin", "didEnd:1", "didBegin:2"}));

    // An accessory view rises with the keyboard: a new will-show with the taller frame.
    log.events.clear();
    auto bar = std::make_shared<UIButton>(CGRectMake(0, 0, 100, 44));
    int barTaps = 0;
    bar->addActionForControlEvents([&](UIControl*, UIEvent*) { ++barTaps; }, UIControlEventTouchUpInside);
    field->setInputAccessoryView(bar);
    ASSERT_TRUE(field->becomeFirstResponder());
    // The accessory changes the height, so a WillShow is sent between the old field's end and the
    // new field's begin.
    EXPECT_EQ(log.events, (std::vector<std::string>{"shouldBegin", "didEnd:2", "WillShow", "didBegin:1"}));
    // 300 keys plus the 44-point bar give 344, and 680 + 344 = 1024.
    EXPECT_EQ(log.endFrames.back(), CGRectMake(0, 680, 768, 344));
    // The accessory is moved into the keyboard's window and stretched to the screen width,
    // whatever width it was made with.
    EXPECT_EQ(bar->window(), keyboard().window());
    EXPECT_EQ(bar->frame().size.width, 768);
    ASSERT_TRUE(UITouchInjector::tap(bar));
    EXPECT_EQ(barTaps, 1);

    // Resigning: the keyboard goes, then did-end.
    log.events.clear();
    ASSERT_TRUE(field->resignFirstResponder());
    // The hide notice comes before didEnd, the mirror of the begin order.
    EXPECT_EQ(log.events, (std::vector<std::string>{"WillHide", "didEnd:1"}));
    EXPECT_FALSE(keyboard().isVisible());
    // The accessory is taken out of the keyboard window when editing ends.
    EXPECT_EQ(bar->superview(), nullptr);
    advance(0.3);
    EXPECT_EQ(log.events.back(), "DidHide");
    EXPECT_EQ(window->firstResponder(), nullptr);

    // An input view replaces the keys.
    field->setInputAccessoryView(nullptr);
    field->setInputView(std::make_shared<UIView>(CGRectMake(0, 0, 10, 216)));
    log.endFrames.clear();
    ASSERT_TRUE(field->becomeFirstResponder());
    // The input view's own height of 216 replaces the keys' 300, and 808 + 216 = 1024. Its width
    // of 10 is stretched.
    EXPECT_EQ(log.endFrames.back(), CGRectMake(0, 808, 768, 216));
}

TEST_F(TextInputTest, AFieldInsideTheAccessoryViewKeepsItUpWhileItEdits) {
    // A bar riding on the keyboard with a field of its own: the field takes the
    // focus from the input the bar belongs to, and the bar stays with the keyboard.
    keyboard().setHeights(300, 400);
    auto bar = std::make_shared<UIView>(CGRectMake(0, 0, 768, 55));
    auto inBar = std::make_shared<UITextField>(CGRectMake(20, 6, 300, 43));
    inBar->setTag(3);
    inBar->setDelegate(delegate);
    bar->addSubview(inBar);
    field->setInputAccessoryView(bar);
    ASSERT_TRUE(field->becomeFirstResponder());
    CGRect raised = keyboard().frame();
    // The 55-point bar on top of the 300 keys gives 355, and 669 + 355 = 1024.
    EXPECT_EQ(raised, CGRectMake(0, 669, 768, 355));

    log.events.clear();
    ASSERT_TRUE(inBar->becomeFirstResponder());
    EXPECT_EQ(log.events, (std::vector<std::string>{"shouldBegin", "didEnd:1", "didBegin:3"}));
    EXPECT_EQ(bar->window(), keyboard().window());
    // The frame is unchanged because the bar stays shown while its own field edits.
    EXPECT_EQ(keyboard().frame(), raised);
    EXPECT_TRUE(keyboard().typeText("ab"));
    EXPECT_EQ(inBar->text(), "ab");
    EXPECT_EQ(field->text(), "");

    // Ending its editing lowers the keyboard and takes the bar away.
    log.events.clear();
    ASSERT_TRUE(inBar->resignFirstResponder());
    // Ending the in-bar field hides the keyboard outright. The test expects no return of focus to
    // the first field.
    EXPECT_EQ(log.events, (std::vector<std::string>{"WillHide", "didEnd:3"}));
    EXPECT_EQ(bar->superview(), nullptr);

    // A field in a view that is not on show as an accessory gets no accessory from it.
    ASSERT_TRUE(other->becomeFirstResponder());
    // Only the 300-point keys: the bar belonged to the first field's accessory, not to this one.
    EXPECT_EQ(keyboard().frame(), CGRectMake(0, 724, 768, 300));
    other->resignFirstResponder();
}

TEST_F(TextInputTest, KeyboardFrameIsInScreenCoordinatesInLandscape) {
    auto controller = std::make_shared<UIViewController>();
    // The orientation must be set before the root controller and the field are installed, so the
    // interface is laid out in landscape.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    window->setRootViewController(controller);
    auto f = std::make_shared<UITextField>(CGRectMake(10, 10, 100, 30));
    controller->view()->addSubview(f);
    CGRect bounds = CGRectZero;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        UIKeyboardWillShowNotification, {},
        [&](auto& n) { bounds = NSValue::rectFromValue(n->userInfo()[UIKeyboardBoundsUserInfoKey]); });
    ASSERT_TRUE(f->becomeFirstResponder());
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    CGRect screen = keyboard().frame();
    // The screen-space frame is rotated, with width and height swapped relative to the bounds
    // below.
    EXPECT_EQ(screen.size, CGSizeMake(352, 1024));
    // Its bounds are its own, upright in the interface.
    EXPECT_EQ(bounds, CGRectMake(0, 0, 1024, 352));
    // In the interface (the root view's space) it lies along the bottom edge.
    CGRect inView = controller->view()->convertRectFromView(screen, nullptr);
    // The bottom of the interface is at y 768 - 20, so the keyboard's top is at 396.
    // CGRectIntegral absorbs fractional results of the conversion.
    EXPECT_EQ(CGRectIntegral(inView), CGRectMake(0, 768 - 20 - 352, 1024, 352));
    f->resignFirstResponder();
    window->setRootViewController(nullptr);
}

TEST_F(TextInputTest, DelegateFiltersKeysAndPastesAndTheCaretMoves) {
    ASSERT_TRUE(field->becomeFirstResponder());
    delegate->refuseDigits = true;
    // The "1" is refused alone, so "ab1c" becomes "abc" with three change notifications, one per
    // accepted character.
    keyboard().typeText("ab1c");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(changes, 3);
    keyboard().pasteText("12x");  // refused as a whole
    EXPECT_EQ(field->text(), "abc");
    keyboard().pasteText("xy");
    EXPECT_EQ(field->text(), "abcxy");
    // Accepted paste puts the caret at the end of the inserted text, at index 5.
    EXPECT_EQ(field->selectedRange(), NSMakeRange(5, 0));

    // Typing at a caret in the middle, deleting, and an emoji as one character.
    delegate->refuseDigits = false;
    // The caret goes between "a" and "b".
    field->setSelectedRange(NSMakeRange(1, 0));
    keyboard().typeText("😀");
    EXPECT_EQ(field->text(), "a😀bcxy");
    // The caret moves from 1 to 3, so ranges count the emoji as two units. The delete below still
    // removes it in one step.
    EXPECT_EQ(field->selectedRange(), NSMakeRange(3, 0));
    keyboard().pressDeleteKey();
    EXPECT_EQ(field->text(), "abcxy");
    field->setSelectedRange(NSMakeRange(3, 2));
    // A non-empty selection deletes the selection, here "xy" at 3..5, rather than one character.
    keyboard().pressDeleteKey();
    EXPECT_EQ(field->text(), "abc");
    // Setting the text from code tells nobody and puts the caret at the end.
    int before = changes;
    field->setText("12");
    EXPECT_EQ(changes, before);
    EXPECT_EQ(field->selectedRange(), NSMakeRange(2, 0));
    // Nothing types into a field that is not editing.
    field->resignFirstResponder();
    // typeText reports false when there is no first responder to receive it.
    EXPECT_FALSE(keyboard().typeText("z"));
    // insertText on a field that is not editing is also ignored.
    field->insertText("z");
    EXPECT_EQ(field->text(), "12");
}

TEST_F(TextInputTest, ReturnKeyClearButtonAndEndingEditing) {
    ASSERT_TRUE(field->becomeFirstResponder());
    field->setEnablesReturnKeyAutomatically(true);
    log.events.clear();
    // With enablesReturnKeyAutomatically and empty text, pressReturnKey reports false and the
    // delegate is not asked.
    EXPECT_FALSE(keyboard().pressReturnKey());  // disabled while empty
    keyboard().typeText("ok");
    EXPECT_TRUE(keyboard().pressReturnKey());
    EXPECT_EQ(log.events, (std::vector<std::string>{"shouldReturn"}));
    EXPECT_TRUE(field->isFirstResponder());  // nobody listens to the end-on-exit event
    int exits = 0;
    field->addActionForControlEvents([&](UIControl*, UIEvent*) { ++exits; }, UIControlEventEditingDidEndOnExit);
    delegate->allowReturn = false;
    // The delegate's refusal stops the end-on-exit action: exits stays 0 here, which the later
    // count of 1 confirms.
    keyboard().pressReturnKey();
    EXPECT_TRUE(field->isFirstResponder());
    delegate->allowReturn = true;
    keyboard().pressReturnKey();
    EXPECT_EQ(exits, 1);
    // Only after an end-on-exit action is added does an allowed return resign the field.
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "ok");

    // The clear button shows while editing with text, and asks first.
    field->setClearButtonMode(UITextFieldViewModeWhileEditing);
    field->layoutIfNeeded();
    // WhileEditing mode: the clear button is not in the hierarchy when the field is not editing,
    // even though it has text.
    EXPECT_EQ(field->clearButton()->superview(), nullptr);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->layoutIfNeeded();
    ASSERT_EQ(field->clearButton()->superview(), field);
    delegate->allowClear = false;
    // A refused clear leaves the text and keeps the button usable for the next tap.
    ASSERT_TRUE(UITouchInjector::tap(field->clearButton()));
    EXPECT_EQ(field->text(), "ok");
    delegate->allowClear = true;
    ASSERT_TRUE(UITouchInjector::tap(field->clearButton()));
    EXPECT_EQ(field->text(), "");

    // A delegate may keep the field editing, except when ending is forced.
    delegate->allowEnd = false;
    // Unforced ending asks the delegate, which refuses, so endEditing reports false.
    EXPECT_FALSE(window->endEditing(false));
    EXPECT_TRUE(field->isFirstResponder());
    // Reports true even though nothing ended, because the first responder is not in other's
    // subtree.
    EXPECT_TRUE(other->endEditing(true));  // the first responder is not inside it
    EXPECT_TRUE(field->isFirstResponder());
    // Forcing skips the delegate's shouldEnd and also hides the keyboard.
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(keyboard().isVisible());

    // A field that is disabled, refused by its delegate or outside a window does not begin.
    field->setEnabled(false);
    // Refused while disabled. allowEnd is still false here, but the field is no longer editing.
    EXPECT_FALSE(field->becomeFirstResponder());
    auto loose = std::make_shared<UITextField>(CGRectMake(0, 0, 10, 10));
    // A field with no window cannot become first responder.
    EXPECT_FALSE(loose->becomeFirstResponder());
}

TEST_F(TextInputTest, TappedKeysTypeLikeTheKeyboardsKeys) {
    ASSERT_TRUE(field->becomeFirstResponder());
    auto keys = keyboard().keysView();
    ASSERT_EQ(keys->window(), keyboard().window());
    // The keys fill 264 points with their bottom at 760 + 264 = 1024.
    EXPECT_EQ(keys->frame(), CGRectMake(0, 760, 768, 264));
    keys->layoutIfNeeded();
    EXPECT_EQ(keys->page(), UIKeyboardKeysView::LettersPage);
    // Returns false for a missing key, so the ASSERTs below also catch keys absent from the
    // current page.
    auto tapKey = [](const std::shared_ptr<UIButton>& key) { return key && UITouchInjector::tap(key); };
    using Keys = UIKeyboardKeysView;

    // Shift makes the next letter a capital; the page key goes to the digits.
    ASSERT_TRUE(tapKey(keys->keyOfKind(Keys::ShiftKey)));
    EXPECT_TRUE(keys->isShifted());
    ASSERT_TRUE(tapKey(keys->keyWithTitle("A")));
    // Shift applies to one letter only and is cleared by it.
    EXPECT_FALSE(keys->isShifted());
    ASSERT_TRUE(tapKey(keys->keyWithTitle("b")));
    ASSERT_TRUE(tapKey(keys->keyWithTitle(".?123")));
    EXPECT_EQ(keys->page(), Keys::DigitsPage);
    // Page switching replaces the key set, so letter keys cannot be found while the digits page
    // shows.
    EXPECT_EQ(keys->keyWithTitle("q"), nullptr);
    ASSERT_TRUE(tapKey(keys->keyWithTitle("1")));
    ASSERT_TRUE(tapKey(keys->keyOfKind(Keys::SpaceKey)));
    EXPECT_EQ(field->text(), "Ab1 ");
    ASSERT_TRUE(tapKey(keys->keyOfKind(Keys::DeleteKey)));
    EXPECT_EQ(field->text(), "Ab1");
    // Five changes: A, b, 1, space and delete. The shift and page keys change no text.
    EXPECT_EQ(changes, 5);
    // The delegate decides about a tapped key as about a typed one.
    delegate->refuseDigits = true;
    // The tap still succeeds. Only the insertion is refused by the same delegate check as typed
    // text.
    ASSERT_TRUE(tapKey(keys->keyWithTitle("2")));
    EXPECT_EQ(field->text(), "Ab1");
    ASSERT_TRUE(tapKey(keys->keyWithTitle("ABC")));
    EXPECT_EQ(keys->page(), Keys::LettersPage);

    // Return reaches the delegate and, held back by nobody listening, keeps the field editing.
    log.events.clear();
    ASSERT_TRUE(tapKey(keys->keyOfKind(Keys::ReturnKey)));
    EXPECT_EQ(log.events, (std::vector<std::string>{"shouldReturn"}));
    // As with pressReturnKey, the tapped return key only resigns when an end-on-exit action is
    // attached.
    EXPECT_TRUE(field->isFirstResponder());

    // A number keyboard starts on the digits; each new input starts on its own page.
    other->setKeyboardType(UIKeyboardTypeNumberPad);
    ASSERT_TRUE(other->becomeFirstResponder());
    // The page follows the keyboard type of the input taking focus, not the page left by the
    // previous one.
    EXPECT_EQ(keys->page(), Keys::DigitsPage);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(keys->page(), Keys::LettersPage);

    // The key that lowers the keyboard ends the editing.
    log.events.clear();
    ASSERT_TRUE(tapKey(keys->keyOfKind(Keys::DismissKey)));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(keyboard().isVisible());
    // The dismiss key resigns the field, giving the same WillHide-then-didEnd order as
    // resignFirstResponder.
    EXPECT_EQ(log.events, (std::vector<std::string>{"WillHide", "didEnd:1"}));
}

TEST_F(TextInputTest, KeysAreDrawnAndTheReturnKeyIsTitledForTheInput) {
    ASSERT_TRUE(field->becomeFirstResponder());
    auto keys = keyboard().keysView();
    using Keys = UIKeyboardKeysView;
    // Each return-key type maps to its own title.
    const std::pair<UIReturnKeyType, const char*> titles[] = {
        {UIReturnKeyDefault, "换行"}, {UIReturnKeySearch, "搜索"}, {UIReturnKeySend, "发送"},
        {UIReturnKeyDone, "完成"},    {UIReturnKeyGo, "前往"},     {UIReturnKeyNext, "下一项"},
    };
    for (auto [type, title] : titles) {
        field->setReturnKeyType(type);
        // Changing the return-key type does not update a keyboard already on show until
        // reloadInputViews.
        keyboard().reloadInputViews();
        EXPECT_EQ(keys->keyOfKind(Keys::ReturnKey)->currentTitle(), title);
    }
    // A return key that waits for text is disabled until there is some.
    field->setEnablesReturnKeyAutomatically(true);
    keyboard().reloadInputViews();
    EXPECT_FALSE(keys->keyOfKind(Keys::ReturnKey)->isEnabled());
    keyboard().typeText("x");
    // The return key enables as soon as text exists, without another reload.
    EXPECT_TRUE(keys->keyOfKind(Keys::ReturnKey)->isEnabled());

    field->setReturnKeyType(UIReturnKeySearch);
    keyboard().reloadInputViews();
    // The capture is saved to disk for inspection before the pixel checks run.
    RenderedView shot(*keys);
    shot.save("TextInputTest_keyboard");
    const CGPixel face{255, 255, 255, 255}, panel{209, 214, 219, 255}, action{0, 122, 255, 255};
    // Each letter cap is a white face with its letter on it, on the pale panel.
    for (const char* letter : {"q", "a", "m"}) {
        CGRect cap = keys->keyWithTitle(letter)->frame();
        // Sampled 5 points in from the left edge, away from the centred glyph, to read the cap's
        // face colour.
        EXPECT_TRUE(pixelNear(shot.at(cap.origin.x + 5, CGRectGetMidY(cap)), face)) << letter;
        // More than 20 pixels in the inset centre differ from the face colour, showing that a
        // glyph was drawn.
        EXPECT_GT(shot.countDiffering(CGRectInset(cap, 8, 8), face), 20) << letter;
        // Three points right of the cap falls in the gap between keys, where the panel shows.
        EXPECT_TRUE(pixelNear(shot.at(CGRectGetMaxX(cap) + 3, CGRectGetMidY(cap)), panel)) << letter;
    }
    // The search return key is blue with its title in white; delete and shift draw their symbols.
    CGRect ret = keys->keyOfKind(Keys::ReturnKey)->frame();
    // A tolerance of 8 for the blue action colour, where the other checks use the default.
    EXPECT_TRUE(pixelNear(shot.at(ret.origin.x + 5, CGRectGetMidY(ret)), action, 8));
    EXPECT_GT(shot.countDiffering(CGRectInset(ret, 8, 8), action), 30);
    for (auto kind : {Keys::DeleteKey, Keys::ShiftKey, Keys::DismissKey}) {
        CGRect cap = keys->keyOfKind(kind)->frame();
        CGPixel own = shot.at(cap.origin.x + 5, CGRectGetMidY(cap));
        // These caps are compared with their own sampled background, since their face colour is
        // not fixed here.
        EXPECT_GT(shot.countDiffering(CGRectInset(cap, 5, 5), own), 20) << kind;
    }
    keys->setPage(Keys::DigitsPage);
    RenderedView(*keys).save("TextInputTest_keyboard_digits");
}

TEST_F(TextInputTest, TextRectanglesLeaveRoomForBorderSideViewsAndClearButton) {
    auto f = std::make_shared<UITextField>(CGRectMake(0, 0, 200, 30));
    // With no border and no side views, the text rect is the whole bounds.
    EXPECT_EQ(f->textRectForBounds(f->bounds()), CGRectMake(0, 0, 200, 30));
    f->setBorderStyle(UITextBorderStyleRoundedRect);
    // The rounded border insets 8 on each side, so the width is 200 - 16 = 184.
    EXPECT_EQ(f->textRectForBounds(f->bounds()), CGRectMake(8, 0, 184, 30));
    f->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 20, 10)));
    f->setLeftViewMode(UITextFieldViewModeAlways);
    // The left view replaces the left inset, so text starts at 20. The right inset stays, so the
    // width is 200 - 8 - 20 = 172.
    EXPECT_EQ(f->textRectForBounds(f->bounds()), CGRectMake(20, 0, 172, 30));
    f->layoutIfNeeded();
    // The left view is centred vertically: (30 - 10) / 2 = 10.
    EXPECT_EQ(f->leftView()->frame(), CGRectMake(0, 10, 20, 10));
    f->setText("x");
    f->setClearButtonMode(UITextFieldViewModeAlways);
    // Centred vertically as well: (30 - 19) / 2 rounds down to 5.
    EXPECT_EQ(f->clearButtonRectForBounds(f->bounds()), CGRectMake(169, 5, 19, 19));
    // The text now stops at the clear button's left edge, so the width is 169 - 20 = 149.
    EXPECT_EQ(f->textRectForBounds(f->bounds()), CGRectMake(20, 0, 149, 30));
}

TEST_F(TextInputTest, TextViewEditsLinesAndGrowsItsContent) {
    struct Delegate : NSObject, UITextViewDelegate {
        int changes = 0;
        bool refuseNewline = false;
        std::vector<std::string> sent;
        // Refusing a newline while taking the text out and clearing it makes return act like a
        // send button.
        bool textViewShouldChangeTextInRangeReplacementText(UITextView* tv, NSRange, const std::string& t) override {
            if (refuseNewline && t == "\n") {
                sent.push_back(tv->text());
                tv->setText("");
                return false;
            }
            return true;
        }
        void textViewDidChange(UITextView*) override { ++changes; }
    };
    auto d = std::make_shared<Delegate>();
    auto tv = std::make_shared<UITextView>(CGRectMake(0, 0, 216, 100));
    tv->setFont(UIFont::systemFontOfSize(10));
    tv->setDelegate(d);
    window->addSubview(tv);
    // An empty view still holds one 12-point line plus 16 points of vertical inset.
    EXPECT_EQ(tv->contentSize().height, 12 + 16);
    ASSERT_TRUE(tv->becomeFirstResponder());
    keyboard().typeText("one\ntwo");
    EXPECT_EQ(tv->text(), "one\ntwo");
    // One didChange per typed character: seven for the seven characters of "one\ntwo".
    EXPECT_EQ(d->changes, 7);
    EXPECT_EQ(tv->contentSize().height, 24 + 16);
    // 40 narrow characters of 5 points wrap at 200 points.
    tv->setText(std::string(80, 'x'));
    EXPECT_EQ(tv->contentSize().height, 24 + 16);

    d->refuseNewline = true;
    tv->setText("hello");
    // The refused newline is not inserted, and the delegate has already emptied the text.
    keyboard().pressReturnKey();
    EXPECT_EQ(d->sent, (std::vector<std::string>{"hello"}));
    EXPECT_EQ(tv->text(), "");

    tv->setEditable(false);
    // Making the view non-editable resigns it if it was editing.
    EXPECT_FALSE(tv->isFirstResponder());
    EXPECT_FALSE(tv->becomeFirstResponder());
}

// While it edits, a text view keeps the caret's line in sight: as the text grows past its
// height, as the caret moves, and as the view itself changes size.
TEST_F(TextInputTest, TextViewKeepsTheCaretInSight) {
    auto tv = std::make_shared<UITextView>(CGRectMake(0, 0, 216, 100));
    tv->setFont(UIFont::systemFontOfSize(10));  // 12-point lines, 40 narrow characters a line
    window->addSubview(tv);
    ASSERT_TRUE(tv->becomeFirstResponder());
    // The caret's line, from the view's top edge as the user sees it.
    auto caretTop = [&](size_t line) { return 8 + 12.0 * double(line) - tv->contentOffset().y; };
    // The whole 12-point line must fit inside the 100-point-high view.
    auto shows = [&](size_t line) { return caretTop(line) >= 0 && caretTop(line) + 12 <= 100; };

    for (int i = 1; i <= 20; ++i) {
        keyboard().typeText("line " + std::to_string(i) + "\n");
        ASSERT_TRUE(shows(size_t(i))) << "typed " << i << " lines: the caret on line " << i;
    }
    // Twenty newlines give 21 lines: 21 * 12 + 16 = 268.
    EXPECT_EQ(tv->contentSize().height, 21 * 12 + 16);
    // Scrolled to the very bottom, 268 - 100 = 168, so the bottom inset shows too.
    EXPECT_EQ(tv->contentOffset().y, 21 * 12 + 16 - 100) << "the end and its inset show";

    // One long paragraph wraps: typing at its end follows the wrapped lines.
    keyboard().typeText(std::string(200, 'x'));
    EXPECT_TRUE(shows(20 + 4)) << "the fifth wrapped line of the paragraph";
    EXPECT_EQ(tv->contentOffset().y, tv->contentSize().height - 100);

    // The caret moved up brings its line back; deleting there keeps it in sight.
    tv->setSelectedRange(NSMakeRange(0, 0));
    // Moving the caret to the start scrolls all the way back to the top.
    EXPECT_EQ(tv->contentOffset().y, 0);
    // Each "line N\n" for N from 1 to 7 is seven characters, so 49 is the start of line index 7.
    tv->setSelectedRange(NSMakeRange(7 * 7, 0));  // "line 1\n" ... the start of "line 8"
    EXPECT_TRUE(shows(7));
    keyboard().pressDeleteKey();
    EXPECT_TRUE(shows(6));
    // Only the joined line changes. The text before it is untouched.
    EXPECT_EQ(tv->text().substr(0, 14), "line 1\nline 2\n");

    // Shrunk while it edits (a screen making room for the keyboard), the view still shows it.
    tv->setSelectedRange(NSMakeRange(UITextEditing::length(tv->text()), 0));
    tv->setFrame(CGRectMake(0, 0, 216, 40));
    tv->layoutIfNeeded();
    // After the layout pass, the view scrolls so its bottom meets the 40-point height.
    EXPECT_EQ(tv->contentOffset().y, tv->contentSize().height - 40);

    // Not editing, it stays where the user left it.
    ASSERT_TRUE(tv->resignFirstResponder());
    tv->setContentOffset(CGPointMake(0, 0));
    tv->setSelectedRange(NSMakeRange(UITextEditing::length(tv->text()), 0));
    // Without editing, moving the selection does not scroll.
    EXPECT_EQ(tv->contentOffset().y, 0);
}

TEST_F(TextInputTest, GrowingTextViewAnnouncesEachNewHeightWithinItsLineLimits) {
    struct Delegate : NSObject, GrowingTextViewDelegate {
        std::vector<std::string> events;
        GrowingTextView* view = nullptr;
        void growingTextViewWillChangeHeight(GrowingTextView* v, double h) override {
            // The old height is read from the frame, so "from" shows the frame before it changes.
            events.push_back("will " + std::to_string(int(h)) + " from " + std::to_string(int(v->frame().size.height)));
        }
        void growingTextViewDidChangeHeight(GrowingTextView*, double h) override {
            events.push_back("did " + std::to_string(int(h)));
        }
    };
    auto d = std::make_shared<Delegate>();
    auto growing = std::make_shared<GrowingTextView>(CGRectMake(0, 100, 216, 28));
    growing->setFont(UIFont::systemFontOfSize(10));
    growing->setDelegate(d);
    window->addSubview(growing);
    ASSERT_TRUE(growing->becomeFirstResponder());
    keyboard().typeText("a\nb\nc\nd");
    // 28, 40 and 52 are one, two and three lines of 12 points plus 16 of inset. The fourth line
    // changes nothing, because three lines is the limit.
    EXPECT_EQ(d->events, (std::vector<std::string>{"will 40 from 28", "did 40", "will 52 from 40", "did 52"}));
    EXPECT_EQ(growing->frame(), CGRectMake(0, 100, 216, 52));  // three lines at most
    // Scrolling is enabled once the text outgrows the limit.
    EXPECT_TRUE(growing->textView()->isScrollEnabled());
    // Beyond its three lines the input scrolls to the line being typed.
    keyboard().typeText("\ne\nf");
    growing->layoutIfNeeded();
    auto text = growing->textView();
    // Six lines now, but the frame stays at its three-line height.
    EXPECT_EQ(text->contentSize().height, 6 * 12 + 16);
    EXPECT_EQ(text->contentOffset().y, text->contentSize().height - text->bounds().size.height);
    growing->setText("");
    // Setting the text from code also shrinks the frame back to one line.
    EXPECT_EQ(growing->frame().size.height, 28);
}

TEST_F(TextInputTest, SearchDisplayShowsItsResultsTableWhileThereIsSearchText) {
    struct Search : NSObject, UISearchDisplayDelegate, UISearchBarDelegate, UITableViewDataSource {
        std::vector<std::string> reloads, events;
        std::string filter;
        // Records each search string and keeps it as the filter, so the row count below tracks the
        // typed text.
        bool searchDisplayControllerShouldReloadTableForSearchString(UISearchDisplayController*, const std::string& s) override {
            reloads.push_back(s);
            filter = s;
            return true;
        }
        void searchDisplayControllerDidBeginSearch(UISearchDisplayController*) override { events.push_back("begin"); }
        void searchDisplayControllerDidEndSearch(UISearchDisplayController*) override { events.push_back("end"); }
        void searchBarSearchButtonClicked(UISearchBar*) override { events.push_back("search"); }
        void searchBarCancelButtonClicked(UISearchBar*) override { events.push_back("cancel"); }
        // The row count is the filter's length, so "ab" gives 2 rows. This exercises the data
        // source, not real matching.
        int64_t tableViewNumberOfRowsInSection(UITableView*, int64_t) override { return int64_t(filter.size()); }
        std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* t, const NSIndexPath&) override {
            auto c = t->dequeueReusableCellWithIdentifier("r");
            // Reuses a cell with identifier "r" if the table has one, otherwise makes one.
            return c ? c : std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "r");
        }
    };
    auto search = std::make_shared<Search>();
    auto contents = std::make_shared<UIViewController>();
    window->setRootViewController(contents);
    auto bar = std::make_shared<UISearchBar>(CGRectMake(0, 0, 768, 44));
    bar->setDelegate(search);
    contents->view()->addSubview(bar);
    // The controller is given the bar and the contents controller it lays its results over.
    auto display = std::make_shared<UISearchDisplayController>(bar, contents.get());
    display->setDelegate(search);
    display->setSearchResultsDataSource(search);
    bar->layoutIfNeeded();
    // The search bar's field uses the search return key.
    EXPECT_EQ(bar->searchField()->returnKeyType(), UIReturnKeySearch);

    ASSERT_TRUE(UITouchInjector::tap(bar->searchField()));
    // Tapping the field activates the display and shows the cancel button, but not the results
    // until there is text.
    EXPECT_TRUE(display->isActive());
    EXPECT_TRUE(bar->showsCancelButton());
    EXPECT_FALSE(display->isShowingResults());
    EXPECT_FALSE(keyboard().pressReturnKey());  // nothing to search yet
    keyboard().typeText("ab");
    // Reloads are asked per keystroke, with the text so far.
    EXPECT_EQ(search->reloads, (std::vector<std::string>{"a", "ab"}));
    ASSERT_TRUE(display->isShowingResults());
    auto results = display->searchResultsTableView();
    EXPECT_EQ(results->superview(), contents->view());
    // The results table is placed just below the 44-point bar, inside the contents view.
    EXPECT_EQ(results->frame().origin.y, 44);
    EXPECT_EQ(results->numberOfRowsInSection(0), 2);
    // With text present, return is accepted and reaches the bar delegate as "search".
    EXPECT_TRUE(keyboard().pressReturnKey());
    keyboard().pressDeleteKey();
    keyboard().pressDeleteKey();
    // Deleting back to empty hides the results table again.
    EXPECT_FALSE(display->isShowingResults());

    keyboard().typeText("c");
    // Layout is needed before the tap so the cancel button has its frame.
    bar->layoutIfNeeded();
    ASSERT_TRUE(UITouchInjector::tap(bar->cancelButton()));
    // "search" comes from the return press, and "end" comes after "cancel".
    EXPECT_EQ(search->events, (std::vector<std::string>{"begin", "search", "cancel", "end"}));
    EXPECT_FALSE(display->isActive());
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(keyboard().isVisible());
    // Cancelling clears the text, hides the keyboard and removes the results table from the
    // contents view.
    EXPECT_EQ(results->superview(), nullptr);
    window->setRootViewController(nullptr);
}
