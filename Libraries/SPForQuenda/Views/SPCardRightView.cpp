/*
 * Builds the right-hand new-card form and drives it from opening to the service's answer. The
 * constructor stacks the displayed inputs down a scroll column through addField and
 * addPickerButton, with a running y and rising tags. The text-field delegate methods switch the
 * confirm button on and off. confirmAddCardBtnClick checks the fields in order, copies them into
 * needInputData_ and sends them; newCardConfirmResponse routes a refusal to a field tip or the
 * banner. tempTextfield_, errorTxt_, errorImgv_ and errorInfoView_ with errorInfoInt_ are shared
 * by typing, checking and error display. initWithMessage has to run observeKeyboard after
 * make_shared, so the observers' weak reference points at an owned form.
 */
#include "SPCardRightView.h"

#include <cmath>
#include <functional>
#include <iterator>

#include "Libraries/SPForQuenda/Models/SPNeedInputData.h"
#include "Libraries/SPForQuenda/Models/SPNewCardInfo.h"
#include "Libraries/SPForQuenda/Models/SPProtcolInfo.h"
#include "Libraries/SPForQuenda/Models/SPSignCardData.h"
#include "Libraries/SPForQuenda/Models/SPSignNewCardInfo.h"
#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"
#include "Libraries/SPForQuenda/Service/SPNotifications.h"
#include "Libraries/SPForQuenda/Utilities/ResCache.h"
#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Libraries/SPForQuenda/Views/SPCardLeftView.h"
#include "Libraries/SPForQuenda/Widgets/SPButton.h"
#include "Libraries/SPForQuenda/Widgets/SPErrorImageView.h"
#include "Libraries/SPForQuenda/Widgets/SPLabel.h"
#include "Libraries/SPForQuenda/Widgets/SPOrientation.h"
#include "Libraries/SPForQuenda/Widgets/SPScrollView.h"
#include "Libraries/SPForQuenda/Widgets/SPTextField.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIStringDrawing.h"

// The action strings that buttons and the agreement fade-out are given in this file (such as
// "checkCancelButton:" or "animationDidStop:finished:context:") are among the names mapped here to
// member functions.
QD_REGISTER_CLASS(SPCardRightView, b) {
    b.selector("confirmAddCardBtnClick:", &SPCardRightView::confirmAddCardBtnClick);
    b.selector("checkCancelButton:", &SPCardRightView::checkCancelButton);
    b.selector("certificateBtnClick:", &SPCardRightView::certificateBtnClick);
    b.selector("selectBtnClick:", &SPCardRightView::selectBtnClick);
    b.selector("protocolBtnClick:", &SPCardRightView::protocolBtnClick);
    b.selector("checkProtocolConfirmButton:", &SPCardRightView::checkProtocolConfirmButton);
    b.selector("animationDidStop:finished:context:", &SPCardRightView::animationDidStopFinishedContext);
    b.selector("disableCardErrorMessage", &SPCardRightView::disableCardErrorMessage);
}

namespace {

// The status code that marks a refusal to show inside the form; newCardConfirmResponse closes the
// form on any other code, and newCardProtcolInfo cancels with the form.
constexpr const char* kCardFormStatusNotPop = "not_pop_type";
constexpr const char* kCardFormInput = "bank_input.png";
constexpr const char* kCardFormInputError = "bank_input_error.png";
constexpr CGRect kCardFormCancelFrame{{25, 20}, {23, 23}};
constexpr CGRect kCardFormConfirmFrame{{584, 15}, {100, 34}};
// Only a starting size: the constructor replaces it once the inputs are laid out.
constexpr CGSize kCardFormInitialContent{355, 300};
// A caption sits 39 below its field's top (field 34 tall, 5 gap) and is 15 tall, so it ends at y +
// 54.
constexpr double kCardFormCaptionGap = 39;
constexpr double kCardFormCaptionHeight = 15;
constexpr double kCardFormCaptionWidth = 290;
// A field with a caption takes 66 (54 plus a 12 gap); a bare field or button takes 49 (34 plus
// 15); the certificate selector takes 39.
constexpr double kCardFormStepWithCaption = 66;
constexpr double kCardFormStep = 49;
constexpr double kCardFormSelectorStep = 39;
// Room left under the agreement button: the content height becomes its y plus 79.
constexpr double kCardFormContentBelowAgreement = 79;
constexpr CGRect kCardFormProtocolTextFrame{{55, 70}, {600, 280}};
constexpr double kCardFormProtocolFontSize = 14;
constexpr CGSize kCardFormPopoverSize{270, 140};
constexpr CGRect kCardFormBannerFrame{{30, 5}, {270, 16}};
constexpr CGRect kCardFormBannerIconFrame{{0, 2}, {16, 16}};
constexpr double kCardFormBannerTextX = 21;
constexpr double kCardFormBannerFontSize = 12;

// Degrees for the form's rotation; any orientation not listed, portrait among them, gives 0. The
// caller turns degrees into radians, e.g. 90 gives π/2.
double cardFormAngle(UIInterfaceOrientation orientation) {
    switch (orientation) {
        case UIInterfaceOrientationPortraitUpsideDown: return 180;
        case UIInterfaceOrientationLandscapeRight: return 90;
        case UIInterfaceOrientationLandscapeLeft: return 270;
        default: return 0;
    }
}

// A missing field counts as empty, so inputs the form does not show never count as typed.
bool cardFormEmpty(const std::shared_ptr<SPTextField>& field) { return !field || field->text().empty(); }

}  // namespace

