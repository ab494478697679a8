#include "Platform/UIKit/UIDevice.h"

#include "Platform/UIKit/UIApplication.h"

QD_REGISTER_CLASS(UIDevice, b) {
    b.selector("userInterfaceIdiom", &UIDevice::userInterfaceIdiom);
}

std::shared_ptr<UIDevice> UIDevice::currentDevice() {
    // Never destroyed: page parsing and network threads may still ask for it while the
    // process exits.
    static auto* device = new std::shared_ptr<UIDevice>(std::make_shared<UIDevice>());
    return *device;
}

void UIDevice::setOrientation(UIDeviceOrientation o) {
    if (o == orientation_) return;
    orientation_ = o;
    auto app = UIApplication::sharedApplication();
    app->postNotification(UIDeviceOrientationDidChangeNotification, this);
    switch (o) {
        case UIDeviceOrientationPortrait: app->rotateToInterfaceOrientation(UIInterfaceOrientationPortrait); break;
        case UIDeviceOrientationPortraitUpsideDown:
            app->rotateToInterfaceOrientation(UIInterfaceOrientationPortraitUpsideDown);
            break;
        // The device turned left shows the interface turned right, and the other way round.
        case UIDeviceOrientationLandscapeLeft: app->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeRight); break;
        case UIDeviceOrientationLandscapeRight: app->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft); break;
        default: break;
    }
}
