// The corner buttons of the containers: the navigation stack's back button and the
// split view's toggle button, 50 x 50 points, 25 points from the bottom-left corner.
// Nested containers line theirs up left to right, 60 points apart: a container's
// button moves one place right for every container further out (up its
// super-controller links) that already shows its own, a navigation stack with its
// back button visible or a split view with its toggle button visible.
#pragma once

class UIViewController;

namespace QDCornerButtons {

inline constexpr double kButtonSize = 50;
inline constexpr double kMargin = 25;
inline constexpr double kSpacing = 60;
// From the bottom edge to the button's top.
inline constexpr double kBottomOffset = 75;

// The x of the container's corner button.
double xForContainer(const UIViewController& container);

}  // namespace QDCornerButtons
