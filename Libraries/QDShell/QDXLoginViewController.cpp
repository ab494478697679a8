/*
 * Drives the login screen: loadView builds the root with a close button and two site links and
 * shows the login panel, and a failure that asks for a check code swaps in the check-code panel.
 * loginAction checks the fields, shows the shared HUD and sends the user name, password and code
 * through a QDLoginModel that is created on first use and reports back to this controller. On
 * success it waits kSuccessDelay, saves the credentials, updates the messaging user and the stored
 * nick, then dismisses through the toolbar container before the completion and the notification
 * run. Panels are built once and kept until viewDidUnload drops them.
 */
#include "QDXLoginViewController.h"

#include <cmath>

#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/AESCrypto.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDTextField.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUtility/QDUserHelper.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/TableFramework/Controllers/UIViewControllerAdditions.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

// Registers the initializer, the completion property and the action selectors by name, so the
// target-action strings used below resolve to these methods.
QD_REGISTER_CLASS(QDXLoginViewController, b) {
    b.initializer("initWithLoginCompletion:", &QDXLoginViewController::initWithLoginCompletion);
    b.property("loginCompletion", &QDXLoginViewController::loginCompletion, &QDXLoginViewController::setLoginCompletion);
    b.selector("loginAction:", &QDXLoginViewController::loginAction);
    b.selector("dismissAction:", &QDXLoginViewController::dismissAction);
    b.selector("clearUsernameField:", &QDXLoginViewController::clearUsernameField);
    b.selector("forgetPasswordAction:", &QDXLoginViewController::forgetPasswordAction);
    b.selector("registerAction:", &QDXLoginViewController::registerAction);
    b.selector("dismissWithCompletion:", &QDXLoginViewController::dismissWithCompletion);
}

