/*
 * Puts a minus button, a number field and a plus button side by side and turns taps and typing
 * into number requests for the target, without changing the shown number itself. setUp makes the
 * parts and wires each button's tap to its handler. The handlers read the field's text as an
 * integer and pass the wanted number to updateNumber, which performs the target's action. The
 * stepper is the field's own delegate, so it filters keystrokes, reacts to the return key and
 * forwards the editing events to a target that is also a QDNumberStepperDelegate.
 */
#include "Libraries/QDUI/Views/QDNumberStepper.h"

#include <limits>

#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(QDNumberStepper)

namespace {

constexpr const char* kStepperIncreaseImage = "cart_cell_increase.png";
constexpr const char* kStepperIncreaseHighlightedImage = "cart_cell_increase2.png";
constexpr const char* kStepperDecreaseImage = "cart_cell_decrease.png";
constexpr const char* kStepperDecreaseHighlightedImage = "cart_cell_decrease2.png";
constexpr const char* kStepperFieldBackground = "cart_cell_num.png";
// The buttons take a quarter of the width each, the field the half between them.
constexpr double kStepperButtonShare = 0.25, kStepperFieldShare = 0.5;

// Both images are looked up by name; the highlighted one shows while the button is pressed.
std::shared_ptr<UIButton> makeStepperButton(const char* image, const char* highlighted) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setImageForState(UIImage::imageNamed(image), UIControlStateNormal);
    button->setImageForState(UIImage::imageNamed(highlighted), UIControlStateHighlighted);
    return button;
}

}  // namespace

// The default body sends the message back to the stepper's own alert. A target that overrides it
// takes over the message, and no alert shows unless it makes one.
void QDNumberStepperDelegate::invalidCharacterInputWithMsgInStepper(const std::string& msg, QDNumberStepper* stepper) {
    if (stepper) stepper->showInvalidInputAlert(msg);
}

QDNumberStepper::QDNumberStepper(const CGRect& frame) : UIView(frame) {
    setFrame(frame);
    setUp();
}

// Clears the field's delegate, so a field that outlives the stepper no longer calls back into it.
QDNumberStepper::~QDNumberStepper() {
    target_ = nullptr;
    if (numField_) numField_->setDelegate(nullptr);
}

void QDNumberStepper::setUp() {
    // A tap (touch-up-inside) on a part runs its handler while the stepper lives.
    auto onTap = [weak = WeakRef<QDNumberStepper>(this)](UIButton& button, void (QDNumberStepper::*handler)(UIControl*)) {
        // The handler is a member pointer, so one wiring serves all three buttons; the weak
        // reference keeps the button's action from holding the stepper alive.
        button.addActionForControlEvents(
            [weak, handler](UIControl* sender, UIEvent*) {
                if (auto* self = weak.get()) (self->*handler)(sender);
            },
            UIControlEventTouchUpInside);
    };
    // Each part is made only when missing, so calling setUp again adds no duplicate parts or
    // actions.
    if (!increaseButton_) {
        increaseButton_ = makeStepperButton(kStepperIncreaseImage, kStepperIncreaseHighlightedImage);
        onTap(*increaseButton_, &QDNumberStepper::increaseButtonTouched);
        addSubview(increaseButton_);
    }
    if (!decreaseButton_) {
        decreaseButton_ = makeStepperButton(kStepperDecreaseImage, kStepperDecreaseHighlightedImage);
        onTap(*decreaseButton_, &QDNumberStepper::decreaseButtonTouched);
        addSubview(decreaseButton_);
    }
    if (!numField_) {
        numField_ = std::make_shared<UITextField>(CGRectZero);
        // With the stepper as its delegate, the field's events reach the textField… methods below.
        numField_->setDelegate(this);
        numField_->setKeyboardType(UIKeyboardTypeNumberPad);
        numField_->setReturnKeyType(UIReturnKeyDone);
        numField_->setBackground(UIImage::imageNamed(kStepperFieldBackground));
        // The number stands in the middle of its plate, across and down: a text field
        // alone puts its line at the top of its box.
        numField_->setTextAlignment(UITextAlignmentCenter);
        numField_->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
        addSubview(numField_);
    }
    // Last, so that it lies over the field: a tap on it starts typing.
    if (!textFieldMaskButton_) {
        textFieldMaskButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        onTap(*textFieldMaskButton_, &QDNumberStepper::textFieldMaskButtonTouched);
        addSubview(textFieldMaskButton_);
    }
}

void QDNumberStepper::setNum(uint32_t num) { numField_->setText(std::to_string(int32_t(num))); }

void QDNumberStepper::setTargetAction(NSObject* target, const std::string& action) {
    target_ = target;
    action_ = action;
}

void QDNumberStepper::updateNumber(int32_t number) {
    NSObject* target = target_.get();
    // A request is dropped when the target is freed, no action is set, or the target's class does
    // not register the action.
    if (!target || action_.empty() || !target->respondsToSelector(action_)) return;
    // Holds the target alive until performSelector returns.
    auto keep = target->weak_from_this().lock();
    const Value args[] = {Value(int64_t(number)), Value(weak_from_this().lock())};
    target->performSelector(action_, args);
}

// Null when the target is freed or does not implement QDNumberStepperDelegate, so every delegate
// message below is optional.
QDNumberStepperDelegate* QDNumberStepper::targetDelegate() const {
    return dynamic_cast<QDNumberStepperDelegate*>(target_.get());
}

int32_t QDNumberStepper::fieldNumber() const { return Value(numField_->text()).intValue(); }