// Keyboard observing starts only here, after the form is owned by a shared_ptr, so the weak
// reference the observers keep can lock.
std::shared_ptr<SPCardRightView> SPCardRightView::initWithMessage(const std::shared_ptr<SPNewCardInfo>& info) {
    auto form = std::make_shared<SPCardRightView>(info);
    form->observeKeyboard();
    return form;
}

// Centres the panel, cut to whole points: on a 1024 x 768 screen the origin is (int(314 * 0.5),
// int(368 * 0.5)) = (157, 184).
SPCardRightView::SPCardRightView(const std::shared_ptr<SPNewCardInfo>& info) : newCardInfo_(info) {
    CGRect screen = UIScreen::mainScreen()->bounds();
    setFrame(CGRectMake(int((screen.size.width - kSize.width) * 0.5), int((screen.size.height - kSize.height) * 0.5),
                        kSize.width, kSize.height));

    needInputData_ = std::make_shared<SPNeedInputData>();
    protcolInfo_ = std::make_shared<SPProtcolInfo>();
    // The bank identifiers are copied into protcolInfo_ because protocolBtnClick asks for the
    // agreement with them; without info they keep their defaults.
    if (info) {
        protcolInfo_->setBankName(info->bankName());
        protcolInfo_->setBankCode(info->bankCode());
        protcolInfo_->setCardType(info->cardType());
        protcolInfo_->setCardIndex(info->cardIndex());
    }

    CGRect whole = CGRect{CGPointZero, kSize};
    cardlV_ = std::make_shared<UIView>(whole);
    auto background = std::make_shared<UIImageView>(whole);
    background->setImage(ResCache::LoadImageRes("bank_bg.png"));
    cardlV_->addSubview(background);
    addSubview(cardlV_);
    // The left summary pane gets the same answer and sits at the panel's left half, under the
    // buttons added next.
    tPCardLeftView_ = std::make_shared<SPCardLeftView>(info);
    tPCardLeftView_->setFrame(SPCardLeftView::kFrame);
    cardlV_->addSubview(tPCardLeftView_);

    cancelBtn_ = std::make_shared<SPButton>(kCardFormCancelFrame, 9);
    cancelBtn_->addTargetActionForControlEvents(this, "checkCancelButton:", UIControlEventTouchUpInside);
    cardlV_->addSubview(cancelBtn_);
    confirmBtn_ = std::make_shared<SPButton>(kCardFormConfirmFrame, 8);
    confirmBtn_->setText(std::string(kConfirmTitle));
    confirmBtn_->addTargetActionForControlEvents(this, "confirmAddCardBtnClick:", UIControlEventTouchUpInside);
    // Stays disabled until typing enables it; the check below is the one exception.
    confirmBtn_->setEnabled(false);
    cardlV_->addSubview(confirmBtn_);

    bgSv_ = std::make_shared<SPScrollView>(kFieldsFrame);
    bgSv_->setContentSize(kCardFormInitialContent);
    bgSv_->setScrollEnabled(true);
    bgSv_->setShowsVerticalScrollIndicator(false);
    cardlV_->addSubview(bgSv_);

    // The inputs the answer marks for display, top to bottom.
    double y = kFirstFieldY;
    // Without an answer, or one without input info, no input is laid out.
    auto needs = info ? info->needInputinfo() : nullptr;
    // An entry missing from the answer is treated like one not marked for display.
    auto shown = [](const std::shared_ptr<SPNewcardInputInfo>& input) { return input && input->isDisplay(); };
    if (needs && shown(needs->validate()))
        expDateTxt_ = addField(y, "有效期", UIKeyboardTypeNumberPad, UIReturnKeyNext, needs->validate()->tip());
    if (needs && shown(needs->cvv2()))
        cvv2Txt_ = addField(y, "CVV2", UIKeyboardTypeNumberPad, UIReturnKeyNext, needs->cvv2()->tip());
    if (needs && shown(needs->userName()))
        realnameTxt_ = addField(y, "真实姓名", UIKeyboardTypeNamePhonePad, UIReturnKeyNext, needs->userName()->tip());
    // The selector appears only for a non-empty type list. The first type is preselected into
    // needInputData_ and certTypeName_, so a submission carries a type even if the list is never
    // opened.
    std::shared_ptr<SPCertTypeInfo> firstType;
    if (needs && needs->certTypelist() && !needs->certTypelist()->empty()) firstType = needs->certTypelist()->front();
    if (firstType) {
        certTypeName_ = firstType->name();
        needInputData_->setCertType(firstType->type());
        selectCertBtn_ = addPickerButton(y, firstType->name(), "certificateBtnClick:", "bank_identity_select.png",
                                         CGRectMake(263, y, 37, 34));
        // addPickerButton leaves y alone, so each caller moves past the button itself.
        y += kCardFormSelectorStep;
    }
    if (needs && shown(needs->certNo())) {
        // The number field's placeholder follows the chosen type's name, and
        // selectOneCertTypeAndValue rewrites it when the type changes.
        std::string placeholder = firstType ? NSString::stringWithFormat("%@号码", firstType->name()) : "身份证号码";
        identityTxt_ = addField(y, placeholder, UIKeyboardTypeNumberPad, UIReturnKeyNext, "");
    }
    if (needs && shown(needs->bankMobile()))
        phoneTxt_ = addField(y, "手机号码", UIKeyboardTypeNumberPad, UIReturnKeyNext, needs->bankMobile()->tip());
    if (needs && shown(needs->pwd())) {
        // The last text field in tag order, hence the Done return key; textFieldShouldReturn has
        // no next field for it.
        paypwdTxt_ = addField(y, "币泉支付密码", UIKeyboardTypeASCIICapable, UIReturnKeyDone, "");
        paypwdTxt_->setSecureTextEntry(true);
    }
    // The option only shows when the answer offers it; select_ starts true, matching the "on"
    // picture placed beside it.
    if (info && info->saveCard()) {
        saveCardBtn_ = addPickerButton(y, kSaveCardTitle, "selectBtnClick:", "bank_select_on.png",
                                       CGRectMake(273, y + 9, 17, 16), &selectImgv_);
        y += kCardFormStep;
    }
    // The agreement button is always added. Example: expiry with a caption (5 to 71) and the
    // password (71 to 120), then save-card (120 to 169) gives the agreement button at 169 and a
    // content height of 248.
    protocolBtn_ = addPickerButton(y, kProtocolTitle, "protocolBtnClick:", "card_info.png", CGRectMake(270, y + 7, 20, 20));
    bgSv_->setContentSize(CGSizeMake(kFieldsFrame.size.width, y + kCardFormContentBelowAgreement));

    buildAgreementLayer();

    // Resets the shared state, and rect_ takes the centred frame as the place the form returns to
    // after the keyboard.
    select_ = true;
    errorImgv_.reset();
    keyboard_ = false;
    rect_ = frame();
    // Only typing enables the confirm button; a form without a text field has
    // nothing to type, so it can be confirmed at once.
    if (tagInt_ == kFirstFieldTag) confirmBtn_->setEnabled(true);
    // Duration 0 applies the starting orientation at once, without visible animation.
    setLayoutSubviewsDuration(SPOrientation::rootOrientation(), 0);
}