namespace {

constexpr const char* kLoginScreenTitle = "登陆界面";
constexpr const char* kLoginHUDText = "登录中...";
constexpr const char* kEmptyUsernameText = "帐号不能为空";
constexpr const char* kEmptyPasswordText = "密码不能为空";
constexpr const char* kEmptyCheckCodeText = "验证码不能为空";
constexpr const char* kLoginFailedText = "登录失败";
constexpr const char* kNetworkFailedText = "网络连接失败,请检查您的网络是否连接";
constexpr const char* kTimeoutText = "网络连接超时";

constexpr const char* kCloseImage = "login_close.png";
constexpr const char* kFieldBackgroundURL = "bundle://login_field_background.png";
constexpr const char* kCheckCodeFieldBackgroundURL = "bundle://login_checkcode_field_background.png";
constexpr const char* kButtonBackgroundURL = "bundle://login_button_background.png";
constexpr const char* kFieldClearImage = "login_field_clear.png";

constexpr CGRect kCloseButtonFrame{{19, 19}, {40, 40}};
constexpr double kForgetPasswordRightInset = 156, kForgetPasswordWidth = 90;
constexpr double kRegisterWidth = 60, kLinkHeight = 60;
constexpr double kLinkFontSize = 18;
constexpr double kGrey102 = 102.0 / 255.0;

constexpr CGSize kLoginPanelSize{600, 50};
constexpr CGPoint kFieldBackgroundOrigin{2, 3};
constexpr CGRect kUsernameFieldFrame{{12, 10}, {190, 22}};
constexpr CGRect kPasswordFieldFrame{{246, 10}, {210, 22}};
constexpr CGRect kUsernameClearFrame{{206, 15}, {18, 18}};
constexpr CGRect kLoginButtonFrame{{478, 3}, {110, 43}};
constexpr double kLoginFieldFontSize = 18;
constexpr double kBannerGap = 13;
constexpr CGSize kLoginBannerSize{400, 30};

constexpr CGSize kCheckCodePanelSize{360, 50};
constexpr CGRect kCheckCodePictureFrame{{2, 2}, {114, 44}};
constexpr CGPoint kCheckCodeFieldBackgroundOrigin{128, 3};
constexpr CGRect kCheckCodeFieldFrame{{12, 10}, {86, 24}};
constexpr CGRect kConfirmButtonFrame{{248, 3}, {110, 43}};
constexpr double kCheckCodeFontSize = 20;
constexpr CGSize kCheckCodeBannerSize{300, 30};

constexpr const char* kLoginButtonTitle = "登    录";
constexpr const char* kConfirmButtonTitle = "确    定";

std::shared_ptr<UIFont> loginFont(double size) { return QDXStyleSheet::globalFontWithSize(size); }
std::shared_ptr<UIColor> loginGrey102() { return UIColor::colorWithWhiteAlpha(kGrey102, 1); }

// A panel of the size centred in the view (the floored halves of its width and height),
// with flexible margins.
std::shared_ptr<UIView> centredLoginPanel(const CGRect& bounds, CGSize size) {
    // For bounds of 1024 by 188 and the 600 by 50 login panel, cx is 512 and cy is 94, which gives
    // an origin of 212, 69. Flooring keeps an odd width such as 1023 from putting the centre on a
    // half point.
    double cx = std::floor(bounds.size.width / 2), cy = std::floor(bounds.size.height / 2);
    auto panel = std::make_shared<UIView>(CGRectMake(cx - size.width / 2, cy - size.height / 2, size.width, size.height));
    // Flexible margins on all four sides keep the panel centred when the root resizes, because
    // only the margins stretch.
    panel->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                               UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    return panel;
}

// Puts one panel on screen in place of the other; a field of the panel that goes stops editing.
void swapLoginPanels(UIView& root, const std::shared_ptr<UIView>& shown, const std::shared_ptr<UIView>& gone) {
    // A panel that is not yet built or already off screen is skipped. endEditing first dismisses
    // the keyboard of any field that is about to leave the hierarchy.
    if (gone && gone->superview()) {
        gone->endEditing(true);
        gone->removeFromSuperview();
    }
    root.addSubview(shown);
}

// An image view of the picture at its own size, at the origin.
std::shared_ptr<UIImageView> loginBackgroundImageView(const char* url, CGPoint origin) {
    // When no image comes back, the frame has zero size and the fields added inside it sit in an
    // empty box.
    auto image = URLImageResponse::cachedImageForURL(url);
    auto view = std::make_shared<UIImageView>(image);
    CGSize size = image ? image->size() : CGSizeZero;
    view->setFrame(CGRectMake(origin.x, origin.y, size.width, size.height));
    // Image views ignore touches by default, which would also block the text fields added inside
    // this one. Enabling interaction lets those fields be tapped.
    view->setUserInteractionEnabled(true);
    return view;
}

// A field that is not built yet counts as empty, so validation never dereferences a null field.
bool isEmptyText(const std::shared_ptr<QDTextField>& field) { return !field || field->text().empty(); }

}  // namespace

// The cipher is made here and not in loadView, because the remembered password is decrypted when
// the login panel is built and encrypted again after a successful login.
QDXLoginViewController::QDXLoginViewController() : aesCrypto_(std::make_shared<AESCrypto>()) {
    setTitle(kLoginScreenTitle);
}

QDXLoginViewController::~QDXLoginViewController() {
    // Clears the model's delegate pointer, so a model kept alive elsewhere does not call back into
    // this destroyed controller.
    if (loginModel_) loginModel_->setDelegate(nullptr);
}

std::shared_ptr<QDXLoginViewController> QDXLoginViewController::initWithLoginCompletion(LoginCompletion completion) {
    auto controller = std::make_shared<QDXLoginViewController>();
    controller->setLoginCompletion(std::move(completion));
    return controller;
}

// ---------------------------------------------------------------- views

