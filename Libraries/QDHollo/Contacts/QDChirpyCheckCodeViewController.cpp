/*
 * A modal security check for the messaging login. It shows a prompt, the check-code image loaded
 * from the given URL and a text field, stacked in a centred column 280 points wide. Finish posts
 * the typed code together with the image URL, Cancel posts the give-up notification, and both
 * dismiss the screen. The Finish button is enabled only while the field holds text, and this is
 * rechecked on every edit.
 */
#include "Libraries/QDHollo/Contacts/QDChirpyCheckCodeViewController.h"

#include <cmath>

#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"

QD_REGISTER_CLASS(QDChirpyCheckCodeViewController, b) {
    b.initializer("initWithCheckCodeURL:", &QDChirpyCheckCodeViewController::initWithCheckCodeURL);
    b.readonlyProperty("checkCodeURL", &QDChirpyCheckCodeViewController::checkCodeURL);
    b.selector("finishButtonAction:", &QDChirpyCheckCodeViewController::finishButtonAction);
    b.selector("cancelButtonAction:", &QDChirpyCheckCodeViewController::cancelButtonAction);
}

namespace {

constexpr const char* kCheckCodeScreenTitle = "安全验证";
constexpr const char* kCheckCodeCancelTitle = "取消";
constexpr const char* kCheckCodeFinishTitle = "完成";
constexpr const char* kCheckCodePrompt = "发现您的帐号异常，请输入图中字符点击完成，进行验证。";
// Grey levels are given as fractions of 255.
constexpr double kCheckCodeBackgroundWhite = 238.0 / 255.0;
constexpr double kCheckCodePromptWhite = 153.0 / 255.0;
constexpr double kCheckCodePromptFontSize = 18;
constexpr double kCheckCodeFieldFontSize = 22;
constexpr double kCheckCodeColumnWidth = 280;
constexpr double kCheckCodePromptTop = 20;
constexpr double kCheckCodeImageGap = 15;
constexpr double kCheckCodeImageWidth = 100;
constexpr double kCheckCodeImageHeight = 30;
constexpr double kCheckCodeFieldGap = 10;
constexpr double kCheckCodeFieldHeight = 36;

}  // namespace

QDChirpyCheckCodeViewController::QDChirpyCheckCodeViewController(std::string checkCodeURL)
    : checkCodeURL_(std::move(checkCodeURL)) {}

std::shared_ptr<QDChirpyCheckCodeViewController> QDChirpyCheckCodeViewController::initWithCheckCodeURL(
    const std::string& checkCodeURL) {
    return std::make_shared<QDChirpyCheckCodeViewController>(checkCodeURL);
}

void QDChirpyCheckCodeViewController::loadView() {
    // The root view starts at a fixed 540 by 620 and resizes with its container. The layout reads
    // the width it ends up with.
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 540, 620));
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->setBackgroundColor(UIColor::colorWithWhiteAlpha(kCheckCodeBackgroundWhite, 1));
    setView(root);
}

void QDChirpyCheckCodeViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle(kCheckCodeScreenTitle);
    // The buttons name their actions by selector text, which resolves through the selectors
    // registered for this class.
    cancelButtonItem_ = std::make_shared<UIBarButtonItem>(kCheckCodeCancelTitle, UIBarButtonItemStyleBordered, this,
                                                          "cancelButtonAction:");
    finishButtonItem_ = std::make_shared<UIBarButtonItem>(kCheckCodeFinishTitle, UIBarButtonItemStyleDone, this,
                                                          "finishButtonAction:");
    navigationItem()->setLeftBarButtonItem(cancelButtonItem_);
    navigationItem()->setRightBarButtonItem(finishButtonItem_);

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setText(kCheckCodePrompt);
    titleLabel_->setFont(UIFont::systemFontOfSize(kCheckCodePromptFontSize));
    titleLabel_->setTextColor(UIColor::colorWithWhiteAlpha(kCheckCodePromptWhite, 1));
    titleLabel_->setTextAlignment(UITextAlignmentCenter);
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    view()->addSubview(titleLabel_);

    // The image view and the field start with zero frames. layoutCheckCodeViews places them once
    // the label exists.
    checkCodeImageView_ = std::make_shared<RemoteImageView>(CGRectZero);
    checkCodeImageView_->setUrlPath(checkCodeURL_);
    view()->addSubview(checkCodeImageView_);

    checkCodeTextField_ = std::make_shared<UITextField>(CGRectZero);
    checkCodeTextField_->setBorderStyle(UITextBorderStyleRoundedRect);
    checkCodeTextField_->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
    checkCodeTextField_->setFont(UIFont::boldSystemFontOfSize(kCheckCodeFieldFontSize));
    checkCodeTextField_->setDelegate(this);
    view()->addSubview(checkCodeTextField_);

    // Flexible side margins keep the column centred when the width changes between layouts.
    for (const auto& v : {std::static_pointer_cast<UIView>(titleLabel_),
                          std::static_pointer_cast<UIView>(checkCodeImageView_),
                          std::static_pointer_cast<UIView>(checkCodeTextField_)}) {
        v->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
    }
    layoutCheckCodeViews();
}

