// The device: its interface idiom (the configuration's "device.idiom", a tablet
// unless it says "phone"), system name and version and its physical orientation.
// The runner and tests turn it with setOrientation, which rotates the interface
// when the root controller allows it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Device/DeviceFacts.h"
#include "Platform/Runtime/NSObject.h"

inline bool UIDeviceOrientationIsLandscape(UIDeviceOrientation o) {
    return o == UIDeviceOrientationLandscapeLeft || o == UIDeviceOrientationLandscapeRight;
}
inline bool UIDeviceOrientationIsPortrait(UIDeviceOrientation o) {
    return o == UIDeviceOrientationPortrait || o == UIDeviceOrientationPortraitUpsideDown;
}

inline constexpr const char* UIDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

class UIDevice : public NSObject {
    QD_CLASS(UIDevice, NSObject)
public:
    static std::shared_ptr<UIDevice> currentDevice();

    UIUserInterfaceIdiom userInterfaceIdiom() const { return DeviceFacts::userInterfaceIdiom(); }
    UIDeviceOrientation orientation() const { return orientation_; }
    std::string systemName() const { return "iPhone OS"; }
    std::string systemVersion() const { return "5.1.1"; }
    std::string model() const { return "iPad"; }
    std::string localizedModel() const { return "iPad"; }
    std::string name() const { return "iPad"; }
    bool isMultitaskingSupported() const { return true; }
    // The legacy per-device identifier is not available.
    std::optional<std::string> uniqueIdentifier() const { return std::nullopt; }
    bool isGeneratingDeviceOrientationNotifications() const { return generating_ > 0; }
    void beginGeneratingDeviceOrientationNotifications() { ++generating_; }
    void endGeneratingDeviceOrientationNotifications() {
        if (generating_ > 0) --generating_;
    }

    // The device was turned (the runner and tests): posts the orientation change and
    // rotates the interface when the orientation is one of the four upright ones.
    void setOrientation(UIDeviceOrientation orientation);

private:
    UIDeviceOrientation orientation_ = UIDeviceOrientationPortrait;
    int generating_ = 0;
};
