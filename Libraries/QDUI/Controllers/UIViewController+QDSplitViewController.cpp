/*
 * Finds the split view enclosing a controller by the super-controller walk. The controller itself
 * is never returned, even when it is a QDSplitViewController.
 */
#include "Libraries/QDUI/Controllers/UIViewController+QDSplitViewController.h"

#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"

namespace UIViewControllerQDSplitViewController {

std::shared_ptr<QDSplitViewController> qdSplitViewController(const UIViewController& receiver) {
    return UIViewControllerQDAdditions::nearestSuperController<QDSplitViewController>(receiver);
}

}  // namespace UIViewControllerQDSplitViewController
