// The kit's one-field panel, in three uses chosen by its control type:
//
//   0  SMS code entry: the service's tip as title, the "短信校验码" field (tag 150005),
//      "确认"; the confirm hands the code to the message callback
//   1  one-time password entry: "请输入6位数的动态口令", the "动态口令" field (tag 150004),
//      "确认"; the confirm hands the password to the token callback
//   2  the small-amount no-password setting: the rule (tag 150000), the switch row
//      (tag 150001), "确定" and the tip on where to manage it; the confirm hands "YES"
//      or "NO", as the switch stands then, to the switch callback
//
// A band of SPVozPanel (190 points high across the screen, a 490-point block in
// the middle); the confirm button is tag 150002. An empty code is refused with a
// message in the error bubble; the owner shows the service's messages with
// setErrorMsg. Types 0 and 1 have a back button that asks whether to leave the kit.
// Callbacks are selectors performed by name on targets that are not retained (a
// target's class registers them); without a target nothing happens.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"

class SPErrorImageView;
class UILabel;

class SPNoPasswordView : public UIView, public UITextFieldDelegate {
    QD_CLASS(SPNoPasswordView, UIView)
public:
    static constexpr int32_t kTypeSMSCode = 0;
    static constexpr int32_t kTypeToken = 1;
    static constexpr int32_t kTypeNoPassword = 2;
    static constexpr int64_t kRuleTag = 150000;
    static constexpr int64_t kSwitchRowTag = 150001;
    static constexpr int64_t kConfirmTag = 150002;
    static constexpr int64_t kTokenFieldTag = 150004;
    static constexpr int64_t kSMSFieldTag = 150005;
    static constexpr const char* kTokenTitle = "请输入6位数的动态口令";
    static constexpr const char* kRule = "当日累计消费≤200.00元，可免输密码支付。";
    static constexpr const char* kEmptySMSCode = "短信校验码不能为空。";
    static constexpr const char* kEmptyToken = "口令不能为空";
    // The configuration key of the payment service's mobile web site, named in the no-password tip.
    static constexpr const char* kMobileSiteKey = "hosts.paymentMobileSiteURL";

    // initWithFrame: (the size given is not used).
    SPNoPasswordView() : SPNoPasswordView(CGRectZero) {}
    explicit SPNoPasswordView(const CGRect& frame);

    // Builds the panel of that type; the text is the SMS tip of type 0 and "YES" or
    // "NO" (the setting shown) of type 2. The selector and target are the type-0 or
    // type-1 confirm callback.
    void createCodecontrollerSetTypeSetcallBackSetTarget(const std::optional<std::string>& text, int32_t type,
                                                         const std::string& callBack, NSObject* target);
    // The type-2 content (the arguments are not used).
    void createNopasswordControllerSetTarget(const std::string& callBack, NSObject* target);
    void setTorkenValueSetCallBack(NSObject* target, const std::string& callBack);
    void setSwitchChangCallBackSetCallBack(NSObject* target, const std::string& callBack);
    // Shows the message in the error bubble (under the code field; under the switch
    // row in the no-password use), or only drops the bubble for nothing.
    void setErrorMsg(const std::optional<std::string>& message);

    // ---- actions (registered selectors)
    void comfirCallBack();
    void torkenOkBack();
    void upCallBack();
    void switchChanged(const std::shared_ptr<NSObject>& sender) {}

    std::shared_ptr<UITextField> createTextFiledSetTag(const CGRect& frame, int64_t tag);
    std::shared_ptr<UILabel> createtipSetText(const CGRect& frame, const std::string& text);

    // ---- UITextFieldDelegate
    bool textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                const std::string& replacement) override;

    int32_t controlltype() const { return controlltype_; }
    bool noPasswordSetting() const { return noPasswordSetting_; }
    const std::optional<std::string>& errstring() const { return errstring_; }
    const std::shared_ptr<UITextField>& inPutText() const { return inPutText_; }
    const std::shared_ptr<UIView>& autoView() const { return autoView_; }
    const std::shared_ptr<SPErrorImageView>& errView() const { return errView_; }

private:
    // Performs a stored callback with one text, when its target lives.
    static void perform(const WeakRef<NSObject>& target, const std::string& selector, const std::string& text);
    // Hands the code of the field of that tag to the callback; an empty one is refused with the message.
    void confirmCode(int64_t fieldTag, const char* emptyMessage, const WeakRef<NSObject>& target,
                     const std::string& selector);
    void dropErrorBubble();

    int32_t controlltype_ = kTypeSMSCode;
    WeakRef<NSObject> switchid_, torkenid_, msgid_;
    std::string switchCallBack_, torkenCallBack_, msgCallBack_;
    std::optional<std::string> errstring_;
    std::shared_ptr<UITextField> inPutText_;
    std::shared_ptr<UIView> autoView_;
    std::shared_ptr<SPErrorImageView> errView_;
    bool noPasswordSetting_ = false;
};
