/*
 * Lays out the input row as a clear tap area, a title, a contact-picker button and a text field
 * below the title. refreshDisplay resets these views and then adjusts them to the feature's input
 * style. Taps and text-field events go to the cell's delegate through selectors. When editing
 * ends, the typed text is written into the node's value, which is what submitting and validating
 * read.
 */
#include "QDInputTableViewCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDInputTableViewCell)

namespace {

std::shared_ptr<UIColor> inputCellTextColor() { return UIColor::colorWithRedGreenBlueAlpha(90 / 255.0, 103 / 255.0, 127 / 255.0, 1); }

}  // namespace

QDInputTableViewCell::QDInputTableViewCell() {
    const double width = bounds().size.width;
    auto content = contentView();
    // The actions capture `cell` and check get() before use, so a tap after the cell is gone does
    // nothing.
    WeakRef<QDInputTableViewCell> cell(this);

    backgroundButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    backgroundButton_->setFrame(content->bounds());
    backgroundButton_->setBackgroundColor(UIColor::clearColor());
    backgroundButton_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // A tap anywhere on the row focuses the field unless the field is disabled, as it is for date
    // inputs.
    backgroundButton_->addActionForControlEvents(
        [cell](UIControl*, UIEvent*) {
            if (auto* self = cell.get(); self && self->textField_->isEnabled()) self->textField_->becomeFirstResponder();
        },
        UIControlEventTouchUpInside);
    content->addSubview(backgroundButton_);

    titleLabel_ = std::make_shared<UILabel>(CGRectMake(kTextLabelX, kTitleY, width - kTextLabelX, kTitleHeight));
    titleLabel_->setFont(QDXStyleSheet::globalFont("normalFont"));
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    content->addSubview(titleLabel_);

    indicateButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    indicateButton_->setFrame(
        CGRectMake(width - kIndicateButtonWidth, kIndicateButtonY, kIndicateButtonWidth, kIndicateButtonHeight));
    indicateButton_->setBackgroundColor(UIColor::clearColor());
    indicateButton_->setImageForState(URLImageResponse::cachedImageForURL(kIndicateImageURL), UIControlStateNormal);
    // A flexible left margin keeps the button fixed to the row's right edge as the row widens.
    indicateButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    indicateButton_->addActionForControlEvents(
        [cell](UIControl*, UIEvent*) {
            // The delegate gets the text field with the picker request, so it can fill in the
            // chosen number.
            if (auto* self = cell.get()) self->sendToDelegate(kShowContactPhonePickerSelector, self->textField_);
        },
        UIControlEventTouchUpInside);
    content->addSubview(indicateButton_);

    // The field sits a fixed gap below the title's bottom edge.
    const double fieldY = CGRectGetMaxY(titleLabel_->frame()) + kTextFieldGap;
    textField_ = std::make_shared<UITextField>(CGRectMake(kTextLabelX, fieldY, width - kTextLabelX, kTextFieldHeight));
    textField_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    textField_->setBackgroundColor(UIColor::clearColor());
    textField_->setFont(QDXStyleSheet::globalFont("smallFont"));
    textField_->setTextColor(inputCellTextColor());
    textField_->setPlaceholder(kPlaceholder);
    textField_->setReturnKeyType(UIReturnKeyDone);
    textField_->setKeyboardType(UIKeyboardTypeNumbersAndPunctuation);
    textField_->setDelegate(this);
    content->addSubview(textField_);
}

// Every view state that the style switch can change is reset first, so each refresh starts from
// the plain text style whatever node was shown before.
void QDInputTableViewCell::refreshDisplay() {
    auto input = std::dynamic_pointer_cast<QDCreateTradeNodeTypeInput>(type());
    titleLabel_->setText(nodeName());
    textField_->setPlaceholder(input ? QDDataItem::textOrEmpty(input->placeholder) : std::string());
    indicateButton_->setHidden(true);
    textField_->setEnabled(true);
    backgroundButton_->setHidden(false);
    textField_->setKeyboardType(UIKeyboardTypeDefault);
    textField_->setText(input ? QDDataItem::textOrEmpty(input->value) : std::string());
    setAccessoryType(UITableViewCellAccessoryNone);

    auto feature = input ? std::dynamic_pointer_cast<QDCreateTradeFeatureInput>(input->feature()) : nullptr;
    // Without an input feature the row stays in the plain text style.
    if (!feature) return;
    switch (feature->inputStyle()) {
        case QDCreateTradeInputStylePhone:
            indicateButton_->setHidden(false);
            break;
        case QDCreateTradeInputStyleNumber:
            textField_->setKeyboardType(UIKeyboardTypeNumbersAndPunctuation);
            break;
        case QDCreateTradeInputStyleDate:
            // A date is not typed: the field is disabled, the tap area is hidden, and a disclosure
            // indicator is shown.
            backgroundButton_->setHidden(true);
            textField_->setEnabled(false);
            setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
            break;
        default:
            break;
    }
}

void QDInputTableViewCell::textFieldDidBeginEditing(UITextField*) {
    sendToDelegate(kTextFieldDidBeginEditingSelector, textField_);
}

bool QDInputTableViewCell::textFieldShouldReturn(UITextField* textField) {
    // Resigning closes the keyboard on Done, which ends editing and so stores the text.
    textField->resignFirstResponder();
    return true;
}

void QDInputTableViewCell::textFieldDidEndEditing(UITextField* textField) {
    // `keep` holds the cell alive while the delegate is called, in case the delegate releases it.
    auto keep = weak_from_this().lock();
    // The typed text becomes the node's value before the delegate hears of it, so the delegate
    // reads the new text.
    if (auto input = std::dynamic_pointer_cast<QDCreateTradeNodeTypeInput>(type())) input->value = textField->text();
    sendToDelegate(kTextFieldDidEndEditingSelector, textField_);
    textField->resignFirstResponder();
}
