/*
 * Supplies the one shared screen and its application frame, which drops the status bar strip from
 * the side the bar takes in the current orientation.
 */
#include "Platform/UIKit/UIScreen.h"

#include "Platform/UIKit/UIApplication.h"

QD_IMPLEMENT_CLASS(UIScreen)

std::shared_ptr<UIScreen> UIScreen::mainScreen() {
    static auto screen = std::make_shared<UIScreen>();
    return screen;
}

CGRect UIScreen::applicationFrame() const {
    auto app = UIApplication::sharedApplication();
    CGRect screen = bounds();
    CGRect bar = app->statusBarFrame();
    // An empty status bar frame leaves the whole screen.
    if (CGRectIsEmpty(bar)) return screen;
    switch (app->statusBarOrientation()) {
        case UIInterfaceOrientationPortraitUpsideDown:
            return CGRectMake(0, 0, kWidth, kHeight - kStatusBarHeight);
        case UIInterfaceOrientationLandscapeLeft:
            // Landscape left puts the bar on the left: the frame starts at x 20 and is 748 wide,
            // full height.
            return CGRectMake(kStatusBarHeight, 0, kWidth - kStatusBarHeight, kHeight);
        case UIInterfaceOrientationLandscapeRight:
            return CGRectMake(0, 0, kWidth - kStatusBarHeight, kHeight);
        default:
            return CGRectMake(0, kStatusBarHeight, kWidth, kHeight - kStatusBarHeight);
    }
}
