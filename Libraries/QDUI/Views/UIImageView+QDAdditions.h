// Image views made in one call.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIImageView.h"

namespace UIImageViewQDAdditions {

inline constexpr double kNamedImageCapInset = 5;

// Content mode top-left; the named resource image made resizable with caps of 5 on
// every side (no image when the name is not found).
std::shared_ptr<UIImageView> initWithFrameImageName(const CGRect& frame, const std::string& imageName);
// A view of the image, then given the frame.
std::shared_ptr<UIImageView> imagViewWithImageFrmae(std::shared_ptr<UIImage> image, const CGRect& frame);

}  // namespace UIImageViewQDAdditions
