/*
 * Finds a controller's navigation stack by the super-controller walk. The container protocol's
 * forwarding uses it, and a null result drops the forwarded request.
 */
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"

#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"

namespace UIViewControllerQDNavigationController {

std::shared_ptr<QDNavigationController> qdNavigationController(const UIViewController& receiver) {
    return UIViewControllerQDAdditions::nearestSuperController<QDNavigationController>(receiver);
}

}  // namespace UIViewControllerQDNavigationController
