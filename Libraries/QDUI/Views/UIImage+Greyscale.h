// A grey copy of an image at scale 1, for pictures shown as unavailable. The grey of a
// pixel is its green component (not a luminance mix), written to red, green and blue;
// the copy is opaque (transparent parts come out black). Its size is the image's size
// in points, truncated to whole points; nil for an image without pixels or smaller
// than a point.
#pragma once

#include <memory>

class UIImage;

namespace UIImageGreyscale {

std::shared_ptr<UIImage> grayscaleImage(const UIImage& image);

}  // namespace UIImageGreyscale
