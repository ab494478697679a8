/*
 * Shows one form row as a label plus a text field or a switch, chosen in layoutSubviews from the
 * row's settings. tmpValue_ keeps the last value given by setValue, so a control made later starts
 * from it. getValue reads the control, falling back to tmpValue_ for a switch not yet made. When
 * the cell leaves its superview it hands its value to the form under the row's key.
 */
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYFormFieldCell.h"

#include <cmath>

#include "Libraries/QDRelayer/Relayer/Core/UI/RLYFormController.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITextField.h"

QD_IMPLEMENT_CLASS(RLYFormFieldCell)

RLYFormFieldCell::RLYFormFieldCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {}

bool RLYFormFieldCell::isTextRow() const {
    return settings_ && (settings_->type() == RLYFormFieldTypeText || settings_->type() == RLYFormFieldTypePassword);
}

void RLYFormFieldCell::setSettings(std::shared_ptr<RLYFormFieldSettings> settings) {
    settings_ = std::move(settings);
    // The controls are made, swapped and placed in layoutSubviews.
    setNeedsLayout();
}

void RLYFormFieldCell::setValue(const std::optional<std::string>& value) {
    tmpValue_ = value;
    if (!settings_) return;
    // Text and password rows make the field now if needed. A switch row before layout only keeps
    // tmpValue_.
    if (isTextRow()) getTextField()->setText(value.value_or(""));
    else if (settings_->type() == RLYFormFieldTypeSwitch && toggle_) toggle_->setOn(value == "1");
}

std::string RLYFormFieldCell::getValue() {
    if (settings_ && settings_->type() == RLYFormFieldTypeSwitch) {
        // Only "1" means on; a missing value gives "0".
        bool on = toggle_ ? toggle_->isOn() : tmpValue_ == "1";
        return on ? "1" : "0";
    }
    // Any non-switch cell, including one without settings, reads the text field and makes it if
    // none exists.
    return getTextField()->text();
}

std::shared_ptr<UITextField> RLYFormFieldCell::getTextField() {
    if (textField_) return textField_;
    // The width is 0 for now; layoutSubviews sets the real frame.
    textField_ = std::make_shared<UITextField>(CGRectMake(0, 0, 0, kTextFieldHeight));
    textField_->setClearsOnBeginEditing(false);
    textField_->setReturnKeyType(UIReturnKeyDone);
    textField_->setFont(UIFont::systemFontOfSize(kFontSize));
    textField_->setTextColor(UIColor::darkGrayColor());
    textField_->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
    textField_->setAutocorrectionType(UITextAutocorrectionTypeNo);
    // The form becomes the field's delegate, so return and begin-editing reach it.
    if (auto* form = form_.get()) textField_->setDelegate(form);
    contentView()->addSubview(textField_);
    // Starts with any value given before the field existed.
    textField_->setText(tmpValue_.value_or(""));
    return textField_;
}

void RLYFormFieldCell::setSelectedAnimated(bool selected, bool animated) {
    UITableViewCell::setSelectedAnimated(selected, animated);
    if (!textField_) return;
    // Selecting the row, for example through auto-select, focuses the field; deselecting it ends
    // editing.
    if (selected) textField_->becomeFirstResponder();
    else textField_->resignFirstResponder();
}

void RLYFormFieldCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    if (!settings_) return;
    CGSize content = contentView()->bounds().size;
    if (isTextRow()) {
        auto field = getTextField();
        // Password rows hide the typed characters.
        field->setSecureTextEntry(settings_->type() == RLYFormFieldTypePassword);
        double height = field->frame().size.height;
        // The field starts kLabelGap after the label column and ends kRightMargin short of the
        // content's right edge, vertically centred and then dropped by kTextFieldDrop.
        field->setFrame(CGRectMake(labelWidth_ + kLabelGap, std::round(content.height / 2 - height / 2) + kTextFieldDrop,
                                   content.width - kRightMargin - kLabelGap - labelWidth_, height));
        // A reused cell that turns from a switch row into a text row drops its old switch.
        if (toggle_) {
            toggle_->removeFromSuperview();
            toggle_.reset();
        }
    } else if (settings_->type() == RLYFormFieldTypeSwitch) {
        if (!toggle_) {
            toggle_ = std::make_shared<UISwitch>();
            contentView()->addSubview(toggle_);
            // A new switch starts from tmpValue_.
            toggle_->setOn(tmpValue_ == "1");
        }
        CGSize size = toggle_->frame().size;
        // Right-aligned kRightMargin from the edge and vertically centred.
        toggle_->setFrame(CGRectMake(content.width - size.width - kRightMargin,
                                     std::round(content.height / 2 - size.height / 2), size.width, size.height));
        // A reused cell that turns from a text row into a switch row drops its old field.
        if (textField_) {
            textField_->removeFromSuperview();
            textField_.reset();
        }
    }
    // Keeps the field above the content view's other subviews, such as the text label.
    if (textField_) contentView()->bringSubviewToFront(textField_);
}

void RLYFormFieldCell::willMoveToSuperview(UIView* newSuperview) {
    UITableViewCell::willMoveToSuperview(newSuperview);
    // Acts only when the cell leaves an existing superview, has a row with a key and still has its
    // form.
    if (newSuperview || !superviewPointer() || !settings_ || settings_->key().empty()) return;
    if (auto* form = form_.get()) form->setValueForKey(getValue(), settings_->key());
}
