/*
 * One face of the card carousel, built from its card type: add a new card, more banks, a chosen or
 * quick bank, or a saved card. Saved faces show a title, an offer badge and the amount to pay.
 * Other bank faces show a number field that groups its digits by four, a next arrow, offer texts
 * and an optional tip. The constructor lays down the background and a transparent tap button;
 * setTypeAndInfoSetCardInfo or setTypeAndImageSetImage then builds the contents, reading
 * paymoney_, bankDiscountArry_, bankTipString_ and hasDiscount_ as they stand at that moment.
 * setMoney and setCenterPosition refresh the face later. The face talks outward through
 * notifications (selected card, add card, keyboard up and down) and through a selector on a weakly
 * held target.
 */
#include "SPBaseCard.h"

#include "Libraries/SPForQuenda/Models/SPCardInfo.h"
#include "Libraries/SPForQuenda/Models/SPDiscountInfo.h"
#include "Libraries/SPForQuenda/Service/SPNotifications.h"
#include "Libraries/SPForQuenda/Views/SPBaseCardinfo.h"
#include "Libraries/SPForQuenda/Widgets/SPDiscountControl.h"
#include "Libraries/SPForQuenda/Widgets/SPDiscountLabel.h"
#include "Libraries/SPForQuenda/Widgets/SPErrorImageView.h"
#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

// Exposes carType and centerFlags as properties and registers the two action strings used below.
QD_REGISTER_CLASS(SPBaseCard, b) {
    b.property("carType", &SPBaseCard::carType, &SPBaseCard::setCarType);
    b.readonlyProperty("centerFlags", &SPBaseCard::centerFlags);
    b.selector("nextButtonCallBack", &SPBaseCard::nextButtonCallBack);
    b.selector("faceTapped:", &SPBaseCard::faceTapped);
}

