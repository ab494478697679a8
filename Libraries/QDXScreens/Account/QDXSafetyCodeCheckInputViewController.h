// The safety-code check the login gate pops up over the main screen (368 x 463): four
// digit boxes over the keypad with "取消" as its extra key. Four digits equal to the
// stored code close the pop-up and then call the completion with YES. A wrong code
// clears the boxes and shows "安全码错误" on the red strip, blinking the text from the
// second wrong code on; the third locks out: the code is switched off (its digits are
// kept), the remembered login ("kusername", "kpassword") is forgotten, the session and
// every cookie cleared, and the gate's login panel shown, whose login completes the
// gated action. "取消" and the backdrop close it without a call.
//
// Wrong codes are counted for the process, not per pop-up: the count survives "取消" and
// the backdrop (so closing and opening again gives no fresh tries) and goes back to 0 at
// a correct code and at the lock-out.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Libraries/QDXScreens/Account/QDNumberInputView.h"
#include "Libraries/QDXScreens/Account/QDPassCodeBox.h"
#include "Platform/UIKit/UIViewController.h"

class UIImageView;
class UILabel;

class QDXSafetyCodeCheckInputViewController : public UIViewController, public QDNumberInputViewDelegate {
    QD_CLASS(QDXSafetyCodeCheckInputViewController, UIViewController)
public:
    using Completion = std::function<void(bool)>;

    static constexpr int32_t kMaxWrongCodes = 3;
    static constexpr const char* kPromptText = "输入安全码";
    static constexpr const char* kWrongCodeText = "安全码错误";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kBlinkAnimationKey = "safetyCodeErrorBlink";
    static constexpr double kBlinkDuration = 0.8;
    // The user defaults of the remembered login, forgotten at the lock-out.
    static constexpr const char* kRememberedUserNameKey = "kusername";
    static constexpr const char* kRememberedPasswordKey = "kpassword";

    QDXSafetyCodeCheckInputViewController() = default;
    ~QDXSafetyCodeCheckInputViewController() override;

    // Called with YES once the user passed (also after the lock-out's new login).
    const Completion& completion() const { return completion_; }
    void setCompletion(Completion completion) { completion_ = std::move(completion); }

    // Wrong codes since the last correct code or lock-out, in this process.
    static int32_t retriedTimes();
    static void resetRetriedTimesForTesting();

    const std::shared_ptr<UILabel>& tipLabel() const { return tipLabel_; }
    const QDPassCodeBoxRow& codeBoxes() const { return codeBoxes_; }
    // Nil until the first wrong code shown by this pop-up.
    const std::shared_ptr<UIImageView>& safetyCodeErrorBackgroundView() const { return safetyCodeErrorBackgroundView_; }
    const std::shared_ptr<QDNumberInputView>& numberInputView() const { return numberInputView_; }

    void numberInputViewInsertNumber(QDNumberInputView* numberInputView, const std::string& number) override;
    void numberInputViewDeleteBackward(QDNumberInputView* numberInputView) override;

    void loadView() override;
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override { return true; }

private:
    void showWrongCode();
    void lockOut();
    // Closes the pop-up from the main screen, animated; the block runs at the end.
    static void dismissFromMainScreen(std::function<void()> then);

    std::shared_ptr<UILabel> tipLabel_;
    QDPassCodeBoxRow codeBoxes_;
    std::shared_ptr<UIImageView> safetyCodeErrorBackgroundView_;
    std::shared_ptr<QDNumberInputView> numberInputView_;
    Completion completion_;
};
