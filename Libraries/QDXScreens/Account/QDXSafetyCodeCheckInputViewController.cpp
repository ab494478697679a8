/*
 * Asks for the stored safety code on a popup shown by the main container. loadView builds the
 * background, the tip label, the row of code boxes and the keypad, whose delegate calls feed
 * digits in and take them out. A complete entry is compared with QDPrefsHelper::safetyCode: a
 * match dismisses the popup and calls the completion with true. A mismatch shows the error strip
 * or blinks the tip. At kMaxWrongCodes, lockOut turns the code off, clears the session and the
 * remembered credentials, and runs the login. The wrong-code count is shared by every instance and
 * survives reopening; only a match, a lockout or the testing reset zero it.
 */
#include "Libraries/QDXScreens/Account/QDXSafetyCodeCheckInputViewController.h"

#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Libraries/QDXScreens/Account/QDPassCodeBox.h"
#include "Libraries/QDXScreens/Account/QDXUserAuthorizer.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXSafetyCodeCheckInputViewController)

namespace {

constexpr const char* kSafetyCheckBackgroundURL = "bundle://safety_code_check_background.png";
constexpr const char* kSafetyCheckBoxURL = "bundle://safety_code_check_inputbox_background.png";
constexpr const char* kSafetyCheckErrorURL = "bundle://safetycode_check_error_bg.png";
constexpr double kSafetyCheckTipFontSize = 32.0;
constexpr CGPoint kSafetyCheckTipOrigin{100.0, 34.0};
constexpr CGPoint kSafetyCheckFirstBoxOrigin{18.0, 117.0};
constexpr double kSafetyCheckBoxStep = 84.0;
constexpr CGPoint kSafetyCheckKeypadOrigin{16.0, 190.0};
constexpr UIEdgeInsets kSafetyCheckErrorCaps{0, 10.0, 0, 10.0};
constexpr double kSafetyCheckErrorX = 9.0, kSafetyCheckErrorY = 9.0, kSafetyCheckErrorWidth = 350.0;

// A function-local static: it is created on first use and shared by all instances.
int32_t& safetyCheckWrongCodes() {
    static int32_t count = 0;
    return count;
}

}  // namespace

QDXSafetyCodeCheckInputViewController::~QDXSafetyCodeCheckInputViewController() {
    // The keypad holds this controller as a raw delegate, so that link is cleared before the
    // controller goes away.
    if (numberInputView_) numberInputView_->setDelegate(nullptr);
}

int32_t QDXSafetyCodeCheckInputViewController::retriedTimes() { return safetyCheckWrongCodes(); }

void QDXSafetyCodeCheckInputViewController::resetRetriedTimesForTesting() { safetyCheckWrongCodes() = 0; }

void QDXSafetyCodeCheckInputViewController::loadView() {
    auto background = std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kSafetyCheckBackgroundURL));
    background->setBackgroundColor(UIColor::clearColor());
    // Enabled so that touches reach the keypad and the boxes added on top of the image view.
    background->setUserInteractionEnabled(true);
    setView(background);

    tipLabel_ = std::make_shared<UILabel>();
    tipLabel_->setBackgroundColor(UIColor::clearColor());
    tipLabel_->setFont(QDXStyleSheet::globalFontWithSize(kSafetyCheckTipFontSize));
    tipLabel_->setTextColor(UIColor::whiteColor());
    tipLabel_->setText(kPromptText);
    // The label is sized to its text first, and then only its origin is moved.
    tipLabel_->sizeToFit();
    CGRect tipFrame = tipLabel_->frame();
    tipFrame.origin = kSafetyCheckTipOrigin;
    tipLabel_->setFrame(tipFrame);
    background->addSubview(tipLabel_);

    codeBoxes_ = QDPassCodeBoxRowSupport::makeRow(*background, URLImageResponse::cachedImageForURL(kSafetyCheckBoxURL),
                                                  kSafetyCheckFirstBoxOrigin, kSafetyCheckBoxStep);

    numberInputView_ = std::make_shared<QDNumberInputView>(QDNumberInputView::kStyleCheck);
    CGRect keypadFrame = numberInputView_->frame();
    keypadFrame.origin = kSafetyCheckKeypadOrigin;
    numberInputView_->setFrame(keypadFrame);
    numberInputView_->setExtraButtonTitle(kCancelTitle);
    // Cancel dismisses with no block, so completion_ is never called on that path.
    numberInputView_->setExtraActionBlock([] { dismissFromMainScreen(nullptr); });
    numberInputView_->setDelegate(this);
    background->addSubview(numberInputView_);
}

