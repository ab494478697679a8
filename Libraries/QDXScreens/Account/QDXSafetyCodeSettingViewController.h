// The safety-code setting panel of my information's step panels: a button that switches
// the code on ("启动安全码") or off ("关闭安全码") and one that changes it ("更改安全码",
// enabled in black only while the code is on). Each pushes an entry screen
// (QDXSafetyCodeSettingInputViewController) on the panel's step navigation: step 0 to
// switch on, 5 to switch off, 2 to change. The buttons follow the switch through
// kSafetyCodeSettingChangedNotification, which the entry screen posts when it is done.
//
// Main thread only.
#pragma once

#include <memory>

#include "Platform/UIKit/UIViewController.h"

class UIButton;
class UIImageView;
class UILabel;

class QDXSafetyCodeSettingViewController : public UIViewController {
    QD_CLASS(QDXSafetyCodeSettingViewController, UIViewController)
public:
    static constexpr const char* kSafetyCodeSettingChangedNotification = "QDXSafetyCodeSettingChangedNotification";
    static constexpr const char* kSwitchOnTitle = "启动安全码";
    static constexpr const char* kSwitchOffTitle = "关闭安全码";
    static constexpr const char* kChangeTitle = "更改安全码";

    QDXSafetyCodeSettingViewController() = default;
    ~QDXSafetyCodeSettingViewController() override;

    const std::shared_ptr<UIButton>& safetyCodeSettingButton() const { return safetyCodeSettingButton_; }
    const std::shared_ptr<UIButton>& safetyCodeChangeButton() const { return safetyCodeChangeButton_; }
    const std::shared_ptr<UILabel>& noteLabel() const { return noteLabel_; }
    // The title picture, in the head of the panel.
    std::shared_ptr<UIImageView> titleImageView() const { return titleImageView_.lock(); }

    // The buttons' targets: push an entry screen (step 5 or 0, and 2), animated.
    void _setSafetyCode(const std::shared_ptr<NSObject>& sender);
    void _modifySafetyCode(const std::shared_ptr<NSObject>& sender);
    // Brings both buttons in line with the switch.
    void _refreshSettingButtons();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override { return true; }

private:
    std::weak_ptr<UIImageView> titleImageView_;
    void pushEntryWithStep(int32_t step);
    void stopObserving();

    std::shared_ptr<UIButton> safetyCodeSettingButton_;
    std::shared_ptr<UIButton> safetyCodeChangeButton_;
    std::shared_ptr<UILabel> noteLabel_;
    std::shared_ptr<NSObject> safetyCodeSettingChangedNotificationObserver_;
};