// The keyboard observers hold only a weak reference, so a notification delivered after this finds
// no form.
SPCardRightView::~SPCardRightView() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

// Tags run up from kFirstFieldTag in creation order, which textFieldShouldReturn relies on to find
// the next field. With no caption, y moves 49; with one, the caption goes under the field and y
// moves 66.
std::shared_ptr<SPTextField> SPCardRightView::addField(double& y, const std::string& placeholder,
                                                       UIKeyboardType keyboardType, UIReturnKeyType returnKey,
                                                       const std::string& caption) {
    auto field = std::make_shared<SPTextField>(CGRectMake(kFieldX, y, kFieldWidth, kFieldHeight));
    field->setDelegate(this);
    field->setTag(tagInt_++);
    field->setPlaceholder(placeholder);
    field->setKeyboardType(keyboardType);
    field->setReturnKeyType(returnKey);
    bgSv_->addSubview(field);
    if (caption.empty()) {
        y += kCardFormStep;
        return field;
    }
    auto label = std::make_shared<SPLabel>(
        CGRectMake(kFieldX, y + kCardFormCaptionGap, kCardFormCaptionWidth, kCardFormCaptionHeight), 1);
    label->setText(caption);
    bgSv_->addSubview(label);
    y += kCardFormStepWithCaption;
    return field;
}

