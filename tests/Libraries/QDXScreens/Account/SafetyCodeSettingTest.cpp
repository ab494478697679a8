// The safety-code setting screen and its entry screen in step panels, driven by key taps.
#include <gtest/gtest.h>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDXScreens/Account/QDXSafetyCodeSettingInputViewController.h"
#include "Libraries/QDXScreens/Account/QDXSafetyCodeSettingViewController.h"
#include "LoginGateTestSupport.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Renderer/RenderedView.h"

namespace login_gate_test {
namespace {

using SettingEntry = QDXSafetyCodeSettingInputViewController;
using SettingScreen = QDXSafetyCodeSettingViewController;

// Fixture that counts setting-changed notifications in `changes` through a block observer
// registered in SetUp and removed in TearDown; the loop tests call TearDown then SetUp per case,
// so every case starts with a zero count, fresh preferences and a new screen.
class SafetyCodeSettingTest : public SafetyCodeScreenTest {
protected:
    void SetUp() override {
        SafetyCodeScreenTest::SetUp();
        // Reset before registering so a notification from a previous case cannot leak into this
        // one's count.
        changes = 0;
        observer = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            SettingScreen::kSafetyCodeSettingChangedNotification, Value(),
            [this](const std::shared_ptr<NSNotification>&) { ++changes; });
    }
    void TearDown() override {
        // The block captures `this`, so it is unregistered before the base fixture and the screens
        // go away.
        NSNotificationCenter::defaultCenter()->removeObserver(observer);
        SafetyCodeScreenTest::TearDown();
        // Dropping both pointers lets the next `showSetting` build a new screen and new step
        // panels.
        steps.reset();
        screen.reset();
    }
    // The setting screen as the root of step panels in the key window.
    void showSetting() {
        screen = std::make_shared<SettingScreen>();
        steps = QDStepNavigationController::initWithRootViewController(screen);
        // Both the orientation helper and the window get the step panels as their root;
        // `advance(0)` then lets pending run-loop work settle before any tap.
        QDOrientation::setRootViewController(steps);
        window->setRootViewController(steps);
        window->layoutIfNeeded();
        advance(0);
    }
    // Taps a button of the setting screen and lets the entry screen slide in.
    std::shared_ptr<SettingEntry> open(const std::shared_ptr<UIButton>& button) {
        UITouchInjector::tap(button);
        // Waits a full slide so the push has finished; read earlier, the top could still be the
        // setting screen, the cast below would give null and the caller's ASSERT_TRUE would stop
        // the case.
        advance(QDStepNavigationController::kSlideDuration);
        // Null unless the top panel really is an entry screen.
        return std::dynamic_pointer_cast<SettingEntry>(steps->vozViewController());
    }
    // Title of the switch button in its normal state, used to check that the screen follows the
    // stored switch.
    std::string switchTitle() const { return screen->safetyCodeSettingButton()->titleForState(UIControlStateNormal); }

