// The pay password bar: a 55-point strip with a secure password field (the kit's
// logo on its left) and a confirm button, which the cashier rides on the system
// keyboard. It tells its delegate the password when the payer is done ("" when
// the bar was closed without one), shows the server's error in a bubble above the
// field, and takes no more input once the password went out, until the cashier
// asks for it again (showKeyboard). The password is never logged.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class SPButton;
class SPErrorImageView;
class UIImageView;

class SPKeyboardViewDelegate {
public:
    virtual ~SPKeyboardViewDelegate() = default;
    // The field's text when the payer is done; "" when the bar closed without a password.
    virtual void delegateKeyboardViewCancel(const std::string& password) = 0;
};

class SPKeyboardView : public UIView, public UITextFieldDelegate {
    QD_CLASS(SPKeyboardView, UIView)
public:
    static constexpr double kStripHeight = 55;
    static constexpr double kMargin = 20;
    static constexpr double kControlTop = 6;
    static constexpr double kControlHeight = 43;
    static constexpr double kConfirmWidth = 112;
    static constexpr const char* kPlaceholder = "请输入支付密码";
    static constexpr const char* kConfirmTitle = "确认付款";
    // The button's title when the password confirms a receipt (the cashier's own button reads the same).
    static constexpr const char* kConfirmReceiptTitle = "确认收货";

    SPKeyboardView() : SPKeyboardView(std::nullopt, CGRectZero, nullptr) {}
    // initWithMessage:frame:delegate: (the message is not used).
    SPKeyboardView(const std::optional<std::string>& message, const CGRect& frame,
                   WeakDelegate<SPKeyboardViewDelegate> delegate);

    SPKeyboardViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<SPKeyboardViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Enables the confirm button, focuses the field with that keyboard, drops the
    // bubble and takes input again.
    void showKeyboard(UIKeyboardType type);
    // Drops the bubble; the field resigns and is emptied.
    void closeKeyboard();
    // Empties the field, disables the confirm button and shows the bubble.
    void showErrorMessage(const std::string& message);
    // Shows a bubble with the message over the field unless one is shown.
    void showErrorFrame(const std::shared_ptr<UITextField>& field, const std::string& message);
    // Disables the confirm button (the cashier's hidden field began editing).
    void setConfirmEnable();
    // The confirm button's title ("确认付款" unless set).
    void setConfirmTitle(const std::string& title);
    void setPwdTxtEnable() { isEditEnable_ = true; }
    void setPwdTxtDisable() { isEditEnable_ = false; }
    void pwdConfirmBtnClick(const std::shared_ptr<NSObject>& sender);

    // ---- UITextFieldDelegate
    bool textFieldShouldBeginEditing(UITextField* textField) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                const std::string& replacement) override;
    bool textFieldShouldReturn(UITextField* textField) override;
    bool textFieldShouldEndEditing(UITextField* textField) override;
    bool textFieldShouldClear(UITextField* textField) override;

    // ---- parts
    const std::shared_ptr<UITextField>& paypwdTxt() const { return paypwdTxt_; }
    const std::shared_ptr<SPButton>& pwdConfirmBtn() const { return pwdConfirmBtn_; }
    const std::shared_ptr<UIView>& keyboardView() const { return keyboardView_; }
    const std::shared_ptr<SPErrorImageView>& errorImgv() const { return errorImgv_; }
    const std::shared_ptr<UIImageView>& bgImgv() const { return bgImgv_; }
    bool isEditEnable() const { return isEditEnable_; }

private:
    // Removes the bubble and gives the field its normal background back.
    void dropErrorBubble();
    void report(const std::string& password);

    std::shared_ptr<UITextField> paypwdTxt_;
    std::shared_ptr<SPButton> pwdConfirmBtn_;
    std::shared_ptr<UIView> keyboardView_;
    std::shared_ptr<SPErrorImageView> errorImgv_;
    std::shared_ptr<UIImageView> bgImgv_;
    bool isEditEnable_ = true;
    WeakDelegate<SPKeyboardViewDelegate> delegate_;
};