namespace {

constexpr double kCardTitleFontSize = 18;
constexpr double kCardAddLabelY = 140;
constexpr double kCardAddLabelHeight = 20;
constexpr double kCardNewCardPictureTop = 40;
constexpr double kCardMoreBanksPictureTop = 80;
constexpr double kCardLineY = 60;
constexpr double kCardLineWidth = 186;
constexpr double kCardLineHeight = 2;

constexpr const char* kCardArrowActive = "nextarrow";
constexpr const char* kCardArrowInactive = "nextarrowgray";

// Accepts only ASCII '0' to '9'; an empty string passes, but the caller rejects an empty
// replacement before calling it.
bool cardTextIsDigits(const std::string& text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string cardNumberWithoutBlanks(const std::string& text) {
    return NSString::stringByReplacingOccurrencesOfString(text, " ", "");
}

// The digits with a blank after every fourth one that is followed by more.
std::string cardNumberGrouped(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For example, "12345678901" becomes "1234 5678 901"; a blank only ever goes before a
        // following digit, never at the end.
        if (i > 0 && i % 4 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

// A missing picture counts as zero size, so the layout code never dereferences null.
CGSize cardPictureSize(const std::shared_ptr<UIImage>& image) { return image ? image->size() : CGSizeZero; }

}  // namespace

SPBaseCard::SPBaseCard(const CGRect& frame, std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> selectImage)
    : UIView(frame), backImage_(std::move(image)), selectImage_(std::move(selectImage)) {
    setClipsToBounds(true);
    setAlpha(1.0);
    // The background has the fixed face size and is tagged so it can be found by tag.
    backgroundView_ = std::make_shared<UIImageView>(CGRectMake(0, 0, kFaceWidth, kFaceHeight));
    backgroundView_->setTag(kBackgroundTag);
    backgroundView_->setImage(backImage_);
    addSubview(backgroundView_);
    // The transparent button covers the face and is added first, so the field, arrow and logo
    // added later lie above it and take their own touches.
    tapButton_ = std::make_shared<UIButton>(bounds());
    tapButton_->setBackgroundColor(UIColor::clearColor());
    tapButton_->addTargetActionForControlEvents(this, "faceTapped:", UIControlEventTouchUpInside);
    addSubview(tapButton_);
}

void SPBaseCard::setTypeAndInfoSetCardInfo(int32_t type, std::shared_ptr<SPCardInfo> info) {
    carType_ = type;
    cardinfomation_ = std::move(info);
    // Builds with no source object, so a chosen-bank face keeps the info just stored.
    addcarImageSetImage(type, nullptr);
}

void SPBaseCard::setTypeAndImageSetImage(int32_t type, std::shared_ptr<SPCardInfo> object) {
    carType_ = type;
    // Keeps the current info and passes the object along, so a chosen-bank face copies from it.
    addcarImageSetImage(type, std::move(object));
}

void SPBaseCard::addcarImageSetImage(int32_t type, std::shared_ptr<SPCardInfo> object) {
    // Guarantees an info object, because every branch below writes to it or reads from it.
    if (!cardinfomation_) cardinfomation_ = std::make_shared<SPCardInfo>();
    double width = int(bounds().size.width);
    // Add and more-banks faces clear the bank code and name, centre their picture horizontally
    // (top 40 or 80), and put a 20-high title at y 140.
    if (type == kSPCardTypeNewCard || type == kSPCardTypeMoreBanks) {
        bool newCard = type == kSPCardTypeNewCard;
        cardinfomation_->setBankCode("");
        cardinfomation_->setBankName("");
        auto picture = SPUIToolsFunction::loadimage(newCard ? "addbankcardbg" : "addmorecardbg");
        CGSize size = cardPictureSize(picture);
        auto pictureView = std::make_shared<UIImageView>(
            CGRectMake((width - size.width) / 2, newCard ? kCardNewCardPictureTop : kCardMoreBanksPictureTop,
                       size.width, size.height));
        pictureView->setImage(picture);
        addSubview(pictureView);
        titleLabel_ = SPUIToolsFunction::createblacklabelSetString(
            CGRectMake(0, kCardAddLabelY, width, kCardAddLabelHeight), newCard ? "添加新银行卡" : "更多银行卡");
        titleLabel_->setFont(UIFont::systemFontOfSize(kCardTitleFontSize));
        titleLabel_->setTextAlignment(UITextAlignmentCenter);
        addSubview(titleLabel_);
        // The badge appears only if hasDiscount_ was set before building.
        if (hasDiscount_) showDiscountImage();
        return;
    }
    if (type == kSPCardTypeChosenBank) {
        // A new info is made from four fields of the object; with a null object the existing info
        // stays.
        if (object) {
            cardinfomation_ = std::make_shared<SPCardInfo>();
            cardinfomation_->setBankCode(object->bankCode());
            cardinfomation_->setBankName(object->bankName());
            cardinfomation_->setCardIndex(object->cardIndex());
            cardinfomation_->setDiscountInfo(object->discountInfo());
        }
        loadsetting(object);
        return;
    }
    // The first quick-bank entry whose type matches supplies the code and name.
    for (const SPQuickBank& bank : kSPQuickBanks) {
        if (bank.type != type) continue;
        cardinfomation_->setBankCode(bank.code);
        cardinfomation_->setBankName(bank.name);
        loadsetting(object);
        return;
    }
    // A saved card builds from the info already stored; other types get nothing beyond the
    // background and the tap button.
    if (type == kSPCardTypeSavedCard) loadsetting(object);
}

void SPBaseCard::loadsetting(const std::shared_ptr<SPCardInfo>&) {
    double width = int(bounds().size.width);
    auto logo = SPUIToolsFunction::loadimage(cardinfomation_->bankCode());
    addSubview(SPUIToolsFunction::createImageViewSetRect(
        "cardline", CGRectMake(kInset, kCardLineY, kCardLineWidth, kCardLineHeight)));
    // Runs before the offer texts, so the badge exists when appendOfferTexts shows or hides it.
    showDiscount();

    if (isSavedCard()) {
        titleLabel_ = std::make_shared<UILabel>(CGRectMake(0, kRowY, width, kTextLineHeight));
        titleLabel_->setFont(UIFont::systemFontOfSize(kCardTitleFontSize));
        titleLabel_->setTextAlignment(UITextAlignmentCenter);
        titleLabel_->setBackgroundColor(UIColor::clearColor());
        // The card itself, with its number's tail (the logo already names the bank).
        titleLabel_->setText(cardinfomation_->instName().empty() ? cardinfomation_->bankName()
                                                                 : cardinfomation_->instName());
        addSubview(titleLabel_);
        // The amount to pay, on a card without a usable offer only (the offer's badge speaks for the others).
        if (!haveDiscount()) {
            // fillSavedCardAmount hides this label until the face is centered.
            discountlabel_ = std::make_shared<SPDiscountLabel>(CGRectMake(0, kSavedAmountY, width, kTextLineHeight));
            addSubview(discountlabel_);
            fillSavedCardAmount();
        }
    } else {
        auto arrow = SPUIToolsFunction::loadimage(kCardArrowInactive);
        CGSize arrowSize = cardPictureSize(arrow);
        cardInputBg_ = SPUIToolsFunction::stretch("cardinputbg");
        cardTextField_ = std::make_shared<UITextField>(
            CGRectMake(kInset, kRowY, int(width - arrowSize.width - kFieldWidthInset), arrowSize.height));
        cardTextField_->setBackground(cardInputBg_);
        cardTextField_->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
        cardTextField_->setKeyboardType(UIKeyboardTypeNumberPad);
        cardTextField_->setPlaceholder("请输入银行卡号");
        cardTextField_->setClearButtonMode(UITextFieldViewModeWhileEditing);
        cardTextField_->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, kFieldLeftMargin, arrowSize.height)));
        cardTextField_->setLeftViewMode(UITextFieldViewModeAlways);
        // The face is its own field delegate, which routes input through the number-field handlers
        // below.
        cardTextField_->setDelegate(this);
        addSubview(cardTextField_);

        CGRect field = cardTextField_->frame();
        nexButton_ = std::make_shared<UIButton>(
            CGRectMake(CGRectGetMaxX(field) + kArrowGap, kRowY, arrowSize.width, arrowSize.height));
        nexButton_->setImageForState(arrow, UIControlStateNormal);
        nexButton_->setImageForState(SPUIToolsFunction::loadimage("nextarrowgraypush"), UIControlStateHighlighted);
        nexButton_->setBackgroundColor(UIColor::clearColor());
        nexButton_->addTargetActionForControlEvents(this, "nextButtonCallBack", UIControlEventTouchUpInside);
        addSubview(nexButton_);

        if (bankDiscountArry_) {
            discountlabel_ = std::make_shared<SPDiscountLabel>(
                CGRectMake(0, kRowY + arrowSize.height + kOffersGap, width, kTextLineHeight));
            // The offers label is kept only when appendOfferTexts accepts the offers; a lone offer
            // of an unknown kind drops it.
            if (appendOfferTexts(true))
                addSubview(discountlabel_);
            else
                discountlabel_.reset();
        }
        if (!bankTipString_.empty()) {
            // A tip takes the offers label's place on screen. The label object is kept, so
            // setMoney can still refill it off-screen.
            if (discountlabel_) discountlabel_->removeFromSuperview();
            tipLabel_ = SPUIToolsFunction::createTiplabelSetString(
                CGRectMake(field.origin.x, CGRectGetMaxY(field), width, kTextLineHeight), bankTipString_);
            addSubview(tipLabel_);
        }
    }