void QDXLoginViewController::loadView() {
    // The root takes the size of the application frame. Its width is read after setView and used
    // to place the two links from the right edge.
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, UIScreen::mainScreen()->applicationFrame().size.width,
                                                    UIScreen::mainScreen()->applicationFrame().size.height));
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view->setBackgroundColor(QDXStyleSheet::globalColor("loginBackgroundColor"));
    setView(view);
    double width = view->bounds().size.width;

    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setFrame(kCloseButtonFrame);
    closeButton_->setImageForState(UIImage::imageNamed(kCloseImage), UIControlStateNormal);
    closeButton_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleBottomMargin);
    closeButton_->addTargetActionForControlEvents(this, "dismissAction:", UIControlEventTouchUpInside);
    view->addSubview(closeButton_);

    // Builds the login panel so that it is the first one shown; the check-code panel waits until
    // the server asks for a code.
    _setupLoginControlContainer();

    // The lambda captures view by reference and is only called inside loadView, while view is
    // alive.
    auto link = [&](const CGRect& frame, const std::string& title, const std::string& action) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(frame);
        button->setTitleForState(title, UIControlStateNormal);
        button->setTitleColorForState(loginGrey102(), UIControlStateNormal);
        button->titleLabel()->setFont(loginFont(kLinkFontSize));
        button->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleBottomMargin);
        button->addTargetActionForControlEvents(this, action, UIControlEventTouchUpInside);
        view->addSubview(button);
        return button;
    };
    // For a width of 1024, the forget-password link spans x 868 to 958 and the register link spans
    // 964 to 1024. Flexible left and bottom margins keep both pinned to the top right.
    forgetPasswordButton_ = link(CGRectMake(width - kForgetPasswordRightInset, 0, kForgetPasswordWidth, kLinkHeight),
                                 "忘记密码?", "forgetPasswordAction:");
    registerButton_ = link(CGRectMake(width - kRegisterWidth, 0, kRegisterWidth, kLinkHeight), "注册", "registerAction:");
}

void QDXLoginViewController::viewWillDisappear(bool animated) {
    QDModelViewController::viewWillDisappear(animated);
    // The isViewLoaded guard avoids creating the view just to end editing; ending editing hides
    // the keyboard as the panel leaves.
    if (isViewLoaded()) view()->endEditing(true);
}

void QDXLoginViewController::viewDidUnload() {
    // Dropping every view reference makes the two setup methods rebuild their panels on the next
    // loadView, because each one builds only when its container is null. The model, the cipher and
    // the completion are kept.
    loginInputControlContainer_.reset();
    usernameField_.reset();
    usernameClearButton_.reset();
    passwordField_.reset();
    loginButton_.reset();
    loginErrorView_.reset();
    checkCodeInputControlContainer_.reset();
    checkCodeImageView_.reset();
    checkCodeField_.reset();
    checkCodeConfirmButton_.reset();
    checkCodeErrorView_.reset();
    closeButton_.reset();
    forgetPasswordButton_.reset();
    registerButton_.reset();
}

std::shared_ptr<QDTextField> QDXLoginViewController::makeLoginField(const CGRect& frame, const std::string& placeholder,
                                                                    double fontSize) {
    auto field = std::make_shared<QDTextField>(frame);
    field->setTextColor(UIColor::whiteColor());
    field->setPlaceholder(placeholder);
    field->setPlaceholderColor(loginGrey102());
    field->setFont(loginFont(fontSize));
    field->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
    // The controller is the delegate of every field. Return in any field therefore submits through
    // textFieldShouldReturn, and the clear button follows the editing of the user-name field.
    field->setDelegate(this);
    return field;
}

std::shared_ptr<UIButton> QDXLoginViewController::makePanelButton(const CGRect& frame, const std::string& title,
                                                                  const std::string& action) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setBackgroundImageForState(URLImageResponse::cachedImageForURL(kButtonBackgroundURL), UIControlStateNormal);
    button->setTitleForState(title, UIControlStateNormal);
    button->titleLabel()->setFont(loginFont(kLoginFieldFontSize));
    button->addTargetActionForControlEvents(this, action, UIControlEventTouchUpInside);
    return button;
}

