/*
 * Puts a resizable picture behind a view's content, in a new image view that fills the view's
 * bounds.
 */
#include "Libraries/QDUI/Views/UIView+QDXBgImage.h"

#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

namespace UIViewQDXBgImage {

void addBgImageWithImageName(UIView& view, const std::string& imageName) {
    auto background = std::make_shared<UIImageView>(view.bounds());
    // Sized once from the bounds, the background keeps matching them because both width and height
    // stretch when the view resizes.
    background->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    if (auto image = UIImage::imageNamed(imageName))
        background->setImage(UIImageResizable::qdResizableImageWithCapInsets(*image, UIEdgeInsetsMake(0, 0, 0, 0)));
    view.addSubview(background);
    // addSubview puts the new view on top; sending it to the back moves it behind the content
    // already present.
    view.sendSubviewToBack(background);
    view.setContentMode(UIViewContentModeScaleToFill);
}

}  // namespace UIViewQDXBgImage
