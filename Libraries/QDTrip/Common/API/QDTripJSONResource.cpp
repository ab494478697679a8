/*
 * Finds "<name>.json" in the main bundle, reads it with a size cap and parses it; each failure
 * step returns a nil Value.
 */
#include "Libraries/QDTrip/Common/API/QDTripJSONResource.h"

#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/NSBundle.h"

namespace QDTripJSONResource {

namespace {
// 16 << 20 bytes is 16 MiB.
constexpr size_t kMaxResourceSize = size_t(16) << 20;
}

Value load(const std::string& name) {
    auto path = NSBundle::mainBundle()->pathForResourceOfType(name, "json");
    if (!path) return {};
    auto bytes = AtomicFile::read(*path, kMaxResourceSize);
    if (!bytes) return {};
    auto parsed = JSON::parse(*bytes);
    return parsed ? *parsed : Value();
}

}  // namespace QDTripJSONResource
