// The platform's tab bar controller: a tab bar at the bottom (49 points) and above
// it a transition view holding the selected controller's view. The controllers are
// its children; it gives the selected one its appearance and rotation calls itself.
// A tap on a tab asks the delegate, selects the controller and tells the delegate;
// a tap on the selected tab of a navigation controller pops it to its root.
#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/WeakDelegate.h"

class UITabBarController;
class UITransitionView;

// Optional messages.
class UITabBarControllerDelegate {
public:
    virtual ~UITabBarControllerDelegate() = default;
    virtual bool tabBarControllerShouldSelectViewController(UITabBarController* tabBarController,
                                                            UIViewController* viewController) {
        return true;
    }
    virtual void tabBarControllerDidSelectViewController(UITabBarController* tabBarController,
                                                         UIViewController* viewController) {}
};

class UITabBarController : public UIViewController, public UITabBarDelegate {
    QD_CLASS(UITabBarController, UIViewController)
public:
    static constexpr int64_t kNoSelection = -1;

    UITabBarController() = default;

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return controllers_; }
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers) {
        setViewControllersAnimated(std::move(controllers), false);
    }
    void setViewControllersAnimated(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated);
    std::shared_ptr<UIViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<UIViewController>& controller);
    // kNoSelection without controllers.
    int64_t selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int64_t index);
    // Loads the view.
    std::shared_ptr<UITabBar> tabBar();
    std::shared_ptr<UITransitionView> transitionView();
    UITabBarControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<UITabBarControllerDelegate> d) { delegate_ = std::move(d); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers() const override { return false; }
    // Only when every controller agrees.
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation o) const override;
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation o, double d) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation o, double d) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation from) override;

    void tabBarDidSelectItem(UITabBar* tabBar, UITabBarItem* item) override;

private:
    void showSelected(const std::shared_ptr<UIViewController>& previous);
    // The bar shows one item per controller.
    void showItems();
    // Takes the controller's view out of the transition view (with its disappearance calls when told).
    void takeOutView(UIViewController& controller, bool tell);
    bool isOnScreen() const;

    std::vector<std::shared_ptr<UIViewController>> controllers_;
    int64_t selectedIndex_ = kNoSelection;
    std::shared_ptr<UITabBar> tabBar_;
    std::shared_ptr<UITransitionView> transitionView_;
    WeakDelegate<UITabBarControllerDelegate> delegate_;
};
