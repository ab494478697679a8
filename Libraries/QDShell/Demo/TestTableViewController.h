// A developer screen: an empty page that turns to portrait only.
#pragma once

#include "Platform/UIKit/UIViewController.h"

class TestTableViewController : public UIViewController {
    QD_CLASS(TestTableViewController, UIViewController)
public:
    TestTableViewController() = default;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override;
};