// Built with the picker button style; pictureView, when given, receives the picture so the caller
// can change it later (the save-card tick).
std::shared_ptr<SPButton> SPCardRightView::addPickerButton(double y, const std::string& title, const std::string& action,
                                                           const std::string& picture, const CGRect& pictureFrame,
                                                           std::shared_ptr<UIImageView>* pictureView) {
    auto button = std::make_shared<SPButton>(CGRectMake(kFieldX, y, kFieldWidth, kFieldHeight), 10);
    button->setText(title);
    button->addTargetActionForControlEvents(this, action, UIControlEventTouchUpInside);
    bgSv_->addSubview(button);
    auto image = std::make_shared<UIImageView>(pictureFrame);
    image->setImage(ResCache::LoadImageRes(picture));
    bgSv_->addSubview(image);
    if (pictureView) *pictureView = image;
    return button;
}

// Built hidden and not yet attached; newCardProtcolInfo adds it over the whole panel and fades it
// in once the agreement text arrives, replacing the placeholder.
void SPCardRightView::buildAgreementLayer() {
    CGRect whole = CGRect{CGPointZero, kSize};
    protocolV_ = std::make_shared<UIView>(whole);
    protocolV_->setAlpha(0);
    auto background = std::make_shared<UIImageView>(whole);
    background->setImage(ResCache::LoadImageRes("bank_protocol_bg.png"));
    protocolV_->addSubview(background);
    protocolConfirmBtn_ = std::make_shared<SPButton>(kCardFormConfirmFrame, 8);
    protocolConfirmBtn_->setText(std::string(kConfirmTitle));
    protocolConfirmBtn_->addTargetActionForControlEvents(this, "checkProtocolConfirmButton:", UIControlEventTouchUpInside);
    protocolV_->addSubview(protocolConfirmBtn_);
    protcolTxtView_ = std::make_shared<UITextView>(kCardFormProtocolTextFrame);
    protcolTxtView_->setFont(UIFont::fontWithNameSize("Arial", kCardFormProtocolFontSize));
    protcolTxtView_->setTextColor(SPPub::colorWithGrey(102));
    protcolTxtView_->setBackgroundColor(UIColor::clearColor());
    protcolTxtView_->setScrollEnabled(true);
    protcolTxtView_->setEditable(false);
    protcolTxtView_->setDelegate(this);
    protcolTxtView_->setText(kProtocolPlaceholder);
    protocolV_->addSubview(protcolTxtView_);
}

// ---------------------------------------------------------------- rotation and keyboard

void SPCardRightView::setLayoutSubviewsDuration(UIInterfaceOrientation orientation, double duration) {
    // When the keyboard shows, the form goes back to rect_ inside the same animation as the
    // rotation.
    UIView::beginAnimationsContext("");
    UIView::setAnimationDuration(duration);
    setTransform(CGAffineTransformMakeRotation(cardFormAngle(orientation) * M_PI / 180));
    if (keyboard_) setFrame(rect_);
    UIView::commitAnimations();
}

void SPCardRightView::didRotateFromInterface(UIInterfaceOrientation) {
    // Presenting again re-anchors the popover to the certificate button after the turn.
    if (isPopoverViewUp_ && popoverView_) presentCertificateList();
}

void SPCardRightView::observeKeyboard() {
    auto center = NSNotificationCenter::defaultCenter();
    std::weak_ptr<SPCardRightView> weak = weakSelf<SPCardRightView>();
    // Both observers hold the form weakly and forward to it only while it still exists.
    center->addObserver(self(), UIKeyboardWillShowNotification, {}, [weak](const auto& note) {
        if (auto form = weak.lock()) form->keyboardWillShow(note);
    });
    center->addObserver(self(), UIKeyboardWillHideNotification, {}, [weak](const auto& note) {
        if (auto form = weak.lock()) form->keyboardWillHide(note);
    });
}

// rect_ is saved only on the first show, so a second show (moving between fields) does not
// overwrite the home frame with an already moved one.
void SPCardRightView::keyboardWillShow(const std::shared_ptr<NSNotification>& notification) {
    if (!keyboard_) {
        keyboard_ = true;
        rect_ = frame();
    }
    UIView::beginAnimationsContext("");
    // Uses the keyboard's own animation duration, so the form moves in step with it.
    UIView::setAnimationDuration(notification->userInfo()[UIKeyboardAnimationDurationUserInfoKey].doubleValue());
    CGRect moved = frame();
    switch (SPOrientation::rootOrientation()) {
        case UIInterfaceOrientationLandscapeRight:
            moved.origin.x = kLandscapeRightKeyboardX;
            setFrame(moved);
            break;
        case UIInterfaceOrientationLandscapeLeft:
            moved.origin.x = kLandscapeLeftKeyboardX;
            setFrame(moved);
            break;
        default:
            // In portrait the whole origin moves and the moved frame also becomes rect_, the frame
            // that keyboardWillHide and setLayoutSubviewsDuration go back to; in landscape only x
            // changes.
            moved.origin = kPortraitKeyboardOrigin;
            setFrame(moved);
            rect_ = moved;
            break;
    }
    UIView::commitAnimations();
}

