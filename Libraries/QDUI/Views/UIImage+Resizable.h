// Resizable images that also work where an image does not answer cap-inset resizing
// ("resizableImageWithCapInsets:"): there the stretchable scheme is used instead.
#pragma once

#include <memory>

#include "Platform/UIKit/UIGeometry.h"

class UIImage;

namespace UIImageResizable {

// The image's resizableImageWithCapInsets when it answers it; otherwise its stretchable
// image with left cap = left inset and top cap = top inset, truncated to whole points
// (the stretchable scheme implies the right and bottom caps).
std::shared_ptr<UIImage> qdResizableImageWithCapInsets(const UIImage& image, const UIEdgeInsets& insets);
// Only the middle stretches: caps of half the image's height (top, bottom) and half its
// width (left, right).
std::shared_ptr<UIImage> stretchImage(const UIImage& image);

}  // namespace UIImageResizable
