// The number stepper: what each user action asks of the target, the messages and the
// stepper's own alerts, the parts' layout, and a picture.
#include <limits>

#include "Libraries/QDUI/Views/QDNumberStepper.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "QDUITestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// A target with only the action: the stepper shows its own alerts.
class StepperActionTarget : public NSObject {
    QD_CLASS(StepperActionTarget, NSObject)
public:
    // Records each requested number in arrival order and keeps the stepper that asked, so tests
    // can check both the values and that the sender is the stepper under test.
    void numberStepperRequested(int32_t number, std::shared_ptr<QDNumberStepper> stepper) {
        requests.push_back(number);
        lastStepper = stepper;
    }
    std::vector<int32_t> requests;
    // A shared pointer, so the last requesting stepper stays alive as long as this target does.
    std::shared_ptr<QDNumberStepper> lastStepper;
};

// A target that also hears the optional messages, in order.
class StepperDelegateTarget : public StepperActionTarget, public QDNumberStepperDelegate {
    QD_CLASS(StepperDelegateTarget, StepperActionTarget)
public:
    // Each callback appends a fixed tag, so the vector gives the order of the begin, change and
    // end messages; tests compare it whole or look at its last entry.
    void willBeginUpdateNumber(QDNumberStepper*) override { events.push_back("willBegin"); }
    void didBeginUpdateNumber(QDNumberStepper*) override { events.push_back("didBegin"); }
    void didChangeUpdateNumber(QDNumberStepper*) override { events.push_back("didChange"); }
    void didEndUpdateNumber(QDNumberStepper*) override { events.push_back("didEnd"); }
    // The message is prefixed with "invalid " so a test can search for the exact text the stepper
    // would otherwise have put in its own alert.
    void invalidCharacterInputWithMsgInStepper(const std::string& msg, QDNumberStepper*) override {
        events.push_back("invalid " + msg);
    }
    std::vector<std::string> events;
};

// The selector string registered below and passed to setTargetAction; both places must use the
// same string for requests to reach numberStepperRequested.
constexpr const char* kStepperAction = "numberStepperRequested:stepper:";

class NumberStepperTest : public QDUITest {
protected:
    // Builds a 200 by 40 stepper at (100, 100) in the test window and lays it out at once, so its
    // buttons and field have their final frames before any tap is injected; the caller owns the
    // target and must keep it alive.
    std::shared_ptr<QDNumberStepper> makeStepper(NSObject* target) {
        auto stepper = std::make_shared<QDNumberStepper>(CGRectMake(100, 100, 200, 40));
        stepper->setTargetAction(target, kStepperAction);
        window->addSubview(stepper);
        stepper->layoutIfNeeded();
        return stepper;
    }
    // Typing starts by tapping the mask button that covers the field, not the field itself; the
    // result tells whether that tap made the field first responder, and callers assert on it
    // before sending keys.
    static bool beginTyping(const std::shared_ptr<QDNumberStepper>& stepper) {
        UITouchInjector::tap(stepper->textFieldMaskButton());
        return stepper->numField()->isFirstResponder();
    }
    // Joins event tags with ", " for failure messages; an empty list gives an empty string.
    static std::string joined(const std::vector<std::string>& events) {
        std::string out;
        for (const auto& e : events) out += (out.empty() ? "" : ", ") + e;
        return out;
    }
};

}  // namespace

// Binds the action string to the member function so the stepper's target-action dispatch can find
// it; the delegate target, declared with StepperActionTarget as its base, receives requests
// through the same selector in these tests.
QD_REGISTER_CLASS(StepperActionTarget, b) { b.selector(kStepperAction, &StepperActionTarget::numberStepperRequested); }
QD_IMPLEMENT_CLASS(StepperDelegateTarget)

