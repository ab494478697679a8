// How the app's containers adopt and let go of a child, and how a controller finds
// its nearest container of a kind.
//
// addQdChildViewController(container, child) makes the child a platform child of the
// container and records the container as its super-controller (the table framework's
// link, UIViewControllerAdditions::superController); removeQdChildViewController
// undoes both. A container adopts a child when it enters and lets it go when it
// leaves for good, not while it is merely covered.
//
// nearestSuperController<T>(controller) walks the super-controller links from the
// controller's own super-controller (never the controller itself) and answers the
// first controller that is a T or a subclass; nil when the chain ends. So a container
// asking for its own kind gets the one around it. Every nearest-container lookup
// (qdNavigationController, qdSplitViewController, ...) is this walk.
//
// What every controller answers besides (YES for every orientation, no automatic
// forwarding of appearance and rotation calls) is QDViewControllerBehavior's.
//
// Main thread only.
#pragma once

#include <memory>

#include "Platform/TableFramework/Controllers/UIViewControllerAdditions.h"
#include "Platform/UIKit/UIViewController.h"

namespace UIViewControllerQDAdditions {

// Nothing for a null child.
void addQdChildViewController(UIViewController& receiver, const std::shared_ptr<UIViewController>& child);
void removeQdChildViewController(UIViewController& receiver, const std::shared_ptr<UIViewController>& child);

template <class T>
std::shared_ptr<T> nearestSuperController(const UIViewController& receiver) {
    for (auto current = UIViewControllerAdditions::superController(receiver); current;
         current = UIViewControllerAdditions::superController(*current))
        if (auto found = std::dynamic_pointer_cast<T>(current)) return found;
    return nullptr;
}

}  // namespace UIViewControllerQDAdditions
