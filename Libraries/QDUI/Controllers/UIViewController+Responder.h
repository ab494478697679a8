// Resigning the keyboard from a controller: the key window's first responder is asked
// to resign when it lies inside the controller's view. This is what every controller
// of the app answers to resignFirstResponder (QDViewControllerBehavior).
#pragma once

#include <memory>

class UIResponder;
class UIView;
class UIViewController;

namespace UIViewControllerResponder {

// The key window's first responder when it is the view or lies inside it; null when
// there is none, or no key window, or it lies elsewhere. Screens that must know
// whether the user is typing in them ask this too.
std::shared_ptr<UIResponder> firstResponderInView(const UIView& view);
// Asks firstResponderInView of the controller's view (when loaded) to resign; YES when
// there was none to ask, else the responder's answer.
bool resignFirstResponder(UIViewController& controller);

}  // namespace UIViewControllerResponder
