// The resource image lookup shared by the application's screens and the sharing
// screens: on systems from 4.0 on a plain named lookup; on older systems the name
// gets ".png" unless it already ends in it. The system version is read once.
#pragma once

#include <memory>
#include <string>

class UIImage;

namespace ImageWithName {

std::shared_ptr<UIImage> imageWithName(const std::string& name);
// The resource name looked up for that name on a system of that version.
std::string resourceNameForSystemVersion(const std::string& name, double systemVersion);

}  // namespace ImageWithName
