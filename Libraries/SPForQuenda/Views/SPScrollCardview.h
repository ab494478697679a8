// The cashier's card carousel: a row of card faces (SPBaseCard, 336 x 209, at
// y 75, 65 points apart, so one slot is 401 wide) under a tip bar, with a
// separator line and, when the account pays without password, a one-line notice.
// Its frame is the given origin, the given width less 50 and 334 high.
//
// The face in the middle is the chosen one: a saved card pays the payment, the
// other faces take a new card's number or open the bank picker. The payer drags
// the row (it snaps a face into the middle), taps a face left or right of the
// middle to bring it there, taps the new-card face to unfold the quick bank faces
// (ICBC, ABC, CCB, COMM, CMB, those of the bank list), and taps the more-banks face
// to open the bank picker (SPBanklistView, tag 400010) over the row; a bank chosen
// there gets a face of its own. Dragging the row right past the quick bank faces
// folds them back into a new-card face.
//
// Every move is an animation on the run loop's clock; taps while one runs are
// ignored (animalFlags), and each one ends by choosing the face in the middle
// again. The amount a card has to pay follows "k_NotificationManagerCountChange":
// with nothing left to pay only the line (moved to the top) and the notice show.
// Amounts are whole cents (SPAmount).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Utilities/SPAmount.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIView.h"

class NSNotification;
class SPBankInfo;
class SPBanklistView;
class SPBaseCard;
class SPCardInfo;
class SPLabelWithImage;
class SPScrollCardTipinfo;
class UIImage;
class UIImageView;
class UIPanGestureRecognizer;

class SPScrollCardview : public UIView {
    QD_CLASS(SPScrollCardview, UIView)
public:
    static constexpr double kHeight = 334;
    static constexpr double kWidthInset = 50;
    static constexpr double kCardWidth = 336;
    static constexpr double kCardHeight = 209;
    static constexpr double kCardTop = 75;
    static constexpr int kDistance = 65;
    static constexpr double kSlot = kCardWidth + kDistance;
    // A drag ends with the face within this reach of the middle snapped into it.
    static constexpr double kSnapReach = 40;
    static constexpr double kTipHeight = 50;
    static constexpr double kLineInset = 20;
    static constexpr double kLineHeight = 3;
    static constexpr double kLineFromBottom = 25;
    static constexpr double kNoticeFromBottom = 18;
    static constexpr double kNoticeHeight = 20;
    static constexpr double kNoticeTopY = 10;
    static constexpr double kBankListTop = 270;
    static constexpr double kBankListHeight = 270;
    static constexpr double kSlideDuration = 0.4;
    static constexpr double kUnfoldDuration = 0.5;
    static constexpr double kBankListDuration = 0.5;
    static constexpr double kFadeDuration = 0.3;
    static constexpr const char* kSnapAnimation = "xxview";
    static constexpr const char* kNoPasswordText = "您已开启免输密码支付功能。";

    SPScrollCardview() : SPScrollCardview(CGRectZero, {}, SPAmount(), {}, false, false) {}
    // The carousel without its observers; use the factory.
    SPScrollCardview(const CGRect& frame, const std::vector<std::shared_ptr<SPCardInfo>>& cards, SPAmount money,
                     const std::vector<std::shared_ptr<SPBankInfo>>& banks, bool hasDiscount, bool noPassword);
    ~SPScrollCardview() override;
    // initWithFrame:setCardArray:setMoney:setBankArray:setHasDiscount:setNoPassword:
    // the saved cards, the amount a card pays, the banks for a new card, whether
    // the new-card faces show the offer mark, and the no-password notice.
    static std::shared_ptr<SPScrollCardview> initWithFrameSetCardArraySetMoneySetBankArraySetHasDiscountSetNoPassword(
        const CGRect& frame, const std::vector<std::shared_ptr<SPCardInfo>>& cards, SPAmount money,
        const std::vector<std::shared_ptr<SPBankInfo>>& banks, bool hasDiscount, bool noPassword);

    // ---- what the cashier asks
    // A saved card is in the middle and a card has something to pay.
    bool currentCardIsExistCard() const;
    // The card information of the face in the middle; nothing without one.
    std::shared_ptr<SPCardInfo> getBankCardInfo() const;
    // The message under the number field of the face in the middle (dropped without one).
    void setCardErrorMsg(const std::string& message);
    // The interface turns: the row is laid out again for the screen's width in it,
    // the face in the middle staying there; its number field gives up the keyboard.
    void changpostion(UIInterfaceOrientation orientation);
    // The turn is over: the number field gets the keyboard back when it had it.
    void changpostionstoped();