void QDXLoginViewController::_setupLoginControlContainer() {
    auto root = view();
    // The panel is built only once; later calls just swap panels, so typed text stays across
    // swaps.
    if (!loginInputControlContainer_) {
        auto panel = centredLoginPanel(root->bounds(), kLoginPanelSize);
        auto background = loginBackgroundImageView(kFieldBackgroundURL, kFieldBackgroundOrigin);
        panel->addSubview(background);

        usernameField_ = makeLoginField(kUsernameFieldFrame, "用户名", kLoginFieldFontSize);
        background->addSubview(usernameField_);
        passwordField_ = makeLoginField(kPasswordFieldFrame, "用户密码", kLoginFieldFontSize);
        passwordField_->setSecureTextEntry(true);
        background->addSubview(passwordField_);

        usernameClearButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        usernameClearButton_->setFrame(kUsernameClearFrame);
        usernameClearButton_->setImageForState(UIImage::imageNamed(kFieldClearImage), UIControlStateNormal);
        // Hidden until the user-name field starts editing; see textFieldDidBeginEditing.
        usernameClearButton_->setHidden(true);
        usernameClearButton_->addTargetActionForControlEvents(this, "clearUsernameField:", UIControlEventTouchUpInside);
        panel->addSubview(usernameClearButton_);

        loginButton_ = makePanelButton(kLoginButtonFrame, kLoginButtonTitle, "loginAction:");
        panel->addSubview(loginButton_);

        // The banner sits 13 points below the field background, inside the panel's x range.
        CGRect bannerFrame = CGRectMake(2, background->frame().size.height + kBannerGap, kLoginBannerSize.width,
                                        kLoginBannerSize.height);
        loginErrorView_ = std::make_shared<QDUserPromptView>(bannerFrame);
        loginErrorView_->setFrame(bannerFrame);
        panel->addSubview(loginErrorView_);

        auto defaults = NSUserDefaults::standardUserDefaults();
        // Fills the user-name field from the last successful login; with no stored name the field
        // stays empty.
        usernameField_->setText(defaults->stringForKey(kUsernameDefaultsKey).value_or(""));
        Value stored = defaults->dataForKey(kPasswordDefaultsKey);
            // Only non-empty stored data is decrypted, and a failed decryption leaves the password
            // field empty.
            if (stored.isData() && !stored.dataPtr()->empty())
            if (auto password = aesCrypto_->decryptText(*stored.dataPtr())) passwordField_->setText(*password);
        loginInputControlContainer_ = panel;
    }
    // Removes the check-code panel if it is on screen. On the first call it is null, so nothing is
    // removed.
    swapLoginPanels(*root, loginInputControlContainer_, checkCodeInputControlContainer_);
}

void QDXLoginViewController::_setupCheckCodeControlContainer() {
    auto root = view();
    if (!checkCodeInputControlContainer_) {
        auto panel = centredLoginPanel(root->bounds(), kCheckCodePanelSize);
        // The picture is loaded from a URL later, in loginFailedWithErrorCodeMessage; the white
        // background shows until it arrives.
        checkCodeImageView_ = std::make_shared<RemoteImageView>(kCheckCodePictureFrame);
        checkCodeImageView_->setBackgroundColor(UIColor::whiteColor());
        panel->addSubview(checkCodeImageView_);

        auto background = loginBackgroundImageView(kCheckCodeFieldBackgroundURL, kCheckCodeFieldBackgroundOrigin);
        panel->addSubview(background);
        checkCodeField_ = makeLoginField(kCheckCodeFieldFrame, "验证码", kCheckCodeFontSize);
        background->addSubview(checkCodeField_);

        // The confirm button sends the same loginAction as the login button. That action reads the
        // user name and password from the login panel's fields, which survive the swap.
        checkCodeConfirmButton_ = makePanelButton(kConfirmButtonFrame, kConfirmButtonTitle, "loginAction:");
        panel->addSubview(checkCodeConfirmButton_);

        // The banner is placed 13 points below the 44-point picture, at y 57, which is below the
        // panel's 50-point height.
        CGRect bannerFrame = CGRectMake(2, kCheckCodePictureFrame.size.height + kBannerGap, kCheckCodeBannerSize.width,
                                        kCheckCodeBannerSize.height);
        checkCodeErrorView_ = std::make_shared<QDUserPromptView>(bannerFrame);
        checkCodeErrorView_->setFrame(bannerFrame);
        panel->addSubview(checkCodeErrorView_);
        checkCodeInputControlContainer_ = panel;
    }
    swapLoginPanels(*root, checkCodeInputControlContainer_, loginInputControlContainer_);
}

bool QDXLoginViewController::isShowingCheckCodePanel() const {
    // The check-code panel counts as shown only while it has a superview; swapLoginPanels removes
    // it when the login panel returns.
    return checkCodeInputControlContainer_ && checkCodeInputControlContainer_->superview() != nullptr;
}

// ---------------------------------------------------------------- actions