// Returns to rect_ with the keyboard's own duration.
void SPCardRightView::keyboardWillHide(const std::shared_ptr<NSNotification>& notification) {
    keyboard_ = false;
    UIView::beginAnimationsContext("");
    UIView::setAnimationDuration(notification->userInfo()[UIKeyboardAnimationDurationUserInfoKey].doubleValue());
    setFrame(rect_);
    UIView::commitAnimations();
}

// ---------------------------------------------------------------- typing

std::shared_ptr<SPTextField> SPCardRightView::fieldFor(const UITextField* textField) const {
    // Compares the delegate's raw pointer with the six members; a field not among them gives null.
    for (const auto* field : {&expDateTxt_, &cvv2Txt_, &realnameTxt_, &identityTxt_, &phoneTxt_, &paypwdTxt_})
        if (*field && field->get() == textField) return *field;
    return nullptr;
}

// With except null, tells whether any text field has text.
bool SPCardRightView::othersHaveText(const UITextField* except) const {
    for (const auto* field : {&expDateTxt_, &cvv2Txt_, &realnameTxt_, &identityTxt_, &phoneTxt_, &paypwdTxt_})
        if (field->get() != except && !cardFormEmpty(*field)) return true;
    return false;
}

void SPCardRightView::resignCurrentField() {
    if (auto field = tempTextfield_.lock()) field->resignFirstResponder();
}

// Scrolling, switched off when Return is pressed, comes back with a touch.
void SPCardRightView::touchesBegan(const UITouchSet&, UIEvent*) { bgSv_->setScrollEnabled(true); }

void SPCardRightView::textFieldDidBeginEditing(UITextField* textField) {
    bgSv_->setScrollEnabled(true);
    tempTextfield_ = fieldFor(textField);
    // The security code is not among the fields looked at here.
    bool nothingTyped = cardFormEmpty(phoneTxt_) && cardFormEmpty(realnameTxt_) && cardFormEmpty(paypwdTxt_) &&
                        cardFormEmpty(identityTxt_) && cardFormEmpty(expDateTxt_);
    // While the message banner shows, the button stays off whatever was typed.
    confirmBtn_->setEnabled(!nothingTyped && !errorInfoView_);
}

// Works from the text the field will have after the change, since it is asked before the edit is
// applied.
bool SPCardRightView::textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                             const std::string& replacement) {
    auto field = fieldFor(textField);
    // Fields that are not the form's own go through unchanged.
    if (!field) return true;
    // Only a replacement that is exactly one space is refused, and never in the password field.
    if (replacement == " " && field != paypwdTxt_) return false;
    std::string changed = SPTextField::textAfterChange(textField->text(), range, replacement);
    // Any change drops the banner (which re-enables the button); the branch below then decides the
    // button.
    if (errorInfoView_) disableCardErrorMessage();
    // Example: deleting the last digit of the expiry while every other field is empty gives ""
    // with no other text, so the button turns off and no field is current.
    if (changed.empty() && !othersHaveText(textField)) {
        confirmBtn_->setEnabled(false);
        tempTextfield_.reset();
    } else {
        confirmBtn_->setEnabled(true);
        tempTextfield_ = field;
        // Typing into the field that carries the error tip removes the tip.
        if (errorTxt_.lock() == field) dropErrorTip();
    }
    return true;
}

bool SPCardRightView::textFieldShouldReturn(UITextField* textField) {
    // Holds the form for the rest of the call while the field gives up the keyboard.
    auto keep = weak_from_this().lock();
    textField->resignFirstResponder();
    int64_t tag = textField->tag();
    // Moves to the next tag unless this is the last one: with fields tagged 10000 to 10002,
    // tagInt_ is 10003 and Return in 10002 only closes the keyboard.
    if (tag < tagInt_ - 1)
        if (auto next = bgSv_->viewWithTag(tag + 1)) next->becomeFirstResponder();
    bgSv_->setScrollEnabled(false);
    confirmBtn_->setEnabled(othersHaveText(nullptr));
    return true;
}

// Clearing one field turns the button off even when others still have text.
bool SPCardRightView::textFieldShouldClear(UITextField*) {
    confirmBtn_->setEnabled(false);
    return true;
}

// ---------------------------------------------------------------- submitting

