/*
 * Routes add and remove requests either to the receiver's own QDContainer override or up to its
 * nearest navigation stack. Each request that reaches a stack is dispatched again from there, so
 * it climbs from stack to enclosing stack until a container's override takes it, and it is dropped
 * when no stack is left.
 */
#include "Libraries/QDUI/Controllers/UIViewController+QDContainer.h"

#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"

namespace {

// The controller that derives from the container interface.
const UIViewController& containerController(const QDContainer& container) {
    // A QDContainer must also derive from UIViewController; otherwise this reference cast throws
    // std::bad_cast.
    return dynamic_cast<const UIViewController&>(container);
}

}  // namespace

// An override that calls this base version gets the default forwarding for its own controller.
void QDContainer::addSubcontrollerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                                      QDTransitionStyle style) {
    UIViewControllerQDContainer::forwardAddSubcontrollerWithTransitionStyle(containerController(*this), controller,
                                                                           style);
}

void QDContainer::removeSubcontrollerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                                         QDTransitionStyle style) {
    UIViewControllerQDContainer::forwardRemoveSubcontrollerWithTransitionStyle(containerController(*this), controller,
                                                                              style);
}

namespace UIViewControllerQDContainer {

void addSubcontrollerWithTransitionStyle(UIViewController& receiver, const std::shared_ptr<UIViewController>& controller,
                                         QDTransitionStyle style) {
    // dynamic_cast picks out containers, and the virtual call then reaches the most derived
    // class's version.
    if (auto* container = dynamic_cast<QDContainer*>(&receiver))
        container->addSubcontrollerWithTransitionStyle(controller, style);
    else forwardAddSubcontrollerWithTransitionStyle(receiver, controller, style);
}

void removeSubcontrollerWithTransitionStyle(UIViewController& receiver,
                                            const std::shared_ptr<UIViewController>& controller,
                                            QDTransitionStyle style) {
    if (auto* container = dynamic_cast<QDContainer*>(&receiver))
        container->removeSubcontrollerWithTransitionStyle(controller, style);
    else forwardRemoveSubcontrollerWithTransitionStyle(receiver, controller, style);
}

void removeSubcontroller(UIViewController& receiver, const std::shared_ptr<UIViewController>& controller) {
    // The global default is stored as a plain number and cast to the enum. The removal then
    // dispatches like removeSubcontrollerWithTransitionStyle, so a container receiver runs its own
    // removal.
    auto style = QDTransitionStyle(QDGlobal::globalObject()->defaultTransitionStyle());
    removeSubcontrollerWithTransitionStyle(receiver, controller, QDTransitionAnimations::reverseForTransitionStyle(style));
}

void forwardAddSubcontrollerWithTransitionStyle(const UIViewController& receiver,
                                                const std::shared_ptr<UIViewController>& controller,
                                                QDTransitionStyle style) {
    // The lookup starts above the receiver, so a navigation stack forwarding its own request
    // reaches the stack around it, not itself.
    if (auto navigation = UIViewControllerQDNavigationController::qdNavigationController(receiver))
        addSubcontrollerWithTransitionStyle(*navigation, controller, style);
}

void forwardRemoveSubcontrollerWithTransitionStyle(const UIViewController& receiver,
                                                   const std::shared_ptr<UIViewController>& controller,
                                                   QDTransitionStyle style) {
    // This climbs the same way as adding; with no stack the removal silently does nothing.
    if (auto navigation = UIViewControllerQDNavigationController::qdNavigationController(receiver))
        removeSubcontrollerWithTransitionStyle(*navigation, controller, style);
}

}  // namespace UIViewControllerQDContainer
