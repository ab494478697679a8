// The safety-code pop-up the gate shows, driven through key taps, and its keypad.
#include <gtest/gtest.h>

#include "LoginGateTestSupport.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/Storage/NSHTTPCookie.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Renderer/RenderedView.h"

namespace login_gate_test {
namespace {

// SetUp logs in and stores "1234" as an enabled safety code. It also stores a remembered username,
// a password and a "_tb_token_" cookie, so expectLockedOut can check that a lock-out clears each
// of them.
class SafetyCodeCheckTest : public LoginGateTest {
protected:
    void SetUp() override {
        LoginGateTest::SetUp();
        logIn();
        setSafetyCode("1234", true);
        auto defaults = NSUserDefaults::standardUserDefaults();
        defaults->setObjectForKey(Value("buyer"), "kusername");
        defaults->setObjectForKey(Value("remembered"), "kpassword");
        auto cookie = std::make_shared<NSHTTPCookie>();
        cookie->name = "_tb_token_";
        cookie->value = "t";
        cookie->domain = ".quenda.test";
        NSHTTPCookieStorage::sharedHTTPCookieStorage()->setCookie(cookie);
    }
    // Types the keys on the shown pop-up.
    void type(const std::string& keys) {
        // type fails the test when no check pop-up is shown, then taps the keys on that pop-up's
        // keypad.
        auto check = checkPopUp();
        ASSERT_TRUE(check);
        tapKeys(*check->numberInputView(), keys);
    }
    std::shared_ptr<CAKeyframeAnimation> blink(const QDXSafetyCodeCheckInputViewController& check) {
        // This returns the tip label's animation under kBlinkAnimationKey. It is null when no
        // blink is running, or when that animation is not keyframed.
        return std::dynamic_pointer_cast<CAKeyframeAnimation>(
            check.tipLabel()->layer()->animationForKey(QDXSafetyCodeCheckInputViewController::kBlinkAnimationKey));
    }
    // The lock-out has happened: code off but kept, remembered login forgotten, logged
    // out, cookies gone, the login panel shown.
    void expectLockedOut() {
        EXPECT_FALSE(main->centerPopedModalViewController());
        EXPECT_FALSE(QDPrefsHelper::safetyCodeEnabled());
        EXPECT_EQ(QDPrefsHelper::safetyCode(), "1234");
        auto defaults = NSUserDefaults::standardUserDefaults();
        EXPECT_EQ(defaults->stringForKey("kusername"), "");
        EXPECT_EQ(defaults->stringForKey("kpassword"), "");
        EXPECT_FALSE(VOX::isLoggedIn());
        EXPECT_TRUE(NSHTTPCookieStorage::sharedHTTPCookieStorage()->cookies().empty());
        EXPECT_TRUE(loginPanel());
        // A lock-out also resets retriedTimes to 0, so the next pop-up starts counting from zero.
        EXPECT_EQ(QDXSafetyCodeCheckInputViewController::retriedTimes(), 0);
    }
};

TEST_F(SafetyCodeCheckTest, TheStoredCodeClosesThePopUpAndThenCompletes) {
    auto check = popUpCheck();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->tipLabel()->text(), "输入安全码");
    type("1234");
    // A correct code closes the pop-up first. The completion fires only once kPopDismissDuration
    // has passed, and keys typed meanwhile leave the four full boxes unchanged.
    EXPECT_TRUE(calls->empty()) << "the pop-up is still closing";
    EXPECT_EQ(boxesText(check->codeBoxes()), "1234");
    type("5");  // the boxes are full while it closes
    EXPECT_EQ(boxesText(check->codeBoxes()), "1234");
    advance(QDContainerViewController::kPopDismissDuration);
    EXPECT_FALSE(main->centerPopedModalViewController());
    EXPECT_EQ(*calls, std::vector<bool>{true});
    // Once passed() is true, the next authorizeWithCompletion completes immediately, with no
    // pop-up.
    EXPECT_TRUE(QDXUserAuthorizer::passed());
    EXPECT_TRUE(QDPrefsHelper::safetyCodeEnabled());
    // The next gated action runs at once.
    QDXUserAuthorizer::authorizeWithCompletion(recorder());
    EXPECT_EQ(*calls, (std::vector<bool>{true, true}));
}

TEST_F(SafetyCodeCheckTest, WrongCodesShowTheStripThenBlinkThenLockOut) {
    auto check = popUpCheck();
    ASSERT_TRUE(check);
    type("1111");
    // The first wrong code adds a strip as the view's first subview, at (9, 9), 350 points wide
    // and as tall as its image. It also clears the boxes and sets retriedTimes to 1, without any
    // blink.
    auto strip = check->safetyCodeErrorBackgroundView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(check->view()->subviews().front(), strip) << "behind everything";
    EXPECT_EQ(strip->frame(), CGRectMake(9, 9, 350, strip->image()->size().height));
    EXPECT_EQ(check->tipLabel()->text(), "安全码错误");
    EXPECT_FALSE(blink(*check)) << "no blinking at the first wrong code";
    EXPECT_EQ(boxesText(check->codeBoxes()), "....");
    EXPECT_EQ(QDXSafetyCodeCheckInputViewController::retriedTimes(), 1);

    type("4321");
    // The second wrong code blinks the tip: opacity 0, 1, 0, 1 at key times 0.2 to 0.8 over 0.8
    // seconds. The animation is not removed on completion. After 0.1 seconds the opacity is
    // already below 0.9.
    auto animation = blink(*check);
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->keyPath(), "opacity");
    ASSERT_EQ(animation->values().size(), 4u);
    const double opacities[] = {0, 1, 0, 1};
    for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(animation->values()[i].number(), opacities[i]) << i;
    EXPECT_EQ(animation->keyTimes(), (std::vector<double>{0.2, 0.4, 0.6, 0.8}));
    EXPECT_DOUBLE_EQ(animation->duration(), 0.8);
    EXPECT_FALSE(animation->isRemovedOnCompletion());
    EXPECT_EQ(check->view()->subviews().front(), strip);
    EXPECT_EQ(boxesText(check->codeBoxes()), "....");
    advance(0.1);  // half-way to the first key time: fading out
    EXPECT_LT(check->tipLabel()->layer()->presentationLayer()->opacity(), 0.9f);
    advance(0.7);