    // The logo, or the bank's name where there is no logo, above everything else.
    if (logo) {
        // The logo button is as large as the picture and sits inset from the top-left corner.
        logoButton_ = std::make_shared<UIButton>(CGRectMake(kInset, kInset, logo->size().width, logo->size().height));
        logoButton_->setImageForState(logo, UIControlStateNormal);
    } else {
        logoButton_ = std::make_shared<UIButton>(CGRectMake(kInset, kInset, kLogoFallbackWidth, kLogoFallbackHeight));
        // Without a logo, a saved card shows its instName and other faces show the bank name.
        logoButton_->setTitleForState(isSavedCard() ? cardinfomation_->instName() : cardinfomation_->bankName(),
                                      UIControlStateNormal);
        logoButton_->setTitleColorForState(UIColor::blackColor(), UIControlStateNormal);
    }
    addSubview(logoButton_);
}

bool SPBaseCard::haveDiscount() const {
    const auto& discount = cardinfomation_ ? cardinfomation_->discountInfo() : nullptr;
    if (!discount) return false;
    // A spend-and-save offer (type 1) needs a reduction amount; any other kind needs a discount
    // rate.
    return discount->perferentType() == 1 ? !discount->redceamt().empty() : !discount->dstrate().empty();
}

void SPBaseCard::showDiscount() {
    double width = int(bounds().size.width);
    if (isSavedCard()) {
        const auto& discount = cardinfomation_->discountInfo();
        if (!discount) return;
        CGSize size = cardPictureSize(SPUIToolsFunction::loadimage("discount"));
        // The badge sits at the top right, placed using the size of the "discount" picture.
        CGRect badge = CGRectMake(width - kInset - size.width, 0, size.width, size.height);
        if (discount->perferentType() == 1) {
            discountcontrol_ =
                std::make_shared<SPDiscountControl>(badge, 2, discount->baseline(), discount->redceamt());
            // For example, with a threshold of 100.00 and an amount of 80.00, 100 > 80, so the
            // badge is hidden.
            discountcontrol_->setHidden(SPAmount::fromText(discount->baseline()) > paymoney_);
        } else {
            discountcontrol_ = std::make_shared<SPDiscountControl>(badge, 1, discount->discountName(), std::nullopt);
        }
        addSubview(discountcontrol_);
        return;
    }
    // Faces other than saved cards get the generic badge whenever any offers exist.
    if (bankDiscountArry_ && !bankDiscountArry_->empty()) showDiscountImage();
}

