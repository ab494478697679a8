// The cashier's funds panel: the payment account, the available balance,
// red-packet coupon and points, a check box for each fund the payer may use, and
// one sentence that tells how the amount payable is shared out among the ticked
// funds and what is left for a card.
//
// Rows (each only when its amount came with the balance information; the balance
// row without the amount leaves a 44-point gap instead): "币泉帐户" with the logon
// id and, right-aligned on the same line, "可用余额" with its box; under them
// "可用红包" and, 300 points further right, "可用点数泉", each with its box. The
// balance box exists only for a balance above 0.
//
// Funds are used in the order coupon, points, balance, each up to what is still
// to pay. Every recomputation posts "k_NotificationManagerCountChange" with the
// amount left for a card ("%.2f"), or with nothing when the funds cover it all,
// and shakes the sentence. Amounts are whole cents (SPAmount).
//
// The height and the shares belong to the panel (one cashier shows one panel).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Libraries/SPForQuenda/Utilities/SPAmount.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIView.h"

class SPCaisherBalanceInfo;
class SPDisplayCellProxy;
class SPLabel;
class UIButton;
class UIImageView;

class SPAccountView : public UIView {
    QD_CLASS(SPAccountView, UIView)
public:
    // Layout, from the panel's top and left.
    static constexpr double kTop = 30;
    static constexpr double kLeft = 20;
    static constexpr double kRowHeight = 24;
    static constexpr double kNameWidth = 200;
    static constexpr double kAccountValueWidth = 300;
    static constexpr double kAccountLineAdvance = 44;
    static constexpr double kFundsLineAdvance = 40;
    static constexpr double kPointsColumnOffset = 300;
    static constexpr double kSentenceHeight = 50;
    static constexpr double kSentenceAdvance = 53;
    static constexpr double kCheckBoxWidth = 27;
    static constexpr double kCheckBoxHeight = 24;
    // The sentence's shake: 5 left, 10 right, 5 left, each step this long.
    static constexpr double kShakeStepDuration = 0.2;
    static constexpr double kShakeDistance = 5;

    // initWithMessage:frame:.
    SPAccountView(const std::shared_ptr<SPCaisherBalanceInfo>& info, const CGRect& frame);
    static std::shared_ptr<SPAccountView> initWithMessageFrame(const std::shared_ptr<SPCaisherBalanceInfo>& info,
                                                               const CGRect& frame) {
        return std::make_shared<SPAccountView>(info, frame);
    }

    // All amounts 0, nothing ticked, every box taking taps, the balance amount present.
    void initDate();
    // The height the panel's rows and sentence take.
    int _getHeight() const { return int(height_); }
    // The boxes of the funds the service ticked show their tick; then the sentence.
    void initSelect();

    bool getCheckBoxBalanceSelect() const { return checkBoxBalanceSelect_; }
    bool getCheckBoxCouponSelect() const { return checkBoxCouponSelect_; }
    bool getCheckBoxPointSelect() const { return checkBoxPointSelect_; }
    // What is left to pay by card.
    SPAmount getRemain() const { return remain_; }
    SPAmount balanceShare() const { return balanceShare_; }
    SPAmount couponShare() const { return couponShare_; }
    SPAmount pointShare() const { return pointShare_; }

    // Taps on the boxes: a box that takes taps flips its tick and picture, then the
    // sentence is written again.
    void _checkBoxBalanceSelectDidClicked(const std::shared_ptr<NSObject>& sender);
    void _checkBoxCouponSelectDidClicked(const std::shared_ptr<NSObject>& sender);
    void _checkBoxPointSelectDidClicked(const std::shared_ptr<NSObject>& sender);
    // The boxes that exist stop (resume) taking taps; ticks and pictures stay.
    void setCheckBoxDisable();
    void setCheckBoxEnable();

    // Shares the amount payable out among the ticked funds.
    void checkRemain();
    // checkRemain, the sentence (shaken) and the count change.
    void _applyCheckBox();
    void changPosition(UIInterfaceOrientation) {}

    // ---- parts
    const std::shared_ptr<UIButton>& checkBoxBalance() const { return checkBoxBalance_; }
    const std::shared_ptr<UIButton>& checkBoxCoupon() const { return checkBoxCoupon_; }
    const std::shared_ptr<UIButton>& checkBoxPoint() const { return checkBoxPoint_; }
    const std::shared_ptr<SPLabel>& msgLb() const { return msgLb_; }
    const std::shared_ptr<UIImageView>& lineImgv() const { return lineImgv_; }
    // Row key ("币泉帐户", "可用余额", "可用红包", "可用点数泉") to its labels.
    const std::map<std::string, std::shared_ptr<SPDisplayCellProxy>>& productInfoDictionary() const {
        return productInfoDictionary_;
    }
    bool isBalanceNil() const { return isBalanceNil_; }
    int balanceValueXOffset() const { return balanceValueXOffset_; }
    int balanceNameXOffset() const { return balanceNameXOffset_; }

private:
    std::shared_ptr<SPDisplayCellProxy> addRow(const std::string& key, const std::string& value);
    std::shared_ptr<UIButton> makeCheckBox(const CGRect& frame, const char* action);
    void flip(bool& selected, bool enabled, const std::shared_ptr<UIButton>& box);
    std::string sentence() const;
    void shakeSentence();

    std::shared_ptr<UIButton> checkBoxBalance_, checkBoxCoupon_, checkBoxPoint_;
    SPAmount balanceInt_, couponInt_, pointInt_, tradefeeInt_;
    std::shared_ptr<SPLabel> msgLb_;
    std::map<std::string, std::shared_ptr<SPDisplayCellProxy>> productInfoDictionary_;
    int balanceValueXOffset_ = 0, balanceNameXOffset_ = 0;
    std::shared_ptr<UIImageView> lineImgv_;
    bool checkBoxBalanceSelect_ = false, checkBoxCouponSelect_ = false, checkBoxPointSelect_ = false;
    bool checkBoxBalanceEnabLe_ = true, checkBoxCouponEnabLe_ = true, checkBoxPointEnabLe_ = true;
    bool isBalanceNil_ = false;

    double height_ = kTop;
    SPAmount balanceShare_, couponShare_, pointShare_, remain_;
};
