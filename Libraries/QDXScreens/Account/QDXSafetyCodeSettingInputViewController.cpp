/*
 * Builds and drives the four-digit entry screen of the safety-code setting. loadView lays out the
 * panel, title, prompt label, box row and keypad. viewDidLoad then shows the prompt of settingStep
 * and empties the boxes, so the step has to be set before the view loads. Each keypad digit goes
 * into the box row. When the row hands back a finished code, finishCode acts on it by step: it
 * either moves to another step with a new prompt and empty boxes, or stores through QDPrefsHelper
 * and leaves. cachedSafetyCode_ carries the first entry of a new code into its repeat step.
 */
#include "Libraries/QDXScreens/Account/QDXSafetyCodeSettingInputViewController.h"

#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStylizeMTViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Libraries/QDXScreens/Account/QDXSafetyCodeSettingViewController.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"

// Looks only in URLImageResponse's cache and gives nil when the picture is not there. Otherwise it
// returns a resizable copy with the table-background cap insets, so the card can stretch to any
// panel frame.
std::shared_ptr<UIImage> QDXSafetyCodeSettingInputViewController::formCardImage(const std::string& url) {
    auto card = URLImageResponse::cachedImageForURL(url);
    return card ? UIImageResizable::qdResizableImageWithCapInsets(*card, QDStylizeMTViewController::kTableBackgroundCapInsets)
                : nullptr;
}

// Registers settingStep and "_exitAction:" with the runtime so both can be reached by name.
QD_REGISTER_CLASS(QDXSafetyCodeSettingInputViewController, b) {
    b.property("settingStep", &QDXSafetyCodeSettingInputViewController::settingStep,
               &QDXSafetyCodeSettingInputViewController::setSettingStep);
    b.selector("_exitAction:", &QDXSafetyCodeSettingInputViewController::_exitAction);
}

namespace {

constexpr const char* kSafetyEntryPageBackgroundName = "image_background_default";
constexpr const char* kSafetyEntryTitleURL = "bundle://myquenda_safety_code_setting_title.png";
constexpr const char* kSafetyEntryPanelURL = "bundle://user_image_table_background_long.png";
constexpr const char* kSafetyEntryBoxURL = "bundle://safety_code_setting_inputbox_background.png";
// In the panel's head band, as the form screens' titles: the page's top lies under the notice strip.
constexpr CGPoint kSafetyEntryTitleOrigin{20.0, 14.0};
constexpr CGRect kSafetyEntryPanelFrame{{160.0, 86.0}, {398.0, 577.0}};
constexpr double kSafetyEntryTipY = 78.0, kSafetyEntryTipHeight = 20.0;
constexpr CGPoint kSafetyEntryFirstBoxOrigin{38.0, 124.0};
constexpr double kSafetyEntryBoxStep = 84.0;
constexpr CGPoint kSafetyEntryKeypadOrigin{38.0, 226.0};

using SafetyEntry = QDXSafetyCodeSettingInputViewController;
// Indexed by step number, so the order must follow kStepNewCode to kStepSwitchOffCode (0 to 5).
// Steps 1 and 4 share a text, as do 0 and 5.
constexpr const char* kSafetyEntryPrompts[] = {"请输入安全码",   "请再次输入安全码", "请输入旧安全码",
                                               "请输入新安全码", "请再次输入安全码", "请输入安全码"};

}  // namespace

// The keypad was given a raw this as its delegate. Clearing it keeps a keypad that lives on from
// calling into a destroyed controller.
SafetyEntry::~QDXSafetyCodeSettingInputViewController() {
    if (numberInputView_) numberInputView_->setDelegate(nullptr);
}

// Any step below 0 or at 6 and above gives nullopt; with such a step, viewDidLoad leaves step 0's
// prompt in place.
std::optional<std::string> SafetyEntry::promptForStep(int32_t step) {
    if (step < 0 || size_t(step) >= std::size(kSafetyEntryPrompts)) return std::nullopt;
    return kSafetyEntryPrompts[step];
}

void SafetyEntry::loadView() {
    const CGRect screen = UIScreen::mainScreen()->applicationFrame();
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, screen.size.width, screen.size.height));
    if (auto tile = UIImage::imageNamed(kSafetyEntryPageBackgroundName))
        root->setBackgroundColor(UIColor::colorWithPatternImage(tile));
    setView(root);

    auto panel = std::make_shared<UIImageView>(formCardImage(kSafetyEntryPanelURL));
    panel->setFrame(kSafetyEntryPanelFrame);
    // Enabled so that the keypad and boxes, which are subviews of this image view, can take
    // touches.
    panel->setUserInteractionEnabled(true);
    root->addSubview(panel);

    auto title = std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kSafetyEntryTitleURL));
    // The title keeps the size of its picture; only the origin is moved.
    CGRect titleFrame = title->frame();
    titleFrame.origin = kSafetyEntryTitleOrigin;
    title->setFrame(titleFrame);
    panel->addSubview(title);

    // Spans the panel's full width, 398 points, at y 78. The text is centred and flexible width
    // keeps it that way if the panel resizes.
    tipLabel_ = std::make_shared<UILabel>(
        CGRectMake(0, kSafetyEntryTipY, kSafetyEntryPanelFrame.size.width, kSafetyEntryTipHeight));
    tipLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
    tipLabel_->setFont(QDXStyleSheet::globalFont("normalFont"));
    tipLabel_->setBackgroundColor(UIColor::clearColor());
    tipLabel_->setNumberOfLines(1);
    tipLabel_->setTextAlignment(UITextAlignmentCenter);
    // Step 0 always has a prompt, so this dereference has a value. viewDidLoad replaces it with
    // the prompt of the chosen step.
    tipLabel_->setText(*promptForStep(kStepNewCode));
    panel->addSubview(tipLabel_);

    // The boxes go on the panel from (38, 124), 84 points apart: the first ones start at x 38, 122
    // and 206.
    codeBoxes_ = QDPassCodeBoxRowSupport::makeRow(*panel, URLImageResponse::cachedImageForURL(kSafetyEntryBoxURL),
                                                  kSafetyEntryFirstBoxOrigin, kSafetyEntryBoxStep);

    numberInputView_ = std::make_shared<QDNumberInputView>(QDNumberInputView::kStyleSetting);
    CGRect keypadFrame = numberInputView_->frame();
    keypadFrame.origin = kSafetyEntryKeypadOrigin;
    numberInputView_->setFrame(keypadFrame);
    numberInputView_->setExtraButtonTitle(kBackTitle);
    // The block holds the screen weakly, so the keypad it owns does not keep the screen alive. A
    // tap after the screen is gone does nothing.
    numberInputView_->setExtraActionBlock([weak = weakSelf<SafetyEntry>()] {
        if (auto self = weak.lock()) self->_exitAction(nullptr);
    });
    numberInputView_->setDelegate(this);
    panel->addSubview(numberInputView_);
}