TEST_F(NumberStepperTest, UserActionsAskTheTargetAndNeverChangeTheShownNumber) {
    // Each row sets the field's text, performs one user action, then states the requests the
    // target must receive, the message the stepper must raise (empty for none) and the text left
    // in the field.
    enum Action { Plus, Minus, Paste, Type, Return };
    // Worked cases: "5" plus asks for 6 and "2" minus asks for 1, but minus from "1" or "0" asks
    // nothing; plus at 2147483647 asks for that same maximum instead of wrapping; return on "007"
    // asks for 7, on "0" or "00" gives the below-1 message, and on "" does nothing.
    const struct {
        std::string text;
        Action action;
        std::string keys;
        std::vector<int32_t> requests;
        std::string message;  // refused input or a number below 1
        std::string textAfter;
    } rows[] = {
        {"5", Plus, "", {6}, "", "5"},
        {"1", Minus, "", {}, "", "1"},
        {"2", Minus, "", {1}, "", "2"},
        {"0", Minus, "", {}, "", "0"},
        {"2147483647", Plus, "", {std::numeric_limits<int32_t>::max()}, "", "2147483647"},
        {"", Paste, "12a", {}, "请输入数字", ""},
        {"", Paste, "12", {}, "", "12"},
        {"3", Type, "x", {}, "请输入数字", "3"},
        {"007", Return, "", {7}, "", "007"},
        {"0", Return, "", {}, "请输入大于0的整数", "0"},
        {"00", Return, "", {}, "请输入大于0的整数", "00"},
        {"", Return, "", {}, "", ""},
    };
    // Every row runs twice: with a delegate target the message arrives as an invalid-input event
    // and no alert appears; with an action-only target the stepper shows the alert itself.
    for (bool withDelegate : {true, false}) {
        for (const auto& row : rows) {
            SCOPED_TRACE("\"" + row.text + "\" action " + std::to_string(row.action) + " keys \"" + row.keys +
                         "\"" + (withDelegate ? " (delegate target)" : " (action-only target)"));
            // Alerts are recorded globally, so they are cleared before each row to keep the alert
            // count to this row alone.
            UIAlertView::resetForTesting();
            // Both targets are created every time and the chosen one is used through its base
            // pointer, so the request checks below read the same in both modes.
            auto delegateTarget = std::make_shared<StepperDelegateTarget>();
            auto actionTarget = std::make_shared<StepperActionTarget>();
            StepperActionTarget* target = withDelegate ? delegateTarget.get() : actionTarget.get();
            auto stepper = makeStepper(target);
            stepper->numField()->setText(row.text);
            switch (row.action) {
            // An ASSERT failure inside the switch returns from the whole test, skipping the
            // remaining rows.
            case Plus: ASSERT_TRUE(UITouchInjector::tap(stepper->increaseButton())); break;
            case Minus: ASSERT_TRUE(UITouchInjector::tap(stepper->decreaseButton())); break;
            // Paste and Type first focus the field through the mask, then feed keys through the
            // shared keyboard so they meet the field's input checks.
            case Paste:
                ASSERT_TRUE(beginTyping(stepper));
                UIKeyboard::sharedKeyboard()->pasteText(row.keys);
                break;
            case Type:
                ASSERT_TRUE(beginTyping(stepper));
                UIKeyboard::sharedKeyboard()->typeText(row.keys);
                break;
            case Return:
                ASSERT_TRUE(beginTyping(stepper));
                UIKeyboard::sharedKeyboard()->pressReturnKey();
                EXPECT_FALSE(stepper->numField()->isFirstResponder()) << "the field resigns after the return key";
                break;
            }
            // Requests are compared whole, so a row that expects none also fails on any stray
            // request.
            EXPECT_EQ(target->requests, row.requests);
            // Checked only when something was requested, since lastStepper stays null otherwise.
            if (!row.requests.empty()) EXPECT_EQ(target->lastStepper, stepper);
            EXPECT_EQ(stepper->numField()->text(), row.textAfter);

            const auto& alerts = UIAlertView::shownAlerts();
            if (withDelegate) {
                const auto& events = delegateTarget->events;
                // For rows with a message, the event "invalid " plus that message must be present;
                // for rows without, the search is for "invalid " alone, which must be absent.
                const bool told = std::find(events.begin(), events.end(), "invalid " + row.message) != events.end();
                EXPECT_EQ(told, !row.message.empty()) << joined(events);
                EXPECT_TRUE(alerts.empty());
                // A clean paste is a change and must reach the delegate as didChange; a refused
                // paste must not.
                if (row.action == Paste && row.message.empty())
                    EXPECT_NE(std::find(events.begin(), events.end(), "didChange"), events.end()) << joined(events);
                if (row.action == Paste && !row.message.empty())
                    EXPECT_EQ(std::find(events.begin(), events.end(), "didChange"), events.end()) << joined(events);
                // After the return key the last message is didEnd, whether or not a request or
                // complaint came first.
                if (row.action == Return) {
                    ASSERT_FALSE(events.empty());
                    EXPECT_EQ(events.back(), "didEnd") << joined(events);
                }
            } else if (row.message.empty()) {
                EXPECT_TRUE(alerts.empty());
            } else {
                // Without a delegate the stepper shows exactly one alert with a fixed title; the
                // single button's title depends on which of the two messages it carries.
                ASSERT_EQ(alerts.size(), 1u);
                EXPECT_EQ(alerts[0]->title(), "提示");
                EXPECT_EQ(alerts[0]->message(), row.message);
                EXPECT_EQ(alerts[0]->buttonTitles(),
                          std::vector<std::string>{row.message == "请输入数字" ? "确定" : "确认"});
            }
            // Each row ends by dropping focus, detaching the stepper and draining the run loop, so
            // no focus or queued work from this row reaches the next.
            stepper->numField()->resignFirstResponder();
            stepper->removeFromSuperview();
            NSRunLoop::mainRunLoop()->runUntilIdle();
        }
    }
}

