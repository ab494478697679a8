// The payment kit's text field: the kit's input background ("bank_input.png"),
// a blank 5-point left margin shown always, no capitalisation or correction, a
// clear button while editing, the return key Done and the text centred vertically.
#pragma once

#include <optional>
#include <string>

#include "Platform/UIKit/UITextField.h"

class SPTextField : public UITextField {
    QD_CLASS(SPTextField, UITextField)
public:
    static constexpr double kLeftMargin = 5;
    static constexpr double kLeftMarginHeight = 8;

    SPTextField() : SPTextField(CGRectZero) {}
    explicit SPTextField(const CGRect& frame);

    // The text a change leaves, as the kit's forms reckon it: typing (nothing
    // replaced) appends the replacement; any other change empties the text when it
    // starts at the beginning, else takes the last character off.
    static std::string textAfterChange(const std::string& text, NSRange range, const std::string& replacement);

    const std::optional<std::string>& fieldName() const { return fieldName_; }
    void setFieldName(std::optional<std::string> name) { fieldName_ = std::move(name); }

    Value ctrl_value_get() const { return Value(text()); }
    bool regexRt() const { return false; }
    void textFieldDidBeginEditing(UITextField*) {}

private:
    std::optional<std::string> fieldName_;
};
