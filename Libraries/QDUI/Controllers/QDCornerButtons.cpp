/*
 * Computes the x of a container's bottom-left corner button from the containers above it.
 */
#include "Libraries/QDUI/Controllers/QDCornerButtons.h"

#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Platform/TableFramework/Controllers/UIViewControllerAdditions.h"

namespace QDCornerButtons {

double xForContainer(const UIViewController& container) {
    int shown = 0;
    // The walk starts at the container's super-controller, so the container's own button is never
    // counted.
    for (auto current = UIViewControllerAdditions::superController(container); current;
         current = UIViewControllerAdditions::superController(*current)) {
        if (auto navigation = std::dynamic_pointer_cast<QDNavigationController>(current))
            shown += navigation->isBackButtonVisible() ? 1 : 0;
        else if (auto split = std::dynamic_pointer_cast<QDSplitViewController>(current))
            shown += split->isToggleButtonVisible() ? 1 : 0;
    }
    // Example: two outer containers showing their buttons give 25 + 60 * 2 = 145; none gives 25.
    return kMargin + kSpacing * shown;
}

}  // namespace QDCornerButtons