void SPBaseCard::showDiscountImage() {
    CGSize size = cardPictureSize(SPUIToolsFunction::loadimage("discountimg"));
    double width = int(bounds().size.width);
    discountcontrol_ = std::make_shared<SPDiscountControl>(
        CGRectMake(width - kInset - size.width, 0, size.width, size.height), 0, std::nullopt, std::nullopt);
    addSubview(discountcontrol_);
}

// building is true during the first build and false on a refresh from setMoney; only the first
// build writes the kind text when the lone spend-and-save offer does not apply.
bool SPBaseCard::appendOfferTexts(bool building) {
    const auto& offers = *bankDiscountArry_;
    auto spendAndSave = [](const SPDiscountInfo& offer) {
        return NSString::stringWithFormat("满%@减%@", offer.baseline(), offer.redceamt());
    };
    // A lone offer gets a full sentence: the card-kind text, its offer, then a closing phrase.
    if (offers.size() == 1) {
        const SPDiscountInfo& offer = *offers[0];
        std::string kind = offer.type() == 0 ? "该行仅支持储蓄卡" : offer.type() == 1 ? "该行仅支持信用卡" : "";
        if (offer.perferentType() == 0) {
            discountlabel_->addDiscountTextSetBaseText(kind, offer.discountName());
        } else if (offer.perferentType() == 1) {
            // Showing the badge and adding the spend-and-save text both depend on how the
            // threshold compares with the amount.
            bool applies = SPAmount::fromText(offer.baseline()) > paymoney_;
            if (discountcontrol_) discountcontrol_->setHidden(!applies);
            if (applies)
                discountlabel_->addDiscountTextSetBaseText(kind, spendAndSave(offer));
            else if (building)
                discountlabel_->addDiscountTextSetBaseText(kind, std::nullopt);
        } else {
            // An unknown kind of lone offer adds nothing and returns false, which tells the
            // builder to drop the label.
            return false;
        }
        discountlabel_->addDiscountTextSetBaseText(",请仔细填写卡号。", std::nullopt);
        return true;
    }
    // Several offers are joined with commas, for example "储蓄卡…,信用卡…". Entries of an unknown kind
    // add no text but still get their comma.
    for (size_t i = 0; i < offers.size(); ++i) {
        const SPDiscountInfo& offer = *offers[i];
        if (i > 0) discountlabel_->addDiscountTextSetBaseText(",", std::nullopt);
        std::string kind = offer.type() == 1 ? "信用卡" : offer.type() == 0 ? "储蓄卡" : "";
        if (offer.perferentType() == 0) {
            discountlabel_->addDiscountTextSetBaseText(kind, offer.discountName());
        } else if (offer.perferentType() == 1) {
            bool applies = SPAmount::fromText(offer.baseline()) < paymoney_;
            discountlabel_->addDiscountTextSetBaseText(kind,
                                                       applies ? std::optional(spendAndSave(offer)) : std::nullopt);
        }
    }
    return true;
}

void SPBaseCard::fillSavedCardAmount() {
    discountlabel_->reSetArray();
    // Nothing is written for a zero amount, so an empty label stays.
    if (paymoney_.isPositive())
        discountlabel_->addDiscountTextSetBaseText("该卡需要支付", "￥" + paymoney_.text());
    // The label shows only on the centered face.
    discountlabel_->setHidden(!centerFlags_);
    discountlabel_->setNeedsDisplay();
}

