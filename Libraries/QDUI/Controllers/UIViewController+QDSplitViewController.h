// The nearest split view of a controller: the first QDSplitViewController (or
// subclass) up its super-controller links, starting above the controller itself
// (UIViewControllerQDAdditions::nearestSuperController).
#pragma once

#include <memory>

class QDSplitViewController;
class UIViewController;

namespace UIViewControllerQDSplitViewController {

std::shared_ptr<QDSplitViewController> qdSplitViewController(const UIViewController& receiver);

}  // namespace UIViewControllerQDSplitViewController
