/*
 * Finds a controller's side panel container by walking its super-controller links upward through
 * nearestSuperController. The result is null when no QDExtraViewContainerController encloses the
 * controller.
 */
#include "Libraries/QDUI/Controllers/UIViewController+QDExtraViewController.h"

#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"

namespace UIViewControllerQDExtraViewController {

std::shared_ptr<QDExtraViewContainerController> qdExtraViewContainerController(const UIViewController& receiver) {
    return UIViewControllerQDAdditions::nearestSuperController<QDExtraViewContainerController>(receiver);
}

}  // namespace UIViewControllerQDExtraViewController
