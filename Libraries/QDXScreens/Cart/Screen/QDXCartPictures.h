// The cart screens' named pictures: stretched with cap insets, and their sizes (zero for
// a picture that is missing).
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/UIKit/UIImage.h"

namespace QDXCartPictures {

inline std::shared_ptr<UIImage> resizableImageNamed(const std::string& name, const UIEdgeInsets& caps) {
    auto picture = UIImage::imageNamed(name);
    return picture ? UIImageResizable::qdResizableImageWithCapInsets(*picture, caps) : nullptr;
}

inline CGSize imageSizeNamed(const std::string& name) {
    auto picture = UIImage::imageNamed(name);
    return picture ? picture->size() : CGSizeZero;
}

}  // namespace QDXCartPictures
