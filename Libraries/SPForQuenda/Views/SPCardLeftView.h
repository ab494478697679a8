// The left pane of the new-card form: what the payer is about to sign for. The
// bank's name under a rule, then one row each, when the answer holds it, for the
// discount on this card (amount in orange, its description under it), the amount
// to pay by card (large, orange), the holder's real name and identity number;
// the answer's tips at the bottom, ending at y 367 whatever their height.
//
// Each row is an SPDisplayCellProxy of type 0 (name, value, unit labels) kept
// under its key; the name label shows "<key> :".
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class SPDisplayCellProxy;
class SPLabel;
class SPNewCardInfo;
class SPTipsView;

class SPCardLeftView : public UIView {
    QD_CLASS(SPCardLeftView, UIView)
public:
    static constexpr CGRect kFrame{{0, 0}, {355, 400}};
    static constexpr double kFirstRowY = 113;
    static constexpr double kTipsBottom = 367;
    static constexpr const char* kDiscountKey = "折扣金额";
    static constexpr const char* kPaymentKey = "支付金额";
    static constexpr const char* kNameKey = "真实姓名";
    static constexpr const char* kCertKey = "身份证号";

    // initWithFrame:.
    explicit SPCardLeftView(const CGRect& frame = CGRectZero) : UIView(frame) {}
    // initWithMessage:.
    explicit SPCardLeftView(const std::shared_ptr<SPNewCardInfo>& info);

    const std::shared_ptr<SPLabel>& titleLb() const { return titleLb_; }
    const std::shared_ptr<SPTipsView>& tipsView() const { return tipsView_; }
    // Row key to its labels.
    const std::map<std::string, std::shared_ptr<SPDisplayCellProxy>>& bankInfoDictionary() const {
        return bankInfoDictionary_;
    }

private:
    // A separator rule at that y.
    void addLine(double y);

    std::shared_ptr<SPLabel> titleLb_;
    std::shared_ptr<SPTipsView> tipsView_;
    std::map<std::string, std::shared_ptr<SPDisplayCellProxy>> bankInfoDictionary_;
};
