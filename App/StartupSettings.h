// What the runner takes from the configured device facts at start-up: the device's
// orientation (UIDeviceOrientation values) and the screen's scale.
#pragma once

struct StartupSettings {
    int deviceOrientation = 3;
    double screenScale = 1;

    static StartupSettings fromDeviceFacts();
};
