/*
 * Builds the cashier's account panel. Its first line holds the logon id and, right-aligned, the
 * available balance with an optional tick box; a second line holds the coupon and point funds,
 * each followed by a tick box; a divider picture and a message label come last. The constructor
 * reads the amounts and ticks from the balance info and lays the rows out from the top, advancing
 * y as each line is completed. Every tick change goes through _applyCheckBox, which splits the fee
 * over the ticked funds (checkRemain), writes the sentence, shakes the label and posts
 * kSPNotificationCountChange with what is left for a card. The constructor leaves every box
 * cleared; initSelect draws the ticks that were read from the info.
 */
#include "SPAccountView.h"

#include "Libraries/SPForQuenda/Models/SPCaisherBalanceInfo.h"
#include "Libraries/SPForQuenda/Service/SPNotifications.h"
#include "Libraries/SPForQuenda/Utilities/ResCache.h"
#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Libraries/SPForQuenda/Widgets/SPDisplayCellProxy.h"
#include "Libraries/SPForQuenda/Widgets/SPLabel.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIStringDrawing.h"

// The selector names here must match the action strings given to makeCheckBox, because the boxes
// dispatch their actions by name.
QD_REGISTER_CLASS(SPAccountView, b) {
    b.selector("_checkBoxBalanceSelectDidClicked:", &SPAccountView::_checkBoxBalanceSelectDidClicked);
    b.selector("_checkBoxCouponSelectDidClicked:", &SPAccountView::_checkBoxCouponSelectDidClicked);
    b.selector("_checkBoxPointSelectDidClicked:", &SPAccountView::_checkBoxPointSelectDidClicked);
}

namespace {

// Row captions. Each becomes a name label with ": " appended, and also the row's key in
// productInfoDictionary_.
constexpr const char* kAccountKey = "币泉帐户";
constexpr const char* kBalanceKey = "可用余额";
constexpr const char* kCouponKey = "可用红包";
constexpr const char* kPointKey = "可用点数泉";
constexpr const char* kAccountTickOn = "account_select_on.png";
constexpr const char* kAccountTickOff = "account_select_off.png";
constexpr const char* kAccountLinePicture = "account_line.png";
// The site where the payer switches balance payment back on.
constexpr const char* kAccountBalanceSiteKey = "hosts.paymentAccountSiteURL";

constexpr double kAccountNameFontSize = 14;
constexpr double kAccountBigValueFontSize = 20;
// A logon id that is not a mobile number sits this much higher.
constexpr double kAccountLogonIdRaise = 2;
// Room the balance box takes at the right, with its gap.
constexpr double kAccountBalanceBoxRoom = 37;
constexpr double kAccountRightMargin = 20;
constexpr double kAccountBoxGap = 10;

// Gives the width of the text drawn in the system font of the given size; it is used to place each
// value right after its name.
double accountTextWidth(const std::string& text, double fontSize) {
    return sizeWithFont(text, *UIFont::systemFontOfSize(fontSize)).width;
}

std::string accountYuan(SPAmount amount) { return "¥" + amount.text(); }

// A fund appears on the panel only with a non-empty money text. A missing fund, or one whose money
// text is "", hides its row.
bool hasMoney(const std::shared_ptr<SPMoneyInfo>& fund) { return fund && !fund->money().empty(); }

}  // namespace

