// Plain-colour images and the placeholder pictures image views show until their
// picture arrives.
#pragma once

#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIColor;
class UIImage;

namespace UIImageQDDefaultImage {

// A 1 x 1 point image at the screen's scale, not opaque, filled with the colour.
std::shared_ptr<UIImage> imageWithColor(const std::shared_ptr<UIColor>& color);
// An image of the size at scale 1 filled with the colour, the placeholder drawn at its
// own size in the middle ((size - its size) / 2, not rounded: a 41-point picture in 100
// lands at 29.5); without a placeholder only the colour. Nil for an empty size.
std::shared_ptr<UIImage> imageWithPlaceHolderBackGroundColorSize(const std::shared_ptr<UIImage>& placeHolder,
                                                                 const std::shared_ptr<UIColor>& backGroundColor,
                                                                 CGSize size);

}  // namespace UIImageQDDefaultImage
