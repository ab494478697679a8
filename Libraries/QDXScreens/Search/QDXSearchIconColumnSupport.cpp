/*
 * Implements the single back action of a search icon column. A navigation stack wins over the
 * toolbar: when the column sits in a stack of two or more screens, it pops and returns without
 * touching the toolbar. Only a missing stack, or a stack holding exactly one screen, reaches the
 * toolbar fallback.
 */
#include "QDXSearchIconColumnSupport.h"

#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"

namespace QDXSearchIconColumnSupport {

void goBack(const UIViewController& column, const std::shared_ptr<UIViewController>& preContentViewController) {
    auto stack = UIViewControllerQDNavigationController::qdNavigationController(column);
    if (stack && stack->viewControllers().size() > 1) {
        stack->popViewControllerWithTransitionStyle(QDTransitionStyleSlideRight);
        return;
    }
    // A missing toolbar controller or a null preContentViewController makes the call do nothing.
    auto toolbar = QDXVozContainerHelper::toolbarController();
    if (toolbar && preContentViewController)
        toolbar->setContentViewControllerWithTransitionStyle(preContentViewController, QDTransitionStyleSlideDown);
}

}  // namespace QDXSearchIconColumnSupport