    // The third wrong code switches the code off at once. Logging out waits until the pop-up has
    // closed and the toolbar slide has finished. The gated action gets no call until a new login
    // through the panel, which completes it with true.
    type("0000");
    EXPECT_FALSE(QDPrefsHelper::safetyCodeEnabled()) << "switched off at once";
    EXPECT_TRUE(VOX::isLoggedIn()) << "logged out once the pop-up is gone";
    advance(QDContainerViewController::kPopDismissDuration);
    advance(QDToolbarController::kEmbedSlideDuration);
    expectLockedOut();
    EXPECT_TRUE(calls->empty());

    // Only the new login lets the gated action run.
    logInThroughPanel("buyer");
    EXPECT_EQ(*calls, std::vector<bool>{true});
    EXPECT_TRUE(QDXUserAuthorizer::passed());
}

TEST_F(SafetyCodeCheckTest, WrongCodesCountAcrossCancelledPopUps) {
    popUpCheck();
    type("1111");
    type("2222");
    // Cancelling with "*" keeps retriedTimes at 2. The next pop-up's first wrong code, the third
    // overall, locks out, although that pop-up still shows its own strip and tip first.
    type("*");  // 取消
    advance(QDContainerViewController::kPopDismissDuration);
    EXPECT_FALSE(main->centerPopedModalViewController());
    EXPECT_EQ(QDXSafetyCodeCheckInputViewController::retriedTimes(), 2);

    auto again = popUpCheck();
    ASSERT_TRUE(again);
    type("3333");
    EXPECT_EQ(again->tipLabel()->text(), "安全码错误") << "this pop-up shows its strip first";
    advance(QDContainerViewController::kPopDismissDuration);
    advance(QDToolbarController::kEmbedSlideDuration);
    expectLockedOut();
}