// For a width of 540, left is 270 - 140 = 130, and the image x is 270 - 50 = 220. The prompt is
// two font lines high. The image top is 20 plus the prompt height plus 15, and the field sits 10
// below the image's bottom (image top + 30).
void QDChirpyCheckCodeViewController::layoutCheckCodeViews() {
    const double width = view()->bounds().size.width;
    const double left = width / 2 - kCheckCodeColumnWidth / 2;
    const double promptHeight = 2 * titleLabel_->font()->lineHeight();
    titleLabel_->setFrame(CGRectMake(left, kCheckCodePromptTop, kCheckCodeColumnWidth, promptHeight));
    const double imageTop = CGRectGetMaxY(titleLabel_->frame()) + kCheckCodeImageGap;
    checkCodeImageView_->setFrame(
        CGRectMake(width / 2 - kCheckCodeImageWidth / 2, imageTop, kCheckCodeImageWidth, kCheckCodeImageHeight));
    checkCodeTextField_->setFrame(CGRectMake(left, CGRectGetMaxY(checkCodeImageView_->frame()) + kCheckCodeFieldGap,
                                             kCheckCodeColumnWidth, kCheckCodeFieldHeight));
}

// The layout runs again because the bounds on appearance can differ from those at load.
void QDChirpyCheckCodeViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    layoutCheckCodeViews();
}

// Focus goes to the field. Finish is enabled from the current text, so an empty field leaves it
// disabled.
void QDChirpyCheckCodeViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    checkCodeTextField_->becomeFirstResponder();
    finishButtonItem_->setEnabled(!checkCodeTextField_->text().empty());
}

// The length after the edit is the current length, minus the replaced range clamped to that
// length, plus the replacement. With "ab", deleting one character gives 2 - 1 + 0 = 1, so Finish
// stays enabled. With "a", the same edit gives 0 and disables it. Every edit is allowed.
bool QDChirpyCheckCodeViewController::textFieldShouldChangeCharactersInRangeReplacementString(
    UITextField* textField, NSRange range, const std::string& replacement) {
    const size_t length = NSString::length(textField->text());
    const size_t removed = std::min<size_t>(range.length, length);
    finishButtonItem_->setEnabled(length - removed + NSString::length(replacement) > 0);
    return true;
}

// An empty code is ignored even if the button was pressed. The notification's object is a
// dictionary holding the code and the image URL under the two query keys.
void QDChirpyCheckCodeViewController::finishButtonAction(const std::shared_ptr<NSObject>&) {
    const std::string code = checkCodeTextField_ ? checkCodeTextField_->text() : std::string();
    if (code.empty()) return;
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(
        NOTIFICATION_HOLLO_DID_FINISH_LOGIN_CHECK_AUTH_CODE,
        Value::dictionary({{kQueryKeyAuthCode, Value(code)}, {kQueryKeyAuthCodeUrl, Value(checkCodeURL_)}}));
    dismissModalViewControllerAnimated(true);
}

// Giving up posts the notification with no object and closes the screen the same way Finish does.
void QDChirpyCheckCodeViewController::cancelButtonAction(const std::shared_ptr<NSObject>&) {
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN_CHECK_AUTH_CODE);
    dismissModalViewControllerAnimated(true);
}
