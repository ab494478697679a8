/*
 * Hides a tab bar controller's bar by sliding it to just below the controller's view and
 * stretching the platform's transition view over the freed height; showing reverses this. The
 * hidden state is read back from the bar's frame alone, so calls that would change nothing return
 * early.
 */
#include "Libraries/QDUI/Controllers/UITabBarController+HideTabBar.h"

#include "Platform/UIKit/UITabBarController.h"

namespace UITabBarControllerHideTabBar {

namespace {

std::shared_ptr<UIView> transitionViewOf(UIView& view) {
    Class transitionClass = NSClassFromString("UITransitionView");
    // Only direct subviews are searched, and without that class there is nothing to resize.
    if (!transitionClass) return nullptr;
    for (const auto& subview : view.subviews())
        if (subview->isKindOfClass(transitionClass)) return subview;
    return nullptr;
}

}  // namespace

bool isTabBarHidden(UITabBarController& controller) {
    return controller.tabBar()->frame().origin.y >= controller.view()->bounds().size.height;
}

void setTabBarHidden(UITabBarController& controller, bool hidden) { setTabBarHiddenAnimated(controller, hidden, false); }

void setTabBarHiddenAnimated(UITabBarController& controller, bool hidden, bool animated) {
    if (isTabBarHidden(controller) == hidden) return;
    auto view = controller.view();
    auto transitionView = transitionViewOf(*view);
    if (!transitionView) return;
    auto tabBar = controller.tabBar();
    const double viewHeight = view->bounds().size.height;
    // One value is both the bar's y and the content's height: with V = 480 and B = 49, showing
    // gives 431 for each and hiding gives 480.
    const double contentHeight = hidden ? viewHeight : viewHeight - tabBar->frame().size.height;
    auto move = [tabBar, transitionView, contentHeight] {
        CGRect bar = tabBar->frame();
        bar.origin.y = contentHeight;
        tabBar->setFrame(bar);
        CGRect content = transitionView->frame();
        content.size.height = contentHeight;
        transitionView->setFrame(content);
    };
    if (animated)
        UIView::animateWithDurationAnimations(kTabBarSlideDuration, move);
    else
        move();
}

}  // namespace UITabBarControllerHideTabBar
