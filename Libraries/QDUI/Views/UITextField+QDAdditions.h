// A borderless text field with the app's look, made in one call.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITextField.h"

namespace UITextFieldQDAdditions {

inline constexpr double kTextFieldMinimumFontSize = 8;

// Clear background, the font and colour, no border, the placeholder, the font shrinking
// to fit the width down to 8 points, the return key and the delegate (not retained).
std::shared_ptr<UITextField> initWithFrameFontPlaceholderTextColorReturnKeyTypeDelegate(
    const CGRect& frame, std::shared_ptr<UIFont> font, const std::string& placeholder, std::shared_ptr<UIColor> textColor,
    UIReturnKeyType returnKeyType, WeakDelegate<UITextFieldDelegate> delegate);

}  // namespace UITextFieldQDAdditions
