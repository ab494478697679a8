// The nearest step navigation stack of a controller: the first
// QDStepNavigationController (or subclass) up its super-controller links, starting
// above the controller itself (UIViewControllerQDAdditions::nearestSuperController).
#pragma once

#include <memory>

class QDStepNavigationController;
class UIViewController;

namespace UIViewControllerQDStepNavigationController {

std::shared_ptr<QDStepNavigationController> stepNavigationController(const UIViewController& receiver);

}  // namespace UIViewControllerQDStepNavigationController
