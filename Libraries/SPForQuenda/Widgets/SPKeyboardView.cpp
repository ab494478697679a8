/*
 * Builds the pay password bar in the constructor, then runs it from UITextFieldDelegate callbacks
 * and the cashier's calls. isEditEnable_ gates typing: the password paths turn it off, and
 * showKeyboard turns it back on. The confirm button's enabled state follows whether the field has
 * text. errorImgv_ holds at most one bubble; dropErrorBubble removes it and restores the normal
 * field background. Every path that hands the delegate a password or an empty string goes through
 * report.
 */
#include "SPKeyboardView.h"

#include "Libraries/SPForQuenda/Utilities/ResCache.h"
#include "Libraries/SPForQuenda/Widgets/SPButton.h"
#include "Libraries/SPForQuenda/Widgets/SPErrorImageView.h"
#include "Libraries/SPForQuenda/Widgets/SPTextField.h"
#include "Platform/UIKit/UIImageView.h"

// The selectors are registered by name so the runtime can reach these methods; the button's action
// string must match the first entry.
QD_REGISTER_CLASS(SPKeyboardView, b) {
    b.selector("pwdConfirmBtnClick:", &SPKeyboardView::pwdConfirmBtnClick);
    b.selector("closeKeyboard", &SPKeyboardView::closeKeyboard);
    b.selector("setConfirmEnable", &SPKeyboardView::setConfirmEnable);
    b.selector("setPwdTxtEnable", &SPKeyboardView::setPwdTxtEnable);
    b.selector("setPwdTxtDisable", &SPKeyboardView::setPwdTxtDisable);
}

namespace {

constexpr const char* kFieldBackground = "keyboard_input.png";
constexpr const char* kFieldErrorBackground = "keyboard_error.png";
constexpr const char* kLogo = "keyboard_logo.png";
constexpr CGRect kLogoViewFrame{{0, 0}, {74, 43}};
constexpr CGRect kLogoFrame{{10, 12.5}, {54, 18}};

}  // namespace

SPKeyboardView::SPKeyboardView(const std::optional<std::string>&, const CGRect& frame,
                               WeakDelegate<SPKeyboardViewDelegate> delegate)
    : UIView(frame), delegate_(std::move(delegate)) {
    double width = frame.size.width, height = frame.size.height;

    // The strip is pinned to the bottom of the frame and keeps its height when the bar resizes.
    keyboardView_ = std::make_shared<UIView>(CGRectMake(0, height - kStripHeight, width, kStripHeight));
    keyboardView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    addSubview(keyboardView_);
    bgImgv_ = std::make_shared<UIImageView>(CGRectMake(0, 0, width, kStripHeight));
    bgImgv_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    bgImgv_->setImage(ResCache::keyboardBackground());
    keyboardView_->addSubview(bgImgv_);

    auto logoView = std::make_shared<UIView>(kLogoViewFrame);
    auto logo = std::make_shared<UIImageView>(kLogoFrame);
    logo->setImage(ResCache::LoadImageRes(kLogo));
    logoView->addSubview(logo);

    // The field leaves one margin on its left, and the button plus one and a half margins on its
    // right: width 320 gives 320 - 50 - 112 = 158.
    paypwdTxt_ = std::make_shared<UITextField>(
        CGRectMake(kMargin, kControlTop, width - 2.5 * kMargin - kConfirmWidth, kControlHeight));
    paypwdTxt_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    paypwdTxt_->setPlaceholder(kPlaceholder);
    paypwdTxt_->setReturnKeyType(UIReturnKeyDone);
    paypwdTxt_->setKeyboardType(UIKeyboardTypeASCIICapable);
    paypwdTxt_->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
    paypwdTxt_->setAutocorrectionType(UITextAutocorrectionTypeNo);
    paypwdTxt_->setClearButtonMode(UITextFieldViewModeWhileEditing);
    paypwdTxt_->setBackground(ResCache::LoadImageWithVerticalHorizontalAndVertical(kFieldBackground));
    paypwdTxt_->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
    paypwdTxt_->setSecureTextEntry(true);
    paypwdTxt_->setLeftView(logoView);
    paypwdTxt_->setLeftViewMode(UITextFieldViewModeAlways);
    // The bar is the field's delegate, so the editing callbacks below come from this field.
    paypwdTxt_->setDelegate(this);
    keyboardView_->addSubview(paypwdTxt_);

    pwdConfirmBtn_ = std::make_shared<SPButton>(
        CGRectMake(width - kMargin - kConfirmWidth, kControlTop, kConfirmWidth, kControlHeight), 6);
    pwdConfirmBtn_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    pwdConfirmBtn_->setText(std::string(kConfirmTitle));
    pwdConfirmBtn_->addTargetActionForControlEvents(this, "pwdConfirmBtnClick:", UIControlEventTouchUpInside);
    keyboardView_->addSubview(pwdConfirmBtn_);

    isEditEnable_ = true;
}

