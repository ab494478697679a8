// Resource images by name, as the screens ask for them.
#pragma once

#include <memory>
#include <string>

class UIImage;

namespace ImageWithName {

// The resource image of that name. Before system version 4 the name is used as it
// is when it is longer than four characters and ends with ".png", otherwise with
// ".png" appended (the system version is read once).
std::shared_ptr<UIImage> imageWithName(const std::string& name);
// The resource name looked up for a name.
std::string resourceNameForName(const std::string& name);

}  // namespace ImageWithName
