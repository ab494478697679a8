/*
 * Finds the step navigation stack enclosing a controller by walking its super-controller links. A
 * step stack asking for itself gets the one around it, or null.
 */
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"

#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"

namespace UIViewControllerQDStepNavigationController {

std::shared_ptr<QDStepNavigationController> stepNavigationController(const UIViewController& receiver) {
    return UIViewControllerQDAdditions::nearestSuperController<QDStepNavigationController>(receiver);
}

}  // namespace UIViewControllerQDStepNavigationController
