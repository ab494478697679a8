/*
 * Lays out the identity form in two phases. The constructor only sizes the view to the panel's
 * full width and height. The long create method then stores the target, selectors and mode and
 * builds the back button, the content block, its labels, fields and confirm button. Fields are not
 * kept as members but looked up by tag in the block on each use, so passwordField and codeField
 * return null before the create call, and codeField also returns null when the mode has no code
 * field. safeCallBack validates and forwards the texts, while setTextErrorPwdSetMsgErr and the
 * text-field delegate show and clear the error bubbles.
 */
#include "SPSafecertifyView.h"

#include "Libraries/SPForQuenda/Views/SPVozPanel.h"
#include "Libraries/SPForQuenda/Widgets/SPErrorImageView.h"
#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

// These names must match the action strings passed in the create method: "SafeCallBack" for the
// confirm button and "upCallBack" for the back button.
QD_REGISTER_CLASS(SPSafecertifyView, b) {
    b.selector("SafeCallBack", &SPSafecertifyView::safeCallBack);
    b.selector("upCallBack", &SPSafecertifyView::upCallBack);
}

namespace {

constexpr double kSafeFieldY = 100;
// Password field 235 wide at x 0 and code field 125 wide at x 245, a 10-point gap; the confirm
// button follows at 380 (245 + 125 + 10), or takes the code field's place at 245 when there is
// none.
constexpr CGRect kSafePasswordFrame{{0, kSafeFieldY}, {235, SPVozPanel::kFieldHeight}};
constexpr CGRect kSafeCodeFrame{{245, kSafeFieldY}, {125, SPVozPanel::kFieldHeight}};
constexpr double kSafeConfirmWidth = 110;
constexpr double kSafeConfirmXWithCode = 380;
constexpr double kSafeConfirmXAlone = 245;
constexpr double kSafeSloganY = 35;
constexpr double kSafeLineHeight = 20;
constexpr CGRect kSafeCaptionFrame{{0, 70}, {110, kSafeLineHeight}};
constexpr double kSafeAccountWidth = 500;
// The SMS hint goes under the reach of an error bubble hanging below the fields (4 points apart),
// so that a bubble never covers it; the band still holds it.
constexpr double kSafeTipY = kSafeFieldY + SPVozPanel::kFieldHeight + SPErrorImageView::kBubbleHeight + 4;
// Compile-time check that the tip line, taken as 16 points high, still fits inside the panel's
// height.
static_assert(kSafeTipY + 16 <= SPVozPanel::kHeight);
constexpr double kSafeTickMargin = 5;

}  // namespace

SPSafecertifyView::SPSafecertifyView(const CGRect& frame) : UIView(frame) {
    // The frame passed in is overridden here, so a caller's size has no effect.
    setFrame(CGRectMake(0, 0, SPVozPanel::screenWidth(), SPVozPanel::kHeight));
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
}