void SPBaseCard::setMoney(SPAmount money) {
    paymoney_ = money;
    if (isSavedCard()) {
        if (discountlabel_) fillSavedCardAmount();
        // The spend-and-save badge shows while the amount reaches the offer's threshold.
        const auto& discount = cardinfomation_ ? cardinfomation_->discountInfo() : nullptr;
        if (discountcontrol_ && discount && discount->perferentType() == 1)
            discountcontrol_->setHidden(SPAmount::fromText(discount->baseline()) > paymoney_);
        // Only the centered face switches its background: the select image while there is
        // something to pay, the back image otherwise.
        if (centerFlags_) backgroundView_->setImage(paymoney_.isPositive() ? selectImage_ : backImage_);
        return;
    }
    if (!discountlabel_ || !bankDiscountArry_) return;
    const auto& offers = *bankDiscountArry_;
    // A lone offer of an unknown kind leaves the label as it is.
    if (offers.size() == 1 && offers[0]->perferentType() != 0 && offers[0]->perferentType() != 1) return;
    // The offer texts are cleared and built again for the new amount.
    discountlabel_->reSetArray();
    appendOfferTexts(false);
    discountlabel_->setNeedsDisplay();
}

void SPBaseCard::setCenterPosition(bool center) {
    if (center) {
        // The select image is used except on a saved card with nothing to pay.
        bool pays = !isSavedCard() || paymoney_.isPositive();
        backgroundView_->setImage(pays ? selectImage_ : backImage_);
        if (cardTextField_) cardTextField_->setEnabled(true);
        // The arrow's state is set only on the move to the center (centerFlags_ still holds the
        // old value); it becomes active only if the field already has text.
        if (!centerFlags_ && nexButton_) setNextArrowActive(cardTextField_ && !cardTextField_->text().empty());
        // Observers receive the string "YES" for a saved card and "NO" otherwise.
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kSPNotificationCurrentSelectCard,
                                                                          Value(isSavedCard() ? "YES" : "NO"));
    } else {
        backgroundView_->setImage(backImage_);
        if (cardTextField_) {
            // A face leaving the center loses its typed number, its arrow and its error tip.
            cardTextField_->setText("");
            cardTextField_->setEnabled(false);
        }
        if (nexButton_) setNextArrowActive(false);
        removeErrorTip();
    }
    centerFlags_ = center;
    if (isSavedCard() && discountlabel_) discountlabel_->setHidden(!center);
}

void SPBaseCard::setNextArrowActive(bool active) {
    if (!nexButton_) return;
    nexButton_->setImageForState(SPUIToolsFunction::loadimage(active ? kCardArrowActive : kCardArrowInactive),
                                 UIControlStateNormal);
    // The arrow's picture and whether it takes taps always change together.
    nexButton_->setEnabled(active);
}

void SPBaseCard::removeErrorTip() {
    if (!errImageView_) return;
    errImageView_->removeFromSuperview();
    errImageView_.reset();
    // The field gets its normal background back.
    if (cardTextField_) cardTextField_->setBackground(cardInputBg_);
}

void SPBaseCard::setcardErrorInfo(const std::optional<std::string>& message) {
    // Any earlier error goes first, so a nullopt message, or a face with no field, only clears the
    // error.
    removeErrorTip();
    if (!message || !cardTextField_) return;
    errImageView_ = std::make_shared<SPErrorImageView>(cardTextField_, SPErrorImageView::kStyleBelow, *message,
                                                       "carbackerrred.png");
    addSubview(errImageView_);
}

void SPBaseCard::showDiscountLabel(bool show) {
    if (discountlabel_) discountlabel_->setHidden(!show);
}

void SPBaseCard::nextButtonCallBack(const std::shared_ptr<NSObject>&) {
    // Only the centered face with a number field reacts.
    if (!centerFlags_ || !cardTextField_) return;
    // The number is stored without blanks, so "1234 5678" is posted as "12345678".
    cardinfomation_->setCardIndex(cardNumberWithoutBlanks(cardTextField_->text()));
    cardTextField_->resignFirstResponder();
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kSPNotificationAddCard, Value(cardinfomation_));
}

