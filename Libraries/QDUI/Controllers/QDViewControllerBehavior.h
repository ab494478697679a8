// What every controller of the app answers unless its class overrides it (installed
// once for the whole process by QDUIHooks::install): resignFirstResponder resigns the
// first responder inside the controller's view (UIViewController+Responder).
#pragma once

#include "Platform/UIKit/UIViewController.h"

class QDViewControllerBehavior : public UIViewControllerBehavior {
public:
    bool resignFirstResponder(UIViewController& controller) override;
};