void SPSafecertifyView::createSafecertifyViewSetPhonenumberSetOkCallbackSetCancelcallbackSetTargetSetIsMobileSetTip(
    const std::string& account, const std::string&, const std::string& okCallBack, const std::string& cancelCallBack,
    NSObject* target, int32_t mode, const std::optional<std::string>& tip) {
    // Held weakly; both callbacks do nothing once the target is gone.
    targetId_ = target;
    callBack_ = okCallBack;
    type_ = mode;
    cancelSelectBack_ = cancelCallBack;
    double width = bounds().size.width;

    // The back button goes on this view directly, while every other control goes into the block
    // autoView_.
    SPVozPanel::addBackButton(*this, this, "upCallBack")->setTag(kBackTag);
    autoView_ = SPVozPanel::addBlock(*this);

    auto slogan = createUIlabelSetText(CGRectMake(0, kSafeSloganY, width, kSafeLineHeight), "安全认证仅需一次，快速支付无忧!");
    slogan->setTag(kSloganTag);
    autoView_->addSubview(slogan);
    auto caption = createUIlabelSetText(kSafeCaptionFrame, "币泉帐户: ");
    caption->setTag(kCaptionTag);
    autoView_->addSubview(caption);
    // Must come after the caption is added, since setCount positions the account from the caption
    // found by tag and returns without it.
    setCount(account);

    autoView_->addSubview(addtextfiledIsPassword(kSafePasswordFrame, kFieldPassword));
    // Mode 2, or any value other than 0 and 1, adds no code field.
    if (mode == kModeToken) {
        autoView_->addSubview(addtextfiledIsPassword(kSafeCodeFrame, kFieldToken));
    } else if (mode == kModeSMS) {
        auto field = addtextfiledIsPassword(kSafeCodeFrame, kFieldSMS);
        field->setKeyboardType(UIKeyboardTypeNumberPad);
        autoView_->addSubview(field);
    }
    // codeField() finds the field just added by its tag, so this choice follows the mode.
    double confirmX = codeField() ? kSafeConfirmXWithCode : kSafeConfirmXAlone;
    autoView_->addSubview(SPVozPanel::makeButton(
        CGRectMake(confirmX, kSafeFieldY, kSafeConfirmWidth, SPVozPanel::kFieldHeight), "立即认证", kConfirmTag, this,
        "SafeCallBack"));

    // Only the SMS mode shows the tip, and only when the tip is present and non-empty.
    if (mode == kModeSMS && tip && !tip->empty()) SPVozPanel::addTipLine(*autoView_, kSafeTipY, width, *tip);
}

std::shared_ptr<UILabel> SPSafecertifyView::createUIlabelSetText(const CGRect& frame, const std::string& text) {
    auto label = SPVozPanel::makeWhiteLabel(frame, text);
    label->setContentMode(UIViewContentModeCenter);
    return label;
}

std::shared_ptr<UITextField> SPSafecertifyView::addtextfiledIsPassword(const CGRect& frame, int32_t kind) {
    if (kind == kFieldPassword) {
        auto field = SPVozPanel::makeField(frame, "支付密码", kPasswordFieldTag, this);
        field->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
        field->setSecureTextEntry(true);
        return field;
    }
    // Every kind other than the password uses the code field's tag; kind 1 gets the one-time
    // password placeholder and all others the SMS placeholder.
    return SPVozPanel::makeField(frame, kind == kFieldToken ? "动态口令" : "短信校验码", kCodeFieldTag, this);
}

void SPSafecertifyView::setCount(const std::string& account) {
    if (!autoView_) return;
    auto caption = autoView_->viewWithTag(kCaptionTag);
    if (!caption) return;
    // Removing an earlier account label first lets this be called again without stacking labels.
    if (auto old = autoView_->viewWithTag(kAccountTag)) old->removeFromSuperview();
    CGRect c = caption->frame();
    // Example: the caption spans x 0 to 110, so the account label starts at x 110, 500 wide, on
    // the caption's line.
    auto value = createUIlabelSetText(CGRectMake(CGRectGetMaxX(c), c.origin.y, kSafeAccountWidth, c.size.height), account);
    value->setTag(kAccountTag);
    autoView_->addSubview(value);
}

std::shared_ptr<UITextField> SPSafecertifyView::passwordField() const {
    return autoView_ ? std::dynamic_pointer_cast<UITextField>(autoView_->viewWithTag(kPasswordFieldTag)) : nullptr;
}

std::shared_ptr<UITextField> SPSafecertifyView::codeField() const {
    return autoView_ ? std::dynamic_pointer_cast<UITextField>(autoView_->viewWithTag(kCodeFieldTag)) : nullptr;
}

