// For tests only: takes a name out of the class registry (the class itself lives on),
// so that a test that stands in for a class of another part under its name can also
// see that name missing, and put it back with ClassRegistry::add.
#pragma once

#include <string_view>

namespace ClassRegistryTesting {

void removeClassNamed(std::string_view name);

}  // namespace ClassRegistryTesting