void QDXLoginViewController::loginAction(const std::shared_ptr<NSObject>&) {
    // Without a view there are no fields or banners, so nothing is sent.
    if (!isViewLoaded()) return;
    // The checks run in order: user name, password, then code. The first empty one sets its banner
    // and stops the login. The code check applies only while its panel is on screen, and the
    // user-name and password messages go to the login panel's banner.
    if (isEmptyText(usernameField_)) {
        loginErrorView_->setPromptViewString(std::string(kEmptyUsernameText));
        return;
    }
    if (isEmptyText(passwordField_)) {
        loginErrorView_->setPromptViewString(std::string(kEmptyPasswordText));
        return;
    }
    if (isShowingCheckCodePanel() && isEmptyText(checkCodeField_)) {
        checkCodeErrorView_->setPromptViewString(std::string(kEmptyCheckCodeText));
        return;
    }
    // The HUD stays up until a delegate callback hides it after kHUDHideDelay.
    QDProgressHUDHelper::sharedHUDHelper()->showLoadingInWindowOfScreenWithText(*this, kLoginHUDText);

    // The model is created on first use and reused for later attempts, with this controller as its
    // delegate.
    if (!loginModel_) {
        loginModel_ = std::make_shared<QDLoginModel>();
        loginModel_->setDelegate(this);
    }
    loginModel_->setUsername(usernameField_->text());
    loginModel_->setPassword(passwordField_->text());
    // Once the check-code panel has been built, its field's text is sent even after a swap back to
    // the login panel; before that, no code is sent.
    loginModel_->setCheckCode(checkCodeField_ ? std::optional<std::string>(checkCodeField_->text()) : std::nullopt);
    loginModel_->login();
}

void QDXLoginViewController::dismissAction(const std::shared_ptr<NSObject>&) {
    // Passes an empty completion, so closing calls no login completion and posts nothing.
    dismissWithCompletion([] {});
}

void QDXLoginViewController::clearUsernameField(const std::shared_ptr<NSObject>&) {
    if (usernameField_) usernameField_->setText("");
}

void QDXLoginViewController::forgetPasswordAction(const std::shared_ptr<NSObject>&) {
    URLOpener::openURL(Configuration::stringForKeyPath(kAccountSecurityBaseURLKey) + kForgetPasswordPath);
}

void QDXLoginViewController::registerAction(const std::shared_ptr<NSObject>&) {
    URLOpener::openURL(Configuration::stringForKeyPath(kMemberBaseURLKey) + kRegisterPath);
}

void QDXLoginViewController::dismissWithCompletion(std::function<void()> completion) {
    // The container found by UIViewControllerAdditions must be a toolbar container. With any other
    // container, or none, the panel stays up and the completion never runs.
    auto toolbar = std::dynamic_pointer_cast<QDToolbarController>(UIViewControllerAdditions::superController(*this));
    if (!toolbar) return;
    toolbar->dismissEmbedModalViewControllerAnimatedCompletion(true, std::move(completion));
}

// ---------------------------------------------------------------- login model

void QDXLoginViewController::loginFailedWithErrorCodeMessage(int32_t code, const std::optional<std::string>& message) {
    // The HUD is hidden before the view check, so it is taken down even when the view is unloaded.
    QDProgressHUDHelper::sharedHUDHelper()->hideAfterDelay(kHUDHideDelay);
    if (!isViewLoaded()) return;
    // Both banners are cleared first, so only the new message shows.
    if (loginErrorView_) loginErrorView_->setPromptViewString(std::nullopt);
    if (checkCodeErrorView_) checkCodeErrorView_->setPromptViewString(std::nullopt);
    std::string text;
    switch (code) {
        // When the server asks for a check code, the check-code panel replaces the login panel and
        // the picture is fetched from the model's URL, or an empty path when there is none. A
        // non-empty message shows in that panel's banner.
        case QDLoginErrorCodeNeedCheckCode:
            _setupCheckCodeControlContainer();
            checkCodeImageView_->setUrlPath(loginModel_ ? loginModel_->checkCodeURLString().value_or("") : "");
            if (message && !message->empty()) checkCodeErrorView_->setPromptViewString(*message);
            return;
        // An empty or missing server message falls back to kLoginFailedText.
        case QDLoginErrorCodeOther: text = message && !message->empty() ? *message : kLoginFailedText; break;
        case QDLoginErrorCodeNetwork: text = kNetworkFailedText; break;
        case QDLoginErrorCodeTimeout: text = kTimeoutText; break;
        // Unknown codes leave both banners cleared and the current panel in place.
        default: return;
    }
    // Network, timeout and other failures bring back the login panel, even from the check-code
    // panel, before the text is shown.
    _setupLoginControlContainer();
    loginErrorView_->setPromptViewString(text);
}