void SPKeyboardView::report(const std::string& password) {
    // When the delegate is gone, the password is dropped without a call.
    if (auto d = delegate_.lock()) d->delegateKeyboardViewCancel(password);
}

void SPKeyboardView::dropErrorBubble() {
    if (!errorImgv_) return;
    errorImgv_->removeFromSuperview();
    paypwdTxt_->setBackground(ResCache::LoadImageWithVerticalHorizontalAndVertical(kFieldBackground));
    errorImgv_.reset();
}

void SPKeyboardView::showKeyboard(UIKeyboardType type) {
    pwdConfirmBtn_->setEnabled(true);
    paypwdTxt_->setKeyboardType(type);
    paypwdTxt_->becomeFirstResponder();
    dropErrorBubble();
    setPwdTxtEnable();
}

void SPKeyboardView::closeKeyboard() {
    dropErrorBubble();
    paypwdTxt_->resignFirstResponder();
    paypwdTxt_->setText("");
}

void SPKeyboardView::showErrorMessage(const std::string& message) {
    paypwdTxt_->setText("");
    pwdConfirmBtn_->setEnabled(false);
    showErrorFrame(paypwdTxt_, message);
}

void SPKeyboardView::showErrorFrame(const std::shared_ptr<UITextField>& field, const std::string& message) {
    // A second error while a bubble is shown keeps the first message.
    if (errorImgv_) return;
    // Making the bubble puts it above the field and also swaps the field's background to the error
    // picture.
    errorImgv_ = std::make_shared<SPErrorImageView>(field, SPErrorImageView::kStyleAbove, message, kFieldErrorBackground);
    keyboardView_->addSubview(errorImgv_);
}

void SPKeyboardView::setConfirmEnable() { pwdConfirmBtn_->setEnabled(false); }

void SPKeyboardView::pwdConfirmBtnClick(const std::shared_ptr<NSObject>&) {
    // Holds a strong reference so the view outlives the delegate call even if the delegate
    // releases it.
    auto keep = weak_from_this().lock();
    // Input is closed before the report, so any text typed during the delegate call is refused.
    setPwdTxtDisable();
    report(paypwdTxt_->text());
}

bool SPKeyboardView::textFieldShouldBeginEditing(UITextField* textField) {
    // Focusing a field that still has text turns the button back on; an empty field leaves the
    // button as it was.
    if (!textField->text().empty()) pwdConfirmBtn_->setEnabled(true);
    return true;
}

bool SPKeyboardView::textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                            const std::string& replacement) {
    // The text after the change, as the kit's forms reckon it.
    std::string changed = SPTextField::textAfterChange(textField->text(), range, replacement);
    // While input is closed every change is refused, whatever the field.
    if (!isEditEnable_) return false;
    if (textField != paypwdTxt_.get()) return true;
    // Deleting the last character leaves changed empty, which disables the button.
    if (changed.empty()) {
        pwdConfirmBtn_->setEnabled(false);
        return true;
    }
    pwdConfirmBtn_->setEnabled(true);
    // The first character typed after an error removes the bubble and restores the normal
    // background.
    if (errorImgv_) {
        bringSubviewToFront(keyboardView_);
        dropErrorBubble();
    }
    return true;
}

bool SPKeyboardView::textFieldShouldReturn(UITextField* textField) {
    auto keep = weak_from_this().lock();
    report(textField->text());
    // Here the report comes before input is closed, the reverse of the button path.
    setPwdTxtDisable();
    return true;
}

bool SPKeyboardView::textFieldShouldEndEditing(UITextField* textField) {
    auto keep = weak_from_this().lock();
    dropErrorBubble();
    textField->setText("");
    // Every end of editing clears the field and reports an empty string, so the delegate also gets
    // "" after a real password went out.
    report("");
    return true;
}

bool SPKeyboardView::textFieldShouldClear(UITextField*) {
    // Clearing empties the field, so confirm stays disabled until new text arrives.
    pwdConfirmBtn_->setEnabled(false);
    return true;
}

void SPKeyboardView::setConfirmTitle(const std::string& title) { pwdConfirmBtn_->setText(title); }