// The field keeps showing its old text: with "5" shown, the target is asked for 6 and must call
// setNum to show it.
void QDNumberStepper::increaseButtonTouched(UIControl*) {
    const int32_t number = fieldNumber();
    // At the largest number the request repeats it rather than overflowing.
    updateNumber(number == std::numeric_limits<int32_t>::max() ? number : number + 1);
}

void QDNumberStepper::decreaseButtonTouched(UIControl*) {
    const int32_t number = fieldNumber();
    // The minus button never asks for less than 1: "2" asks for 1, while "1" or "0" asks for
    // nothing.
    if (number > 1) updateNumber(number - 1);
}

void QDNumberStepper::textFieldMaskButtonTouched(UIControl*) { numField_->becomeFirstResponder(); }

void QDNumberStepper::setSizeForSubView(CGSize size, UIView* view) {
    if (!view) return;
    const CGRect f = view->frame();
    if (auto* button = dynamic_cast<UIButton*>(view)) {
        // The insets shrink the image area to the image size, centred: a 30 x 40 slot with a 20 x
        // 20 image gives insets of 10 at the top and bottom and 5 at the sides.
        const double vertical = (f.size.height - size.height) * 0.5, horizontal = (f.size.width - size.width) * 0.5;
        button->setImageEdgeInsets(UIEdgeInsetsMake(vertical, horizontal, vertical, horizontal));
        return;
    }
    // A slot at (25, 0) of size 50 x 40 with a 40 x 30 background becomes the frame (30, 5, 40,
    // 30).
    view->setFrame(CGRectMake(f.origin.x + (f.size.width - size.width) * 0.5, f.origin.y + (f.size.height - size.height) * 0.5,
                              size.width, size.height));
}

void QDNumberStepper::layoutSubviews() {
    const CGRect b = bounds();
    // For bounds 100 wide the quarter is 25: minus at x 0, the field at 25 (50 wide) and plus at
    // 75.
    const double quarter = b.size.width * kStepperButtonShare;
    auto imageSize = [](const std::shared_ptr<UIImage>& image) { return image ? image->size() : CGSizeZero; };
    decreaseButton_->setFrame(CGRectMake(b.origin.x, b.origin.y, quarter, b.size.height));
    setSizeForSubView(imageSize(decreaseButton_->imageForState(UIControlStateNormal)), decreaseButton_.get());
    increaseButton_->setFrame(CGRectMake(quarter * 3, b.origin.y, quarter, b.size.height));
    setSizeForSubView(imageSize(increaseButton_->imageForState(UIControlStateNormal)), increaseButton_.get());
    const CGRect middle = CGRectMake(quarter, b.origin.y, b.size.width * kStepperFieldShare, b.size.height);
    // The mask keeps the whole middle slot while the field below it shrinks to its background's
    // size. A missing image counts as zero size and leaves the field as a zero-sized frame at the
    // slot's centre.
    textFieldMaskButton_->setFrame(middle);
    numField_->setFrame(middle);
    setSizeForSubView(imageSize(numField_->background()), numField_.get());
}

void QDNumberStepper::showInvalidInputAlert(const std::string& msg) {
    const char* button = msg == kInvalidNumberMessage ? kInvalidNumberAlertButton : kInvalidCharacterAlertButton;
    auto alert = std::make_shared<UIAlertView>(kAlertTitle, msg, nullptr, std::string(button), std::vector<std::string>{});
    alert->show();
}

// Either way the message reaches a person: through the delegate, or else through the stepper's own
// alert.
void QDNumberStepper::reportInvalidInput(const std::string& msg) {
    if (auto* delegate = targetDelegate()) delegate->invalidCharacterInputWithMsgInStepper(msg, this);
    else showInvalidInputAlert(msg);
}

bool QDNumberStepper::textFieldShouldBeginEditing(UITextField*) {
    if (auto* delegate = targetDelegate()) delegate->willBeginUpdateNumber(this);
    return true;
}

void QDNumberStepper::textFieldDidBeginEditing(UITextField*) {
    if (auto* delegate = targetDelegate()) delegate->didBeginUpdateNumber(this);
}

void QDNumberStepper::textFieldDidEndEditing(UITextField*) {
    if (auto* delegate = targetDelegate()) delegate->didEndUpdateNumber(this);
}

bool QDNumberStepper::textFieldShouldChangeCharactersInRangeReplacementString(UITextField*, NSRange,
                                                                             const std::string& replacement) {
    // Deletions pass, since their replacement is empty; a paste such as "12a" is refused whole,
    // and the refusal is reported.
    if (replacement.find_first_not_of(kDigits) != std::string::npos) {
        reportInvalidInput(kInvalidCharacterMessage);
        return false;
    }
    if (auto* delegate = targetDelegate()) delegate->didChangeUpdateNumber(this);
    return true;
}

bool QDNumberStepper::textFieldShouldReturn(UITextField* textField) {
    const std::string& text = numField_->text();
    // An empty field asks for nothing and reports nothing. "0" brings the invalid-number message,
    // and any number from 1 up is sent to the target as typed.
    if (!text.empty()) {
        const int32_t number = fieldNumber();
        if (number < 1) reportInvalidInput(kInvalidNumberMessage);
        else updateNumber(number);
    }
    // The keyboard goes away and the delegate hears that editing ended, whether or not a request
    // was made.
    if (textField) textField->resignFirstResponder();
    if (auto* delegate = targetDelegate()) delegate->didEndUpdateNumber(this);
    return true;
}
