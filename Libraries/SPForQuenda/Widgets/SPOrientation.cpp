/*
 * Reads the interface orientation from the status bar and turns the main screen's bounds into a
 * size that matches it.
 */
#include "SPOrientation.h"

#include <algorithm>

#include "Platform/UIKit/UIScreen.h"

QD_IMPLEMENT_CLASS(SPOrientation)

UIInterfaceOrientation SPOrientation::rootOrientation() {
    return UIApplication::sharedApplication()->statusBarOrientation();
}

CGSize SPOrientation::screenSizeInCurrentOrientation() {
    CGRect bounds = UIScreen::mainScreen()->bounds();
    // The sides are sorted first so the result does not depend on how the screen reports its
    // bounds: a 320 x 568 screen gives 568 x 320 in landscape and 320 x 568 otherwise.
    double shortSide = std::min(bounds.size.width, bounds.size.height);
    double longSide = std::max(bounds.size.width, bounds.size.height);
    return rootOrientationIsLandscape() ? CGSizeMake(longSide, shortSide) : CGSizeMake(shortSide, longSide);
}
