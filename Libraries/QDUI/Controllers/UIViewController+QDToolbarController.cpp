/*
 * Finds the toolbar container enclosing a controller by walking its super-controller links upward.
 * The first QDToolbarController met wins, so nested toolbar containers answer with the innermost.
 */
#include "Libraries/QDUI/Controllers/UIViewController+QDToolbarController.h"

#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"

namespace UIViewControllerQDToolbarController {

std::shared_ptr<QDToolbarController> qdToolbarController(const UIViewController& receiver) {
    return UIViewControllerQDAdditions::nearestSuperController<QDToolbarController>(receiver);
}

}  // namespace UIViewControllerQDToolbarController
