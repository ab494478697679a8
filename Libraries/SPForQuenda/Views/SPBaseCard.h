// A card face of the cashier's card carousel, 336 x 209 points. Its kind
// (carType, also its tag in the carousel) says what it is:
//
//   400000  empty, just created
//   400001  add a new bank card ("添加新银行卡")
//   400002  more bank cards, opens the bank picker ("更多银行卡")
//   400003  a bank chosen in the bank picker: card number entry
//   400004  card number entry for ICBC, 400005 ABC, 400006 CCB, 400007 COMM, 400008 CMB
//   400009  a saved card: its bank and, without a usable offer, the amount it pays
//
// A face shows the bank's logo (or its name), its offers (SPDiscountLabel) and
// offer badge (SPDiscountControl), and for card number entry a number field with
// a next arrow. Only the face in the middle takes a card number; it groups the
// digits in fours as they are typed. The face reports to its owner through a
// target (not retained) and a stored selector (a tap: SPBaseCardinfo with its kind
// and frame) and through the kit's notifications: "k_NotificationManagerAddCard"
// (the next arrow; the card information with the typed number), the keyboard
// going up and down (its height as "%d"), and "k_NOtificationManagerCurrentSelectCard"
// ("YES" for a saved card, else "NO") when it becomes the face in the middle.
// Amounts are whole cents (SPAmount).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Utilities/SPAmount.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"

class SPCardInfo;
class SPDiscountControl;
class SPDiscountInfo;
class SPDiscountLabel;
class SPErrorImageView;
class UIButton;
class UIImage;
class UIImageView;
class UILabel;

// Kinds of the card faces (also their tags in the carousel), and the bank picker's tag.
inline constexpr int32_t kSPCardTypeEmpty = 400000;
inline constexpr int32_t kSPCardTypeNewCard = 400001;
inline constexpr int32_t kSPCardTypeMoreBanks = 400002;
inline constexpr int32_t kSPCardTypeChosenBank = 400003;
inline constexpr int32_t kSPCardTypeICBC = 400004;
inline constexpr int32_t kSPCardTypeABC = 400005;
inline constexpr int32_t kSPCardTypeCCB = 400006;
inline constexpr int32_t kSPCardTypeCOMM = 400007;
inline constexpr int32_t kSPCardTypeCMB = 400008;
inline constexpr int32_t kSPCardTypeSavedCard = 400009;
inline constexpr int32_t kSPBankListTag = 400010;

// The quick banks, in the order the carousel lays their faces out.
struct SPQuickBank {
    int32_t type;
    const char* code;
    const char* name;
};
inline constexpr SPQuickBank kSPQuickBanks[] = {
    {kSPCardTypeICBC, "ICBC", "中国工商银行"}, {kSPCardTypeABC, "ABC", "中国农业银行"},
    {kSPCardTypeCCB, "CCB", "中国建设银行"},   {kSPCardTypeCOMM, "COMM", "交通银行"},
    {kSPCardTypeCMB, "CMB", "招商银行"},
};

class SPBaseCard : public UIView, public UITextFieldDelegate {
    QD_CLASS(SPBaseCard, UIView)
public:
    static constexpr double kFaceWidth = 336;
    static constexpr double kFaceHeight = 209;
    static constexpr int64_t kBackgroundTag = 210000;
    static constexpr double kInset = 15;
    static constexpr double kLogoFallbackWidth = 154;
    static constexpr double kLogoFallbackHeight = 46;
    static constexpr double kRowY = 95;
    static constexpr double kSavedAmountY = 126;
    static constexpr double kTextLineHeight = 16;
    static constexpr double kArrowGap = 10;
    // The field leaves this much of the face's width besides the arrow.
    static constexpr double kFieldWidthInset = 35;
    static constexpr double kOffersGap = 15;
    static constexpr double kFieldLeftMargin = 10;
    // Characters the number field may hold before typing is refused (24 digits and 5 blanks).
    static constexpr size_t kMaxNumberLength = 28;
    // Keyboard heights sent with the keyboard notifications.
    static constexpr int kKeyboardHeight = 360;
    static constexpr int kKeyboardAboveAccessory = 353;
    static constexpr int kKeyboardAboveInputView = 50;

    SPBaseCard() : SPBaseCard(CGRectZero, nullptr, nullptr) {}
    // initWithFrame:setImg:setSelectImg: the background and the in-the-middle picture.
    SPBaseCard(const CGRect& frame, std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> selectImage);

    // Saved cards: the kind and the card, then the face is built.
    void setTypeAndInfoSetCardInfo(int32_t type, std::shared_ptr<SPCardInfo> info);
    // Every other kind: the kind, then the face is built (for a bank chosen in the
    // bank picker with that bank's card information, nothing otherwise).
    void setTypeAndImageSetImage(int32_t type, std::shared_ptr<SPCardInfo> object);
    // Builds the face for its kind.
    void addcarImageSetImage(int32_t type, std::shared_ptr<SPCardInfo> object);
    // The amount to pay: the amount and offer texts follow it.
    void setMoney(SPAmount money);
    // Into (YES) or out of (NO) the middle of the carousel.
    void setCenterPosition(bool center);
    // Shows (with a message) or removes the error tip of the number field.
    void setcardErrorInfo(const std::optional<std::string>& message);
    // Shows the amount and offer label only with YES.
    void showDiscountLabel(bool show);

