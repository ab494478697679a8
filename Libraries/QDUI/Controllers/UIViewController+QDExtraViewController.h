// The nearest extra side panel container of a controller: the first
// QDExtraViewContainerController (or subclass) up its super-controller links,
// starting above the controller itself (UIViewControllerQDAdditions::nearestSuperController).
#pragma once

#include <memory>

class QDExtraViewContainerController;
class UIViewController;

namespace UIViewControllerQDExtraViewController {

std::shared_ptr<QDExtraViewContainerController> qdExtraViewContainerController(const UIViewController& receiver);

}  // namespace UIViewControllerQDExtraViewController
