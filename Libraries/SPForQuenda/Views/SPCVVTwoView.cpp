/*
 * Builds and runs the card check band. The constructor lays out a prompt, then only the expiry and
 * security code fields that were asked for, then a confirm button whose x depends on which fields
 * exist. A field that was not asked for stays null, and the methods below test for that before
 * using it. Typing goes through the delegate, which filters characters and clears that field's
 * tip. The confirm either shows a tip through setErrorMsgSetCVV2 or hands the values to the
 * target. Tips are always removed through dropTip, so each field gets its normal background back.
 */
#include "SPCVVTwoView.h"

#include <algorithm>

#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"
#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Libraries/SPForQuenda/Views/SPVozPanel.h"
#include "Libraries/SPForQuenda/Widgets/SPErrorImageView.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"

// These names must match the strings the constructor passes to addBackButton and makeButton;
// otherwise the buttons would call nothing.
QD_REGISTER_CLASS(SPCVVTwoView, b) {
    b.selector("okCallBack", &SPCVVTwoView::okCallBack);
    b.selector("upCallBack", &SPCVVTwoView::upCallBack);
}

namespace {

constexpr double kCardCheckFieldY = 81;
// The expiry field spans x 0 to 235, so the code field starts at 245, leaving a 10 point gap.
constexpr CGRect kCardCheckExpiryFrame{{0, kCardCheckFieldY}, {235, SPVozPanel::kFieldHeight}};
constexpr double kCardCheckCodeWidth = 125;
constexpr double kCardCheckCodeXAfterExpiry = 245;
constexpr double kCardCheckConfirmWidth = 110;

// Where "确认" stands: 10 points right of the last field (after none, where the
// security code would end).
double cardCheckConfirmX(bool expiry, bool cvv2) {
    if (expiry) return cvv2 ? 380 : 245;
    return 135;
}

}  // namespace

SPCVVTwoView::SPCVVTwoView(const CGRect& frame, bool needsExpiry, bool needsCVV2) : UIView(frame) {
    SPVozPanel::setUpBand(*this, UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
    setAutoresizesSubviews(true);
    double width = bounds().size.width;
    SPVozPanel::addBackButton(*this, this, "upCallBack");
    autoView_ = SPVozPanel::addBlock(*this);
    autoView_->addSubview(SPVozPanel::makeWhiteLabel(SPVozPanel::titleFrame(width), kPrompt));

    // The fields are created only here, so their null or non-null state fixes for the band's whole
    // life which checks okCallBack runs.
    if (needsExpiry) {
        timefeild_ = SPVozPanel::makeField(kCardCheckExpiryFrame, "有效期", kExpiryTag, this);
        timefeild_->setKeyboardType(UIKeyboardTypeNumberPad);
        autoView_->addSubview(timefeild_);
    }
    if (needsCVV2) {
        double x = needsExpiry ? kCardCheckCodeXAfterExpiry : 0;
        cvv2feild_ = SPVozPanel::makeField(CGRectMake(x, kCardCheckFieldY, kCardCheckCodeWidth, SPVozPanel::kFieldHeight),
                                           "CVV2", kCVV2Tag, this);
        cvv2feild_->setKeyboardType(UIKeyboardTypeNumberPad);
        autoView_->addSubview(cvv2feild_);
    }
    autoView_->addSubview(SPVozPanel::makeButton(
        CGRectMake(cardCheckConfirmX(needsExpiry, needsCVV2), kCardCheckFieldY, kCardCheckConfirmWidth,
                   SPVozPanel::kFieldHeight),
        "确认", 0, this, "okCallBack"));
}

bool SPCVVTwoView::textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                          const std::string& replacement) {
    // An empty replacement is a deletion, so it is always allowed, and it still clears the tip
    // below.
    if (!replacement.empty()) {
        // Digits only, typed or pasted, and no more than the field holds.
        if (!SPPub::isAllNumber(replacement)) return false;
        size_t old = NSString::length(textField->text());
        // The new length is the old length, minus the replaced range, plus the replacement. The
        // min keeps a range longer than the text from wrapping the unsigned value. For example,
        // the code "123" with range length 0 and "45" pasted gives 5, which is more than 4, so the
        // paste is refused.
        size_t length = old - std::min<size_t>(range.length, old) + NSString::length(replacement);
        if (textField == cvv2feild_.get() && length > kMaxCVV2Length) return false;
        if (textField == timefeild_.get() && length > kMaxExpiryLength) return false;
    }
    // This is reached only for an accepted change, so a refused keystroke leaves the existing tip
    // in place.
    if (textField == timefeild_.get()) dropTip(errortimeView_, timefeild_);
    else if (textField == cvv2feild_.get()) dropTip(errorcvv2view_, cvv2feild_);
    return true;
}

