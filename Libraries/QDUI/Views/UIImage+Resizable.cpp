/*
 * Makes images resizable by cap insets, falling back to the stretchable-cap scheme when an image
 * lacks the inset call; stretchImage derives half-size caps and goes through the same fallback.
 */
#include "Libraries/QDUI/Views/UIImage+Resizable.h"

#include "Platform/UIKit/UIImage.h"

namespace UIImageResizable {

std::shared_ptr<UIImage> qdResizableImageWithCapInsets(const UIImage& image, const UIEdgeInsets& insets) {
    if (image.respondsToSelector("resizableImageWithCapInsets:")) return image.resizableImageWithCapInsets(insets);
    return image.stretchableImageWithLeftCapWidthTopCapHeight(int(insets.left), int(insets.top));
}

std::shared_ptr<UIImage> stretchImage(const UIImage& image) {
    const CGSize size = image.size();
    // A 30 x 21 image gets caps of 10.5 top and bottom and 15 left and right; on the fallback path
    // these truncate to 15 and 10.
    const double halfHeight = size.height / 2, halfWidth = size.width / 2;
    return qdResizableImageWithCapInsets(image, UIEdgeInsetsMake(halfHeight, halfWidth, halfHeight, halfWidth));
}

}  // namespace UIImageResizable
