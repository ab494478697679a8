// The framework's split screen: two navigators side by side, the left one 320 points
// wide and the right one taking the rest. Each navigator holds a navigation stack and a
// URL map; opening a URL makes its controller through the map and shows it as the root
// of an empty stack or pushes it (without animation). A map target that answers no
// controller opens nothing there. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Controllers/URLMap.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"

class URLMapNavigator {
public:
    URLMapNavigator() : navigationController_(std::make_shared<UINavigationController>()) {}

    URLMap& urlMap() { return map_; }
    const std::shared_ptr<UINavigationController>& navigationController() const { return navigationController_; }
    // The controller shown for the URL, or nil.
    std::shared_ptr<UIViewController> openURL(const std::string& url);

private:
    URLMap map_;
    std::shared_ptr<UINavigationController> navigationController_;
};

class SplitViewController : public UIViewController {
    QD_CLASS(SplitViewController, UIViewController)
public:
    static constexpr double kMasterWidth = 320;

    SplitViewController() = default;

    void loadView() override;
    // The split passes the appearance calls on to both stacks itself.
    bool automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers() const override { return false; }
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    URLMapNavigator& leftNavigator() { return left_; }
    URLMapNavigator& rightNavigator() { return right_; }

private:
    URLMapNavigator left_, right_;
};
