// Labels made with the app's look in one call. Every one has a clear background.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UILabel.h"

class UIColor;
class UIFont;

namespace UILabelQDAdditions {

// The text in the style sheet's normalFont.
std::shared_ptr<UILabel> initWithFrameText(const CGRect& frame, const std::string& text);
// Left aligned.
std::shared_ptr<UILabel> initWithFrameTextFontTextColor(const CGRect& frame, const std::string& text,
                                                        std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> textColor);
std::shared_ptr<UILabel> initWithFrameTextFontTextColorTextAligment(const CGRect& frame, const std::string& text,
                                                                    std::shared_ptr<UIFont> font,
                                                                    std::shared_ptr<UIColor> textColor,
                                                                    UITextAlignment textAligment);
// One line whose font shrinks to fit the width, down to the minimum size.
std::shared_ptr<UILabel> initWithFrameTextFontMinimumFontSizeTextColor(const CGRect& frame, const std::string& text,
                                                                       std::shared_ptr<UIFont> font,
                                                                       double minimumFontSize,
                                                                       std::shared_ptr<UIColor> textColor);
// No text yet.
std::shared_ptr<UILabel> initWithFrameFontTextAligmentTextColor(const CGRect& frame, std::shared_ptr<UIFont> font,
                                                                UITextAlignment textAligment,
                                                                std::shared_ptr<UIColor> textColor);

}  // namespace UILabelQDAdditions