    std::shared_ptr<SettingScreen> screen;
    std::shared_ptr<QDStepNavigationController> steps;
    std::shared_ptr<NSObject> observer;
    int changes = 0;
};

// One scripted run: preferences before, which button opens the entry screen, the codes typed, and
// what must hold afterwards.
struct SettingCase {
    const char* name;
    std::optional<std::string> storedCode;
    bool enabled;
    bool change;  // the change button, else the switch button
    std::vector<std::string> codes;
    // What follows the last code.
    bool left;
    // Expected settingStep and `prompt` the expected tip when the entry screen stays; both are
    // ignored when `left` is true.
    int32_t step;  // while the entry stays
    const char* prompt;
    std::optional<std::string> storedAfter;
    bool enabledAfter;
};

TEST_F(SafetyCodeSettingTest, KeySequencesSwitchChangeAndRefuse) {
    // For example "switching on after a mismatch" types 1234 then 5678, is refused, then 2468
    // twice: 2468 replaces the stored 4444, the switch turns on and one notification is posted;
    // "switching off, wrong code" stays on step 5 with the stored code untouched.
    const SettingCase cases[] = {
        {"switching on", std::nullopt, false, false, {"1234", "1234"}, true, 0, "", "1234", true},
        {"switching on, mismatch", std::nullopt, false, false, {"1234", "5678"}, false, 0,
         "两次输入安全码不匹配,请重新输入", std::nullopt, false},
        {"switching on after a mismatch", "4444", false, false, {"1234", "5678", "2468", "2468"}, true, 0, "", "2468",
         true},
        {"changing, wrong old code", "1234", true, true, {"0000", "1111", "9999"}, false, 2, "安全码不正确,请重新输入",
         "1234", true},
        {"changing", "1234", true, true, {"0000", "1234", "5678", "5678"}, true, 0, "", "5678", true},
        {"changing, mismatch", "1234", true, true, {"1234", "5678", "8765"}, false, 3,
         "两次输入安全码不匹配,请重新输入", "1234", true},
        {"switching off", "1234", true, false, {"1234"}, true, 0, "", "1234", false},
        {"switching off, wrong code", "1234", true, false, {"4321", "4321"}, false, 5, "安全码不正确,请重新输入",
         "1234", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture was already set up by gtest, so TearDown first removes that observer before
        // SetUp registers a new one.
        TearDown();
        SetUp();
        QDPrefsHelper::setSafetyCode(c.storedCode);
        QDPrefsHelper::setSafetyCodeEnabled(c.enabled);
        showSetting();
        auto entry = open(c.change ? screen->safetyCodeChangeButton() : screen->safetyCodeSettingButton());
        ASSERT_TRUE(entry);
        // Codes are typed back to back; each one fills all four boxes.
        for (const auto& code : c.codes) tapKeys(*entry->numberInputView(), code);
        // One more slide so a pop after the last code completes before the panels are inspected.
        advance(QDStepNavigationController::kSlideDuration);

        EXPECT_EQ(QDPrefsHelper::safetyCode(), c.storedAfter);
        EXPECT_EQ(QDPrefsHelper::safetyCodeEnabled(), c.enabledAfter);
        // Exactly one notification when the entry screen leaves, none when it stays.
        EXPECT_EQ(changes, c.left ? 1 : 0);
        if (c.left) {
            EXPECT_EQ(steps->vozViewController(), screen);
            EXPECT_EQ(steps->viewControllers().size(), 1u);
        } else {
            EXPECT_EQ(steps->vozViewController(), entry);
            EXPECT_EQ(entry->settingStep(), c.step);
            EXPECT_EQ(entry->tipLabel()->text(), c.prompt);
            // After a refusal the four boxes are empty again, ready for the next code.
            EXPECT_EQ(boxesText(entry->codeBoxes()), "....");
        }
        // The setting screen's buttons follow the switch.
        const bool on = QDPrefsHelper::safetyCodeEnabled();
        // The change button is usable and black only while the switch is on, disabled and grey
        // while it is off.
        EXPECT_EQ(switchTitle(), on ? "关闭安全码" : "启动安全码");
        auto changeButton = screen->safetyCodeChangeButton();
        EXPECT_EQ(changeButton->isEnabled(), on);
        EXPECT_EQ(changeButton->titleColorForState(UIControlStateNormal)->CGColor(),
                  (on ? UIColor::blackColor() : UIColor::grayColor())->CGColor());
    }
}

TEST_F(SafetyCodeSettingTest, BackLeavesAtAnyStepWithoutStoring) {
    // (stored code, enabled, change button, codes typed before "返回")
    struct BackCase {
        std::optional<std::string> stored;
        bool enabled, change;
        std::string keys;
    };
    // "123412" is a full first code plus two digits of the repeat, so Back is tapped on step 1;
    // "12345" passes the old-code step and types one digit of the new code.
    const BackCase cases[] = {
        {std::nullopt, false, false, "12"},    // step 0
        {std::nullopt, false, false, "123412"}, // step 1
        {"1234", true, true, "1234"},          // step 3
        {"1234", true, true, "12345"},         // step 4
        {"1234", true, false, "9"},            // step 5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        TearDown();
        SetUp();
        QDPrefsHelper::setSafetyCode(c.stored);
        QDPrefsHelper::setSafetyCodeEnabled(c.enabled);
        showSetting();
        auto entry = open(c.change ? screen->safetyCodeChangeButton() : screen->safetyCodeSettingButton());
        ASSERT_TRUE(entry);
        // Checks that the extra key carries the Back title before the test taps it.
        EXPECT_EQ(entry->numberInputView()->buttons()[QDNumberInputView::kExtraKeyIndex]->titleForState(
                      UIControlStateNormal),
                  "返回");
        // The trailing "*" taps Back after the typed digits.
        tapKeys(*entry->numberInputView(), c.keys + "*");
        advance(QDStepNavigationController::kSlideDuration);
        // Only the setting screen is left, and nothing is stored or announced, at whatever step
        // Back was tapped.
        EXPECT_EQ(steps->viewControllers().size(), 1u);
        EXPECT_EQ(QDPrefsHelper::safetyCode(), c.stored);
        EXPECT_EQ(QDPrefsHelper::safetyCodeEnabled(), c.enabled);
        EXPECT_EQ(changes, 0);
    }
}

TEST_F(SafetyCodeSettingTest, EachStepPromptsForItsCode) {
    // Step 6 has its own prompt though no key sequence here reaches it.
    const std::pair<int32_t, const char*> prompts[] = {
        {0, "请输入安全码"},   {1, "请再次输入安全码"}, {2, "请输入旧安全码"}, {3, "请输入新安全码"},
        {4, "请再次输入安全码"}, {5, "请输入安全码"},     {6, "请输入安全码"},
    };
    for (const auto& [step, prompt] : prompts) {
        SCOPED_TRACE(step);
        auto entry = std::make_shared<SettingEntry>();
        entry->setSettingStep(step);
        // Loading the view is what applies the step to the tip label and boxes.
        entry->view();
        EXPECT_EQ(entry->tipLabel()->text(), prompt);
        EXPECT_EQ(boxesText(entry->codeBoxes()), "....");
    }
    // The step is reachable by name.
    auto byName = NSObjectCreateByName("QDXSafetyCodeSettingInputViewController", UIViewController::staticClass());
    ASSERT_TRUE(byName);
    byName->setValueForKey(Value(2), "settingStep");
    EXPECT_EQ(std::dynamic_pointer_cast<SettingEntry>(byName)->settingStep(), 2);
}

TEST_F(SafetyCodeSettingTest, TheScreensDrawTheirPanels) {
    QDPrefsHelper::setSafetyCode("1234");
    QDPrefsHelper::setSafetyCodeEnabled(true);
    showSetting();
    RenderedView setting(*steps->view());
    setting.save("SafetyCodeSetting_on");
    // The title fills the panel's head band, clear of the notice strip over the page's top.
    auto title = screen->titleImageView();
    ASSERT_TRUE(title);
    // Both rectangles are converted into the step panels' coordinates so they can be compared with
    // each other and with rendered pixels.
    const CGRect head = title->convertRectToView(title->bounds(), steps->view().get());
    const CGRect panel = title->superview()->convertRectToView(title->superview()->bounds(), steps->view().get());
    // The title must start at least 10 points below the panel's top and end within 50 points of
    // it.
    EXPECT_GE(head.origin.y, panel.origin.y + 10);
    EXPECT_LE(CGRectGetMaxY(head), panel.origin.y + 50) << "within the head band";
    // More than 40 non-white pixels show that the title image is actually drawn.
    EXPECT_GT(setting.countDiffering(head, {255, 255, 255, 255}), 40) << "the title is drawn there";
    // The note sits under the buttons inside the panel, grey on white.
    auto note = screen->noteLabel();
    EXPECT_GT(note->frame().size.height, 20);
    EXPECT_LE(CGRectGetMaxY(note->frame()), 436);
    EXPECT_GT(setting.countDiffering(note->convertRectToView(note->bounds(), steps->view().get()), {255, 255, 255, 255}),
              40);

    auto entry = open(screen->safetyCodeChangeButton());
    ASSERT_TRUE(entry);
    // Two digits typed: boxes 0 and 1 are filled, box 2 is still empty.
    tapKeys(*entry->numberInputView(), "12");
    RenderedView typing(*steps->view());
    typing.save("SafetyCodeSetting_entry");
    const auto& boxes = entry->codeBoxes();
    auto centre = [&](size_t i) {
        // Maps the point (36.5, 36.5) in a box's own coordinates into the rendered view.
        return boxes[i]->convertPointToView(CGPointMake(36.5, 36.5), steps->view().get());
    };
    // A typed box matches the dark reference colour within 6 per channel, an untyped one the light
    // reference.
    EXPECT_TRUE(pixelNear(typing.at(centre(0).x, centre(0).y), {40, 42, 46, 255}, 6));
    EXPECT_TRUE(pixelNear(typing.at(centre(2).x, centre(2).y), {250, 250, 250, 255}, 6));
}

}  // namespace
}  // namespace login_gate_test
