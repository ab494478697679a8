// The interface orientation the whole app lays itself out for: the one of the root
// controller recorded at start-up (the main screen), so that every width that depends
// on landscape or portrait agrees with what the main screen shows. Nothing asks the
// device or the status bar directly.
//
// Asking before a root is recorded is a programming error: the process stops with
// "_rootViewController != nil", whatever the build type.
//
// Main thread only.
#pragma once

#include <memory>

#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/UIApplication.h"

class UIViewController;

class QDOrientation : public NSObject {
    QD_CLASS(QDOrientation, NSObject)
public:
    // Keeps the controller; the same one again changes nothing, another replaces
    // (and releases) the one kept before.
    static void setRootViewController(const std::shared_ptr<UIViewController>& controller);
    // The recorded controller's interface orientation.
    static UIInterfaceOrientation rootOrientation();
    // YES for the two landscape orientations (3 and 4).
    static bool rootOrientationIsLandscape();
};
