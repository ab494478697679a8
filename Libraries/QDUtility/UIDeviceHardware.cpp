/*
 * Reports the hardware machine name, maps known names to display names, and decides once whether
 * the screen is retina, checking a test override first.
 */
#include "UIDeviceHardware.h"

#include <map>

#include "Platform/Device/DeviceFacts.h"
#include "Platform/UIKit/UIScreen.h"

std::string UIDeviceHardware::platform() const { return DeviceFacts::machine(); }

std::string UIDeviceHardware::platformString() const { return platformStringForMachine(platform()); }

std::string UIDeviceHardware::platformStringForMachine(const std::string& machine) {
    // Names not in the table fall through to the raw machine string: "iPhone5,2" is returned as it
    // is.
    static const std::map<std::string, std::string> names = {
        {"iPhone1,1", "iPhone 1G"}, {"iPhone1,2", "iPhone 3G"},      {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},  {"iPhone3,2", "iPhone 4"},       {"iPod1,1", "iPod Touch 1G"},
        {"iPod2,1", "iPod Touch 2G"}, {"iPod3,1", "iPod Touch 3G"}, {"iPod4,1", "iPod Touch 4G"},
        {"iPad1,1", "iPad"},        {"i386", "Simulator"},
    };
    auto it = names.find(machine);
    return it == names.end() ? machine : it->second;
}

namespace {
std::optional<bool> uiDeviceHardwareRetinaOverride;
}

bool UIDeviceHardware::isRetinaDisplay() {
    if (uiDeviceHardwareRetinaOverride) return *uiDeviceHardwareRetinaOverride;
    // Initialised on the first call made without an override, then fixed for the process; a later
    // override still wins, and clearing it returns this stored answer.
    static const bool retina = systemMajorVersion() >= 4 && UIScreen::mainScreen()->scale() > 1;
    return retina;
}

void UIDeviceHardware::setRetinaDisplayForTesting(std::optional<bool> retina) { uiDeviceHardwareRetinaOverride = retina; }

int64_t UIDeviceHardware::systemMajorVersion() { return text::leadingInteger(DeviceFacts::systemVersion()); }
