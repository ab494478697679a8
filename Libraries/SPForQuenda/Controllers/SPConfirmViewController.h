// The cashier: the kit's main screen, in payment mode for trade types 0 and 1
// and in confirm-receipt mode for trade type 2. The session controller makes it
// with the orders, the trade type and the balance information and hands it to the
// host as screen type 0.
//
// One page, top to bottom: the order summary (SPProductView) with the confirm
// button; in payment mode the funds panel (SPAccountView) and the card carousel
// (SPScrollCardview) under it, in confirm-receipt mode the account line
// (SPConfirmView); the kit's logo at the bottom.
//
// The pay password is asked with the pay password bar (SPKeyboardView), the input
// accessory view of a hidden field: the screen dims, the keyboard rises with the
// bar, and the first key typed chooses the bar's keyboard (the number pad for a
// digit) and goes on into the bar's field. The password goes to the session
// controller as typed and is never logged; a bar closed without one sends nothing.
//
// With money left for a card, the confirm button works only while a saved card is
// in the middle of the carousel. A new card's number (the faces' add-card
// notification) is checked with the funds ticked, and its answer opens the
// new-card form over the key window. Everything that follows an action is the
// session controller's; the screen only reacts to the answers it gets.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Libraries/SPForQuenda/Service/SPOrder.h"
#include "Libraries/SPForQuenda/Views/SPProductView.h"
#include "Libraries/SPForQuenda/Widgets/SPKeyboardView.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIViewController.h"

class NSNotification;
class SPAccountView;
class SPBaseInfo;
class SPCaisherBalanceInfo;
class SPConfirmTradeInfo;
class SPConfirmView;
class SPNewCardInfo;
class SPOldCardPayInfo;
class SPScrollCardview;
class SPScrollView;
class UIImageView;

