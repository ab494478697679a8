// Reads a JSON resource of the main bundle ("<name>.json").
#pragma once

#include <string>

#include "Platform/Runtime/Value.h"

namespace QDTripJSONResource {

// The parsed file; nil when it is missing, unreadable, larger than 16 MiB or no JSON.
Value load(const std::string& name);

}  // namespace QDTripJSONResource
