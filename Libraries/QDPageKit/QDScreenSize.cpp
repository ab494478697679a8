/*
 * Gives the default context size as one of two fixed point-size pairs, picked by device idiom,
 * with width and height swapped by orientation. Each function asks the device afresh, so a width
 * and a height read at different moments can disagree if the device turns between the two calls.
 */
#include "Libraries/QDPageKit/QDScreenSize.h"

#include "Platform/UIKit/UIDevice.h"

namespace {

constexpr float kPadLongSide = 1024, kPadShortSide = 768;
constexpr float kOtherLongSide = 480, kOtherShortSide = 320;

bool deviceIsPad() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad; }

// Flat orientations count as landscape, so a pad lying on a table reports 1024 wide.
bool deviceLiesLandscape() {
    switch (UIDevice::currentDevice()->orientation()) {
    case UIDeviceOrientationLandscapeLeft:
    case UIDeviceOrientationLandscapeRight:
    case UIDeviceOrientationFaceUp:
    case UIDeviceOrientationFaceDown: return true;
    default: return false;
    }
}

}  // namespace

float QDScreenWidth() {
    const bool landscape = deviceLiesLandscape();
    if (deviceIsPad()) return landscape ? kPadLongSide : kPadShortSide;
    return landscape ? kOtherLongSide : kOtherShortSide;
}

float QDScreenHeight() {
    const bool landscape = deviceLiesLandscape();
    if (deviceIsPad()) return landscape ? kPadShortSide : kPadLongSide;
    return landscape ? kOtherShortSide : kOtherLongSide;
}
