/*
 * Copies the configured orientation, as its integer value, and the screen scale.
 */
#include "App/StartupSettings.h"

#include "Platform/Device/DeviceFacts.h"

StartupSettings StartupSettings::fromDeviceFacts() {
    StartupSettings s;
    s.deviceOrientation = int(DeviceFacts::orientation());
    s.screenScale = DeviceFacts::screenScale();
    return s;
}