TEST_F(NumberStepperTest, TypingReportsItsBeginningAndEndAndSetNumTellsNobody) {
    auto target = std::make_shared<StepperDelegateTarget>();
    auto stepper = makeStepper(target.get());
    stepper->setNum(4294967295u);  // shown as "%d" shows it
    // All 32 bits set, read as a signed int, give -1, so that is the text shown.
    EXPECT_EQ(stepper->numField()->text(), "-1");
    stepper->setNum(12);
    EXPECT_EQ(stepper->numField()->text(), "12");
    // setNum neither asks the target nor sends delegate messages.
    EXPECT_TRUE(target->requests.empty());
    EXPECT_TRUE(target->events.empty());

    ASSERT_TRUE(beginTyping(stepper));
    // Focusing sends willBegin then didBegin, in that order, and nothing else.
    EXPECT_EQ(target->events, (std::vector<std::string>{"willBegin", "didBegin"}));
    EXPECT_EQ(stepper->numField()->keyboardType(), UIKeyboardTypeNumberPad);
    EXPECT_EQ(stepper->numField()->returnKeyType(), UIReturnKeyDone);
    // From "12", one delete leaves "1"; a shortening edit passes the field's check and is reported
    // as didChange.
    UIKeyboard::sharedKeyboard()->pressDeleteKey();
    EXPECT_EQ(stepper->numField()->text(), "1") << "a deletion is accepted";
    EXPECT_EQ(target->events.back(), "didChange");
    stepper->numField()->resignFirstResponder();
    EXPECT_EQ(target->events.back(), "didEnd");
    EXPECT_TRUE(target->requests.empty()) << "ending without the return key asks for nothing";
}

TEST_F(NumberStepperTest, RequestsToAFreedTargetOrWithoutAnActionAreDropped) {
    auto target = std::make_shared<StepperActionTarget>();
    auto stepper = makeStepper(target.get());
    stepper->setNum(3);
    // The target is freed while the stepper still names it; the tap and paste that follow run with
    // no live target.
    target.reset();
    EXPECT_TRUE(UITouchInjector::tap(stepper->increaseButton()));
    ASSERT_TRUE(beginTyping(stepper));
    UIKeyboard::sharedKeyboard()->pasteText("x");
    EXPECT_EQ(UIAlertView::shownAlerts().size(), 1u) << "no target to tell: the stepper's own alert";
    stepper->numField()->resignFirstResponder();

    auto other = std::make_shared<StepperActionTarget>();
    // A selector the target does not register: the tap still completes and no request is recorded.
    stepper->setTargetAction(other.get(), "noSuchAction:stepper:");
    EXPECT_TRUE(UITouchInjector::tap(stepper->increaseButton()));
    // With an empty action, updateNumber sends nothing.
    stepper->setTargetAction(other.get(), "");
    stepper->updateNumber(5);
    EXPECT_TRUE(other->requests.empty());
    // Restoring the registered selector makes the same call deliver 5, which shows the drops above
    // came from the target and action, not from updateNumber.
    stepper->setTargetAction(other.get(), kStepperAction);
    stepper->updateNumber(5);
    EXPECT_EQ(other->requests, std::vector<int32_t>{5});
}