void SPCardRightView::confirmAddCardBtnClick(const std::shared_ptr<NSObject>&) {
    // The checks run in display order and stop at the first failure. Fields before it have already
    // been stored into needInputData_, and nothing is sent.
    auto keep = weak_from_this().lock();
    auto data = needInputData_;
    struct Check {
        const std::shared_ptr<SPTextField>* field;
        const char* emptyMessage;
        std::function<bool(const std::string&)> valid;
        const char* invalidMessage;
        std::function<void(const std::string&)> store;
    };
    // Every stored value except the password goes through SPPub::cleanNumber.
    auto cleaned = [](const std::string& text) { return SPPub::cleanNumber(text); };
    const Check checks[] = {
        {&expDateTxt_, "有效期不能为空。", [](const std::string& t) { return SPPub::isExpDateNumber(t); },
         "有效期格式不正确，请重新输入。", [&](const std::string& t) { data->setValidate(cleaned(t)); }},
        {&cvv2Txt_, "CVV2不能为空。", [](const std::string& t) { return SPPub::isCVV2Number(t); },
         "cvv2格式不正确，请重新输入。", [&](const std::string& t) { data->setCvv2(cleaned(t)); }},
        {&realnameTxt_, "真实姓名不能为空。", [](const std::string& t) { return NSString::length(t) <= kRealNameLimit; },
         "真实姓名不能超过32位。", [&](const std::string& t) { data->setUserName(cleaned(t)); }},
        {&identityTxt_, "证件号不能为空。", nullptr, nullptr, [&](const std::string& t) { data->setCertNum(cleaned(t)); }},
        {&phoneTxt_, "手机号码不能为空。", [](const std::string& t) { return SPPub::isMobileNumber(t); },
         "手机号码应为11位数字。", [&](const std::string& t) { data->setBankMobile(cleaned(t)); }},
        {&paypwdTxt_, "支付密码不能为空。", nullptr, nullptr, [&](const std::string& t) { data->setPwd(t); }},
    };
    for (const Check& check : checks) {
        const auto& field = *check.field;
        // Inputs the form does not show are skipped.
        if (!field) continue;
        const std::string& text = field->text();
        if (text.empty()) return failField(field, check.emptyMessage);
        if (check.valid && !check.valid(text)) return failField(field, check.invalidMessage);
        check.store(text);
    }

    // Reached only when every shown field passed.
    resignCurrentField();
    auto card = std::make_shared<SPSignCardData>();
    card->setNeedinputData(needInputData_);
    if (newCardInfo_) {
        card->setBankCode(newCardInfo_->bankCode());
        card->setCardIndex(newCardInfo_->cardIndex());
        card->setCardType(newCardInfo_->cardType());
    }
    // When the save option is not offered select_ stays at its starting true.
    card->setSaveCard(select_);
    std::weak_ptr<SPCardRightView> weak = weakSelf<SPCardRightView>();
    // The answer is forwarded only while the form still exists.
    SPForQuendaLib::shareLib()->signNewCardWithDataComplation(card, [weak](const std::shared_ptr<SPSignNewCardInfo>& info) {
        if (auto form = weak.lock()) form->newCardConfirmResponse(info);
    });
}

// The field becomes current so a later error goes to it; it is emptied and gets the keyboard, and
// the tip shows only if no other tip is up.
void SPCardRightView::failField(const std::shared_ptr<SPTextField>& field, const std::string& message) {
    tempTextfield_ = field;
    field->setText("");
    field->becomeFirstResponder();
    showErrorFrameErrMsg(field, message);
}

void SPCardRightView::newCardConfirmResponse(const std::shared_ptr<SPSignNewCardInfo>& info) {
    auto keep = weak_from_this().lock();
    // A missing answer, a nonzero status, or a code other than "not_pop_type" all post the cancel
    // notice without the form.
    if (!info || info->status() || info->statusCode() != kCardFormStatusNotPop) return postCancel(false);
    // Every listed field is emptied, but showErrorFrameErrMsg shows only one tip at a time, so
    // only the first mapped field gets one.
    if (info->errorlist() && !info->errorlist()->empty()) {
        for (const auto& error : *info->errorlist()) {
            if (!error) continue;
            const std::string& type = error->type();
            // "certType" errors go to the number field; unknown types fall back to the current
            // field.
            std::shared_ptr<UITextField> field = type == "pwd"          ? paypwdTxt_
                                                 : type == "bankmobile" ? phoneTxt_
                                                 : type == "validate"   ? expDateTxt_
                                                 : type == "cvv2"       ? cvv2Txt_
                                                 : type == "username"   ? realnameTxt_
                                                 : type == "certType"   ? identityTxt_
                                                                        : tempTextfield_.lock();
            // An error for an input this form does not show has no field to mark.
            if (!field) continue;
            tempTextfield_ = field;
            showErrorMessage(error->errorMsg());
        }
    } else if (!info->message().empty()) {
        showCardErrorMessage(info->message());
    }
}

