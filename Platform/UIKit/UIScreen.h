// The device's one screen: 768 x 1024 points in portrait, as the tablet reports it
// in every orientation (the root view of a window is turned for landscape), at
// scale 1 or 2. The application frame is the screen less the 20-point status bar,
// on the side where the status bar is in the current interface orientation.
#pragma once

#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/NSObject.h"

class UIScreen : public NSObject {
    QD_CLASS(UIScreen, NSObject)
public:
    static constexpr double kWidth = 768, kHeight = 1024, kStatusBarHeight = 20;

    static std::shared_ptr<UIScreen> mainScreen();
    CGRect bounds() const { return CGRectMake(0, 0, kWidth, kHeight); }
    CGRect applicationFrame() const;
    double scale() const { return scale_; }
    // For the runner and tests: a scale-2 (retina) screen.
    void setScale(double scale) { scale_ = scale >= 2 ? 2 : 1; }

private:
    double scale_ = 1;
};
