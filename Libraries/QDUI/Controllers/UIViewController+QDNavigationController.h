// The nearest navigation stack of a controller: the first QDNavigationController (or
// subclass) up its super-controller links, starting above the controller itself
// (UIViewControllerQDAdditions::nearestSuperController). The root of a stack gets the
// stack; a stack gets the stack around it, or nil.
#pragma once

#include <memory>

class QDNavigationController;
class UIViewController;

namespace UIViewControllerQDNavigationController {

std::shared_ptr<QDNavigationController> qdNavigationController(const UIViewController& receiver);

}  // namespace UIViewControllerQDNavigationController
