// The login panel the login gate presents, 188 points high, inside the main screen's
// toolbar container. It shows one of two panels at a time: the login panel (user name,
// password, login button) or, once the server asks for one, the check-code panel
// (picture, code, confirm button); each has a prompt banner below it.
//
//   auto login = QDXLoginViewController::initWithLoginCompletion([](bool) { ... });
//   toolbar->presentEmbedModalViewControllerWithHeightAnimated(login, 188, true);
//
// The last user name and, encrypted (AESCrypto), its password are remembered in the
// user defaults ("kusername", "kpassword") and fill the fields. A login goes through
// QDLoginModel with the shared HUD "登录中..." in the window; failures show in the
// banners. After a successful login, 0.5 s later on the run loop, the credentials are
// stored, the messaging user ("QDHolloUser", reached by name) gets the nick and the
// stored password, the panel dismisses itself and then calls the completion with YES
// (only when no other user was logged in before) and posts
// "QDXUserDidLoginNotification" with "oldUserNick" and "userNick". Closing the panel
// calls and posts nothing. The password is never logged nor shown in the HUD or the
// banners. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDShell/QDLoginModel.h"
#include "Libraries/QDUI/Controllers/QDModelViewController.h"
#include "Platform/UIKit/UITextField.h"

class AESCrypto;
class QDTextField;
class QDUserPromptView;
class RemoteImageView;
class UIButton;
class UIImageView;
class UIView;

class QDXLoginViewController : public QDModelViewController, public QDLoginModelDelegate, public UITextFieldDelegate {
    QD_CLASS(QDXLoginViewController, QDModelViewController)
public:
    using LoginCompletion = std::function<void(bool)>;

    static constexpr const char* kDidLoginNotification = "QDXUserDidLoginNotification";
    static constexpr const char* kUsernameDefaultsKey = "kusername";
    static constexpr const char* kPasswordDefaultsKey = "kpassword";
    // The site pages of the two links: configured hosts with their scheme, and the paths.
    static constexpr const char* kAccountSecurityBaseURLKey = "hosts.accountSecurityBaseURL";
    static constexpr const char* kMemberBaseURLKey = "hosts.memberBaseURL";
    static constexpr const char* kForgetPasswordPath = "/account/forget_passwd.htm";
    static constexpr const char* kRegisterPath = "/member/new_register.jhtml?from=&ex_info=&ex_sign=";
    // The class of the messaging user, reached by name.
    static constexpr const char* kMessagingUserClassName = "QDHolloUser";
    static constexpr const char* kMessagingIdPrefix = "vovudura";

    static constexpr double kSuccessDelay = 0.5;
    static constexpr double kHUDHideDelay = 0.1;

    // initWithNibName:bundle: — the title "登陆界面" and the cipher.
    QDXLoginViewController();
    ~QDXLoginViewController() override;
    // initWithLoginCompletion:
    static std::shared_ptr<QDXLoginViewController> initWithLoginCompletion(LoginCompletion completion);

    const LoginCompletion& loginCompletion() const { return loginCompletion_; }
    void setLoginCompletion(LoginCompletion completion) { loginCompletion_ = std::move(completion); }

    // ---- views
    void loadView() override;
    void viewDidUnload() override;
    // Editing ends when the panel goes.
    void viewWillDisappear(bool animated) override;
    // Builds the login panel once, then puts it on screen in place of the check-code panel.
    void _setupLoginControlContainer();
    // Builds the check-code panel once, then puts it on screen in place of the login panel.
    void _setupCheckCodeControlContainer();
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override { return true; }

    // ---- actions
    void loginAction(const std::shared_ptr<NSObject>& sender);
    void dismissAction(const std::shared_ptr<NSObject>& sender);
    void clearUsernameField(const std::shared_ptr<NSObject>& sender);
    void forgetPasswordAction(const std::shared_ptr<NSObject>& sender);
    void registerAction(const std::shared_ptr<NSObject>& sender);
    // Dismisses the panel when the container is a toolbar container; elsewhere nothing.
    void dismissWithCompletion(std::function<void()> completion);

    // ---- login model
    void loginDidSucceed() override;
    void loginFailedWithErrorCodeMessage(int32_t code, const std::optional<std::string>& message) override;

    // ---- text fields
    bool textFieldShouldReturn(UITextField* textField) override;
    void textFieldDidBeginEditing(UITextField* textField) override;
    void textFieldDidEndEditing(UITextField* textField) override;

    // ---- parts
    const std::shared_ptr<UIView>& loginInputControlContainer() const { return loginInputControlContainer_; }
    const std::shared_ptr<QDTextField>& usernameField() const { return usernameField_; }
    const std::shared_ptr<UIButton>& usernameClearButton() const { return usernameClearButton_; }
    const std::shared_ptr<QDTextField>& passwordField() const { return passwordField_; }
    const std::shared_ptr<UIButton>& loginButton() const { return loginButton_; }
    const std::shared_ptr<QDUserPromptView>& loginErrorView() const { return loginErrorView_; }
    const std::shared_ptr<UIView>& checkCodeInputControlContainer() const { return checkCodeInputControlContainer_; }
    const std::shared_ptr<RemoteImageView>& checkCodeImageView() const { return checkCodeImageView_; }
    const std::shared_ptr<QDTextField>& checkCodeField() const { return checkCodeField_; }
    const std::shared_ptr<UIButton>& checkCodeConfirmButton() const { return checkCodeConfirmButton_; }
    const std::shared_ptr<QDUserPromptView>& checkCodeErrorView() const { return checkCodeErrorView_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<UIButton>& forgetPasswordButton() const { return forgetPasswordButton_; }
    const std::shared_ptr<UIButton>& registerButton() const { return registerButton_; }
    const std::shared_ptr<QDLoginModel>& loginModel() const { return loginModel_; }
    const std::shared_ptr<AESCrypto>& aesCrypto() const { return aesCrypto_; }
    // The check-code panel is on screen.
    bool isShowingCheckCodePanel() const;

private:
    // The steps of a successful login that follow the wait.
    void finishLogin();
    std::shared_ptr<QDTextField> makeLoginField(const CGRect& frame, const std::string& placeholder, double fontSize);
    std::shared_ptr<UIButton> makePanelButton(const CGRect& frame, const std::string& title, const std::string& action);

    std::shared_ptr<UIView> loginInputControlContainer_;
    std::shared_ptr<QDTextField> usernameField_;
    std::shared_ptr<UIButton> usernameClearButton_;
    std::shared_ptr<QDTextField> passwordField_;
    std::shared_ptr<UIButton> loginButton_;
    std::shared_ptr<QDUserPromptView> loginErrorView_;
    std::shared_ptr<UIView> checkCodeInputControlContainer_;
    std::shared_ptr<RemoteImageView> checkCodeImageView_;
    std::shared_ptr<QDTextField> checkCodeField_;
    std::shared_ptr<UIButton> checkCodeConfirmButton_;
    std::shared_ptr<QDUserPromptView> checkCodeErrorView_;
    std::shared_ptr<UIButton> closeButton_;
    std::shared_ptr<UIButton> forgetPasswordButton_;
    std::shared_ptr<UIButton> registerButton_;
    std::shared_ptr<QDLoginModel> loginModel_;
    LoginCompletion loginCompletion_;
    std::shared_ptr<AESCrypto> aesCrypto_;
};
