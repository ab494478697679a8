/*
 * Launching makes one window at the main screen's bounds, gives it a placeholder screen as its
 * root, makes it key and visible, and reports success.
 */
#include "benchmarks/App/PlaceholderAppDelegate.h"

#include "benchmarks/App/PlaceholderViewController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

QD_IMPLEMENT_CLASS(PlaceholderAppDelegate)

bool PlaceholderAppDelegate::applicationDidFinishLaunchingWithOptions(UIApplication*, const Value&) {
    window_ = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window_->setRootViewController(std::make_shared<PlaceholderViewController>());
    window_->makeKeyAndVisible();
    return true;
}
