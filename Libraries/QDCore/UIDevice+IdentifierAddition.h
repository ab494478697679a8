// The device's hardware identity for the shell (the same values as the service
// client's QDSDKIdentifierAddition, which computes them).
#pragma once

#include <optional>
#include <string>

namespace IdentifierAddition {

// The MAC text of the primary interface ("%02X:..." 17 characters), or nothing.
std::optional<std::string> macaddress();
// Lower-case hexadecimal SHA-1 of the MAC text, or nothing without one.
std::optional<std::string> uniqueGlobalDeviceIdentifier();
// Lower-case hexadecimal SHA-1 of the MAC text and the bundle identifier.
std::optional<std::string> uniqueDeviceIdentifier();

}  // namespace IdentifierAddition
