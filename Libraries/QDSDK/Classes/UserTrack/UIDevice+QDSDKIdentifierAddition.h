// The device's hardware identity, derived from the link-level address of the
// primary Wi-Fi interface ("en0", which the platform maps to the configured or
// first network interface): the MAC text and identifiers hashed from it. The
// usage tracker, the gateway requests and the push registration use them.
#pragma once

#include <optional>
#include <string>

namespace QDSDKIdentifierAddition {

// "%02X:%02X:%02X:%02X:%02X:%02X" (17 characters); nothing when the address cannot
// be read, after one line on the console saying which step failed.
std::optional<std::string> macaddress();
// Lower-case hexadecimal SHA-1 of the MAC text (40 characters); nothing without one.
std::optional<std::string> uniqueGlobalDeviceIdentifier();
// Lower-case hexadecimal SHA-1 of the MAC text followed by the bundle identifier.
std::optional<std::string> uniqueDeviceIdentifier();
// Lower-case hexadecimal SHA-1 of a text's UTF-8 bytes; nothing for an empty text.
std::optional<std::string> sha1ForString(const std::string& text);

}  // namespace QDSDKIdentifierAddition
