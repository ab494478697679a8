/*
 * Builds the price-range control: two number-pad fields and a separator on a rounded white view,
 * placed again on every layout pass. Values reach the fields through setTwoInputItem and
 * setValueForSide. Typed text goes back into the item from two places, the text-change observer
 * and the end-editing delegate call. Both lead to writeFieldIntoItem, which compares the field's
 * address with the two fields to choose firstValue or secondValue.
 */
#include "QDTwoInputTextField.h"

#include "Libraries/QDUI/Views/QDTextField.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIColor.h"

QD_REGISTER_CLASS(QDTwoInputTextField, b) {
    b.property("twoInputItem", &QDTwoInputTextField::twoInputItem, &QDTwoInputTextField::setTwoInputItem);
    b.selector("textChanged:", &QDTwoInputTextField::textChanged);
}

namespace {

constexpr double kTwoInputInset = 5;
constexpr double kTwoInputFieldWidthLoss = 6;
constexpr double kTwoInputRightFieldGap = 3;
constexpr double kTwoInputSeparatorWidth = 2;
constexpr double kTwoInputSeparatorWhite = 0.867;
constexpr int kTwoInputPlaceholderRed = 144, kTwoInputPlaceholderGreen = 146, kTwoInputPlaceholderBlue = 148;
constexpr const char* kTwoInputUnsetPrice = "0";

// Both fields share this setup. The view becomes their delegate, so it hears when editing ends.
std::shared_ptr<QDTextField> twoInputField(const char* placeholder, QDTwoInputTextField* delegate) {
    auto field = std::make_shared<QDTextField>(CGRectZero);
    field->setKeyboardType(UIKeyboardTypeNumberPad);
    field->setPlaceholder(placeholder);
    field->setPlaceholderColor(UIColor::colorWithRedGreenBlueAlpha(kTwoInputPlaceholderRed / 255.0,
                                                                   kTwoInputPlaceholderGreen / 255.0,
                                                                   kTwoInputPlaceholderBlue / 255.0, 1));
    field->setBackgroundColor(UIColor::clearColor());
    field->setFont(QDXStyleSheet::globalFont("smallFont"));
    field->setDelegate(delegate);
    return field;
}

}  // namespace

QDTwoInputTextField::QDTwoInputTextField(const CGRect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::whiteColor());
    layer()->setCornerRadius(kCornerRadius);
    leftTextField_ = twoInputField(kLeftPlaceholder, this);
    rightTextField_ = twoInputField(kRightPlaceholder, this);
    rightTextField_->setTextAlignment(UITextAlignmentRight);
    segmentView_ = std::make_shared<UIView>(CGRectZero);
    segmentView_->setBackgroundColor(UIColor::colorWithWhiteAlpha(kTwoInputSeparatorWhite, 1));
    addSubview(leftTextField_);
    addSubview(rightTextField_);
    addSubview(segmentView_);
    // Any sender: only the changes of the two fields count.
    textChangeObservation_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        UITextFieldTextDidChangeNotification, Value(),
        [weak = WeakRef<QDTwoInputTextField>(this)](const std::shared_ptr<NSNotification>& notification) {
            // The block holds the view only weakly. A notification that arrives after the view is
            // gone is dropped.
            if (auto* self = weak.get()) self->textChanged(notification);
        });
}

// The observation is removed with the view, so the notification centre stops calling the block.
QDTwoInputTextField::~QDTwoInputTextField() { NSNotificationCenter::defaultCenter()->removeObserver(textChangeObservation_); }

void QDTwoInputTextField::layoutSubviews() {
    UIView::layoutSubviews();
    const double w = bounds().size.width, h = bounds().size.height;
    // Example: with bounds 200 by 40, each field is 94 by 30. The left field spans x 5 to 99, the
    // separator spans 99 to 101, and the right field spans 103 to 197.
    const double fieldWidth = w / 2 - kTwoInputFieldWidthLoss, fieldHeight = h - 2 * kTwoInputInset;
    leftTextField_->setFrame(CGRectMake(kTwoInputInset, kTwoInputInset, fieldWidth, fieldHeight));
    rightTextField_->setFrame(CGRectMake(w / 2 + kTwoInputRightFieldGap, kTwoInputInset, fieldWidth, fieldHeight));
    segmentView_->setFrame(
        CGRectMake(w / 2 - kTwoInputSeparatorWidth / 2, kTwoInputInset, kTwoInputSeparatorWidth, fieldHeight));
}

void QDTwoInputTextField::setTwoInputItem(std::shared_ptr<QDTwoInputItem> item) {
    // Setting the same item again leaves the fields as they are. A null item empties both fields.
    if (item == twoInputItem_) return;
    twoInputItem_ = std::move(item);
    setValueForSide(twoInputItem_ ? twoInputItem_->firstValue() : std::string(), kLeftSide);
    setValueForSide(twoInputItem_ ? twoInputItem_->secondValue() : std::string(), kRightSide);
}

void QDTwoInputTextField::setValueForSide(const std::string& value, int side) {
    (side == kLeftSide ? leftTextField_ : rightTextField_)->setText(value);
    // The check runs after each set, so the pair is cleared only once both read "0". Setting the
    // left side to "0" while the right reads "" keeps the "0".
    if (leftTextField_->text() == kTwoInputUnsetPrice && rightTextField_->text() == kTwoInputUnsetPrice) {
        leftTextField_->setText("");
        rightTextField_->setText("");
    }
}

std::string QDTwoInputTextField::valueOfSide(int side) const {
    return (side == kLeftSide ? leftTextField_ : rightTextField_)->text();
}

bool QDTwoInputTextField::resignFirstResponder() {
    // Each field gives up the keyboard even if it did not have it, and the answer is true either
    // way.
    leftTextField_->resignFirstResponder();
    rightTextField_->resignFirstResponder();
    return true;
}

void QDTwoInputTextField::textFieldDidEndEditing(UITextField* textField) { writeFieldIntoItem(textField); }

void QDTwoInputTextField::textChanged(const std::shared_ptr<NSNotification>& notification) {
    // The sender is treated as a text field. Fields of other views pass through, and
    // writeFieldIntoItem ignores them.
    if (notification) writeFieldIntoItem(notification->object().objectAs<UITextField>().get());
}

void QDTwoInputTextField::writeFieldIntoItem(const UITextField* field) {
    if (!twoInputItem_ || !field) return;
    if (field == leftTextField_.get()) twoInputItem_->setFirstValue(field->text());
    else if (field == rightTextField_.get()) twoInputItem_->setSecondValue(field->text());
}