TEST_F(SafetyCodeCheckTest, ACorrectCodeAfterTwoWrongOnesPasses) {
    popUpCheck();
    type("1111");
    type("2222");
    // A correct code after two wrong ones passes and resets retriedTimes to 0, with no lock-out.
    type("1234");
    advance(QDContainerViewController::kPopDismissDuration);
    EXPECT_EQ(*calls, std::vector<bool>{true});
    EXPECT_EQ(QDXSafetyCodeCheckInputViewController::retriedTimes(), 0);
    EXPECT_TRUE(VOX::isLoggedIn());
    EXPECT_TRUE(QDPrefsHelper::safetyCodeEnabled());
}

TEST_F(SafetyCodeCheckTest, KeysFillAndDeleteTheBoxes) {
    struct KeyCase {
        const char* keys;
        const char* boxes;
    };
    // "<" deletes the last digit and does nothing on empty boxes. For example, "1<<<2" clears the
    // 1, ignores two deletes, then fills the first box with 2. No case fills all four boxes, so no
    // code is ever checked.
    const KeyCase cases[] = {
        {"123", "123."}, {"123<", "12.."}, {"<", "...."}, {"1<<<2", "2..."}, {"12<3", "13.."}, {"0", "0..."},
    };
    auto check = popUpCheck();
    ASSERT_TRUE(check);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        QDPassCodeBoxRowSupport::reset(check->codeBoxes());
        type(c.keys);
        EXPECT_EQ(boxesText(check->codeBoxes()), c.boxes);
    }
    EXPECT_TRUE(calls->empty());
    EXPECT_EQ(QDXSafetyCodeCheckInputViewController::retriedTimes(), 0);
}

TEST_F(SafetyCodeCheckTest, ACodeNeverSetMatchesNothing) {
    // With no stored code, neither "0000" nor "1234" matches. retriedTimes is reset for each try,
    // so two wrong codes stay short of a lock-out.
    QDPrefsHelper::setSafetyCode(std::nullopt);
    for (const char* code : {"0000", "1234"}) {
        SCOPED_TRACE(code);
        QDXSafetyCodeCheckInputViewController::resetRetriedTimesForTesting();
        auto check = popUpCheck();
        ASSERT_TRUE(check);
        type(code);
        EXPECT_EQ(check->tipLabel()->text(), "安全码错误");
        EXPECT_TRUE(calls->empty());
        type("*");
        advance(QDContainerViewController::kPopDismissDuration);
    }
}

TEST_F(SafetyCodeCheckTest, FilledBoxesShowADotAndNeverTheDigit) {
    auto check = popUpCheck();
    ASSERT_TRUE(check);
    type("12");
    const auto& boxes = check->codeBoxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        const bool filled = i < 2;
        // The first two boxes have a dot view as a subview, and no box holds a UILabel.
        EXPECT_EQ(boxes[i]->dotView() && boxes[i]->dotView()->superview() == boxes[i], filled);
        for (const auto& sub : boxes[i]->subviews()) EXPECT_FALSE(std::dynamic_pointer_cast<UILabel>(sub));
    }
    RenderedView shot(*check->view());
    shot.save("SafetyCodeCheck_two_digits");
    const CGPixel dot{40, 42, 46, 255}, box{250, 250, 250, 255};
    for (size_t i = 0; i < boxes.size(); ++i) {
        const CGRect frame = boxes[i]->frame();
        // Each box's centre shows the dot colour when filled, and the plain box colour otherwise,
        // within 6 per channel. A 14-point strip near the box's left edge must match the box
        // colour exactly.
        EXPECT_TRUE(pixelNear(shot.at(CGRectGetMidX(frame), CGRectGetMidY(frame)), i < 2 ? dot : box, 6)) << i;
        // Around the dot the box stays plain: no digit is drawn.
        EXPECT_EQ(shot.countDiffering(CGRectMake(frame.origin.x + 4, frame.origin.y + 4, 14, frame.size.height - 8),
                                      box),
                  0)
            << i;
    }
    // The prompt is drawn in white on the dark plate.
    EXPECT_GT(shot.countDiffering(check->tipLabel()->frame(), shot.at(60, 60)), 30);

    // "99" fills the boxes with the wrong code "1299", which turns the pixel at (20, 20) red from
    // the strip.
    type("99");
    RenderedView wrong(*check->view());
    wrong.save("SafetyCodeCheck_wrong_code");
    EXPECT_TRUE(pixelNear(wrong.at(20, 20), {204, 38, 38, 255}, 12)) << "the red strip";
}

