// The super-controller link that the table framework keeps for every controller.
//
// superController(c) answers the controller that contains c: its platform parent
// when it has one, else the controller presenting it, else the controller recorded
// with setSuperController (containers of our own record themselves when they adopt
// a child, and clear the link when they let it go). Links are not retained: a
// recorded controller that has gone reads as none.
//
// Main thread only.
#pragma once

#include <memory>

class UIViewController;

namespace UIViewControllerAdditions {

std::shared_ptr<UIViewController> superController(const UIViewController& controller);
// Records (or, with nullptr, clears) the link of a controller.
void setSuperController(const UIViewController& controller, const std::shared_ptr<UIViewController>& superController);
// The recorded link alone.
std::shared_ptr<UIViewController> recordedSuperController(const UIViewController& controller);
// The common clean-up on a memory warning: forgets the links of controllers that
// have gone.
void doGarbageCollection();

}  // namespace UIViewControllerAdditions