SPAccountView::SPAccountView(const std::shared_ptr<SPCaisherBalanceInfo>& info, const CGRect& frame) : UIView(frame) {
    initDate();
    // A null info is replaced by an empty one, so the rows below read its empty fields instead of
    // dereferencing null.
    auto given = info ? info : std::make_shared<SPCaisherBalanceInfo>();
    const auto& balance = given->balance();
    const auto& coupon = given->coupon();
    const auto& point = given->point();
    double width = frame.size.width;
    double y = kTop, column = kLeft;

    // Amounts are parsed before the layout: the balance box appears only for a positive balance,
    // and the final _applyCheckBox works with these amounts.
    if (coupon) couponInt_ = SPAmount::fromText(coupon->money());
    if (point) pointInt_ = SPAmount::fromText(point->money());
    tradefeeInt_ = SPAmount::fromText(given->tradefee());
    if (balance) balanceInt_ = SPAmount::fromText(balance->money());

    // The account, with the balance right-aligned on its line.
    {
        const std::string& logonId = given->logonId();
        auto row = addRow(kAccountKey, logonId);
        double n = accountTextWidth(row->infoNameLabel()->text(), kAccountNameFontSize);
        row->infoValueLabel()->setFont(UIFont::systemFontOfSize(kAccountBigValueFontSize));
        row->infoValueLabel()->setTextColor(SPPub::colorWithGrey(0));
        row->infoNameLabel()->setFrame(CGRectMake(column, y, kNameWidth, kRowHeight));
        double valueY = SPPub::isMobileNumber(logonId) ? y : y - kAccountLogonIdRaise;
        row->infoValueLabel()->setFrame(CGRectMake(column + n, valueY, kAccountValueWidth, kRowHeight));
        // Without a balance the account line ends here. With a balance, y stays put so the balance
        // row is laid out on the same line.
        if (!hasMoney(balance)) {
            isBalanceNil_ = true;
            y += kAccountLineAdvance;
        }
    }
    if (hasMoney(balance)) {
        auto row = addRow(kBalanceKey, "¥" + balance->money());
        double n = accountTextWidth(row->infoNameLabel()->text(), kAccountNameFontSize);
        row->infoValueLabel()->setFont(UIFont::systemFontOfSize(kAccountBigValueFontSize));
        row->infoValueLabel()->setTextColor(SPPub::colorWithRedGreenBlue(255, 71, 4));
        double v = accountTextWidth(row->infoValueLabel()->text(), kAccountBigValueFontSize);
        double boxRoom = 0;
        if (balanceInt_.isPositive()) {
            checkBoxBalance_ = makeCheckBox(
                CGRectMake(width - kCheckBoxWidth - kAccountRightMargin, y, kCheckBoxWidth, kCheckBoxHeight),
                "_checkBoxBalanceSelectDidClicked:");
            checkBoxBalance_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
            boxRoom = kAccountBalanceBoxRoom;
        }
        // Offsets are measured from the right edge and truncated. With width 320, box room 37,
        // value width 60.4 and name width 70, the name offset is 187 (x = 133) and the value
        // offset is 117 (x = 203).
        balanceNameXOffset_ = int(boxRoom + v + n + kAccountRightMargin);
        balanceValueXOffset_ = int(boxRoom + v + kAccountRightMargin);
        row->infoNameLabel()->setFrame(CGRectMake(width - balanceNameXOffset_, y, kNameWidth, kRowHeight));
        row->infoValueLabel()->setFrame(CGRectMake(width - balanceValueXOffset_, y, kNameWidth, kRowHeight));
        // Flexible left margins keep the labels and the box anchored to the right edge when the
        // view is resized.
        row->infoNameLabel()->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
        row->infoValueLabel()->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
        y += kAccountLineAdvance;
        checkBoxBalanceSelect_ = balance->checked();
    }

    // Coupon and points share a line, each followed by its box.
    auto fundRow = [&](const char* key, const std::string& value, const char* action) {
        auto row = addRow(key, value);
        double n = accountTextWidth(row->infoNameLabel()->text(), kAccountNameFontSize);
        double v = accountTextWidth(value, kAccountNameFontSize);
        row->infoNameLabel()->setFrame(CGRectMake(column, y, kNameWidth, kRowHeight));
        row->infoValueLabel()->setFrame(CGRectMake(column + n, y, kNameWidth, kRowHeight));
        auto box =
            makeCheckBox(CGRectMake(column + n + v + kAccountBoxGap, y, kCheckBoxWidth, kCheckBoxHeight), action);
        column += kPointsColumnOffset;
        return box;
    };
    if (hasMoney(coupon)) {
        checkBoxCoupon_ = fundRow(kCouponKey, "¥" + coupon->money(), "_checkBoxCouponSelectDidClicked:");
        checkBoxCouponSelect_ = coupon->checked();
    }
    if (hasMoney(point)) {
        checkBoxPoint_ =
            fundRow(kPointKey, point->count() + "个(¥" + point->money() + ")", "_checkBoxPointSelectDidClicked:");
        checkBoxPointSelect_ = point->checked();
    }
    // The shared funds line advances y once, and only when at least one of its rows was built.
    if (hasMoney(coupon) || hasMoney(point)) y += kFundsLineAdvance;

    lineImgv_ = std::make_shared<UIImageView>(CGRectMake(kLeft, y, width - 2 * kLeft, 3));
    lineImgv_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    lineImgv_->setImage(ResCache::LoadImageRes(kAccountLinePicture));
    addSubview(lineImgv_);
    msgLb_ = std::make_shared<SPLabel>(CGRectMake(kLeft, y, width - 2 * kLeft, kSentenceHeight), 5);
    msgLb_->setText("");
    // The balance-off sentence needs the label's second line in portrait.
    msgLb_->setNumberOfLines(0);
    addSubview(msgLb_);
    y += kSentenceAdvance;
    height_ = y;

    // Runs the split and the notification once for the ticks read from the info, so listeners
    // receive the starting amount left to pay.
    _applyCheckBox();
}