// ---- the keypad

class RecordingKeypadDelegate : public NSObject, public QDNumberInputViewDelegate {
public:
    // heard records each digit the keypad reports, and "delete" for each backward delete, in tap
    // order.
    std::vector<std::string> heard;
    void numberInputViewInsertNumber(QDNumberInputView*, const std::string& number) override { heard.push_back(number); }
    void numberInputViewDeleteBackward(QDNumberInputView*) override { heard.push_back("delete"); }
};

TEST_F(LoginGateTest, KeypadKeysLieInFourRowsAndSendTheirDigits) {
    for (int32_t style : {QDNumberInputView::kStyleSetting, QDNumberInputView::kStyleCheck}) {
        SCOPED_TRACE(style);
        auto keypad = std::make_shared<QDNumberInputView>(style);
        EXPECT_EQ(keypad->frame(), CGRectMake(0, 0, 326, 250));
        ASSERT_EQ(keypad->buttons().size(), 12u);
        const char* titles[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", ""};
        for (size_t i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            const auto& key = keypad->buttons()[i];
            // Keys lie in three columns 111 points apart and four rows 64 points apart, each 104
            // by 58. For example, key 10, "0", sits at (111, 192). Index 9 is the extra key, with
            // a 20-point title; index 11 is delete, shown as an image.
            EXPECT_EQ(key->frame(), CGRectMake(double(i % 3) * 111, double(i / 3) * 64, 104, 58));
            EXPECT_EQ(key->titleForState(UIControlStateNormal), titles[i]);
            EXPECT_EQ(key->superview(), keypad);
            EXPECT_TRUE(key->backgroundImageForState(UIControlStateNormal));
            if (i != QDNumberInputView::kExtraKeyIndex) {
                EXPECT_DOUBLE_EQ(key->titleLabel()->font()->pointSize(), 32);
                EXPECT_EQ(key->titleColorForState(UIControlStateNormal)->CGColor(), UIColor::whiteColor()->CGColor());
            }
        }
        EXPECT_TRUE(keypad->buttons()[11]->imageForState(UIControlStateNormal)) << "the delete picture";
        EXPECT_DOUBLE_EQ(keypad->buttons()[9]->titleLabel()->font()->pointSize(), 20);

        window->addSubview(keypad);
        auto delegate = std::make_shared<RecordingKeypadDelegate>();
        keypad->setDelegate(delegate);
        int extraRuns = 0;
        keypad->setExtraButtonTitle("返回");
        keypad->setExtraActionBlock([&extraRuns] { ++extraRuns; });
        EXPECT_EQ(keypad->buttons()[9]->titleForState(UIControlStateNormal), "返回");
        // Tapping all twelve keys sends ten digits and one delete to the delegate, and runs the
        // extra block once.
        for (const auto& key : keypad->buttons()) UITouchInjector::tap(key);
        EXPECT_EQ(delegate->heard,
                  (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "delete"}));
        EXPECT_EQ(extraRuns, 1);

        // A delegate that is gone hears nothing; the extra key still runs its block.
        delegate.reset();
        // After the delegate is released, a second pass of taps still runs the extra block,
        // raising extraRuns to 2.
        for (const auto& key : keypad->buttons()) UITouchInjector::tap(key);
        EXPECT_EQ(extraRuns, 2);
        keypad->removeFromSuperview();
    }
}

}  // namespace
}  // namespace login_gate_test
