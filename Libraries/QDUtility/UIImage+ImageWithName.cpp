/*
 * Looks up resource images, adding ".png" to names only on systems before version 4.
 */
#include "UIImage+ImageWithName.h"

#include "UIDeviceHardware.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIImage.h"

namespace ImageWithName {

std::string resourceNameForName(const std::string& name) {
    static const bool modern = UIDeviceHardware::systemMajorVersion() >= 4;
    if (modern) return name;
    // On those systems "a.png" is kept, but "tab" and ".png" become "tab.png" and ".png.png",
    // since the check needs more than four characters.
    return name.size() > 4 && NSString::hasSuffix(name, ".png") ? name : name + ".png";
}

std::shared_ptr<UIImage> imageWithName(const std::string& name) { return UIImage::imageNamed(resourceNameForName(name)); }

}  // namespace ImageWithName
