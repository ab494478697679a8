// Presenting a controller out of a small view on screen, and back into it, on every
// view controller. Both play a picture of the screen in an overlay window above the
// app (key while it plays, gone afterwards; the window that was key before is key
// again), while the controllers underneath change without animation:
//
// - expandViewToModalViewController presents the controller at once; the picture of
//   the screen as it was grows in 0.4 s until the view fills the screen, then fades in
//   0.25 s to show the presented controller;
// - dismissModalViewControllerToView fades in, over the presented controller, a
//   picture of the screen underneath grown to fill the screen from the view (0.15 s),
//   dismisses the presented controller under it and shrinks the picture back in 0.4 s.
//
//   UIViewControllerTransitions::expandViewToModalViewController(*this, thumbnail, detail);
//   UIViewControllerTransitions::dismissModalViewControllerToView(*this, thumbnail);
//
// The picture is upright for the interface orientation (screenSize is the screen's
// size turned with it); the view's place is taken in that same upright space. The
// view is grown until the screen's width or height is filled, whichever it reaches
// first, and centred, lower by half the status bar's thickness when the presented
// controller lays out below the status bar (no full-screen layout).
// Main thread only.
#pragma once

#include <memory>

#include "Platform/QuartzCore/CATransform3D.h"
#include "Platform/UIKit/UIViewController.h"

class UIImageView;

namespace UIViewControllerTransitions {

inline constexpr double kExpandZoomDuration = 0.4;
inline constexpr double kExpandFadeDuration = 0.25;
inline constexpr double kDismissFadeDuration = 0.15;
inline constexpr double kDismissZoomDuration = 0.4;

// The main screen's size for the controller's interface orientation (width and height
// swapped in landscape).
CGSize screenSize(const UIViewController& receiver);
// A picture of the whole screen (the window holding the controller's view), upright for
// the controller's orientation, at the screen's scale; nil when the view is in no window.
std::shared_ptr<UIImageView> imageViewFromScreen(UIViewController& receiver);
// The transform that, applied to a full-screen picture, makes the view fill the screen.
CATransform3D transformToFillScreenWithSubviewIncludeStatusBar(const UIViewController& receiver, const UIView& view,
                                                               bool includeStatusBar);
void expandViewToModalViewController(UIViewController& receiver, const std::shared_ptr<UIView>& view,
                                     const std::shared_ptr<UIViewController>& controller);
void dismissModalViewControllerToView(UIViewController& receiver, const std::shared_ptr<UIView>& view);

}  // namespace UIViewControllerTransitions
