/*
 * Builds a feedback form: a text view inside an input background, a submit button enabled only
 * while there is text, a tip label and a button that opens the store's review page. Each element
 * has a fixed y and an x chosen per orientation by layoutSubviews. Sending records the click,
 * hands the app version, system version and text to the lazily made model, shows a loading HUD on
 * the input and disables submit. The model's callbacks swap the HUD and re-enable submit. On
 * success, quitFeedback runs after kQuitDelay, clearing the text and popping the page.
 */
#include "QDXFeedbackViewController.h"

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDShell/SystemHelper.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDUI/Views/NSString+Additions.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDTextView.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/Device/AppStoreLinks.h"
#include "Platform/Device/DeviceFacts.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

// Registers the selector names that the buttons' target-action strings use; the names must stay in
// step with addTargetActionForControlEvents.
QD_REGISTER_CLASS(QDXFeedbackViewController, b) {
    b.selector("sendFeedback:", &QDXFeedbackViewController::sendFeedback);
    b.selector("gotoAppstore:", &QDXFeedbackViewController::gotoAppstore);
    b.selector("quitFeedback:", &QDXFeedbackViewController::quitFeedback);
    b.selector("dismissKeyboard:", &QDXFeedbackViewController::dismissKeyboard);
    b.selector("layoutSubviews", &QDXFeedbackViewController::layoutSubviews);
}

namespace {

constexpr double kFeedbackBackgroundGrey = 239.0 / 255;
constexpr double kFeedbackTextGrey = 136.0 / 255;
constexpr const char* kFeedbackTitle = "使用反馈";
constexpr CGPoint kFeedbackTitleOrigin = {24, 18};
constexpr double kFeedbackTitleFontSize = 24;
constexpr const char* kFeedbackInputBackgroundURL = "bundle://feedback_input_bg.png";
constexpr const char* kFeedbackSubmitBackgroundURL = "bundle://feedback_submit_button.png";
constexpr const char* kFeedbackStoreBackgroundURL = "bundle://feedback_appstore_button.png";
constexpr const char* kFeedbackCheckmarkURL = "bundle://hud_checkmark.png";
constexpr CGRect kFeedbackTextFrame = {{5, 5}, {686, 158}};
constexpr const char* kFeedbackPlaceholder = "用的不爽，说两句。";
constexpr double kFeedbackTextFontSize = 16;
constexpr double kFeedbackSubmitFontSize = 18;
constexpr double kFeedbackSmallFontSize = 14;
constexpr const char* kFeedbackTip = "有建议欢迎到微博上找我们聊聊，也可以";
constexpr const char* kFeedbackStoreTitle = "去App Store评分";
// y, width, height of each element, and its x in landscape and in portrait.
constexpr double kInputY = 60, kInputWidth = 696, kInputHeight = 168, kInputXLandscape = 166, kInputXPortrait = 36;
constexpr double kSubmitY = 230, kSubmitWidth = 106, kSubmitHeight = 44, kSubmitXLandscape = 756, kSubmitXPortrait = 626;
constexpr double kTipY = 246, kTipXLandscape = 166, kTipXPortrait = 36;
constexpr double kStoreY = 236, kStoreWidth = 156, kStoreHeight = 36, kStoreXLandscape = 458, kStoreXPortrait = 328;

std::shared_ptr<UIColor> feedbackGrey(double white) { return UIColor::colorWithWhiteAlpha(white, 1); }

}  // namespace

// Unregisters from the model and the text view so neither calls back into a page being destroyed.
QDXFeedbackViewController::~QDXFeedbackViewController() {
    if (feedbackModel_) feedbackModel_->removeDelegate(this);
    if (feedbackTextView_) feedbackTextView_->setDelegate(nullptr);
}

// The review page address is built from the store identifier held in the configuration under
// "shell.appStoreIdentifier".
std::string QDXFeedbackViewController::reviewURL() {
    return AppStoreLinks::reviewPageURL(Configuration::stringForKeyPath("shell.appStoreIdentifier"));
}

// The model is created on first use, and the page becomes its delegate exactly once, at creation.
const std::shared_ptr<QDFeedbackModel>& QDXFeedbackViewController::feedbackModel() {
    if (!feedbackModel_) {
        feedbackModel_ = std::make_shared<QDFeedbackModel>();
        feedbackModel_->addDelegate(std::static_pointer_cast<ModelDelegate>(self<QDXFeedbackViewController>()));
    }
    return feedbackModel_;
}

void QDXFeedbackViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(feedbackGrey(kFeedbackBackgroundGrey));

    // A clear, full-size button behind the controls: taps outside them dismiss the keyboard.
    auto backdrop = UIButton::buttonWithType(UIButtonTypeCustom);
    backdrop->setFrame(root->bounds());
    backdrop->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    backdrop->setBackgroundColor(UIColor::clearColor());
    backdrop->addTargetActionForControlEvents(this, "dismissKeyboard:", UIControlEventTouchUpInside);
    root->addSubview(backdrop);

    auto title = std::make_shared<UILabel>();
    title->setText(kFeedbackTitle);
    title->setFont(QDXStyleSheet::globalFontWithSize(kFeedbackTitleFontSize));
    title->setTextColor(feedbackGrey(kFeedbackTextGrey));
    title->setBackgroundColor(UIColor::clearColor());
    // sizeToFit sets the size; the frame then moves to the fixed origin and keeps that size.
    title->sizeToFit();
    title->setFrame(CGRectMake(kFeedbackTitleOrigin.x, kFeedbackTitleOrigin.y, title->frame().size.width,
                               title->frame().size.height));
    title->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleBottomMargin);
    root->addSubview(title);

    inputBg_ = std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kFeedbackInputBackgroundURL));
    // Starts at the landscape x; layoutSubviews moves it before the page appears.
    inputBg_->setFrame(CGRectMake(kInputXLandscape, kInputY, kInputWidth, kInputHeight));
    // Image views do not take touches by default, so this is needed for the text view inside to
    // receive them.
    inputBg_->setUserInteractionEnabled(true);
    root->addSubview(inputBg_);

    feedbackTextView_ = std::make_shared<QDTextView>();
    // The frame is relative to inputBg_ and leaves a 5-point border on each side: 686 + 10 = 696
    // wide and 158 + 10 = 168 tall.
    feedbackTextView_->setFrame(kFeedbackTextFrame);
    feedbackTextView_->setPlaceholder(kFeedbackPlaceholder);
    feedbackTextView_->setFont(QDXStyleSheet::globalFontWithSize(kFeedbackTextFontSize));
    feedbackTextView_->setBackgroundColor(UIColor::clearColor());
    // As delegate, the page gets textViewDidChange, which toggles the submit button.
    feedbackTextView_->setDelegate(std::static_pointer_cast<UITextViewDelegate>(self<QDXFeedbackViewController>()));
    inputBg_->addSubview(feedbackTextView_);

    submitButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    submitButton_->setFrame(CGRectMake(kSubmitXLandscape, kSubmitY, kSubmitWidth, kSubmitHeight));
    submitButton_->setBackgroundImageForState(URLImageResponse::cachedImageForURL(kFeedbackSubmitBackgroundURL),
                                              UIControlStateNormal);
    submitButton_->setTitleForState(kSubmitTitle, UIControlStateNormal);
    submitButton_->titleLabel()->setFont(QDXStyleSheet::globalFontWithSize(kFeedbackSubmitFontSize));
    submitButton_->addTargetActionForControlEvents(this, "sendFeedback:", UIControlEventTouchUpInside);
    // Submit starts disabled because the text view starts empty.
    setSubmitEnabled(false);
    root->addSubview(submitButton_);

    tipLabel_ = std::make_shared<UILabel>();
    tipLabel_->setText(kFeedbackTip);
    tipLabel_->setFont(QDXStyleSheet::globalFontWithSize(kFeedbackSmallFontSize));
    tipLabel_->setTextColor(feedbackGrey(kFeedbackTextGrey));
    tipLabel_->setBackgroundColor(UIColor::clearColor());
    tipLabel_->sizeToFit();
    tipLabel_->setFrame(CGRectMake(kTipXLandscape, kTipY, tipLabel_->frame().size.width, tipLabel_->frame().size.height));
    root->addSubview(tipLabel_);

    appstoreButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    appstoreButton_->setFrame(CGRectMake(kStoreXLandscape, kStoreY, kStoreWidth, kStoreHeight));
    appstoreButton_->setBackgroundImageForState(URLImageResponse::cachedImageForURL(kFeedbackStoreBackgroundURL),
                                                UIControlStateNormal);
    appstoreButton_->setTitleForState(kFeedbackStoreTitle, UIControlStateNormal);
    appstoreButton_->setTitleColorForState(feedbackGrey(kFeedbackTextGrey), UIControlStateNormal);
    appstoreButton_->titleLabel()->setFont(QDXStyleSheet::globalFontWithSize(kFeedbackSmallFontSize));
    appstoreButton_->addTargetActionForControlEvents(this, "gotoAppstore:", UIControlEventTouchUpInside);
    root->addSubview(appstoreButton_);
}

void QDXFeedbackViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    layoutSubviews();
}

void QDXFeedbackViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // Giving the text view focus on appear brings up the keyboard at once.
    if (feedbackTextView_) feedbackTextView_->becomeFirstResponder();
}

void QDXFeedbackViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                 double duration) {
    UIViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    layoutSubviews();
}

void QDXFeedbackViewController::layoutSubviews() {
    // Before the view loads the elements do not exist yet, so there is nothing to place.
    if (!isViewLoaded()) return;
    // The root's orientation decides the layout, not the orientation passed to the rotation
    // callback.
    const bool landscape = QDOrientation::rootOrientationIsLandscape();
    auto placeX = [](const std::shared_ptr<UIView>& v, double x) {
        CGRect frame = v->frame();
        frame.origin.x = x;
        v->setFrame(frame);
    };
    placeX(inputBg_, landscape ? kInputXLandscape : kInputXPortrait);
    placeX(submitButton_, landscape ? kSubmitXLandscape : kSubmitXPortrait);
    placeX(tipLabel_, landscape ? kTipXLandscape : kTipXPortrait);
    placeX(appstoreButton_, landscape ? kStoreXLandscape : kStoreXPortrait);
}

void QDXFeedbackViewController::sendFeedback(const std::shared_ptr<NSObject>&) {
    QDXPage::ctrlClickedOnPage(kSendControl, Value(self()));
    // Without a text view, empty text is sent.
    const std::string text = feedbackTextView_ ? feedbackTextView_->text() : std::string();
    feedbackModel()->sendFeedback(
        QDFeedbackModel::feedbackContent(SystemHelper::appVersion(), DeviceFacts::systemVersion(), text));
    QDProgressHUDHelper::sharedHUDHelper()->showLoadingInViewWithText(inputBg_, kSendingText);
    // Submit stays disabled until the model reports, which blocks a second send.
    setSubmitEnabled(false);
}

void QDXFeedbackViewController::gotoAppstore(const std::shared_ptr<NSObject>&) { URLOpener::openURL(reviewURL()); }

// Clearing the text and the keyboard first means a reused page opens empty.
void QDXFeedbackViewController::quitFeedback(const std::shared_ptr<NSObject>&) {
    if (feedbackTextView_) {
        feedbackTextView_->setText("");
        feedbackTextView_->resignFirstResponder();
    }
    if (submitButton_) setSubmitEnabled(false);  // nothing left to send
    // Pops with a fade only when the page sits in a QD navigation controller.
    if (auto navigation = UIViewControllerQDNavigationController::qdNavigationController(*this))
        navigation->popViewControllerWithTransitionStyle(QDTransitionStyleFade);
}

void QDXFeedbackViewController::dismissKeyboard(const std::shared_ptr<NSObject>&) {
    if (feedbackTextView_) feedbackTextView_->resignFirstResponder();
}

// Callbacks from any other model are ignored.
void QDXFeedbackViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    if (model != feedbackModel_) return;
    QDProgressHUDHelper::sharedHUDHelper()->hideWithImageTextAfterDelay(
        URLImageResponse::cachedImageForURL(kFeedbackCheckmarkURL), kSuccessText, kResultHUDDelay);
    // Submit comes back during the delay before quitting, with the sent text still in the view.
    setSubmitEnabled(true);
    dismissKeyboard(nullptr);
    // The delayed quit holds the page weakly; a page released before the delay ends is not quit.
    NSRunLoop::mainRunLoop()->performBlockAfterDelay(kQuitDelay, [weak = weakSelf<QDXFeedbackViewController>()] {
        if (auto self = weak.lock()) self->quitFeedback(nullptr);
    });
}

void QDXFeedbackViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                          const std::shared_ptr<NSError>&) {
    // Only the HUD text and submit are restored; the text stays so the user can send again.
    if (model != feedbackModel_) return;
    QDProgressHUDHelper::sharedHUDHelper()->hideWithTextAfterDelay(kFailureText, kResultHUDDelay);
    setSubmitEnabled(true);
    dismissKeyboard(nullptr);
}

void QDXFeedbackViewController::textViewDidChange(UITextView* textView) {
    // Submit is enabled exactly when the text is not empty by NSStringAdditions::isEmpty.
    if (textView && submitButton_) setSubmitEnabled(!NSStringAdditions::isEmpty(textView->text()));
}

// A disabled button is also faded to kDisabledSubmitAlpha. The guard covers calls made before
// viewDidLoad creates the button.
void QDXFeedbackViewController::setSubmitEnabled(bool enabled) {
    if (!submitButton_) return;
    submitButton_->setEnabled(enabled);
    submitButton_->setAlpha(enabled ? 1 : kDisabledSubmitAlpha);
}