void SPCardRightView::postCancel(bool withForm) {
    auto keep = weak_from_this().lock();
    // With withForm the form itself is the notification's object; otherwise it has none.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kSPNotificationAddCardCancel,
                                                                      withForm ? Value(self()) : Value());
}

void SPCardRightView::checkCancelButton(const std::shared_ptr<NSObject>&) {
    resignCurrentField();
    postCancel(true);
}

// ---------------------------------------------------------------- errors

void SPCardRightView::showErrorFrameErrMsg(const std::shared_ptr<UITextField>& field, const std::string& message) {
    // Only one tip at a time: a second call while a tip shows does nothing, and the tip stays on
    // its first field.
    if (errorImgv_ || !field) return;
    errorImgv_ = std::make_shared<SPErrorImageView>(field, SPErrorImageView::kStyleBelow, message, kCardFormInputError);
    bgSv_->addSubview(errorImgv_);
    // Kept weakly so typing into this field (textFieldShouldChangeCharacters...) can recognise it
    // and drop the tip.
    errorTxt_ = field;
}

void SPCardRightView::showErrorMessage(const std::string& message) {
    auto field = tempTextfield_.lock();
    if (!field) return;
    field->setText("");
    showErrorFrameErrMsg(field, message);
}

void SPCardRightView::dropErrorTip() {
    if (errorImgv_) errorImgv_->removeFromSuperview();
    errorImgv_.reset();
    // Sets the field that had the error back to the plain input background image.
    if (auto field = errorTxt_.lock()) field->setBackground(ResCache::LoadImageWithVerticalHorizontalAndVertical(kCardFormInput));
    errorTxt_.reset();
}

void SPCardRightView::shiftFields(double dy) {
    // Moves every subview of the column, error tip included; the banner is added after the
    // downward shift and removed before the upward one, so it never moves.
    for (const auto& view : bgSv_->subviews()) {
        CGRect f = view->frame();
        f.origin.y += dy;
        view->setFrame(f);
    }
}

// Showing the banner turns confirming off until the next change, and pushes the fields down by its
// height.
void SPCardRightView::showCardErrorMessage(const std::string& message) {
    // A banner that still shows gives way to the new one.
    if (errorInfoView_) disableCardErrorMessage();
    UIView::beginAnimationsContext("");
    UIView::setAnimationDuration(kBannerDuration);
    confirmBtn_->setEnabled(false);
    auto font = UIFont::systemFontOfSize(kCardFormBannerFontSize);
    // Lines are the message width divided by 249, rounded down, plus one: a 300-wide message gives
    // int(1.2) + 1 = 2 lines, a 34-tall label and a shift of 2 * 17 + 10 = 44.
    int lines = int(sizeWithFont(message, *font).width / kBannerTextWidth) + 1;
    auto banner = std::make_shared<UIView>(kCardFormBannerFrame);
    auto icon = std::make_shared<UIImageView>(kCardFormBannerIconFrame);
    icon->setImage(ResCache::LoadImageRes("error_icon.png"));
    banner->addSubview(icon);
    auto label = std::make_shared<SPLabel>(CGRectMake(kCardFormBannerTextX, 0, kBannerTextWidth, lines * kBannerLineHeight), 0);
    label->setTextAlignment(UITextAlignmentLeft);
    label->setNumberOfLines(lines);
    label->setText(message);
    banner->addSubview(label);
    // Kept so disableCardErrorMessage can shift back by the same amount.
    errorInfoInt_ = lines * int(kBannerLineHeight) + 10;
    shiftFields(errorInfoInt_);
    bgSv_->addSubview(banner);
    errorInfoView_ = banner;
    // Scrolls to the top so the new banner is in view.
    bgSv_->setContentOffset(CGPointZero);
    UIView::commitAnimations();
}

// Does nothing without a banner; otherwise undoes showCardErrorMessage's shift and re-enables the
// button.
void SPCardRightView::disableCardErrorMessage() {
    if (!errorInfoView_) return;
    UIView::beginAnimationsContext("");
    UIView::setAnimationDuration(kBannerDuration);
    confirmBtn_->setEnabled(true);
    errorInfoView_->removeFromSuperview();
    errorInfoView_.reset();
    shiftFields(-errorInfoInt_);
    errorInfoInt_ = 0;
    bgSv_->setContentOffset(CGPointZero);
    UIView::commitAnimations();
}

// ---------------------------------------------------------------- certificate types

