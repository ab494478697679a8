/*
 * Drops the keyboard on a controller's behalf, after checking that the key window's first
 * responder lies within the controller's view.
 */
#include "Libraries/QDUI/Controllers/UIViewController+Responder.h"

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

namespace UIViewControllerResponder {

std::shared_ptr<UIResponder> firstResponderInView(const UIView& view) {
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return nullptr;
    auto responder = window->firstResponder();
    auto responderView = std::dynamic_pointer_cast<UIView>(responder);
    // Responders that are not views are left alone.
    if (!responderView || !responderView->isDescendantOfView(&view)) return nullptr;
    return responder;
}

bool resignFirstResponder(UIViewController& controller) {
    auto view = controller.viewIfLoaded();
    // An unloaded view holds no responder, and viewIfLoaded avoids loading it.
    if (!view) return true;
    auto responder = firstResponderInView(*view);
    return responder ? responder->resignFirstResponder() : true;
}

}  // namespace UIViewControllerResponder
