// The cashier's account line for a confirmation of receipt: "币泉帐户：" followed
// by the payer's logon id, and a separator under it.
#pragma once

#include <memory>

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIView.h"

class SPCaisherBalanceInfo;
class SPLabel;
class UIImageView;

class SPConfirmView : public UIView {
    QD_CLASS(SPConfirmView, UIView)
public:
    // Also measured in the source file to place the account label.
    static constexpr const char* kAccountTitle = "币泉帐户：";
    static constexpr double kLeft = 20;
    static constexpr double kTop = 30;
    // Only the title label's own width; the account label's position does not use it.
    static constexpr double kTitleWidth = 100;
    static constexpr double kAccountWidth = 400;
    static constexpr double kLabelHeight = 20;
    // Top of the separator, 50 points below the labels' top (80 − 30).
    static constexpr double kLineY = 80;
    static constexpr double kLineHeight = 3;

    // With no info and a zero frame, the account label is empty.
    SPConfirmView() : SPConfirmView(nullptr, CGRectZero) {}
    // initWithMessage:frame:.
    SPConfirmView(const std::shared_ptr<SPCaisherBalanceInfo>& info, const CGRect& frame);

    // Does nothing; only the separator's flexible width reacts to a new size.
    void changPosition(UIInterfaceOrientation) {}

    const std::shared_ptr<SPLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<SPLabel>& accountLabel() const { return accountLabel_; }
    const std::shared_ptr<UIImageView>& lineImgv() const { return lineImgv_; }

private:
    std::shared_ptr<SPLabel> titleLabel_, accountLabel_;
    std::shared_ptr<UIImageView> lineImgv_;
};
