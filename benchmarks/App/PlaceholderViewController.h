// The application's first screen, kept as the frame benchmark's baseline: a title, a
// line saying the main screen is being built, and a button that counts its taps in a
// label.
#pragma once

#include <memory>

#include "Platform/UIKit/UIViewController.h"

class UIButton;
class UILabel;

class PlaceholderViewController : public UIViewController {
    QD_CLASS(PlaceholderViewController, UIViewController)
public:
    static constexpr const char* kTitle = "欢迎使用";
    static constexpr const char* kSubtitle = "主界面正在建设中";
    static constexpr const char* kButtonTitle = "点我试试";
    static constexpr const char* kNotTappedText = "还没有点过按钮";

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override { return true; }

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIButton>& button() const { return button_; }
    const std::shared_ptr<UILabel>& statusLabel() const { return statusLabel_; }
    int taps() const { return taps_; }

private:
    void buttonTapped();

    std::shared_ptr<UILabel> titleLabel_, subtitleLabel_, statusLabel_;
    std::shared_ptr<UIButton> button_;
    int taps_ = 0;
};