void SPSafecertifyView::safeCallBack() {
    // Checked first: without a live target, not even the empty-field messages are shown.
    auto target = targetId_.lock();
    if (!target) return;
    auto keep = weak_from_this().lock();
    auto password = passwordField();
    if (password) {
        // An empty password stops here with its own bubble, so the code field is not checked until
        // a password is typed.
        if (password->text().empty()) {
            setTextErrorPwdSetMsgErr(std::string(kEmptyPassword), std::nullopt);
            return;
        }
        password->resignFirstResponder();
    }
    auto code = codeField();
    if (code) {
        if (code->text().empty()) {
            std::optional<std::string> message;
            if (type_ == kModeSMS) message = kEmptySMSCode;
            else if (type_ == kModeToken) message = kEmptyToken;
            setTextErrorPwdSetMsgErr(std::nullopt, message);
            return;
        }
        code->resignFirstResponder();
    }
    // Without a code field the second argument is an empty Value; without a password field the
    // first is an empty string.
    target->performSelectorWithObjectWithObject(callBack_, Value(password ? password->text() : std::string()),
                                                code ? Value(code->text()) : Value());
}

void SPSafecertifyView::upCallBack() {
    if (auto password = passwordField()) password->resignFirstResponder();
    if (auto code = codeField()) code->resignFirstResponder();
    if (auto target = targetId_.lock()) target->performSelector(cancelSelectBack_);
}

void SPSafecertifyView::dropBubble(std::shared_ptr<SPErrorImageView>& bubble) {
    if (!bubble) return;
    bubble->removeFromSuperview();
    bubble.reset();
}

void SPSafecertifyView::setTextErrorPwdSetMsgErr(const std::optional<std::string>& pwdMessage,
                                                 const std::optional<std::string>& codeMessage) {
    // Stored before any early return, so the getters reflect the last call even before the form is
    // built.
    pwderrstring_ = pwdMessage;
    msgerrstring_ = codeMessage;
    // Both bubbles are removed first, so each call shows only the messages it was given.
    dropBubble(errorView_);
    dropBubble(msgerrview_);
    if (!autoView_) return;
    auto code = codeField();
    if (!codeMessage) {
        // The empty-password case raised by safeCallBack only resets the code field's background
        // and leaves it editable.
        if (code && pwdMessage == kEmptyPassword) {
            code->setBackground(SPVozPanel::fieldBackground());
        } else if (code) {
            // The code was accepted: only the password is to be typed again.
            code->setEnabled(false);
            if (!msgViewImage_) {
                CGRect c = code->frame();
                // Created once and reused on later calls. The tick is centred vertically and inset
                // 5 points from the code field's right end: for a field at x 245 that is 125 wide,
                // x = 370 − 16 − 5 = 349.
                msgViewImage_ = SPUIToolsFunction::createImageViewSetRect(
                    "righttip", CGRectMake(CGRectGetMaxX(c) - kTickSize - kSafeTickMargin,
                                           c.origin.y + (c.size.height - kTickSize) * 0.5, kTickSize, kTickSize));
                autoView_->addSubview(msgViewImage_);
            }
        }
        if (auto password = passwordField(); pwdMessage && password) {
            errorView_ = std::make_shared<SPErrorImageView>(password, SPErrorImageView::kStyleBelow, *pwdMessage,
                                                            SPVozPanel::kFieldErrorPicture);
            autoView_->addSubview(errorView_);
        }
    } else if (code) {
        // A code message unlocks the field and removes the tick, undoing the accepted state.
        code->setEnabled(true);
        msgerrview_ = std::make_shared<SPErrorImageView>(code, SPErrorImageView::kStyleBelow, *codeMessage,
                                                         SPVozPanel::kFieldErrorPicture);
        autoView_->addSubview(msgerrview_);
        if (msgViewImage_) {
            msgViewImage_->removeFromSuperview();
            msgViewImage_.reset();
        }
    }
}

// Drops only the bubble of the field being edited, and only when that bubble exists; the edit
// itself is always allowed.
bool SPSafecertifyView::textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange,
                                                                               const std::string&) {
    // Keeps this view alive for the rest of the delegate callback.
    auto keep = weak_from_this().lock();
    auto password = passwordField();
    auto code = codeField();
    if (errorView_ && password && textField == password.get()) {
        password->setBackground(SPVozPanel::fieldBackground());
        dropBubble(errorView_);
    } else if (msgerrview_ && code && textField == code.get()) {
        code->setBackground(SPVozPanel::fieldBackground());
        dropBubble(msgerrview_);
    }
    return true;
}
