// How the screen appears on the display in an interface orientation. The screen is
// 768 x 1024 points as the tablet reports it, whatever the orientation; the display
// is what a person sees, with the interface upright: 1024 x 768 in landscape. The
// window runner maps pointer positions back with it, snapshots turn the screen with it.
#pragma once

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/UIKit/UIApplication.h"

class DisplayGeometry {
public:
    explicit DisplayGeometry(UIInterfaceOrientation orientation);
    // For the application's current interface orientation.
    static DisplayGeometry current();

    UIInterfaceOrientation orientation() const { return orientation_; }
    // In points.
    CGSize size() const;
    // Screen space to display space: a quarter, half or no turn about the centres.
    CGAffineTransform screenToDisplay() const { return toDisplay_; }
    CGPoint displayPointForScreenPoint(CGPoint p) const;
    CGPoint screenPointForDisplayPoint(CGPoint p) const;
    // The status bar's place on the display (along the top edge).
    CGRect statusBarRect() const;

private:
    UIInterfaceOrientation orientation_;
    CGAffineTransform toDisplay_;
};