class SPConfirmViewController : public UIViewController,
                                public UITextFieldDelegate,
                                public SPProductViewDelegate,
                                public SPKeyboardViewDelegate {
    QD_CLASS(SPConfirmViewController, UIViewController)
public:
    static constexpr int32_t kConfirmReceipt = 2;
    static constexpr double kSummaryHeight = 151;
    static constexpr double kBlockHeight = 200;
    static constexpr double kCarouselHeight = 334;
    static constexpr double kLogoWidth = 215;
    static constexpr double kLogoHeight = 36;
    static constexpr double kLogoBottomGap = 15;
    static constexpr double kBarWidth = 768;
    static constexpr double kBarHeight = 55;
    static constexpr double kDimmingAlpha = 0.5;
    // The page rises this far in landscape while a card's number field has the keyboard.
    static constexpr double kKeyboardLift = 250;
    static constexpr double kKeyboardLiftDuration = 0.3;

    SPConfirmViewController(const SPOrderList& orders, int32_t type, std::shared_ptr<SPCaisherBalanceInfo> cashInfo);
    ~SPConfirmViewController() override;
    static std::shared_ptr<SPConfirmViewController> initWithNibNameBundleOrderListTypeCashInfo(
        const SPOrderList& orders, int32_t type, std::shared_ptr<SPCaisherBalanceInfo> cashInfo) {
        return std::make_shared<SPConfirmViewController>(orders, type, std::move(cashInfo));
    }

    // The mode: 2 confirm receipt, any other value payment.
    int32_t isConfirm() const { return isConfirm_; }
    const std::shared_ptr<SPCaisherBalanceInfo>& cashInfo() const { return cashInfo_; }
    // The picture of the first order that has one.
    const std::optional<std::string>& productImgURL() const { return productImgURL_; }

    // ---- the page
    void loadView() override;
    // Builds the blocks in the rectangle; the first build applies the service's ticks.
    void loadSubViewIsfirst(const CGRect& rect, bool isfirst);

    // ---- notifications (registered selectors)
    void ntfKeyBoardUp(const std::shared_ptr<NSNotification>& notification);
    void ntfKeyBoardDown(const std::shared_ptr<NSNotification>& notification);
    void ntfAddCard(const std::shared_ptr<NSNotification>& notification);
    void ntfAddCardCancel(const std::shared_ptr<NSNotification>& notification);
    void ntfCurrentSelectCard(const std::shared_ptr<NSNotification>& notification);
    void ntfCountChange(const std::shared_ptr<NSNotification>& notification);
    void cardSinglePayNeedPassword(const std::shared_ptr<NSNotification>& notification);

    // ---- paying
    void delegateConfirm() override;
    void delegateKeyboardViewCancel(const std::string& password) override;
    // Pays (or confirms receipt) with the password; nothing is "".
    void pay(const std::optional<std::string>& password);
    void payCallback(const std::shared_ptr<SPOldCardPayInfo>& model);
    void confirmCallback(const std::shared_ptr<SPConfirmTradeInfo>& model);
    // Dims the screen and raises the keyboard with the pay password bar.
    void popKeyboardView();
    // Empties and lowers the bar and takes the dimming away.
    void closeKeyboardView();
    // The answer to a new card's number.
    void addNewCardView(const std::shared_ptr<SPNewCardInfo>& model);

    // ---- the hidden field
    void textFieldDidBeginEditing(UITextField* textField) override;
    bool textFieldShouldEndEditing(UITextField* textField) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                const std::string& replacement) override;
    bool textFieldShouldReturn(UITextField* textField) override;

    // ---- rotation
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override;
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                           double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;
    void layoutDidRoatateviews(int orientation);

    // ---- parts (nothing before the view is loaded, or not in this mode)
    const std::shared_ptr<SPKeyboardView>& keyboardView() const { return keyboardView_; }
    const std::shared_ptr<SPScrollCardview>& scrollCardview() const { return scrollCardview_; }
    const std::shared_ptr<SPScrollView>& hConfirmSv() const { return hConfirmSv_; }
    const std::shared_ptr<SPAccountView>& accountView() const { return accountView_; }
    const std::shared_ptr<SPProductView>& productView() const { return productView_; }
    const std::shared_ptr<SPConfirmView>& confirmView() const { return confirmView_; }
    int yOffset() const { return yOffset_; }
    const std::shared_ptr<UIImageView>& logoImgv() const { return logoImgv_; }
    const std::shared_ptr<UITextField>& tempKeyboardTxt() const { return tempKeyboardTxt_; }
    // The dimming layer while the password is asked.
    const std::shared_ptr<UIView>& keyBoardBgView() const { return keyBoardBgView_; }
    bool isCarSinglePay() const { return isCarSinglePay_; }

private:
    void observe();
    // The confirm button by the amount left for a card and the face in the middle.
    void applyConfirmRule();
    // What a pay or confirm answer asks of the screen: the password, or the message on the bar.
    void reactToPayAnswer(const std::shared_ptr<SPBaseInfo>& model, bool needPwd);
    // The saved card in the middle of the carousel; nothing for another face.
    std::optional<std::string> savedCardIndex() const;
    static CGSize pageSize();

    std::shared_ptr<SPKeyboardView> keyboardView_;
    std::shared_ptr<SPScrollCardview> scrollCardview_;
    std::shared_ptr<SPScrollView> hConfirmSv_;
    std::shared_ptr<SPCaisherBalanceInfo> cashInfo_;
    std::shared_ptr<SPAccountView> accountView_;
    std::shared_ptr<SPProductView> productView_;
    std::shared_ptr<SPConfirmView> confirmView_;
    int yOffset_ = 0;
    int32_t isConfirm_ = 0;
    CGRect selfFrameRect_{};
    std::shared_ptr<UIImageView> logoImgv_;
    std::shared_ptr<UITextField> tempKeyboardTxt_;
    std::shared_ptr<UIView> keyBoardBgView_;
    std::optional<std::string> productImgURL_;
    bool isCarSinglePay_ = false;
    // The focus moves between the hidden field and the bar's field: neither end of
    // editing means the payer is done.
    bool handingOver_ = false;
    bool closingKeyboard_ = false;
};