// Runs after loadView, so settingStep must already be set for its prompt to show here.
void SafetyEntry::viewDidLoad() {
    UIViewController::viewDidLoad();
    if (auto prompt = promptForStep(settingStep_)) tipLabel_->setText(*prompt);
    QDPassCodeBoxRowSupport::reset(codeBoxes_);
}

// Drops the views loadView made so that a reload builds them fresh. The delegate is cleared before
// the keypad is released.
void SafetyEntry::viewDidUnload() {
    UIViewController::viewDidUnload();
    if (numberInputView_) numberInputView_->setDelegate(nullptr);
    numberInputView_.reset();
    tipLabel_.reset();
    codeBoxes_ = {};
}

// Without a step navigation controller this does nothing and the screen stays. The back key and
// leave both come here.
void SafetyEntry::_exitAction(const std::shared_ptr<NSObject>&) {
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->popViewControllerAnimated(true);
}

void SafetyEntry::numberInputViewInsertNumber(QDNumberInputView*, const std::string& number) {
    // Fills the next box; it hands back a code only once the row is complete, and only then is the
    // entry acted on.
    const auto entered = QDPassCodeBoxRowSupport::insertDigit(codeBoxes_, number);
    if (entered) finishCode(*entered);
}

void SafetyEntry::numberInputViewDeleteBackward(QDNumberInputView*) {
    QDPassCodeBoxRowSupport::deleteBackward(codeBoxes_);
}

// Example: at step 3, entering 1234 caches "1234" and moves to step 4. At step 4, 1243 returns to
// step 3 with kMismatchText, while 1234 switches the code on, stores it and leaves.
void SafetyEntry::finishCode(const std::string& entered) {
    // Reads the stored code on each call; false when none is stored.
    auto currentCodeIs = [&] {
        const auto stored = QDPrefsHelper::safetyCode();
        return stored && *stored == entered;
    };
    auto goTo = [&](int32_t step, const std::string& prompt) {
        settingStep_ = step;
        showPromptAndClear(prompt);
    };
    switch (settingStep_) {
    case kStepNewCode:
    case kStepChangedCode:
        cachedSafetyCode_ = entered;
        // The +1 relies on each repeat step directly following its entry step: 0 goes to 1, and 3
        // goes to 4.
        goTo(settingStep_ + 1, *promptForStep(settingStep_ + 1));
        return;
    case kStepRepeatNewCode:
    case kStepRepeatChangedCode:
        if (entered != cachedSafetyCode_) {
            // The stale cachedSafetyCode_ is overwritten by the next entry at the earlier step.
            goTo(settingStep_ - 1, kMismatchText);
            return;
        }
        QDPrefsHelper::setSafetyCodeEnabled(true);
        QDPrefsHelper::setSafetyCode(entered);
        leave();
        return;
    case kStepOldCode:
        if (currentCodeIs()) {
            goTo(kStepChangedCode, *promptForStep(kStepChangedCode));
        } else {
            // A wrong current code keeps step 2 with empty boxes, and tries are not counted.
            goTo(kStepOldCode, kWrongCodeText);
        }
        return;
    case kStepSwitchOffCode:
        if (!currentCodeIs()) {
            goTo(kStepSwitchOffCode, kWrongCodeText);
            return;
        }
        // Only the switch goes off; the stored digits stay in QDPrefsHelper.
        QDPrefsHelper::setSafetyCodeEnabled(false);
        leave();
        return;
    default:
        // A step outside 0 to 5 only empties the boxes; nothing is stored and the screen stays.
        QDPassCodeBoxRowSupport::reset(codeBoxes_);
    }
}

void SafetyEntry::showPromptAndClear(const std::string& prompt) {
    tipLabel_->setText(prompt);
    QDPassCodeBoxRowSupport::reset(codeBoxes_);
}

// Called after finishCode has written QDPrefsHelper, so listeners such as the setting panel read
// the new state when the notification arrives.
void SafetyEntry::leave() {
    // Popping lets the screen go; the notification still goes out after it.
    auto keep = weak_from_this().lock();
    _exitAction(nullptr);
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(
        QDXSafetyCodeSettingViewController::kSafetyCodeSettingChangedNotification);
}
