/*
 * Builds one of three panel contents on an SPVozPanel band and routes its buttons through
 * registered selectors. The create call stores the type and that type's callback pair. Confirm
 * reads the field or switch row found by tag and refuses an empty code through the error bubble.
 * Otherwise it performs the stored selector with the text. The bubble is a single view in
 * errView_, replaced on each message and dropped when the code field is edited.
 */
#include "SPNoPasswordView.h"

#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"
#include "Libraries/SPForQuenda/Views/SPPasswordSwichControl.h"
#include "Libraries/SPForQuenda/Views/SPVozPanel.h"
#include "Libraries/SPForQuenda/Widgets/SPErrorImageView.h"
#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"

// The selector strings passed as button, switch and back targets below must match these names
// exactly.
QD_REGISTER_CLASS(SPNoPasswordView, b) {
    b.selector("ComfirCallBack", &SPNoPasswordView::comfirCallBack);
    b.selector("torkenOkBack", &SPNoPasswordView::torkenOkBack);
    b.selector("upCallBack", &SPNoPasswordView::upCallBack);
    b.selector("switchChanged:", &SPNoPasswordView::switchChanged);
}

namespace {

constexpr double kCodeFieldY = 66;
constexpr CGRect kCodeFieldFrame{{0, kCodeFieldY}, {370, SPVozPanel::kFieldHeight}};
constexpr CGRect kCodeConfirmFrame{{380, kCodeFieldY}, {103, SPVozPanel::kFieldHeight}};
constexpr CGRect kSwitchRowFrame{{0, kCodeFieldY}, {365, SPVozPanel::kFieldHeight}};
constexpr CGRect kSwitchConfirmFrame{{375, kCodeFieldY}, {103, SPVozPanel::kFieldHeight}};
constexpr double kNoPasswordTipY = 124;

}  // namespace