void SPCardRightView::certificateBtnClick(const std::shared_ptr<NSObject>&) {
    // Any banner is dropped and the keyboard closed before the list opens. Without the selector or
    // a type list, nothing opens.
    if (errorInfoView_) disableCardErrorMessage();
    resignCurrentField();
    if (!selectCertBtn_ || !newCardInfo_ || !newCardInfo_->needInputinfo() || !newCardInfo_->needInputinfo()->certTypelist()) return;
    // The list gets the current type's name so it can mark it, and the popover itself so it can
    // close it.
    auto list = std::make_shared<SPCertificateTypeViewController>(
        UITableViewStyleGrouped, *newCardInfo_->needInputinfo()->certTypelist(), certTypeName_);
    list->setDelegate(this);
    popoverView_ = std::make_shared<UIPopoverController>(list);
    list->setCurrentPopoverView(popoverView_);
    popoverView_->setPopoverContentSize(kCardFormPopoverSize);
    popoverView_->setDelegate(this);
    presentCertificateList();
    // Marks the list as up so didRotateFromInterface presents it again after a turn.
    isPopoverViewUp_ = true;
}

void SPCardRightView::presentCertificateList() {
    // Anchored to the whole certificate button with the arrow pointing up.
    popoverView_->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(
        CGRectMake(0, 0, kFieldWidth, kFieldHeight), selectCertBtn_, UIPopoverArrowDirectionUp, true);
}

// Keeps the placeholder, button title, submitted type and remembered name in step, and marks the
// list as closed.
void SPCardRightView::selectOneCertTypeAndValue(const std::string& name, const std::string& type) {
    if (identityTxt_) identityTxt_->setPlaceholder(NSString::stringWithFormat("%@号码", name));
    selectCertBtn_->setText(name);
    needInputData_->setCertType(type);
    certTypeName_ = name;
    isPopoverViewUp_ = false;
}

bool SPCardRightView::popoverControllerShouldDismissPopover(UIPopoverController*) {
    isPopoverViewUp_ = false;
    return true;
}

// ---------------------------------------------------------------- save-card option and agreement

void SPCardRightView::selectBtnClick(const std::shared_ptr<NSObject>&) {
    // Toggles the flag sent with the card; the tick is hidden when off and set again when on.
    select_ = !select_;
    if (!selectImgv_) return;
    if (!select_) {
        selectImgv_->setHidden(true);
        return;
    }
    selectImgv_->setImage(ResCache::LoadImageRes("bank_select_on.png"));
    selectImgv_->setHidden(false);
}

void SPCardRightView::protocolBtnClick(const std::shared_ptr<NSObject>&) {
    resignCurrentField();
    std::weak_ptr<SPCardRightView> weak = weakSelf<SPCardRightView>();
    // Asks for the agreement with the bank identifiers copied from the answer in the constructor;
    // the reply is forwarded only while the form exists.
    SPForQuendaLib::shareLib()->watchCardProtcolWithBankCodeCardIDCardTypeComplation(
        protcolInfo_->bankCode(), protcolInfo_->cardIndex(), protcolInfo_->cardType(),
        [weak](const std::shared_ptr<SPProtcolInfo>& info) {
            if (auto form = weak.lock()) form->newCardProtcolInfo(info);
        });
}

void SPCardRightView::newCardProtcolInfo(const std::shared_ptr<SPProtcolInfo>& info) {
    // On success the text is replaced, the layer goes on top of the panel, and it fades in over
    // kFadeDuration.
    if (info && info->status()) {
        protcolTxtView_->setText(info->protocol());
        addSubview(protocolV_);
        UIView::beginAnimationsContext("");
        UIView::setAnimationDuration(kFadeDuration);
        UIView::setAnimationCurve(UIViewAnimationCurveEaseInOut);
        protocolV_->setAlpha(1.0);
        UIView::commitAnimations();
        return;
    }
    // A "not_pop_type" refusal leaves the form as it is; any other failure closes the keyboard and
    // cancels with the form.
    if (info && info->statusCode() == kCardFormStatusNotPop) return;
    resignCurrentField();
    postCancel(true);
}

void SPCardRightView::checkProtocolConfirmButton(const std::shared_ptr<NSObject>&) {
    // A named animation with a stop selector, so the fade-out's end can tell this animation apart
    // and remove the layer.
    UIView::beginAnimationsContext(kProtocolAnimation);
    UIView::setAnimationDuration(kFadeDuration);
    UIView::setAnimationCurve(UIViewAnimationCurveEaseInOut);
    UIView::setAnimationDelegate(self());
    UIView::setAnimationDidStopSelector("animationDidStop:finished:context:");
    protocolV_->setAlpha(0);
    UIView::commitAnimations();
}

void SPCardRightView::animationDidStopFinishedContext(const std::string& animationID, bool, const Value&) {
    // A layer shown again while it was fading out stays.
    if (animationID == kProtocolAnimation && protocolV_->alpha() == 0) protocolV_->removeFromSuperview();
}