void SPBaseCard::faceTapped(const std::shared_ptr<NSObject>&) {
    auto* target = target_.get();
    if (!target) return;
    auto info = std::make_shared<SPBaseCardinfo>();
    info->setCartype(carType_);
    info->setRect(frame());
    // The target receives the card type and the face's frame, so it can tell which face was tapped
    // and where.
    target->performSelectorWithObject(callbackfunction_, Value(info));
}

// ---------------------------------------------------------------- number field

bool SPBaseCard::textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                         const std::string& replacement) {
    // Any edit removes an error tip.
    removeErrorTip();
    const std::string text = textField->text();
    // The length is measured in NSString units and includes the blanks.
    size_t length = NSString::length(text);
    if (!replacement.empty()) {
        // Digits only, typed or pasted; nothing more once the field is full.
        if (!cardTextIsDigits(replacement) || length > kMaxNumberLength) return false;
        setNextArrowActive(true);
        // The field's text is rebuilt from the edit with the blanks removed and regrouped by four.
        // The method returns false because it sets the text itself.
        std::string before = NSString::substringToIndex(text, range.location);
        std::string after = NSString::substringFromIndex(text, range.location + range.length);
        std::string digits = cardNumberWithoutBlanks(before + replacement + after);
        std::string grouped = cardNumberGrouped(digits);
        // The caret follows the typed digits, past the blanks the grouping put before them.
        size_t typed = cardNumberWithoutBlanks(before).size() + replacement.size();
        // For example, typing "9" at the end of "1234 5678": 8 + 1 = 9 digits typed, so the caret
        // goes to 9 + (9 − 1) / 4 = 11, the end of "1234 5678 9".
        size_t caret = typed + (typed > 0 ? (typed - 1) / 4 : 0);
        textField->setText(grouped);
        // The caret never goes past the end of the grouped text.
        textField->setSelectedRange(NSMakeRange(std::min(caret, grouped.size()), 0));
        return false;
    }
    // An empty replacement over an empty range changes nothing and is allowed.
    if (range.length == 0) return true;
    // Deleting the digit after a blank takes the blank with it.
    bool lastCharacter = range.location + range.length == length && range.length == 1;
    // For example, deleting the last character of "1234 5" (length 6, character 4 is a blank)
    // leaves "1234".
    if (length > 3 && lastCharacter && NSString::characterAtIndex(text, length - 2) == u' ') {
        textField->setText(NSString::substringToIndex(text, length - 2));
        return false;
    }
    // A deletion that empties the field turns the arrow off.
    if (length - std::min(length, size_t(range.length)) == 0) setNextArrowActive(false);
    return true;
}

int SPBaseCard::keyboardHeight() const {
    if (!cardTextField_) return kKeyboardHeight;
    auto accessory = cardTextField_->inputAccessoryView();
    auto input = cardTextField_->inputView();
    // With both an accessory view and an input view, their heights are added. With only one of
    // them, a fixed height stands in for the missing part. With neither, kKeyboardHeight is used.
    if (accessory && input) return int(accessory->frame().size.height + input->frame().size.height);
    if (accessory) return int(kKeyboardAboveAccessory + accessory->frame().size.height);
    if (input) return int(kKeyboardAboveInputView + input->frame().size.height);
    return kKeyboardHeight;
}

void SPBaseCard::textFieldDidBeginEditing(UITextField*) {
    keyBordPopped_ = true;
    // The height is posted as a decimal string.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(
        kSPNotificationKeyBoardUp, Value(NSString::stringWithFormat("%d", keyboardHeight())));
}

void SPBaseCard::textFieldDidEndEditing(UITextField*) {
    // keyBordPopped_ pairs each keyboard-down notice with one keyboard-up notice.
    if (!keyBordPopped_) return;
    keyBordPopped_ = false;
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(
        kSPNotificationKeyBoardDown, Value(NSString::stringWithFormat("%d", keyboardHeight())));
}

bool SPBaseCard::textFieldShouldClear(UITextField*) {
    // The clear button empties the field, so the arrow goes off.
    setNextArrowActive(false);
    return true;
}

bool SPBaseCard::textFieldShouldReturn(UITextField* textField) {
    // Return only dismisses the keyboard; the number is sent by the arrow.
    textField->resignFirstResponder();
    return true;
}
