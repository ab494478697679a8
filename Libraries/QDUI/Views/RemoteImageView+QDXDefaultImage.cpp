/*
 * Every setter ends in setDefaultImage on the view. The large and small variants build a
 * view-sized picture on white 252/255 through setQDXDefaultImageBacGroundColor. The 130 variant
 * hands over the resource picture untouched.
 */
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"

#include "Libraries/QDUI/Views/UIImage+QDDefaultImage.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"

namespace RemoteImageViewQDXDefaultImage {

void setQDXDefaultImageBacGroundColor(RemoteImageView& view, const std::string& imageName,
                                      const std::shared_ptr<UIColor>& backGroundColor) {
    // The size is read from bounds at call time. A view with a zero width or height gets a nil
    // placeholder, because the builder returns nil for an empty size. A resource name that is not
    // found gives only the colour fill.
    view.setDefaultImage(UIImageQDDefaultImage::imageWithPlaceHolderBackGroundColorSize(
        UIImage::imageNamed(imageName), backGroundColor, view.bounds().size));
}

void setQDXSysDefaultImage(RemoteImageView& view, const std::string& imageName) {
    setQDXDefaultImageBacGroundColor(view, imageName, UIColor::colorWithWhiteAlpha(kQDXSysDefaultBackgroundWhite, 1));
}

void setQDXSysDefaultImage(RemoteImageView& view) { setQDXSysDefaultImage(view, kQDXSysDefaultImageName); }

void setQDXSysDefaultImageSmall(RemoteImageView& view) { setQDXSysDefaultImage(view, kQDXSysDefaultImageSmallName); }

void setQDXSysDefaultImage130(RemoteImageView& view) {
    view.setDefaultImage(UIImage::imageNamed(kQDXSysDefaultImage130Name));
}

}  // namespace RemoteImageViewQDXDefaultImage
