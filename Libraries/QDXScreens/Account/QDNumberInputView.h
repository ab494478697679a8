// The four-row keypad of the safety-code screens: keys "1" to "9", an extra key, "0"
// and delete, three to a row (key i at ((i mod 3) x 111, (i div 3) x 64), 104 x 58).
// Digits and delete go to the delegate; the extra key (index 9) only shows its title and
// runs its block, never reaching the delegate.
//
//   auto keypad = std::make_shared<QDNumberInputView>(QDNumberInputView::kStyleCheck);
//   keypad->setExtraButtonTitle("取消");
//   keypad->setExtraActionBlock([weak] { ... });
//   keypad->setDelegate(this);
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class NSObject;
class QDNumberInputView;
class UIButton;

// Both required; the keypad calls nothing while no delegate is set (or it is gone).
class QDNumberInputViewDelegate {
public:
    virtual ~QDNumberInputViewDelegate() = default;
    // The digit as a one-character string.
    virtual void numberInputViewInsertNumber(QDNumberInputView* numberInputView, const std::string& number) = 0;
    virtual void numberInputViewDeleteBackward(QDNumberInputView* numberInputView) = 0;
};

class QDNumberInputView : public UIView {
    QD_CLASS(QDNumberInputView, UIView)
public:
    // The key pictures: 0 those of the setting screens, 1 those of the check pop-up.
    static constexpr int32_t kStyleSetting = 0;
    static constexpr int32_t kStyleCheck = 1;
    static constexpr double kNumberInputWidth = 326.0, kNumberInputHeight = 250.0;
    static constexpr double kKeyColumnStep = 111.0, kKeyRowStep = 64.0;
    static constexpr double kKeyWidth = 104.0, kKeyHeight = 58.0;
    static constexpr double kKeyTitleSize = 32.0;
    static constexpr double kExtraKeyTitleSize = 20.0;
    static constexpr size_t kKeyCount = 12;
    static constexpr size_t kExtraKeyIndex = 9;
    static constexpr size_t kZeroKeyIndex = 10;
    static constexpr size_t kDeleteKeyIndex = 11;

    // The frame (0, 0, 326, 250) with the twelve keys in the style's pictures.
    explicit QDNumberInputView(int32_t style = kStyleSetting);

    int32_t style() const { return style_; }
    // Key order 0 to 11.
    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return buttons_; }

    QDNumberInputViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDNumberInputViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::string& extraButtonTitle() const { return extraButtonTitle_; }
    void setExtraButtonTitle(const std::string& title);
    const std::function<void()>& extraActionBlock() const { return extraActionBlock_; }
    void setExtraActionBlock(std::function<void()> block);

    // The target of keys 0 to 8, 10 and 11: delete for key 11, else the key's digit.
    void buttonTapped(const std::shared_ptr<NSObject>& sender);

private:
    int32_t style_ = kStyleSetting;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    WeakDelegate<QDNumberInputViewDelegate> delegate_;
    std::string extraButtonTitle_;
    std::function<void()> extraActionBlock_;
};