void QDXLoginViewController::loginDidSucceed() {
    // Only a weak reference is held, so a controller released during the half-second wait skips
    // the rest of the login.
    NSRunLoop::mainRunLoop()->performBlockAfterDelay(kSuccessDelay, [weak = weakSelf<QDXLoginViewController>()] {
        if (auto self = weak.lock()) self->finishLogin();
    });
}

void QDXLoginViewController::finishLogin() {
    // The HUD is hidden here, after the wait, so it stays up through the whole success path.
    QDProgressHUDHelper::sharedHUDHelper()->hideAfterDelay(kHUDHideDelay);

    auto defaults = NSUserDefaults::standardUserDefaults();
    std::string username = usernameField_ ? usernameField_->text() : std::string();
    std::string password = passwordField_ ? passwordField_->text() : std::string();
    // Credentials are saved only on success. The password is written only when encryption gives a
    // result; otherwise the previously stored value remains.
    defaults->setObjectForKey(Value(username), kUsernameDefaultsKey);
    if (auto encrypted = aesCrypto_->encryptText(password)) defaults->setObjectForKey(Value(*encrypted), kPasswordDefaultsKey);
    defaults->synchronize();

    std::string nick = VOX::userNick();
    // The messaging user class is looked up by name. If it is absent, or it has no current user,
    // this step is skipped.
    if (Class messagingUser = NSClassFromString(kMessagingUserClassName)) {
        if (auto user = performClassSelector(messagingUser, "currentUser").object()) {
            user->setValueForKey(Value(nick), "originalUserId");
            user->setValueForKey(Value(kMessagingIdPrefix + nick), "holloUserId");
            auto stored = QDSDKStoredPassword();
            // A missing stored password is written as an empty value rather than left unchanged.
            user->setValueForKey(stored ? Value(*stored) : Value(), "password");
        }
    }

    Dictionary userInfo;
    // The helper's nick is read before it is replaced, so the old and new users can be compared.
    std::string oldNick = QDUserHelper::userNick();
    if (!oldNick.empty()) userInfo.set("oldUserNick", Value(oldNick));
    if (!nick.empty()) {
        userInfo.set("userNick", Value(nick));
        QDUserHelper::setUserNick(nick);
    }
    // With an empty old nick and a new nick a, sameUser is true. With old nick a and new nick b it
    // is false: the completion is skipped, but the notification still carries both nicks.
    bool sameUser = oldNick.empty() || oldNick == nick;
    // The completion is copied into the closure, so both it and the notification run from the
    // dismissal's completion. Neither runs when dismissWithCompletion finds no toolbar container.
    dismissWithCompletion([completion = loginCompletion_, sameUser, info = Value(std::move(userInfo))] {
        if (sameUser && completion) completion(true);
        NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(kDidLoginNotification, Value(), info);
    });
}

// ---------------------------------------------------------------- text fields

bool QDXLoginViewController::textFieldShouldReturn(UITextField* textField) {
    // Return in any field, including the check-code field, submits. Returning false means the
    // field does no default return handling.
    if (textField) textField->resignFirstResponder();
    loginAction(nullptr);
    return false;
}

void QDXLoginViewController::textFieldDidBeginEditing(UITextField* textField) {
    // Only the user-name field toggles the clear button: it shows while that field is being edited
    // and hides once editing ends.
    if (usernameField_ && textField == usernameField_.get()) usernameClearButton_->setHidden(false);
}

void QDXLoginViewController::textFieldDidEndEditing(UITextField* textField) {
    if (usernameField_ && textField == usernameField_.get()) usernameClearButton_->setHidden(true);
}
