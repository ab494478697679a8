#include "SPTextField.h"

#include "Libraries/SPForQuenda/Utilities/ResCache.h"

QD_REGISTER_CLASS(SPTextField, b) { b.property("fieldName", &SPTextField::fieldName, &SPTextField::setFieldName); }

SPTextField::SPTextField(const CGRect& frame) : UITextField(frame) {
    setAutocapitalizationType(UITextAutocapitalizationTypeNone);
    setAutocorrectionType(UITextAutocorrectionTypeNo);
    setClearButtonMode(UITextFieldViewModeWhileEditing);
    setReturnKeyType(UIReturnKeyDone);
    setBackground(ResCache::textFieldBackground());
    setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
    setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, kLeftMargin, kLeftMarginHeight)));
    setLeftViewMode(UITextFieldViewModeAlways);
}