// A later row under the same caption replaces the earlier one in productInfoDictionary_.
std::shared_ptr<SPDisplayCellProxy> SPAccountView::addRow(const std::string& key, const std::string& value) {
    auto row = SPDisplayCellProxy::proxyWithType(2);
    row->infoNameLabel()->setText(key + ": ");
    row->infoValueLabel()->setText(value);
    addSubview(row->infoNameLabel());
    addSubview(row->infoValueLabel());
    productInfoDictionary_[key] = row;
    return row;
}

std::shared_ptr<UIButton> SPAccountView::makeCheckBox(const CGRect& frame, const char* action) {
    // The ticks are read after the boxes are made: every box starts cleared.
    auto box = std::make_shared<UIButton>(frame);
    box->setImageForState(ResCache::LoadImageRes(kAccountTickOff), UIControlStateNormal);
    box->addTargetActionForControlEvents(this, action, UIControlEventTouchUpInside);
    addSubview(box);
    return box;
}

void SPAccountView::initDate() {
    balanceInt_ = couponInt_ = pointInt_ = tradefeeInt_ = SPAmount();
    checkBoxBalanceSelect_ = checkBoxCouponSelect_ = checkBoxPointSelect_ = false;
    checkBoxBalanceEnabLe_ = checkBoxCouponEnabLe_ = checkBoxPointEnabLe_ = true;
    isBalanceNil_ = false;
}

void SPAccountView::initSelect() {
    // Only sets ticked pictures. A box whose tick is off keeps the cleared picture it was made
    // with, and a missing box is skipped.
    auto tick = [](bool selected, const std::shared_ptr<UIButton>& box) {
        if (selected && box) box->setImageForState(ResCache::LoadImageRes(kAccountTickOn), UIControlStateNormal);
    };
    tick(checkBoxCouponSelect_, checkBoxCoupon_);
    tick(checkBoxPointSelect_, checkBoxPoint_);
    tick(checkBoxBalanceSelect_, checkBoxBalance_);
    _applyCheckBox();
}

void SPAccountView::flip(bool& selected, bool enabled, const std::shared_ptr<UIButton>& box) {
    // A disabled box ignores the tap entirely: nothing flips, nothing is recomputed and no
    // notification is posted.
    if (!enabled) return;
    selected = !selected;
    if (box)
        box->setImageForState(ResCache::LoadImageRes(selected ? kAccountTickOn : kAccountTickOff),
                              UIControlStateNormal);
    _applyCheckBox();
}

void SPAccountView::_checkBoxBalanceSelectDidClicked(const std::shared_ptr<NSObject>&) {
    flip(checkBoxBalanceSelect_, checkBoxBalanceEnabLe_, checkBoxBalance_);
}

void SPAccountView::_checkBoxCouponSelectDidClicked(const std::shared_ptr<NSObject>&) {
    flip(checkBoxCouponSelect_, checkBoxCouponEnabLe_, checkBoxCoupon_);
}

void SPAccountView::_checkBoxPointSelectDidClicked(const std::shared_ptr<NSObject>&) {
    flip(checkBoxPointSelect_, checkBoxPointEnabLe_, checkBoxPoint_);
}

void SPAccountView::setCheckBoxDisable() {
    if (checkBoxBalance_) checkBoxBalanceEnabLe_ = false;
    if (checkBoxCoupon_) checkBoxCouponEnabLe_ = false;
    if (checkBoxPoint_) checkBoxPointEnabLe_ = false;
}

void SPAccountView::setCheckBoxEnable() {
    if (checkBoxBalance_) checkBoxBalanceEnabLe_ = true;
    if (checkBoxCoupon_) checkBoxCouponEnabLe_ = true;
    if (checkBoxPoint_) checkBoxPointEnabLe_ = true;
}

