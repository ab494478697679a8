/*
 * Keeps a process-wide table from a controller's address to the controller recorded as its
 * super-controller. It answers a controller's super-controller from its platform parent, then its
 * presenter, then that table. Each entry holds a weak lifetime token of the child and a weak
 * reference to the parent, so neither is retained. Entries whose child has gone are dropped on
 * lookup, on every record and on garbage collection, since a new controller may later live at the
 * same address.
 */
#include "Platform/TableFramework/Controllers/UIViewControllerAdditions.h"

#include <unordered_map>

#include "Platform/UIKit/UIViewController.h"

namespace {

struct Link {
    std::weak_ptr<const void> child;  // the recording controller's lifetime
    WeakRef<UIViewController> parent;
};

// Keyed by address; an entry whose controller has gone is stale and is dropped
// (a new controller may later live at the same address).
std::unordered_map<const UIViewController*, Link>& links() {
    static std::unordered_map<const UIViewController*, Link> table;
    return table;
}

void dropStaleLinks() {
    std::erase_if(links(), [](const auto& entry) { return entry.second.child.expired(); });
}

}  // namespace

namespace UIViewControllerAdditions {

std::shared_ptr<UIViewController> recordedSuperController(const UIViewController& controller) {
    auto& table = links();
    auto it = table.find(&controller);
    if (it == table.end()) return nullptr;
    // A stale entry must not answer for a new controller at the same address, so it is erased here
    // and reads as none.
    if (it->second.child.expired()) {
        table.erase(it);
        return nullptr;
    }
    return it->second.parent.lock();
}

std::shared_ptr<UIViewController> superController(const UIViewController& controller) {
    if (auto parent = controller.parentViewController()) return parent;
    if (auto presenting = controller.presentingViewController()) return presenting;
    return recordedSuperController(controller);
}

void setSuperController(const UIViewController& controller, const std::shared_ptr<UIViewController>& superController) {
    // Each record also sweeps out stale entries, so the table does not grow with controllers that
    // have gone.
    dropStaleLinks();
    if (!superController) {
        links().erase(&controller);
        return;
    }
    // Recording again for the same address replaces the earlier link.
    links()[&controller] = Link{controller.lifetimeToken(), WeakRef<UIViewController>(superController.get())};
}

void doGarbageCollection() { dropStaleLinks(); }

}  // namespace UIViewControllerAdditions
