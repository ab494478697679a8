/*
 * Derives device identifiers as SHA-1 hex digests of the en0 hardware address. The global
 * identifier uses the address alone; the per-app one joins it with the main bundle identifier. Any
 * failure along the way yields nullopt rather than an empty string.
 */
#include "UIDevice+QDSDKIdentifierAddition.h"

#include <cstdio>

#include "Platform/Device/DeviceFacts.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/NSBundle.h"

namespace QDSDKIdentifierAddition {

std::optional<std::string> macaddress() {
    auto address = DeviceFacts::hardwareAddress("en0");
    if (!address) {
        // Says whether the interface lookup or the address query failed, since both end in
        // nullopt.
        std::fprintf(stderr, "%s\n", address.error()->code() == DeviceFacts::kNoSuchInterface
                                         ? "Error: if_nametoindex error"
                                         : "Error: sysctl, take 1");
        return std::nullopt;
    }
    return DeviceFacts::formatHardwareAddress(address.value());
}

std::optional<std::string> sha1ForString(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return Digest::sha1Hex(text);
}

std::optional<std::string> uniqueGlobalDeviceIdentifier() {
    auto mac = macaddress();
    return mac ? sha1ForString(*mac) : std::nullopt;
}

std::optional<std::string> uniqueDeviceIdentifier() {
    auto mac = macaddress();
    if (!mac) return std::nullopt;
    auto bundle = NSBundle::mainBundle();
    // Without a bundle or bundle identifier the suffix is empty, so the result equals
    // uniqueGlobalDeviceIdentifier.
    return sha1ForString(*mac + (bundle ? bundle->bundleIdentifier().value_or("") : std::string()));
}

}  // namespace QDSDKIdentifierAddition
