// The quantity control of the cart rows and the buy panel: a minus button, a number
// field and a plus button. It never changes its own number: every change the user asks
// for (plus, minus, a typed number confirmed with the return key) goes to the target as
// its action with the requested number and the stepper, and the target shows the
// accepted number with setNum.
//
// The action is a selector of two arguments (the number, the stepper) that the target's
// class registers. The target is not retained; requests to a freed target are dropped.
// When the target is also a QDNumberStepperDelegate it hears the start and end of typing
// and refused input; the refused-input message's default body is the stepper's own
// alert.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"

class QDNumberStepper;
class UIButton;

// Optional messages the target hears when it implements this interface.
class QDNumberStepperDelegate {
public:
    virtual ~QDNumberStepperDelegate() = default;
    virtual void willBeginUpdateNumber(QDNumberStepper* stepper) {}
    virtual void didBeginUpdateNumber(QDNumberStepper* stepper) {}
    // An accepted keystroke (digits only) is about to change the field.
    virtual void didChangeUpdateNumber(QDNumberStepper* stepper) {}
    // Editing ended, and after the return key.
    virtual void didEndUpdateNumber(QDNumberStepper* stepper) {}
    // Input was refused: the target shows the message. By default the stepper shows it
    // in an alert of its own.
    virtual void invalidCharacterInputWithMsgInStepper(const std::string& msg, QDNumberStepper* stepper);
};

class QDNumberStepper : public UIView, public UITextFieldDelegate {
    QD_CLASS(QDNumberStepper, UIView)
public:
    static constexpr const char* kInvalidCharacterMessage = "请输入数字";
    static constexpr const char* kInvalidNumberMessage = "请输入大于0的整数";
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kInvalidCharacterAlertButton = "确定";
    static constexpr const char* kInvalidNumberAlertButton = "确认";
    static constexpr const char* kDigits = "0123456789";

    QDNumberStepper() : QDNumberStepper(CGRectZero) {}
    explicit QDNumberStepper(const CGRect& frame);
    ~QDNumberStepper() override;

    // Makes the parts that do not exist yet.
    void setUp();
    // Shows the number ("%d"); tells the target nothing.
    void setNum(uint32_t num);
    // The target is not retained.
    void setTargetAction(NSObject* target, const std::string& action);
    // Performs the action on the target with the number and the stepper, when both are set
    // and the target's class registers the action; otherwise nothing.
    void updateNumber(int32_t number);

    void increaseButtonTouched(UIControl* sender);
    void decreaseButtonTouched(UIControl* sender);
    void textFieldMaskButtonTouched(UIControl* sender);
    // A part at that size, centred in its slot: a button through its image insets, any
    // other view through its frame.
    void setSizeForSubView(CGSize size, UIView* view);

    const std::shared_ptr<UIButton>& increaseButton() const { return increaseButton_; }
    const std::shared_ptr<UIButton>& decreaseButton() const { return decreaseButton_; }
    const std::shared_ptr<UITextField>& numField() const { return numField_; }
    const std::shared_ptr<UIButton>& textFieldMaskButton() const { return textFieldMaskButton_; }

    // The stepper's own alert for refused input ("确认" for a number below 1, else "确定").
    void showInvalidInputAlert(const std::string& msg);

    void layoutSubviews() override;

    bool textFieldShouldBeginEditing(UITextField* textField) override;
    void textFieldDidBeginEditing(UITextField* textField) override;
    void textFieldDidEndEditing(UITextField* textField) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                const std::string& replacement) override;
    bool textFieldShouldReturn(UITextField* textField) override;

private:
    QDNumberStepperDelegate* targetDelegate() const;
    void reportInvalidInput(const std::string& msg);
    int32_t fieldNumber() const;

    std::shared_ptr<UIButton> increaseButton_, decreaseButton_, textFieldMaskButton_;
    std::shared_ptr<UITextField> numField_;
    WeakRef<NSObject> target_;
    std::string action_;
};