TEST_F(NumberStepperTest, PartsSitAtTheirPicturesSizesInTheirSlots) {
    auto target = std::make_shared<StepperDelegateTarget>();
    auto stepper = makeStepper(target.get());
    stepper->setNum(8);
    const CGSize plus = UIImage::imageNamed("cart_cell_increase.png")->size();
    const CGSize field = UIImage::imageNamed("cart_cell_num.png")->size();
    // The layout below depends on these picture sizes: 30 by 30 for the buttons and 50 by 30 for
    // the field's plate.
    ASSERT_EQ(plus, CGSizeMake(30, 30));
    ASSERT_EQ(field, CGSizeMake(50, 30));
    // In the 200-point width the buttons take 50-point slots at each end and the mask the 100
    // between; each 30-point picture sits in its 50 by 40 slot by insets of (40-30)/2 = 5 above
    // and below and (50-30)/2 = 10 at the sides.
    EXPECT_EQ(stepper->decreaseButton()->frame(), CGRectMake(0, 0, 50, 40));
    EXPECT_EQ(stepper->increaseButton()->frame(), CGRectMake(150, 0, 50, 40));
    EXPECT_EQ(stepper->decreaseButton()->imageEdgeInsets(), UIEdgeInsetsMake(5, 10, 5, 10));
    EXPECT_EQ(stepper->increaseButton()->imageEdgeInsets(), UIEdgeInsetsMake(5, 10, 5, 10));
    EXPECT_EQ(stepper->textFieldMaskButton()->frame(), CGRectMake(50, 0, 100, 40));
    // The field keeps its plate's 50 by 30 size, centred in the middle slot: x = 50 + (100-50)/2 =
    // 75, y = (40-30)/2 = 5.
    EXPECT_EQ(stepper->numField()->frame(), CGRectMake(75, 5, 50, 30));
    EXPECT_EQ(stepper->subviews().back(), stepper->textFieldMaskButton()) << "the mask lies over the field";
    // Laying out again keeps the field at its picture's size.
    stepper->setNeedsLayout();
    stepper->layoutIfNeeded();
    EXPECT_EQ(stepper->numField()->frame(), CGRectMake(75, 5, 50, 30));
    // A second setUp must reuse the parts: still two buttons, the field and the mask.
    stepper->setUp();
    EXPECT_EQ(stepper->subviews().size(), 4u) << "setUp again makes nothing new";

    stepper->setBackgroundColor(UIColor::whiteColor());
    // Rendering on white lets the checks find drawn pixels as those differing from white.
    RenderedView shot(*stepper);
    shot.save("NumberStepperTest_stepper");
    // The buttons' pictures are centred in their slots: plates from x 10 to 40, nothing outside.
    const CGPixel white{255, 255, 255, 255};
    // The left slot's drawn area is exactly the 30 by 30 picture at (10, 5), matching the insets
    // above; the right slot gives the same shifted by 150.
    EXPECT_EQ(shot.boundsOfDiffering(CGRectMake(0, 0, 50, 40), white), CGRectMake(10, 5, 30, 30));
    EXPECT_EQ(shot.boundsOfDiffering(CGRectMake(150, 0, 50, 40), white), CGRectMake(160, 5, 30, 30));
    EXPECT_GT(shot.countDiffering(CGRectMake(90, 10, 20, 20), white), 10) << "the number is drawn";
    // The number stands in the middle of its plate (75, 5, 50, 30), down as well as across:
    // its ink, looked for inside the plate's frame line, is centred on the plate's middle.
    const CGRect ink = shot.boundsOfDiffering(CGRectMake(77, 7, 46, 26), white);
    ASSERT_FALSE(CGRectIsEmpty(ink));
    // The plate's middle is y 5 + 15 = 20 and x 75 + 25 = 100; 1.5 points of slack allow for glyph
    // shapes.
    EXPECT_NEAR(CGRectGetMidY(ink), 20, 1.5) << "ink from y " << ink.origin.y << " to " << CGRectGetMaxY(ink);
    EXPECT_NEAR(CGRectGetMidX(ink), 100, 1.5);
}
