// Orientation tests of the payment kit, read from the status bar (class methods only).
#pragma once

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/UIApplication.h"

class SPOrientation : public NSObject {
    QD_CLASS(SPOrientation, NSObject)
public:
    static UIInterfaceOrientation rootOrientation();
    // Landscape-right (3) or landscape-left (4).
    static bool rootOrientationIsLandscape() { return bOrientationIsLandscape(rootOrientation()); }
    static bool bOrientationIsLandscape(UIInterfaceOrientation orientation) {
        return UIInterfaceOrientationIsLandscape(orientation);
    }
    // The main screen's size in the status bar's orientation (the long side across
    // in landscape).
    static CGSize screenSizeInCurrentOrientation();
};
