// A developer screen: a red page of the application frame's size.
#pragma once

#include "Platform/UIKit/UIViewController.h"

class QDTitleTabBarViewController : public UIViewController {
    QD_CLASS(QDTitleTabBarViewController, UIViewController)
public:
    QDTitleTabBarViewController() = default;
    void loadView() override;
};
