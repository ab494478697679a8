/*
 * Configures a borderless text field with a clear background in one call, moving the given font,
 * colour and delegate into it.
 */
#include "Libraries/QDUI/Views/UITextField+QDAdditions.h"

#include "Platform/UIKit/UIColor.h"

namespace UITextFieldQDAdditions {

std::shared_ptr<UITextField> initWithFrameFontPlaceholderTextColorReturnKeyTypeDelegate(
    const CGRect& frame, std::shared_ptr<UIFont> font, const std::string& placeholder, std::shared_ptr<UIColor> textColor,
    UIReturnKeyType returnKeyType, WeakDelegate<UITextFieldDelegate> delegate) {
    auto field = std::make_shared<UITextField>(frame);
    field->setBackgroundColor(UIColor::clearColor());
    field->setFont(std::move(font));
    field->setTextColor(std::move(textColor));
    field->setBorderStyle(UITextBorderStyleNone);
    field->setPlaceholder(placeholder);
    // With the minimum of 8 points set next, a long entry shrinks its font to fit the field's
    // width but never below 8.
    field->setAdjustsFontSizeToFitWidth(true);
    field->setMinimumFontSize(kTextFieldMinimumFontSize);
    field->setReturnKeyType(returnKeyType);
    field->setDelegate(std::move(delegate));
    return field;
}

}  // namespace UITextFieldQDAdditions
