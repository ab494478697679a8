// A developer screen: a blank page of the application frame's size with a red "返回"
// button along its top that pops its navigation stack with style 4.
#pragma once

#include <memory>

#include "Platform/UIKit/UIViewController.h"

class UIButton;

class DemoContentViewController : public UIViewController {
    QD_CLASS(DemoContentViewController, UIViewController)
public:
    static constexpr int kBackTransitionStyle = 4;

    DemoContentViewController() = default;
    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
    void back(const std::shared_ptr<NSObject>& sender);
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }

private:
    std::shared_ptr<UIButton> backButton_;
};
