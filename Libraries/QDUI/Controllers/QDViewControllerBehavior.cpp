/*
 * Process-wide default answers for controllers: resigning goes to the UIViewController+Responder
 * helper, every orientation is allowed, and automatic forwarding to children is off.
 */
#include "Libraries/QDUI/Controllers/QDViewControllerBehavior.h"

#include "Libraries/QDUI/Controllers/UIViewController+Responder.h"

bool QDViewControllerBehavior::resignFirstResponder(UIViewController& controller) {
    return UIViewControllerResponder::resignFirstResponder(controller);
}

bool QDViewControllerBehavior::shouldAutorotateToInterfaceOrientation(const UIViewController&, UIInterfaceOrientation) {
    return true;
}

bool QDViewControllerBehavior::automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers(
    const UIViewController&) {
    return false;
}
