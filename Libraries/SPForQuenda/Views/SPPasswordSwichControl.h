// The switch row of the no-password setting: the "nopasswordbg" picture across
// the row, "免输密码支付" at its left and a switch at its right end that sends the
// change method to its target (not retained) when turned.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class UILabel;
class UISwitch;

class SPPasswordSwichControl : public UIView {
    QD_CLASS(SPPasswordSwichControl, UIView)
public:
    static constexpr const char* kTitle = "免输密码支付";

    SPPasswordSwichControl() : SPPasswordSwichControl(CGRectZero, "", nullptr) {}
    // initWithFrame:ChangeMethod:Target:; the switch starts off.
    SPPasswordSwichControl(const CGRect& frame, const std::string& changeMethod, NSObject* target);

    // Turns the switch without animation.
    void setSwitch(bool on);
    const std::shared_ptr<UISwitch>& passwordSwich() const { return passwordSwich_; }
    void setPasswordSwich(std::shared_ptr<UISwitch> passwordSwich) { passwordSwich_ = std::move(passwordSwich); }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

private:
    std::shared_ptr<UISwitch> passwordSwich_;
    std::shared_ptr<UILabel> titleLabel_;
};
