// A test screen: a plain view of the application frame in a random opaque colour. Nothing
// in the application opens it; it is reachable only by its class name.
#pragma once

#include "Platform/UIKit/UIViewController.h"

class TestFeaturedCategoryViewController : public UIViewController {
    QD_CLASS(TestFeaturedCategoryViewController, UIViewController)
public:
    TestFeaturedCategoryViewController() = default;
    void loadView() override;
};
