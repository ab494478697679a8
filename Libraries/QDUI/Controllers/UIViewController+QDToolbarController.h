// The nearest toolbar container of a controller: the first QDToolbarController (or
// subclass) up its super-controller links, starting above the controller itself
// (UIViewControllerQDAdditions::nearestSuperController). The content and the embedded
// modal of a toolbar container get it; the container gets the one around it, or nil.
#pragma once

#include <memory>

class QDToolbarController;
class UIViewController;

namespace UIViewControllerQDToolbarController {

std::shared_ptr<QDToolbarController> qdToolbarController(const UIViewController& receiver);

}  // namespace UIViewControllerQDToolbarController
