// The row cell of an edit form: the row's label in the cell's text label and, to
// its right, a text field (text and secure text rows) or a switch (switch rows)
// that edits the row's value. The control is made when the row's kind first needs
// it and takes the last value given to the cell.
//
// Layout (content view W × H): a text field at x labelWidth + 24, vertically centred
// 2 points low, as wide as W − 10 − 24 − labelWidth, 25 high; a switch at its own
// size 10 points from the right edge, vertically centred.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDRelayer/Relayer/Core/UI/RLYFormFieldSettings.h"
#include "Platform/UIKit/UITableViewCell.h"

class RLYFormController;
class UISwitch;
class UITextField;

class RLYFormFieldCell : public UITableViewCell {
    QD_CLASS(RLYFormFieldCell, UITableViewCell)
public:
    static constexpr double kTextFieldHeight = 25;
    static constexpr double kLabelGap = 24;
    static constexpr double kRightMargin = 10;
    static constexpr double kTextFieldDrop = 2;
    static constexpr double kFontSize = 17;

    RLYFormFieldCell() : RLYFormFieldCell(UITableViewCellStyleDefault, "") {}
    RLYFormFieldCell(UITableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<RLYFormFieldSettings>& settings() const { return settings_; }
    // Keeps the row and asks for a new layout.
    void setSettings(std::shared_ptr<RLYFormFieldSettings> settings);
    double labelWidth() const { return labelWidth_; }
    void setLabelWidth(double width) { labelWidth_ = width; setNeedsLayout(); }
    RLYFormController* form() const { return form_.get(); }
    void setForm(WeakRef<RLYFormController> form) { form_ = std::move(form); }

    // Text rows: the text field's text; switch rows: the switch turns on exactly for "1".
    void setValue(const std::optional<std::string>& value);
    // Text rows: the text field's text; switch rows: "1" when on, else "0".
    std::string getValue();
    // The text field, made on first use.
    std::shared_ptr<UITextField> getTextField();
    const std::shared_ptr<UITextField>& textField() const { return textField_; }
    const std::shared_ptr<UISwitch>& toggle() const { return toggle_; }
    const std::optional<std::string>& tmpValue() const { return tmpValue_; }

    // Selected: the text field takes the keyboard; deselected: it gives it up.
    void setSelectedAnimated(bool selected, bool animated) override;
    void layoutSubviews() override;
    // A cell leaving the table hands its value to the form, so that the value
    // outlives the cell.
    void willMoveToSuperview(UIView* newSuperview) override;

private:
    bool isTextRow() const;

    std::shared_ptr<RLYFormFieldSettings> settings_;
    double labelWidth_ = 0;
    std::shared_ptr<UITextField> textField_;
    std::shared_ptr<UISwitch> toggle_;
    std::optional<std::string> tmpValue_;
    WeakRef<RLYFormController> form_;
};
