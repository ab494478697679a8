/*
 * Builds the safety-code setting panel and keeps its two buttons in line with QDPrefsHelper's
 * switch. loadView makes the card, title, switch and change buttons and a note, then sets the
 * button titles once. viewDidLoad subscribes to kSafetyCodeSettingChangedNotification, and its
 * block refreshes the buttons through a weak reference. The button targets push an entry screen
 * whose step is chosen from the current switch. The observer token is removed in stopObserving,
 * which runs from viewDidUnload, from the destructor and before each new subscription.
 */
#include "Libraries/QDXScreens/Account/QDXSafetyCodeSettingViewController.h"

#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Libraries/QDXScreens/Account/QDXSafetyCodeSettingInputViewController.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

// loadView wires the buttons by the strings "_setSafetyCode:" and "_modifySafetyCode:", so these
// names must match.
QD_REGISTER_CLASS(QDXSafetyCodeSettingViewController, b) {
    b.selector("_setSafetyCode:", &QDXSafetyCodeSettingViewController::_setSafetyCode);
    b.selector("_modifySafetyCode:", &QDXSafetyCodeSettingViewController::_modifySafetyCode);
    b.selector("_refreshSettingButtons", &QDXSafetyCodeSettingViewController::_refreshSettingButtons);
}

namespace {

constexpr const char* kSafetySettingPageBackgroundName = "image_background_default";
constexpr const char* kSafetySettingPanelURL = "bundle://user_image_table_background_short.png";
constexpr const char* kSafetySettingTitleURL = "bundle://myquenda_safety_code_setting_title.png";
constexpr const char* kSafetySettingButtonURL = "bundle://myinfo_safety_code_setting_button_background.png";
constexpr const char* kSafetySettingButtonAltURL = "bundle://myinfo_safety_code_setting_button_alt_background.png";
constexpr CGRect kSafetySettingPanelFrame{{161.0, 120.0}, {396.0, 436.0}};
// In the panel's head band, as the form screens' titles: the page's top lies under the notice strip.
constexpr CGPoint kSafetySettingTitleOrigin{20.0, 14.0};
constexpr CGRect kSafetySettingSwitchFrame{{84.0, 114.0}, {231.0, 52.0}};
constexpr CGRect kSafetySettingChangeFrame{{84.0, 204.0}, {231.0, 52.0}};
constexpr CGRect kSafetySettingNoteFrame{{84.0, 300.0}, {231.0, 75.0}};
// Caps of 5 points on the left and right let the background stretch across the 231-point-wide
// buttons.
constexpr UIEdgeInsets kSafetySettingButtonCaps{0, 5, 0, 5};
constexpr const char* kSafetySettingNote =
    "安全码是为了提高趣达用户密码的安全性而设置的。一旦设置了安全码，在交易的关键环节会提示输入，使您的交易更有保障。";

// Gives nil when the picture is not in the cache.
std::shared_ptr<UIImage> safetySettingButtonBackground(const char* url) {
    auto image = URLImageResponse::cachedImageForURL(url);
    return image ? UIImageResizable::qdResizableImageWithCapInsets(*image, kSafetySettingButtonCaps) : nullptr;
}

}  // namespace

// Removes the observer so the notification centre keeps no token for a destroyed controller.
QDXSafetyCodeSettingViewController::~QDXSafetyCodeSettingViewController() { stopObserving(); }

