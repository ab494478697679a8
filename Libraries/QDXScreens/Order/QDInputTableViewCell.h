// The row of an input node (60 high): the node's name as a title at (20, 10) and below
// it a text field of the small font, with a clear button under both that puts the caret
// into the field when tapped. The cell is the field's delegate: the delegate hears
// textFieldDidBeginEditing:forObject: when editing begins; when it ends the cell first
// writes the field's text into the node's value, then sends
// textFieldDidEndEditing:forObject:, then resigns the field. The return key resigns.
//
// By the input style of the node's feature: "phone" shows the contact button at the
// right edge (its tap sends showContactPhonePickerInTextField:forObject:), "number"
// opens the numbers-and-punctuation keyboard, "date" disables the field, hides the
// clear button and shows a disclosure indicator, so that a tap goes to the row (the
// form opens the date chooser). Every node given resets all of this first.
#pragma once

#include "Libraries/QDXScreens/Order/QDXCreateTradeTableViewCell.h"
#include "Platform/UIKit/UITextField.h"

class UIButton;
class UILabel;

class QDInputTableViewCell : public QDXCreateTradeTableViewCell, public UITextFieldDelegate {
    QD_CLASS(QDInputTableViewCell, QDXCreateTradeTableViewCell)
public:
    static constexpr double kTitleY = 10, kTitleHeight = 25;
    static constexpr double kIndicateButtonWidth = 50, kIndicateButtonY = 5, kIndicateButtonHeight = 35;
    static constexpr double kTextFieldHeight = 20, kTextFieldGap = 1;
    static constexpr const char* kIndicateImageURL = "bundle://charge_image_address.png";
    static constexpr const char* kPlaceholder = "请输入。。。";

    QDInputTableViewCell();

    const std::shared_ptr<UITextField>& textField() const { return textField_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIButton>& indicateButton() const { return indicateButton_; }
    const std::shared_ptr<UIButton>& backgroundButton() const { return backgroundButton_; }

    void refreshDisplay() override;

    void textFieldDidBeginEditing(UITextField* textField) override;
    bool textFieldShouldReturn(UITextField* textField) override;
    void textFieldDidEndEditing(UITextField* textField) override;

private:
    std::shared_ptr<UITextField> textField_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> indicateButton_;
    std::shared_ptr<UIButton> backgroundButton_;
};