    // ---- inputs (registered selectors)
    // "k_NotificationManagerCountChange": the amount a card pays (nothing is 0).
    void rcvMessage(const std::shared_ptr<NSNotification>& notification);
    // "banklistsizechange": the line and notice follow the height.
    void rcvBankListSizeChange(const std::shared_ptr<NSNotification>& notification);
    // A face was tapped (SPBaseCardinfo with its kind and frame).
    void handletapFrom(const std::shared_ptr<NSObject>& info);
    // The bank picker: the chosen bank, or nothing when it was closed.
    void banklistcallback(const std::shared_ptr<NSObject>& bank);
    void handlePanFrom(const std::shared_ptr<NSObject>& recognizer);
    void animationstart();
    // An animation of the faces is over: the face in the middle is chosen again.
    void animationstop();
    void animationDidStopFinishedContext(const std::string& animationID, bool finished, const Value& context);

    // ---- state
    int existCardNumber() const { return existCardNumber_; }
    int distance() const { return distance_; }
    bool animalFlags() const { return animalFlags_; }
    SPAmount payMoney() const { return payMoney_; }
    bool hasDiscount() const { return hasDiscount_; }
    bool disappearFlags() const { return disappearFlags_; }
    bool textFiledResponsed() const { return textFiledResponsed_; }
    const std::vector<std::shared_ptr<SPBankInfo>>& bankList() const { return bankList_; }
    const std::map<std::string, std::shared_ptr<SPBankInfo>>& fiveBankDictionary() const { return fiveBankDictionary_; }
    const std::shared_ptr<SPScrollCardTipinfo>& scrollcardtipinfo() const { return scrollcardtipinfo_; }
    const std::shared_ptr<SPLabelWithImage>& labelimge() const { return labelimge_; }
    const std::shared_ptr<UIImageView>& lineImage() const { return lineImage_; }
    const std::shared_ptr<UIImage>& cardBgImg() const { return cardBgImg_; }
    const std::shared_ptr<UIImage>& cardSelectImg() const { return cardSelectImg_; }
    // The face in the middle; nothing when none is (or it has left the row).
    std::shared_ptr<SPBaseCard> centercardinfo() const;
    // The faces, in the order of the subviews.
    std::vector<std::shared_ptr<SPBaseCard>> cards() const;
    // The bank picker while it shows.
    const std::shared_ptr<SPBanklistView>& bankListView() const { return bankListView_; }
    const std::shared_ptr<UIPanGestureRecognizer>& panRecognizer() const { return pan_; }

private:
    void observe();
    std::shared_ptr<SPBaseCard> makeCard(int32_t type, double x, const std::shared_ptr<SPCardInfo>& info = nullptr,
                                         const std::shared_ptr<SPBankInfo>& bank = nullptr);
    std::shared_ptr<SPBaseCard> cardWithTag(int32_t tag) const;
    // The quick bank faces from x on, then a more-banks face.
    void addQuickBankCards(double x);
    void chooseCenterCard();
    void updateTip(const SPBaseCard& centre);
    void moveCards(double dx);
    double firstSlotX() const;
    // Runs the changes as a named animation of the faces (a negative duration keeps
    // the platform's), reported to animationDidStop:finished:context:.
    void animateCards(const char* animationID, double duration, const std::function<void()>& changes);
    void snap();
    void foldQuickBankCards();
    void unfoldQuickBankCards();
    void openBankList();
    void finishClosingBankList();
    void placeLine();
    void fadeCards();
    // Hides everything but the line and the notice and stops the gestures (YES), or
    // shows it again with the pan (NO).
    void applyHidden(bool hidden);
    void showSubviews();
    void restorePan();
    void removeGestures();
    bool isLineOrNotice(const UIView* view) const;

    int existCardNumber_ = 0;
    int distance_ = kDistance;
    bool animalFlags_ = false;
    CGPoint panPoint_{}, panFirstPostion_{};
    bool snapWentRight_ = false;
    std::shared_ptr<SPScrollCardTipinfo> scrollcardtipinfo_;
    SPAmount payMoney_;
    std::vector<std::shared_ptr<SPBankInfo>> bankList_;
    bool hasDiscount_ = false;
    std::shared_ptr<SPLabelWithImage> labelimge_;
    std::shared_ptr<UIImageView> lineImage_;
    std::map<std::string, std::shared_ptr<SPBankInfo>> fiveBankDictionary_;
    std::shared_ptr<UIImage> cardBgImg_, cardSelectImg_;
    bool disappearFlags_ = false;
    std::weak_ptr<SPBaseCard> centercardinfo_;
    bool textFiledResponsed_ = false;
    std::shared_ptr<UIPanGestureRecognizer> pan_;
    std::shared_ptr<SPBanklistView> bankListView_;
};
