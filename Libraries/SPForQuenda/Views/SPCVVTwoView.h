// The card check: the band that asks for the card's expiry date (tag 21, month
// first: 4 or 6 digits) and/or its security code (tag 22, 3 or 4 digits), each
// only when the service asked for it, with "确认" and a back button that asks
// whether to leave the kit.
//
// The fields take digits only, typed or pasted, up to 6 for the expiry and 4 for
// the code; a change removes that field's error tip. The confirm checks both
// (empty, then the format) and shows the first fault at its field; otherwise it
// performs the selector on the target with the expiry and the code (nil for a field
// not shown). The target is not retained and registers the selector.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"

class SPErrorImageView;

class SPCVVTwoView : public UIView, public UITextFieldDelegate {
    QD_CLASS(SPCVVTwoView, UIView)
public:
    static constexpr int64_t kExpiryTag = 21;
    static constexpr int64_t kCVV2Tag = 22;
    static constexpr size_t kMaxExpiryLength = 6;
    static constexpr size_t kMaxCVV2Length = 4;
    static constexpr const char* kPrompt = "请输入您的银行卡信息。";
    static constexpr const char* kEmptyExpiry = "有效期不能为空。";
    static constexpr const char* kBadExpiry = "有效期格式不正确，请重新输入。";
    static constexpr const char* kEmptyCVV2 = "CVV2不能为空。";
    static constexpr const char* kBadCVV2 = "cvv2格式不正确，请重新输入。";

    SPCVVTwoView() : SPCVVTwoView(CGRectZero, false, false) {}
    // initWithFrame:setTime:setcvv2: (the frame is replaced by the band's).
    SPCVVTwoView(const CGRect& frame, bool needsExpiry, bool needsCVV2);

    NSObject* target() const { return target_.get(); }
    void setTarget(NSObject* target) { target_ = target; }
    const std::string& selCallBack() const { return selCallBack_; }
    void setSelCallBack(std::string selector) { selCallBack_ = std::move(selector); }

    // Shows each message as the error tip of its field: the expiry's first, the
    // security code's second; nil drops that tip.
    void setErrorMsgSetCVV2(const std::optional<std::string>& expiryMessage,
                            const std::optional<std::string>& cvv2Message);

    // ---- actions (registered selectors)
    void okCallBack();
    void upCallBack();

    // ---- UITextFieldDelegate
    bool textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                const std::string& replacement) override;

    const std::shared_ptr<UITextField>& timefeild() const { return timefeild_; }
    const std::shared_ptr<UITextField>& cvv2feild() const { return cvv2feild_; }
    const std::shared_ptr<SPErrorImageView>& errortimeView() const { return errortimeView_; }
    const std::shared_ptr<SPErrorImageView>& errorcvv2view() const { return errorcvv2view_; }
    const std::shared_ptr<UIView>& autoView() const { return autoView_; }

private:
    // The tip of that field, and its field's normal background again.
    void dropTip(std::shared_ptr<SPErrorImageView>& tip, const std::shared_ptr<UITextField>& field);

    WeakRef<NSObject> target_;
    std::string selCallBack_;
    std::shared_ptr<UITextField> cvv2feild_, timefeild_;
    std::shared_ptr<SPErrorImageView> errortimeView_, errorcvv2view_;
    std::shared_ptr<UIView> autoView_;
};
