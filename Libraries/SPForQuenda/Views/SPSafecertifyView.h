// The identity form: the payer's account, the pay password (tag 200003) and, by
// mode, the SMS code (0) or the one-time password (1) field (tag 200004), and
// "立即认证" (tag 200005). Mode 0 shows the service's tip under the fields; mode 2
// has the password field alone.
//
// Confirming refuses an empty field with its message; otherwise the OK selector is
// performed on the target with the password and the code (nil without a code
// field). The back button (tag 200006) performs the cancel selector. The target is
// not retained and registers both selectors; without it nothing happens.
//
// setTextErrorPwdSetMsgErr shows the service's messages: a code message in the code
// field's bubble alone; otherwise the password message in the password field's
// bubble, and the code field is locked with a tick (the code was right), except
// when the password was only missing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"

class SPErrorImageView;
class UIImageView;
class UILabel;

class SPSafecertifyView : public UIView, public UITextFieldDelegate {
    QD_CLASS(SPSafecertifyView, UIView)
public:
    static constexpr int32_t kModeSMS = 0;
    static constexpr int32_t kModeToken = 1;
    static constexpr int32_t kModePasswordOnly = 2;
    static constexpr int64_t kSloganTag = 200000;
    static constexpr int64_t kCaptionTag = 200001;
    static constexpr int64_t kAccountTag = 200002;
    static constexpr int64_t kPasswordFieldTag = 200003;
    static constexpr int64_t kCodeFieldTag = 200004;
    static constexpr int64_t kConfirmTag = 200005;
    static constexpr int64_t kBackTag = 200006;
    // Kinds of addtextfiled:isPassword:.
    static constexpr int32_t kFieldSMS = 0;
    static constexpr int32_t kFieldToken = 1;
    static constexpr int32_t kFieldPassword = 2;
    static constexpr const char* kEmptyPassword = "支付密码不能为空。";
    static constexpr const char* kEmptySMSCode = "短信校验码不能为空。";
    static constexpr const char* kEmptyToken = "保令不能为空。";
    static constexpr double kTickSize = 16;

    // initWithFrame: (the size given is not used).
    SPSafecertifyView() : SPSafecertifyView(CGRectZero) {}
    explicit SPSafecertifyView(const CGRect& frame);

    // createSafecertifyView:setPhonenumber:setOkCallback:setCancelcallback:setTarget:setIsMobile:SetTip:
    // (the phone number is not used).
    void createSafecertifyViewSetPhonenumberSetOkCallbackSetCancelcallbackSetTargetSetIsMobileSetTip(
        const std::string& account, const std::string& phoneNumber, const std::string& okCallBack,
        const std::string& cancelCallBack, NSObject* target, int32_t mode, const std::optional<std::string>& tip);
    // White 18-point text on a clear background, centred content.
    std::shared_ptr<UILabel> createUIlabelSetText(const CGRect& frame, const std::string& text);
    std::shared_ptr<UITextField> addtextfiledIsPassword(const CGRect& frame, int32_t kind);
    // The account right of its caption, replacing an older one.
    void setCount(const std::string& account);
    // Shows the service's messages (nothing for a kind without one).
    void setTextErrorPwdSetMsgErr(const std::optional<std::string>& pwdMessage,
                                  const std::optional<std::string>& codeMessage);

    // ---- actions (registered selectors)
    void safeCallBack();
    void upCallBack();

    // ---- UITextFieldDelegate
    bool textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                const std::string& replacement) override;

    int32_t type() const { return type_; }
    const std::optional<std::string>& pwderrstring() const { return pwderrstring_; }
    const std::optional<std::string>& msgerrstring() const { return msgerrstring_; }
    const std::shared_ptr<SPErrorImageView>& errorView() const { return errorView_; }
    const std::shared_ptr<SPErrorImageView>& msgerrview() const { return msgerrview_; }
    const std::shared_ptr<UIView>& autoView() const { return autoView_; }
    const std::shared_ptr<UIImageView>& msgViewImage() const { return msgViewImage_; }
    std::shared_ptr<UITextField> passwordField() const;
    std::shared_ptr<UITextField> codeField() const;

private:
    void dropBubble(std::shared_ptr<SPErrorImageView>& bubble);

    int32_t type_ = kModeSMS;
    std::string callBack_, cancelSelectBack_;
    WeakRef<NSObject> targetId_;
    std::optional<std::string> pwderrstring_, msgerrstring_;
    std::shared_ptr<SPErrorImageView> errorView_, msgerrview_;
    std::shared_ptr<UIView> autoView_;
    std::shared_ptr<UIImageView> msgViewImage_;
};