void QDXSafetyCodeSettingViewController::loadView() {
    UIViewController::loadView();
    auto root = view();
    if (auto tile = UIImage::imageNamed(kSafetySettingPageBackgroundName))
        root->setBackgroundColor(UIColor::colorWithPatternImage(tile));

    auto panel = std::make_shared<UIImageView>(QDXSafetyCodeSettingInputViewController::formCardImage(kSafetySettingPanelURL));
    panel->setFrame(kSafetySettingPanelFrame);
    // Flexible left, right and bottom margins keep the card's horizontal centring and its distance
    // from the top when the root resizes.
    panel->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                               UIViewAutoresizingFlexibleBottomMargin);
    panel->setUserInteractionEnabled(true);
    root->addSubview(panel);

    auto title = std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kSafetySettingTitleURL));
    CGRect titleFrame = title->frame();
    titleFrame.origin = kSafetySettingTitleOrigin;
    title->setFrame(titleFrame);
    panel->addSubview(title);
    // Held weakly, so titleImageView reports nil once the title view is gone.
    titleImageView_ = title;

    auto normal = safetySettingButtonBackground(kSafetySettingButtonURL);
    auto highlighted = safetySettingButtonBackground(kSafetySettingButtonAltURL);
    // Both buttons share the same normal and highlighted pictures. Each one sends its named action
    // to this controller on touch-up inside.
    auto makeButton = [&](const CGRect& frame, const char* action) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(frame);
        button->setBackgroundImageForState(normal, UIControlStateNormal);
        button->setBackgroundImageForState(highlighted, UIControlStateHighlighted);
        button->addTargetActionForControlEvents(this, action, UIControlEventTouchUpInside);
        panel->addSubview(button);
        return button;
    };
    safetyCodeSettingButton_ = makeButton(kSafetySettingSwitchFrame, "_setSafetyCode:");
    // Only the switch button's colour is fixed here; the change button's colour follows the switch
    // in _refreshSettingButtons.
    safetyCodeSettingButton_->setTitleColorForState(UIColor::blackColor(), UIControlStateNormal);
    safetyCodeChangeButton_ = makeButton(kSafetySettingChangeFrame, "_modifySafetyCode:");
    safetyCodeChangeButton_->setTitleForState(kChangeTitle, UIControlStateNormal);
    // Called only after both buttons exist; before that it would return at its null check.
    _refreshSettingButtons();

    noteLabel_ = std::make_shared<UILabel>(kSafetySettingNoteFrame);
    noteLabel_->setFont(QDXStyleSheet::globalFont("smallFont"));
    noteLabel_->setTextColor(QDXStyleSheet::globalColor("light102GrayColor"));
    noteLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    noteLabel_->setNumberOfLines(0);
    noteLabel_->setLineBreakMode(UILineBreakModeWordWrap);
    noteLabel_->setBackgroundColor(UIColor::clearColor());
    noteLabel_->setText(kSafetySettingNote);
    // With word wrap and unlimited lines, this fits the frame to the wrapped note inside the
    // 231-point width.
    noteLabel_->sizeToFit();
    panel->addSubview(noteLabel_);
}

void QDXSafetyCodeSettingViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // Clears any earlier subscription so that a viewDidLoad after an unload does not register
    // twice.
    stopObserving();
    safetyCodeSettingChangedNotificationObserver_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        kSafetyCodeSettingChangedNotification, Value(),
        [weak = weakSelf<QDXSafetyCodeSettingViewController>()](const std::shared_ptr<NSNotification>&) {
            if (auto self = weak.lock()) self->_refreshSettingButtons();
        });
}

void QDXSafetyCodeSettingViewController::viewDidUnload() {
    UIViewController::viewDidUnload();
    stopObserving();
    // With the buttons gone, a notification before the next load makes _refreshSettingButtons
    // return early.
    safetyCodeSettingButton_.reset();
    safetyCodeChangeButton_.reset();
    noteLabel_.reset();
}

void QDXSafetyCodeSettingViewController::stopObserving() {
    if (!safetyCodeSettingChangedNotificationObserver_) return;
    NSNotificationCenter::defaultCenter()->removeObserver(safetyCodeSettingChangedNotificationObserver_);
    safetyCodeSettingChangedNotificationObserver_.reset();
}

void QDXSafetyCodeSettingViewController::_refreshSettingButtons() {
    // Before loadView and after viewDidUnload the buttons are null, so this does nothing.
    if (!safetyCodeSettingButton_ || !safetyCodeChangeButton_) return;
    const bool on = QDPrefsHelper::safetyCodeEnabled();
    // Example: with the code on, the switch reads "关闭安全码" and the change button is enabled in
    // black; with it off, "启动安全码" and the change button is disabled in gray.
    safetyCodeSettingButton_->setTitleForState(on ? kSwitchOffTitle : kSwitchOnTitle, UIControlStateNormal);
    safetyCodeChangeButton_->setEnabled(on);
    safetyCodeChangeButton_->setTitleColorForState(on ? UIColor::blackColor() : UIColor::grayColor(),
                                                   UIControlStateNormal);
}

void QDXSafetyCodeSettingViewController::_setSafetyCode(const std::shared_ptr<NSObject>&) {
    // Switching off goes through step 5, which asks for the current code; switching on starts a
    // new code at step 0.
    pushEntryWithStep(QDPrefsHelper::safetyCodeEnabled() ? QDXSafetyCodeSettingInputViewController::kStepSwitchOffCode
                                                         : QDXSafetyCodeSettingInputViewController::kStepNewCode);
}

void QDXSafetyCodeSettingViewController::_modifySafetyCode(const std::shared_ptr<NSObject>&) {
    // Always starts at step 2, the current code; the change button is enabled only while the code
    // is on.
    pushEntryWithStep(QDXSafetyCodeSettingInputViewController::kStepOldCode);
}

// Nothing is pushed without a step navigation controller. The step is set before the push so the
// entry's viewDidLoad shows that step's prompt.
void QDXSafetyCodeSettingViewController::pushEntryWithStep(int32_t step) {
    auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this);
    if (!steps) return;
    auto entry = std::make_shared<QDXSafetyCodeSettingInputViewController>();
    entry->setSettingStep(step);
    steps->pushViewControllerAnimated(entry, true);
}
