/*
 * Builds the screen-to-display mapping for one orientation. It moves the screen's centre to the
 * origin, undoes the root view's rotation, and then moves the result to the display's centre. The
 * display-to-screen direction uses the inverse mapping. The display size swaps width and height in
 * landscape.
 */
#include "Platform/Renderer/DisplayGeometry.h"

#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

DisplayGeometry::DisplayGeometry(UIInterfaceOrientation orientation) : orientation_(orientation) {
    CGSize screen{UIScreen::kWidth, UIScreen::kHeight};
    CGSize display = size();
    // The display undoes the root view's turn, so that the interface is upright.
    CGAffineTransform turn = CGAffineTransformInvert(UIWindow::rootViewTransformForOrientation(orientation));
    // With a quarter turn on a 768 x 1024 screen, the screen centre (384, 512) lands on the
    // display centre (512, 384).
    toDisplay_ = CGAffineTransformConcat(
        CGAffineTransformConcat(CGAffineTransformMakeTranslation(-screen.width / 2, -screen.height / 2), turn),
        CGAffineTransformMakeTranslation(display.width / 2, display.height / 2));
}

DisplayGeometry DisplayGeometry::current() {
    return DisplayGeometry(UIApplication::sharedApplication()->statusBarOrientation());
}

CGSize DisplayGeometry::size() const {
    // Landscape swaps the screen's sides, giving 1024 x 768.
    if (UIInterfaceOrientationIsLandscape(orientation_)) return {UIScreen::kHeight, UIScreen::kWidth};
    return {UIScreen::kWidth, UIScreen::kHeight};
}

CGPoint DisplayGeometry::displayPointForScreenPoint(CGPoint p) const { return CGPointApplyAffineTransform(p, toDisplay_); }

CGPoint DisplayGeometry::screenPointForDisplayPoint(CGPoint p) const {
    return CGPointApplyAffineTransform(p, CGAffineTransformInvert(toDisplay_));
}

CGRect DisplayGeometry::statusBarRect() const {
    return CGRectMake(0, 0, size().width, UIScreen::kStatusBarHeight);
}
