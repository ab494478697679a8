/*
 * Links a child both as a platform child and by the table framework's super-controller link, which
 * the nearest-container lookups walk; removal clears both links.
 */
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"

namespace UIViewControllerQDAdditions {

void addQdChildViewController(UIViewController& receiver, const std::shared_ptr<UIViewController>& child) {
    if (!child) return;
    receiver.addChildViewController(child);
    // shared_from_this requires the receiver to be owned by a shared_ptr.
    UIViewControllerAdditions::setSuperController(*child,
                                                  std::static_pointer_cast<UIViewController>(receiver.shared_from_this()));
}

void removeQdChildViewController(UIViewController&, const std::shared_ptr<UIViewController>& child) {
    if (!child) return;
    child->removeFromParentViewController();
    UIViewControllerAdditions::setSuperController(*child, nullptr);
}

}  // namespace UIViewControllerQDAdditions
