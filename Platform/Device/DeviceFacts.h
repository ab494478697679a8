// What the machine tells about itself, as the system asks it: system name and
// version, hardware model, interface idiom, main screen, orientation, locale,
// time zone, carrier, free memory and the hardware address of a network
// interface.
//
// Every fact comes from the configuration ("device.*", "locale.*"), so tests
// and deployments fix them there (Configuration::setOverride in tests); only
// free memory and hardware addresses are read from the machine unless fixed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSError.h"

enum UIUserInterfaceIdiom : int { UIUserInterfaceIdiomPhone = 0, UIUserInterfaceIdiomPad = 1 };

enum UIDeviceOrientation : int {
    UIDeviceOrientationUnknown = 0,
    UIDeviceOrientationPortrait = 1,
    UIDeviceOrientationPortraitUpsideDown = 2,
    UIDeviceOrientationLandscapeLeft = 3,
    UIDeviceOrientationLandscapeRight = 4,
    UIDeviceOrientationFaceUp = 5,
    UIDeviceOrientationFaceDown = 6,
};

using HardwareAddress = std::array<uint8_t, 6>;

class DeviceFacts {
public:
    static constexpr const char* kErrorDomain = "QDDeviceErrorDomain";
    // Errors of hardwareAddress(): the interface does not exist / its address cannot be read.
    static constexpr int kNoSuchInterface = 1;
    static constexpr int kAddressUnreadable = 2;

    static std::string name();            // "device.name"
    static std::string model();           // "device.model"
    static std::string localizedModel();  // "device.localizedModel"
    static std::string systemName();      // "device.systemName"
    static std::string systemVersion();   // "device.systemVersion"
    static std::string machine();         // the hardware model, "hw.machine" ("device.machine")
    static UIUserInterfaceIdiom userInterfaceIdiom();  // "device.idiom": "pad" or "phone"

    // The physical orientation; starts from "device.orientation" and follows setOrientation.
    static UIDeviceOrientation orientation();
    static void setOrientation(UIDeviceOrientation orientation);

    // The main screen in points, landscape ("device.screenWidth" x "device.screenHeight"), and its scale.
    static double screenWidth();
    static double screenHeight();
    static double screenScale();

    static std::string localeIdentifier();                // "locale.identifier", e.g. "zh_CN"
    static std::string timeZoneName();                    // "locale.timeZone"
    static std::vector<std::string> preferredLanguages();  // "locale.languages"

    // The cellular provider, when the device has one ("device.carrierName", "device.carrierCountryCode").
    static std::optional<std::string> carrierName();
    static std::optional<std::string> carrierIsoCountryCode();

    static bool multitaskingSupported();  // "device.multitaskingSupported"
    static bool cameraAvailable();        // "device.cameraAvailable"

    // Free memory in bytes: "device.freeMemoryBytes" when set, else the machine's available memory.
    static uint64_t freeMemoryBytes();

    // The link-level address of a network interface. The platform's primary
    // interface name "en0" stands for "device.hardwareInterface", or, when that
    // is empty, the first non-loopback Ethernet-like interface of the machine.
    // "device.hardwareAddress" ("AA:BB:CC:DD:EE:FF") fixes the primary address.
    // Interfaces are read from "device.networkInterfacesPath" (/sys/class/net).
    static Result<HardwareAddress> hardwareAddress(const std::string& interfaceName = "en0");
    // "%02X:%02X:%02X:%02X:%02X:%02X", or nothing when the address cannot be read.
    static std::optional<std::string> hardwareAddressText(const std::string& interfaceName = "en0");
    static std::string formatHardwareAddress(const HardwareAddress& address);
};
