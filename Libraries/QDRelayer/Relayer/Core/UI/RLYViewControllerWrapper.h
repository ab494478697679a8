// A plain view controller that allows every orientation.
#pragma once

#include "Platform/UIKit/UIViewController.h"

class RLYViewControllerWrapper : public UIViewController {
    QD_CLASS(RLYViewControllerWrapper, UIViewController)
public:
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
};
