// Buttons made with the app's look in one call. Images are resource images by name
// (a name not found gives no image); the action is performed on the delegate (not
// retained) by its registered selector on touch-up-inside. The instance initialisers
// give the button a clear background, except the brand button.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIButton.h"

class NSObject;
class UIColor;
class UIFont;

namespace UIButtonQDAdditions {

inline constexpr const char* kBrandTagImageName = "brand_tag";
// The caps that stay unstretched when "brand_tag" fills a button.
inline constexpr UIEdgeInsets kBrandTagCapInsets{3, 2, 3, 2};

// Background images for the normal and the highlighted state.
std::shared_ptr<UIButton> initWithFrameImageNameHighlightedImageName(const CGRect& frame, const std::string& imageName,
                                                                     const std::string& highlightedImageName);
// The same with a title in the style sheet's normalFont and the action.
std::shared_ptr<UIButton> initWithFrameImageNameHighlightedImageNameTitleSelectorDelegate(
    const CGRect& frame, const std::string& imageName, const std::string& highlightedImageName, const std::string& title,
    const std::string& selector, NSObject* delegate);
// Background images stretching around their centre (stretchImage), a title in the
// font and the colour (normal and highlighted, and the title label's), and the action.
std::shared_ptr<UIButton> initWithFrameImageNameHighlightedImageNameTitleTitleFontTitleColorSelectorDelegate(
    const CGRect& frame, const std::string& imageName, const std::string& highlightedImageName, const std::string& title,
    std::shared_ptr<UIFont> titleFont, std::shared_ptr<UIColor> titleColor, const std::string& selector,
    NSObject* delegate);
// A brand tag: green background; "brand_tag" resizable with caps 3, 2, 3, 2 behind the
// normal state and the selected image behind the highlighted one; the title in the
// style sheet's smallSystemFont, light34GrayColor (whiteColor when highlighted).
std::shared_ptr<UIButton> initBrandButtonWithFrameTitleSelectorDelegateSelectedImage(const CGRect& frame,
                                                                                     const std::string& title,
                                                                                     const std::string& selector,
                                                                                     NSObject* delegate,
                                                                                     const std::string& selectedImage);
// A custom button at the frame's origin with the normal image's size (the frame's size
// is not used); title in the main font of the size and the colour; background images
// for the normal, highlighted and selected states.
std::shared_ptr<UIButton> buttonWithFrameImageHighLightImageSeletedImageTitleFontTitleColor(
    const CGRect& frame, const std::string& image, const std::string& highLightImage, const std::string& seletedImage,
    double titleFont, std::shared_ptr<UIColor> titleColor);

// Sets the insets of a centred button so that its image stands after its title, space points
// apart, the two centred together (the sort switches' arrows). Call it once the title, its font
// and the image are set; an image of the same size may replace the image later.
void placeImageAfterTitle(UIButton& button, double space);

}  // namespace UIButtonQDAdditions
