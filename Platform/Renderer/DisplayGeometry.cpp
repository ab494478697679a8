#include "Platform/Renderer/DisplayGeometry.h"

#include <cmath>

#include "Platform/UIKit/UIScreen.h"

namespace {

// The turn that brings the interface upright: the opposite of the root view's turn.
double displayTurn(UIInterfaceOrientation o) {
    switch (o) {
        case UIInterfaceOrientationPortraitUpsideDown: return M_PI;
        case UIInterfaceOrientationLandscapeLeft: return M_PI / 2;
        case UIInterfaceOrientationLandscapeRight: return -M_PI / 2;
        default: return 0;
    }
}

}  // namespace

DisplayGeometry::DisplayGeometry(UIInterfaceOrientation orientation) : orientation_(orientation) {
    CGSize screen{UIScreen::kWidth, UIScreen::kHeight};
    CGSize display = size();
    CGAffineTransform turn = CGAffineTransformMakeRotation(displayTurn(orientation));
    // Exact quarter turns.
    turn.a = std::round(turn.a), turn.b = std::round(turn.b), turn.c = std::round(turn.c), turn.d = std::round(turn.d);
    toDisplay_ = CGAffineTransformConcat(
        CGAffineTransformConcat(CGAffineTransformMakeTranslation(-screen.width / 2, -screen.height / 2), turn),
        CGAffineTransformMakeTranslation(display.width / 2, display.height / 2));
}

DisplayGeometry DisplayGeometry::current() {
    return DisplayGeometry(UIApplication::sharedApplication()->statusBarOrientation());
}

CGSize DisplayGeometry::size() const {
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
