// The root controller of the overlay window in which the expand and dismiss
// transitions (UIViewController+Transitions) play their screen picture. It lays out
// over the whole screen, status bar area included, and turns to every orientation.
#pragma once

#include "Platform/UIKit/UIViewController.h"

class ContainerViewController : public UIViewController {
    QD_CLASS(ContainerViewController, UIViewController)
public:
    ContainerViewController() { setWantsFullScreenLayout(true); }

    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
};