void QDXSafetyCodeCheckInputViewController::viewDidUnload() {
    UIViewController::viewDidUnload();
    // All view references are dropped so that a later loadView rebuilds them; the keypad's
    // delegate link is cleared first.
    if (numberInputView_) numberInputView_->setDelegate(nullptr);
    numberInputView_.reset();
    tipLabel_.reset();
    codeBoxes_ = {};
    safetyCodeErrorBackgroundView_.reset();
}

void QDXSafetyCodeCheckInputViewController::numberInputViewInsertNumber(QDNumberInputView*, const std::string& number) {
    const auto entered = QDPassCodeBoxRowSupport::insertDigit(codeBoxes_, number);
    // An empty result means there is no complete code to check yet.
    if (!entered) return;
    const auto stored = QDPrefsHelper::safetyCode();
    // When no code is stored, every complete entry counts as wrong.
    if (stored && *stored == *entered) {
        safetyCheckWrongCodes() = 0;
        // completion_ is captured by value, so it can still be called after the popup has gone.
        dismissFromMainScreen([completion = completion_] {
            if (completion) completion(true);
        });
        return;
    }
    showWrongCode();
    ++safetyCheckWrongCodes();
    QDPassCodeBoxRowSupport::reset(codeBoxes_);
    // The count is raised before this check. With kMaxWrongCodes = 3, for example, the third wrong
    // code in a row locks out.
    if (safetyCheckWrongCodes() >= kMaxWrongCodes) lockOut();
}

void QDXSafetyCodeCheckInputViewController::numberInputViewDeleteBackward(QDNumberInputView*) {
    QDPassCodeBoxRowSupport::deleteBackward(codeBoxes_);
}

void QDXSafetyCodeCheckInputViewController::showWrongCode() {
    auto root = view();
    // The first wrong code, or any time the strip is not in the root view, places the strip behind
    // all other subviews and changes the tip text without blinking. Later wrong codes only blink
    // the tip.
    if (!safetyCodeErrorBackgroundView_ || safetyCodeErrorBackgroundView_->superview() != root) {
        if (!safetyCodeErrorBackgroundView_) {
            auto strip = URLImageResponse::cachedImageForURL(kSafetyCheckErrorURL);
            safetyCodeErrorBackgroundView_ = std::make_shared<UIImageView>(
                strip ? UIImageResizable::qdResizableImageWithCapInsets(*strip, kSafetyCheckErrorCaps) : nullptr);
        }
        // Sets x, y and width, and keeps the strip image's own height.
        safetyCodeErrorBackgroundView_->setFrame(CGRectMake(kSafetyCheckErrorX, kSafetyCheckErrorY,
                                                            kSafetyCheckErrorWidth,
                                                            safetyCodeErrorBackgroundView_->frame().size.height));
        root->insertSubviewAtIndex(safetyCodeErrorBackgroundView_, 0);
        tipLabel_->setText(kWrongCodeText);
        return;
    }
    // Opacity goes 0, 1, 0, 1 at 20, 40, 60 and 80 % of kBlinkDuration. Because the animation is
    // not removed, the layer keeps showing its last value, 1.
    auto blink = CAKeyframeAnimation::animationWithKeyPath("opacity");
    blink->setValues({0.0, 1.0, 0.0, 1.0});
    blink->setKeyTimes({0.2, 0.4, 0.6, 0.8});
    blink->setDuration(kBlinkDuration);
    blink->setRemovedOnCompletion(false);
    tipLabel_->layer()->addAnimation(blink, kBlinkAnimationKey);
}

void QDXSafetyCodeCheckInputViewController::lockOut() {
    // The count is reset and the code turned off before the popup closes.
    safetyCheckWrongCodes() = 0;
    QDPrefsHelper::setSafetyCodeEnabled(false);
    // After the popup closes, the session and the remembered name and password are blanked and
    // saved, and then the login runs. The completion gets true whatever the login's result.
    dismissFromMainScreen([completion = completion_] {
        QDXUserAuthorizer::clearQDSession();
        auto defaults = NSUserDefaults::standardUserDefaults();
        defaults->setObjectForKey(Value(""), kRememberedUserNameKey);
        defaults->setObjectForKey(Value(""), kRememberedPasswordKey);
        defaults->synchronize();
        QDXUserAuthorizer::authorizeBySessionWithCompletion([completion](bool) {
            if (completion) completion(true);
        });
    });
}

void QDXSafetyCodeCheckInputViewController::dismissFromMainScreen(std::function<void()> then) {
    // When the main controller is not a QDContainerViewController, nothing is dismissed and then
    // never runs.
    auto main = std::dynamic_pointer_cast<QDContainerViewController>(QDXVozContainerHelper::mainViewController());
    if (!main) return;
    main->dismissCenterPopedModalViewControllerAnimatedCompletion(true, std::move(then));
}
