// Moving a tab bar controller's bar out of sight (below its view) and back, giving the
// freed height to the transition view that holds the content (found by its platform
// class name, "UITransitionView").
#pragma once

class UITabBarController;

namespace UITabBarControllerHideTabBar {

inline constexpr double kTabBarSlideDuration = 0.3;

// YES when the bar's y is at or below the height of the controller's view.
bool isTabBarHidden(UITabBarController& controller);
// setTabBarHiddenAnimated without animation.
void setTabBarHidden(UITabBarController& controller, bool hidden);
// With V the view's height and B the bar's: hiding puts the bar at y = V and makes the
// transition view V high; showing puts the bar at V - B and the transition view V - B
// high; other coordinates stay. Nothing happens when the bar is already so, or the
// view has no transition view. Animated: one view animation of 0.3 s.
void setTabBarHiddenAnimated(UITabBarController& controller, bool hidden, bool animated);

}  // namespace UITabBarControllerHideTabBar