void SPCVVTwoView::okCallBack() {
    // Holds a strong reference for the rest of the method, so the view stays alive even if the
    // target's selector releases it.
    auto keep = weak_from_this().lock();
    std::optional<std::string> expiry, code;
    if (timefeild_) {
        const std::string& text = timefeild_->text();
        // Empty is tested before the format so that each case gets its own message. On failure it
        // returns at once, so the code is not checked and at most one tip shows.
        if (text.empty() || !SPPub::isExpDateNumber(text)) {
            setErrorMsgSetCVV2(std::string(text.empty() ? kEmptyExpiry : kBadExpiry), std::nullopt);
            return;
        }
        expiry = text;
        // The expiry keyboard is dismissed before the code is checked, so a bad code still leaves
        // the expiry field resigned.
        timefeild_->resignFirstResponder();
    }
    if (cvv2feild_) {
        const std::string& text = cvv2feild_->text();
        if (text.empty() || !SPPub::isCVV2Number(text)) {
            setErrorMsgSetCVV2(std::nullopt, std::string(text.empty() ? kEmptyCVV2 : kBadCVV2));
            return;
        }
        code = text;
        cvv2feild_->resignFirstResponder();
    }
    // If the target has gone, the confirm does nothing. A field that is not shown is sent as an
    // empty Value.
    if (auto target = target_.lock())
        target->performSelectorWithObjectWithObject(selCallBack_, expiry ? Value(*expiry) : Value(),
                                                    code ? Value(*code) : Value());
}

void SPCVVTwoView::upCallBack() {
    if (timefeild_) timefeild_->resignFirstResponder();
    if (cvv2feild_) cvv2feild_->resignFirstResponder();
    // Both fields resign first so no keyboard stays up. Then status 1 is passed to the kit.
    SPForQuendaLib::shareLib()->exitFortivaWithCurrentStatus(1);
}

void SPCVVTwoView::dropTip(std::shared_ptr<SPErrorImageView>& tip, const std::shared_ptr<UITextField>& field) {
    // With no tip, the field's background is left as it is.
    if (!tip) return;
    tip->removeFromSuperview();
    // Resetting the pointer lets later calls see that the tip is gone.
    tip.reset();
    if (field) field->setBackground(SPVozPanel::fieldBackground());
}

void SPCVVTwoView::setErrorMsgSetCVV2(const std::optional<std::string>& expiryMessage,
                                      const std::optional<std::string>& cvv2Message) {
    // Both tips are dropped before either is shown again, so passing nil for a field clears its
    // tip. A message for a field that is not shown is ignored.
    dropTip(errortimeView_, timefeild_);
    dropTip(errorcvv2view_, cvv2feild_);
    if (timefeild_) timefeild_->setBackground(SPVozPanel::fieldBackground());
    if (cvv2feild_) cvv2feild_->setBackground(SPVozPanel::fieldBackground());
    if (expiryMessage && timefeild_) {
        errortimeView_ = std::make_shared<SPErrorImageView>(timefeild_, SPErrorImageView::kStyleBelow, *expiryMessage,
                                                            SPVozPanel::kFieldErrorPicture);
        autoView_->addSubview(errortimeView_);
    }
    if (cvv2Message && cvv2feild_) {
        errorcvv2view_ = std::make_shared<SPErrorImageView>(cvv2feild_, SPErrorImageView::kStyleBelow, *cvv2Message,
                                                            SPVozPanel::kFieldErrorPicture);
        autoView_->addSubview(errorcvv2view_);
    }
}