    // Whether a saved card has an offer that takes something off: an amount for a
    // spend-and-save offer, a rate for a named one.
    bool haveDiscount() const;

    // ---- actions
    // The next arrow: only in the middle; the typed number without blanks goes out
    // as the card's number with "k_NotificationManagerAddCard".
    void nextButtonCallBack(const std::shared_ptr<NSObject>& sender);
    // A tap on the face: its kind and frame to the target.
    void faceTapped(const std::shared_ptr<NSObject>& sender);

    // ---- number field
    bool textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                 const std::string& replacement) override;
    void textFieldDidBeginEditing(UITextField* textField) override;
    void textFieldDidEndEditing(UITextField* textField) override;
    bool textFieldShouldClear(UITextField* textField) override;
    bool textFieldShouldReturn(UITextField* textField) override;

    // ---- properties
    int32_t carType() const { return carType_; }
    void setCarType(int32_t type) { carType_ = type; }
    const std::shared_ptr<SPCardInfo>& cardinfomation() const { return cardinfomation_; }
    void setCardinfomation(std::shared_ptr<SPCardInfo> info) { cardinfomation_ = std::move(info); }
    NSObject* target() const { return target_.get(); }
    void setTarget(NSObject* target) { target_ = target; }
    const std::string& callbackfunction() const { return callbackfunction_; }
    void setCallbackfunction(std::string selector) { callbackfunction_ = std::move(selector); }
    bool centerFlags() const { return centerFlags_; }
    SPAmount paymoney() const { return paymoney_; }
    // The bank's offers; nothing when the bank has no list. (setDiscountBankarry:
    // sets the same property.)
    const std::optional<std::vector<std::shared_ptr<SPDiscountInfo>>>& bankDiscountArry() const {
        return bankDiscountArry_;
    }
    void setBankDiscountArry(std::optional<std::vector<std::shared_ptr<SPDiscountInfo>>> offers) {
        bankDiscountArry_ = std::move(offers);
    }
    bool hasDiscount() const { return hasDiscount_; }
    void setHasDiscount(bool flag) { hasDiscount_ = flag; }
    // The bank's tip under the number field; "" for none.
    const std::string& bankTipString() const { return bankTipString_; }
    void setBankTipString(std::string tip) { bankTipString_ = std::move(tip); }

    const std::shared_ptr<UITextField>& cardTextField() const { return cardTextField_; }
    const std::shared_ptr<UIButton>& nexButton() const { return nexButton_; }
    const std::shared_ptr<UIImage>& cardInputBg() const { return cardInputBg_; }
    const std::shared_ptr<UIImage>& backImage() const { return backImage_; }
    const std::shared_ptr<UIImage>& selectImage() const { return selectImage_; }
    const std::shared_ptr<SPErrorImageView>& errImageView() const { return errImageView_; }
    const std::shared_ptr<SPDiscountLabel>& discountlabel() const { return discountlabel_; }
    const std::shared_ptr<SPDiscountControl>& discountcontrol() const { return discountcontrol_; }
    bool keyBordPopped() const { return keyBordPopped_; }
    const std::shared_ptr<UIImage>& backGroundImage() const { return backGroundImage_; }
    // The parts a face may show.
    const std::shared_ptr<UIImageView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<UIButton>& logoButton() const { return logoButton_; }
    const std::shared_ptr<UIButton>& tapButton() const { return tapButton_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& tipLabel() const { return tipLabel_; }
    // The keyboard height the keyboard notifications carry for the number field.
    int keyboardHeight() const;

private:
    void loadsetting(const std::shared_ptr<SPCardInfo>& object);
    void showDiscount();
    void showDiscountImage();
    // Appends the bank's offer texts; NO (nothing appended) for a lone offer of an
    // unknown kind.
    bool appendOfferTexts(bool building);
    void fillSavedCardAmount();
    void setNextArrowActive(bool active);
    void removeErrorTip();
    bool isSavedCard() const { return carType_ == kSPCardTypeSavedCard; }

    int32_t carType_ = kSPCardTypeEmpty;
    std::shared_ptr<SPCardInfo> cardinfomation_;
    WeakRef<NSObject> target_;
    std::string callbackfunction_;
    bool centerFlags_ = false;
    SPAmount paymoney_;
    std::optional<std::vector<std::shared_ptr<SPDiscountInfo>>> bankDiscountArry_;
    bool hasDiscount_ = false;
    std::string bankTipString_;
    std::shared_ptr<UITextField> cardTextField_;
    std::shared_ptr<UIButton> nexButton_;
    std::shared_ptr<UIImage> cardInputBg_, backImage_, selectImage_, backGroundImage_;
    std::shared_ptr<SPErrorImageView> errImageView_;
    std::shared_ptr<SPDiscountLabel> discountlabel_;
    std::shared_ptr<SPDiscountControl> discountcontrol_;
    bool keyBordPopped_ = false;
    std::shared_ptr<UIImageView> backgroundView_;
    std::shared_ptr<UIButton> logoButton_, tapButton_;
    std::shared_ptr<UILabel> titleLabel_, tipLabel_;
};
