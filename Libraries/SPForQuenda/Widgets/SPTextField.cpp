/*
 * Sets up the kit's text field look at construction and reckons the text that an edit leaves.
 */
#include "SPTextField.h"

#include "Libraries/SPForQuenda/Utilities/ResCache.h"
#include "Platform/Foundation/NSString.h"

QD_REGISTER_CLASS(SPTextField, b) { b.property("fieldName", &SPTextField::fieldName, &SPTextField::setFieldName); }

SPTextField::SPTextField(const CGRect& frame) : UITextField(frame) {
    setAutocapitalizationType(UITextAutocapitalizationTypeNone);
    setAutocorrectionType(UITextAutocorrectionTypeNo);
    setClearButtonMode(UITextFieldViewModeWhileEditing);
    setReturnKeyType(UIReturnKeyDone);
    setBackground(ResCache::textFieldBackground());
    setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
    // The blank left view sets the text in from the left edge; the always mode keeps that inset
    // when the field is not being edited too.
    setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, kLeftMargin, kLeftMarginHeight)));
    setLeftViewMode(UITextFieldViewModeAlways);
}

// Only the range's length and location are used, never the replaced characters: typing a after ab
// gives aba, a change at location 2 of abc gives ab whatever its length, and a replacing change at
// location 0 gives an empty text.
std::string SPTextField::textAfterChange(const std::string& text, NSRange range, const std::string& replacement) {
    if (range.length == 0) return text + replacement;
    if (range.location == 0) return {};
    return NSString::substringToIndex(text, NSString::length(text) - 1);
}
