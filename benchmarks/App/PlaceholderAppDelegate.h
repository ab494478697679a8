// The frame benchmark's application delegate: one window with the placeholder screen
// (the application's first screen, kept as the baseline of the frame figures) as its root.
#pragma once

#include <memory>

#include "Platform/UIKit/UIApplication.h"

class UIWindow;

class PlaceholderAppDelegate : public NSObject, public UIApplicationDelegate {
    QD_CLASS(PlaceholderAppDelegate, NSObject)
public:
    bool applicationDidFinishLaunchingWithOptions(UIApplication* app, const Value& launchOptions) override;
    const std::shared_ptr<UIWindow>& window() const { return window_; }

private:
    std::shared_ptr<UIWindow> window_;
};
