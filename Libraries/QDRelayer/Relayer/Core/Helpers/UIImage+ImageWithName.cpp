/*
 * Picks the resource name for an image from the system version, then loads the image by that name.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/UIImage+ImageWithName.h"

#include "Platform/Device/DeviceFacts.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIImage.h"

namespace ImageWithName {

std::string resourceNameForSystemVersion(const std::string& name, double systemVersion) {
    if (systemVersion >= 4.0) return name;
    // The length check means ".png" alone still gets a suffix. "icon" becomes "icon.png";
    // "icon.png" stays as it is.
    if (NSString::length(name) > 4 && NSString::hasSuffix(name, ".png")) return name;
    return name + ".png";
}

std::shared_ptr<UIImage> imageWithName(const std::string& name) {
    // Static, so the version text is parsed once per process.
    static const double systemVersion = text::leadingDouble(DeviceFacts::systemVersion());
    return UIImage::imageNamed(resourceNameForSystemVersion(name, systemVersion));
}

}  // namespace ImageWithName
