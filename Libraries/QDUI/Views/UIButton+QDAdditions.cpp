/*
 * Factories that build a UIButton and set its background images for each control state from named
 * resources. They style the title either from the global style sheet, looked up by name, or from
 * the caller's font and colour, and connect touch-up-inside to the delegate's selector. The
 * title-and-action factory builds on the plain image one. The stretched-image and brand factories
 * repeat the same steps with stretchImage or cap insets. The custom-type factory takes its size
 * from its normal image. placeImageAfterTitle only sets insets on a button that is already
 * configured.
 */
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"

#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

namespace UIButtonQDAdditions {

namespace {

// Starting point of the instance initialisers: a button of the frame's size with a clear
// background.
std::shared_ptr<UIButton> clearButton(const CGRect& frame) {
    auto button = std::make_shared<UIButton>(frame);
    button->setBackgroundColor(UIColor::clearColor());
    return button;
}

// The named image, passed through a transformation when it exists.
template <class Transform>
std::shared_ptr<UIImage> namedButtonImage(const std::string& name, Transform transform) {
    // A missing image gives nil without calling the transform, so the transform only ever receives
    // a real image.
    auto image = UIImage::imageNamed(name);
    return image ? transform(*image) : nullptr;
}

std::shared_ptr<UIImage> namedButtonImage(const std::string& name) { return UIImage::imageNamed(name); }

void connectTouchUpInside(UIButton& button, const std::string& selector, NSObject* delegate) {
    // Only touch-up-inside is connected; the button sends nothing to the delegate for any other
    // event.
    button.addTargetActionForControlEvents(delegate, selector, UIControlEventTouchUpInside);
}

}  // namespace

std::shared_ptr<UIButton> initWithFrameImageNameHighlightedImageName(const CGRect& frame, const std::string& imageName,
                                                                     const std::string& highlightedImageName) {
    auto button = clearButton(frame);
    button->setBackgroundImageForState(namedButtonImage(imageName), UIControlStateNormal);
    button->setBackgroundImageForState(namedButtonImage(highlightedImageName), UIControlStateHighlighted);
    return button;
}

std::shared_ptr<UIButton> initWithFrameImageNameHighlightedImageNameTitleSelectorDelegate(
    const CGRect& frame, const std::string& imageName, const std::string& highlightedImageName, const std::string& title,
    const std::string& selector, NSObject* delegate) {
    auto button = initWithFrameImageNameHighlightedImageName(frame, imageName, highlightedImageName);
    button->setTitleForState(title, UIControlStateNormal);
    // Looked up by name on the installed global sheet; the font is nil when that sheet does not
    // answer normalFont.
    button->titleLabel()->setFont(QDXStyleSheet::globalFont("normalFont"));
    connectTouchUpInside(*button, selector, delegate);
    return button;
}

std::shared_ptr<UIButton> initWithFrameImageNameHighlightedImageNameTitleTitleFontTitleColorSelectorDelegate(
    const CGRect& frame, const std::string& imageName, const std::string& highlightedImageName, const std::string& title,
    std::shared_ptr<UIFont> titleFont, std::shared_ptr<UIColor> titleColor, const std::string& selector,
    NSObject* delegate) {
    auto button = clearButton(frame);
    // A missing normal or highlighted image leaves that state without a background; stretchImage
    // is not called for it.
    button->setBackgroundImageForState(namedButtonImage(imageName, UIImageResizable::stretchImage), UIControlStateNormal);
    button->setBackgroundImageForState(namedButtonImage(highlightedImageName, UIImageResizable::stretchImage),
                                       UIControlStateHighlighted);
    button->setTitleForState(title, UIControlStateNormal);
    button->setTitleColorForState(titleColor, UIControlStateNormal);
    // The same colour for normal and highlighted, so pressing the button changes only its
    // background.
    button->setTitleColorForState(titleColor, UIControlStateHighlighted);
    button->titleLabel()->setTextColor(titleColor);
    button->titleLabel()->setFont(std::move(titleFont));
    connectTouchUpInside(*button, selector, delegate);
    return button;
}

std::shared_ptr<UIButton> initBrandButtonWithFrameTitleSelectorDelegateSelectedImage(const CGRect& frame,
                                                                                     const std::string& title,
                                                                                     const std::string& selector,
                                                                                     NSObject* delegate,
                                                                                     const std::string& selectedImage) {
    auto button = std::make_shared<UIButton>(frame);
    // The green shows wherever the brand_tag image is transparent, or everywhere when that image
    // is not found.
    button->setBackgroundColor(UIColor::greenColor());
    button->setBackgroundImageForState(namedButtonImage(kBrandTagImageName,
                                                        [](const UIImage& image) {
                                                            return UIImageResizable::qdResizableImageWithCapInsets(
                                                                image, kBrandTagCapInsets);
                                                        }),
                                       UIControlStateNormal);
    // selectedImage fills the highlighted state, not UIControlStateSelected, and it is used as it
    // is, without cap insets.
    button->setBackgroundImageForState(namedButtonImage(selectedImage), UIControlStateHighlighted);
    button->setTitleForState(title, UIControlStateNormal);
    // Fetched once, so the normal state and the title label share one colour object.
    auto titleColor = QDXStyleSheet::globalColor("light34GrayColor");
    button->setTitleColorForState(titleColor, UIControlStateNormal);
    button->setTitleColorForState(QDXStyleSheet::globalColor("whiteColor"), UIControlStateHighlighted);
    button->titleLabel()->setFont(QDXStyleSheet::globalFont("smallSystemFont"));
    button->titleLabel()->setTextColor(titleColor);
    connectTouchUpInside(*button, selector, delegate);
    return button;
}

std::shared_ptr<UIButton> buttonWithFrameImageHighLightImageSeletedImageTitleFontTitleColor(
    const CGRect& frame, const std::string& image, const std::string& highLightImage, const std::string& seletedImage,
    double titleFont, std::shared_ptr<UIColor> titleColor) {
    // A custom-type button starts without a useful frame, so the frame is set next from the image
    // size.
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    auto normal = namedButtonImage(image);
    // Without the normal image the size is zero, so the button comes out 0 x 0 at the frame's
    // origin.
    const CGSize size = normal ? normal->size() : CGSizeZero;
    button->setFrame(CGRectMake(frame.origin.x, frame.origin.y, size.width, size.height));
    // titleFont is a point size: for example, 15 gives fzltFontOfSize(15).
    button->titleLabel()->setFont(QDFont::fzltFontOfSize(titleFont));
    button->setTitleColorForState(std::move(titleColor), UIControlStateNormal);
    button->setBackgroundImageForState(normal, UIControlStateNormal);
    button->setBackgroundImageForState(namedButtonImage(highLightImage), UIControlStateHighlighted);
    button->setBackgroundImageForState(namedButtonImage(seletedImage), UIControlStateSelected);
    return button;
}

void placeImageAfterTitle(UIButton& button, double space) {
    // Both widths are measured as currently shown; a missing image or an empty title counts as
    // width 0.
    auto image = button.currentImage();
    const double imageWidth = image ? image->size().width : 0;
    const std::string title = button.currentTitle();
    const double titleWidth = title.empty() ? 0 : sizeWithFont(title, *button.titleLabel()->font()).width;
    // Centred, a part moves by half of its left inset less its right one: the title back over
    // the image's place and half the space, the image past the title and half the space.
    button.setTitleEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 2 * imageWidth + space));
    // Example: image 10 wide, title 40, space 6. The title's right inset of 26 moves it left by
    // 13, which is 10 + 3. The image's left inset of 86 moves it right by 43, which is 40 + 3. The
    // title then spans -3 to 37 and the image 43 to 53: 6 apart, still centred on 25.
    button.setImageEdgeInsets(UIEdgeInsetsMake(0, 2 * titleWidth + space, 0, 0));
}

}  // namespace UIButtonQDAdditions
