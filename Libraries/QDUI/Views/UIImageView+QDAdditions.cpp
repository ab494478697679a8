/*
 * Builds image views in one call: one shows a named resource, made resizable with equal caps on
 * every side; the other wraps a given image and then takes a frame.
 */
#include "Libraries/QDUI/Views/UIImageView+QDAdditions.h"

#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/UIKit/UIImage.h"

namespace UIImageViewQDAdditions {

std::shared_ptr<UIImageView> initWithFrameImageName(const CGRect& frame, const std::string& imageName) {
    auto imageView = std::make_shared<UIImageView>(frame);
    imageView->setContentMode(UIViewContentModeTopLeft);
    if (auto image = UIImage::imageNamed(imageName)) {
        const double inset = kNamedImageCapInset;
        imageView->setImage(
            UIImageResizable::qdResizableImageWithCapInsets(*image, UIEdgeInsetsMake(inset, inset, inset, inset)));
    }
    return imageView;
}

std::shared_ptr<UIImageView> imagViewWithImageFrmae(std::shared_ptr<UIImage> image, const CGRect& frame) {
    // The view is made from the image first, so the frame set next replaces any frame the
    // image-based construction chose.
    auto imageView = std::make_shared<UIImageView>(std::move(image));
    imageView->setFrame(frame);
    return imageView;
}

}  // namespace UIImageViewQDAdditions
