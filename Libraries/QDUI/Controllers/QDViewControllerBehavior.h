// What every controller of the app answers unless its class overrides it (installed
// once for the whole process by QDUIHooks::install):
// - resignFirstResponder resigns the first responder inside the controller's view
//   (UIViewController+Responder);
// - shouldAutorotateToInterfaceOrientation is YES for every orientation (screens and
//   containers that must refuse one override it);
// - automatic forwarding of appearance and rotation calls to children is off: the
//   app's containers call their children themselves.
#pragma once

#include "Platform/UIKit/UIViewController.h"

class QDViewControllerBehavior : public UIViewControllerBehavior {
public:
    bool resignFirstResponder(UIViewController& controller) override;
    bool shouldAutorotateToInterfaceOrientation(const UIViewController& controller,
                                                UIInterfaceOrientation orientation) override;
    bool automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers(
        const UIViewController& controller) override;
};
