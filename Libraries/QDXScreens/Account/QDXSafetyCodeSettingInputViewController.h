// The four-digit entry of the safety-code setting, one operation per screen, chosen by
// settingStep before the screen shows:
//
//   step 0  a new code, switching on        "请输入安全码"      → 1
//   step 1  the new code again             "请再次输入安全码"  → done (on), or 0 on a mismatch
//   step 2  the current code, to change it  "请输入旧安全码"    → 3, or stays on a wrong code
//   step 3  the new code                   "请输入新安全码"    → 4
//   step 4  the new code again             "请再次输入安全码"  → done (on), or 3 on a mismatch
//   step 5  the current code, switching off "请输入安全码"      → done (off), or stays
//
// Done stores through QDPrefsHelper (switching off keeps the digits), pops the screen and
// posts QDXSafetyCodeSettingViewController::kSafetyCodeSettingChangedNotification (no
// object). A mismatch shows "两次输入安全码不匹配,请重新输入", a wrong current code
// "安全码不正确,请重新输入"; there is no limit on tries. "返回" pops at any step without
// storing anything.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDXScreens/Account/QDNumberInputView.h"
#include "Libraries/QDXScreens/Account/QDPassCodeBox.h"
#include "Platform/UIKit/UIViewController.h"

class UIImageView;
class UIImage;
class UILabel;

class QDXSafetyCodeSettingInputViewController : public UIViewController, public QDNumberInputViewDelegate {
    QD_CLASS(QDXSafetyCodeSettingInputViewController, UIViewController)
public:
    static constexpr int32_t kStepNewCode = 0;
    static constexpr int32_t kStepRepeatNewCode = 1;
    static constexpr int32_t kStepOldCode = 2;
    static constexpr int32_t kStepChangedCode = 3;
    static constexpr int32_t kStepRepeatChangedCode = 4;
    static constexpr int32_t kStepSwitchOffCode = 5;

    // The card picture at `url`, stretched between the form screens' caps (nil when missing);
    // both safety-code screens stand on it.
    static std::shared_ptr<UIImage> formCardImage(const std::string& url);
    static constexpr const char* kMismatchText = "两次输入安全码不匹配,请重新输入";
    static constexpr const char* kWrongCodeText = "安全码不正确,请重新输入";
    static constexpr const char* kBackTitle = "返回";

    QDXSafetyCodeSettingInputViewController() = default;
    ~QDXSafetyCodeSettingInputViewController() override;

    int32_t settingStep() const { return settingStep_; }
    // Set before the screen shows.
    void setSettingStep(int32_t step) { settingStep_ = step; }
    // The prompt of a step; nothing above 5.
    static std::optional<std::string> promptForStep(int32_t step);

    const std::shared_ptr<UILabel>& tipLabel() const { return tipLabel_; }
    const QDPassCodeBoxRow& codeBoxes() const { return codeBoxes_; }
    const std::shared_ptr<QDNumberInputView>& numberInputView() const { return numberInputView_; }

    // Pops the screen from its step navigation, animated.
    void _exitAction(const std::shared_ptr<NSObject>& sender);

    void numberInputViewInsertNumber(QDNumberInputView* numberInputView, const std::string& number) override;
    void numberInputViewDeleteBackward(QDNumberInputView* numberInputView) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override { return true; }

private:
    // Acts on four entered digits by the step.
    void finishCode(const std::string& entered);
    void showPromptAndClear(const std::string& prompt);
    void leave();

    int32_t settingStep_ = kStepNewCode;
    std::shared_ptr<UILabel> tipLabel_;
    std::shared_ptr<QDNumberInputView> numberInputView_;
    QDPassCodeBoxRow codeBoxes_;
    std::string cachedSafetyCode_;
};