void SPAccountView::checkRemain() {
    // Shares are cleared first, so funds that were unticked since the last run report nothing.
    balanceShare_ = couponShare_ = pointShare_ = SPAmount();
    const SPAmount fee = tradefeeInt_;
    remain_ = fee;
    // Coupon, points, balance: each ticked fund pays what the ones before left
    // (the whole fee when none was used), up to its amount.
    struct Fund {
        bool ticked;
        SPAmount amount;
        SPAmount& share;
    };
    // Example: fee 100 with coupon 30, points 20 and balance 200 all ticked. The coupon pays 30
    // (rest 70), the points pay 20 (rest 50), the balance pays 50 and remain_ becomes zero. With
    // nothing ticked, remain_ stays at the fee.
    Fund funds[] = {{checkBoxCouponSelect_, couponInt_, couponShare_},
                    {checkBoxPointSelect_, pointInt_, pointShare_},
                    {checkBoxBalanceSelect_, balanceInt_, balanceShare_}};
    SPAmount rest;
    for (Fund& fund : funds) {
        if (!fund.ticked) continue;
        SPAmount base = rest.isPositive() ? rest : fee;
        // A fund that covers its base ends the split; any later ticked funds get no share.
        if (fund.amount >= base) {
            fund.share = base;
            remain_ = SPAmount();
            return;
        }
        fund.share = fund.amount;
        rest = base - fund.amount;
        remain_ = rest;
    }
}

std::string SPAccountView::sentence() const {
    // With balance payment switched off, the sentence ignores the ticks and points the payer to
    // the configured site.
    if (isBalanceNil_)
        return "您的余额支付功能已关闭，可登录" + Configuration::stringForKeyPath(kAccountBalanceSiteKey) +
               "开启。您可以选择快捷支付（含链卡）完成付款操作。";
    if (!checkBoxBalanceSelect_ && !checkBoxCouponSelect_ && !checkBoxPointSelect_) {
        // With nothing ticked, three zero amounts give the insufficient-funds sentence; otherwise
        // the card pays the whole fee.
        if (balanceInt_.isZero() && couponInt_.isZero() && pointInt_.isZero())
            return "余额不足，无法完成付款。您可以选择快捷支付(含链卡)完成付款操作。";
        return "使用快捷支付(含链卡)付款" + accountYuan(tradefeeInt_) + "。";
    }
    bool balanceUsed = checkBoxBalanceSelect_ && balanceShare_.isPositive();
    bool couponUsed = checkBoxCouponSelect_ && couponShare_.isPositive();
    std::string text = "使用";
    if (balanceUsed) text += "余额付款" + accountYuan(balanceShare_);
    if (couponUsed) text += std::string(balanceUsed ? ", " : "") + "红包抵扣" + accountYuan(couponShare_);
    if (checkBoxPointSelect_ && pointShare_.isPositive()) {
        // The points part gets a leading comma only when a balance or coupon part was written
        // before it.
        bool afterOthers = (checkBoxBalanceSelect_ || checkBoxCouponSelect_) &&
                           (balanceShare_.isPositive() || couponShare_.isPositive());
        text += std::string(afterOthers ? ", " : "") + "点数泉抵扣" + accountYuan(pointShare_);
    }
    text += "。";
    if (remain_.isPositive()) text += " 剩余" + accountYuan(remain_) + "可选择快捷支付(含链卡)付款。";
    return text;
}

void SPAccountView::_applyCheckBox() {
    checkRemain();
    std::string text = sentence();
    // What a card still has to pay; nothing when the ticked funds cover the amount.
    Value left;
    bool anyTicked = checkBoxBalanceSelect_ || checkBoxCouponSelect_ || checkBoxPointSelect_;
    // With nothing ticked, remain_ equals the fee, so listeners receive the whole fee. With
    // balance payment off, the remainder text is sent whatever its value.
    if (isBalanceNil_ || !anyTicked || remain_.isPositive()) left = Value(remain_.text());
    msgLb_->setText(text);
    shakeSentence();
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kSPNotificationCountChange, left);
}

void SPAccountView::shakeSentence() {
    // The label's shared pointer is copied into the closures, which keeps it alive for the whole
    // animation.
    auto label = msgLb_;
    auto moveBy = [label](double dx) {
        CGRect f = label->frame();
        f.origin.x += dx;
        label->setFrame(f);
    };
    // Three chained steps move the label left by the distance, right by twice the distance and
    // left again, so it ends where it started. Each step starts in the previous step's completion.
    UIView::animateWithDurationAnimationsCompletion(
        kShakeStepDuration, [=] { moveBy(-kShakeDistance); },
        [=](bool) {
            UIView::animateWithDurationAnimationsCompletion(
                kShakeStepDuration, [=] { moveBy(2 * kShakeDistance); },
                [=](bool) {
                    UIView::animateWithDurationAnimations(kShakeStepDuration, [=] { moveBy(-kShakeDistance); });
                });
        });
}