SPNoPasswordView::SPNoPasswordView(const CGRect& frame) : UIView(frame) {
    SPVozPanel::setUpBand(*this, UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
    // With autoresizing on, subviews added later follow this view's resizes as their masks allow.
    setAutoresizesSubviews(true);
}

void SPNoPasswordView::createCodecontrollerSetTypeSetcallBackSetTarget(const std::optional<std::string>& text,
                                                                     int32_t type, const std::string& callBack,
                                                                     NSObject* target) {
    controlltype_ = type;
    // Type 2 goes to its own builder and ignores the callback and target given here, so its
    // callback must be set through setSwitchChangCallBackSetCallBack.
    if (type == kTypeNoPassword) {
        // Only the exact text "YES" shows the switch on; nullopt or any other text shows it off.
        noPasswordSetting_ = text == "YES";
        createNopasswordControllerSetTarget(callBack, target);
        return;
    }
    double width = bounds().size.width;
    std::string title;
    if (type == kTypeToken) {
        title = kTokenTitle;
        torkenCallBack_ = callBack;
        torkenid_ = target;
    } else {
        title = text.value_or("");
        // A type other than 0, 1 or 2 gets the text as title but stores no callback, so its
        // confirm does nothing.
        if (type == kTypeSMSCode) {
            msgCallBack_ = callBack;
            msgid_ = target;
        }
    }
    autoView_ = SPVozPanel::addBlock(*this);
    autoView_->addSubview(SPVozPanel::makeWhiteLabel(SPVozPanel::titleFrame(width), title));
    SPVozPanel::addBackButton(*this, this, "upCallBack");

    // The tag decides both the placeholder and the tag confirm looks up later, so both follow the
    // type.
    inPutText_ = createTextFiledSetTag(kCodeFieldFrame, type == kTypeToken ? kTokenFieldTag : kSMSFieldTag);
    inPutText_->setKeyboardType(UIKeyboardTypeNumberPad);
    autoView_->addSubview(inPutText_);
    // Token panels confirm through torkenOkBack; the others use ComfirCallBack, which dispatches
    // on controlltype_.
    autoView_->addSubview(SPVozPanel::makeButton(kCodeConfirmFrame, "确认", kConfirmTag, this,
                                                 type == kTypeToken ? "torkenOkBack" : "ComfirCallBack"));
}

void SPNoPasswordView::createNopasswordControllerSetTarget(const std::string&, NSObject*) {
    // Set again because this can be called directly, without the create call.
    controlltype_ = kTypeNoPassword;
    double width = bounds().size.width;
    autoView_ = SPVozPanel::addBlock(*this);
    auto rule = SPVozPanel::makeWhiteLabel(SPVozPanel::titleFrame(width), kRule);
    rule->setTag(kRuleTag);
    autoView_->addSubview(rule);

    auto row = std::make_shared<SPPasswordSwichControl>(kSwitchRowFrame, "switchChanged:", this);
    row->setTag(kSwitchRowTag);
    // Uses noPasswordSetting_ as the create call last set it; when called directly, it shows the
    // initial false.
    row->setSwitch(noPasswordSetting_);
    autoView_->addSubview(row);
    autoView_->addSubview(SPVozPanel::makeButton(kSwitchConfirmFrame, "确定", kConfirmTag, this, "ComfirCallBack"));

    // Read once when the panel is built, so a later configuration change does not update the tip.
    std::string site = Configuration::stringForKeyPath(kMobileSiteKey);
    SPVozPanel::addTipLine(*autoView_, kNoPasswordTipY, width - SPVozPanel::kTitleInset,
                           "您可到" + site + "管理该功能。");
}

void SPNoPasswordView::setTorkenValueSetCallBack(NSObject* target, const std::string& callBack) {
    // Replaces the target the token confirm uses; it is held weakly, so the caller must keep it
    // alive.
    torkenid_ = target;
    torkenCallBack_ = callBack;
}

void SPNoPasswordView::setSwitchChangCallBackSetCallBack(NSObject* target, const std::string& callBack) {
    // Replaces the switch callback; the target is held weakly like the others.
    switchid_ = target;
    switchCallBack_ = callBack;
}

std::shared_ptr<UITextField> SPNoPasswordView::createTextFiledSetTag(const CGRect& frame, int64_t tag) {
    return SPVozPanel::makeField(frame, tag == kTokenFieldTag ? "动态口令" : "短信校验码", tag, this);
}

std::shared_ptr<UILabel> SPNoPasswordView::createtipSetText(const CGRect& frame, const std::string& text) {
    return SPUIToolsFunction::createTiplabelSetString(frame, text);
}

void SPNoPasswordView::perform(const WeakRef<NSObject>& target, const std::string& selector, const std::string& text) {
    // A target already destroyed is skipped silently; the text travels boxed as the selector's one
    // argument.
    if (auto receiver = target.lock()) receiver->performSelectorWithObject(selector, Value(text));
}

void SPNoPasswordView::comfirCallBack() {
    // Holds a strong reference for the rest of the call, so a callback that drops the panel's last
    // owner cannot destroy it mid-method.
    auto keep = weak_from_this().lock();
    if (controlltype_ == kTypeSMSCode) {
        confirmCode(kSMSFieldTag, kEmptySMSCode, msgid_, msgCallBack_);
    } else if (controlltype_ == kTypeNoPassword) {
        // The switch row is found by tag; without it, the confirm does nothing.
        auto row = std::dynamic_pointer_cast<SPPasswordSwichControl>(viewWithTag(kSwitchRowTag));
        if (!row) return;
        // Sends "NO" when the row has no switch or the switch is off.
        perform(switchid_, switchCallBack_, row->passwordSwich() && row->passwordSwich()->isOn() ? "YES" : "NO");
    }
}

void SPNoPasswordView::torkenOkBack() {
    auto keep = weak_from_this().lock();
    confirmCode(kTokenFieldTag, kEmptyToken, torkenid_, torkenCallBack_);
}

void SPNoPasswordView::confirmCode(int64_t fieldTag, const char* emptyMessage, const WeakRef<NSObject>& target,
                                   const std::string& selector) {
    auto field = std::dynamic_pointer_cast<UITextField>(viewWithTag(fieldTag));
    if (!field) return;
    // An empty field shows the message and performs nothing; the text is not trimmed, so a space
    // counts as a code.
    if (field->text().empty()) {
        setErrorMsg(std::string(emptyMessage));
        return;
    }
    // Resigned before performing, so the keyboard is closed whatever the callback does.
    field->resignFirstResponder();
    perform(target, selector, field->text());
}

void SPNoPasswordView::upCallBack() {
    if (inPutText_) inPutText_->resignFirstResponder();
    // The exit status is 1 for the SMS use and 0 for the others.
    SPForQuendaLib::shareLib()->exitFortivaWithCurrentStatus(controlltype_ == kTypeSMSCode ? 1 : 0);
}

void SPNoPasswordView::dropErrorBubble() {
    // Does nothing when no bubble is shown.
    if (!errView_) return;
    errView_->removeFromSuperview();
    errView_.reset();
}

void SPNoPasswordView::setErrorMsg(const std::optional<std::string>& message) {
    // errstring_ keeps the latest message, nullopt included, even when no bubble can be shown.
    errstring_ = message;
    dropErrorBubble();
    // Nothing shows before a panel is built, since the bubble goes into autoView_.
    if (!message || !autoView_) return;
    if (inPutText_) {
        errView_ = std::make_shared<SPErrorImageView>(inPutText_, SPErrorImageView::kStyleBelow, *message,
                                                      SPVozPanel::kFieldErrorPicture);
    } else if (auto row = viewWithTag(kSwitchRowTag)) {
        // The no-password use has no code field: the message hangs under the switch row.
        errView_ = std::make_shared<SPErrorImageView>(row->frame(), SPErrorImageView::kStyleBelow, *message);
    } else {
        // Neither a field nor a row: the old bubble is gone and nothing new shows.
        return;
    }
    autoView_->addSubview(errView_);
}

bool SPNoPasswordView::textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange,
                                                                              const std::string&) {
    // Only edits to this panel's code field clear an error: on the first keystroke the field gets
    // the panel's field background and the bubble is removed.
    if (errView_ && textField == inPutText_.get()) {
        inPutText_->setBackground(SPVozPanel::fieldBackground());
        dropErrorBubble();
    }
    // Every edit is accepted; no length or digit check happens here.
    return true;
}
