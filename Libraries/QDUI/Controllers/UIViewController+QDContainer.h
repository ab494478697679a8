// The container protocol: any controller can ask the container that holds it to show
// another controller, or to take one away, with a transition style.
//
//   // a screen showing the next one
//   UIViewControllerQDContainer::addSubcontrollerWithTransitionStyle(*this, detail,
//                                                                    QDTransitionStyleSlideLeft);
//   // and going back from it
//   UIViewControllerQDContainer::removeSubcontroller(*detail, detail);
//
// By default a controller hands both requests to its nearest QDNavigationController
// (UIViewControllerQDNavigationController::qdNavigationController) and does nothing
// when there is none. removeSubcontroller uses the reverse of the app's default style
// (QDGlobal: 5, so 4). A container that takes the controller itself derives from
// QDContainer and overrides the operation: the navigation stack pushes and pops, the
// toolbar container replaces its content. Split views, step panels, the side panel and
// the root container keep the default, so what they are asked to add goes onto the
// navigation stack around them.
//
// Main thread only.
#pragma once

#include <memory>

#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"

class UIViewController;

// The operations a container class overrides. Each default is the protocol's default
// for the controller that derives from this.
class QDContainer {
public:
    virtual ~QDContainer() = default;
    virtual void addSubcontrollerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                                     QDTransitionStyle style);
    virtual void removeSubcontrollerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                                        QDTransitionStyle style);
};

namespace UIViewControllerQDContainer {

// The receiver's own operation when it is a QDContainer, else the default.
void addSubcontrollerWithTransitionStyle(UIViewController& receiver, const std::shared_ptr<UIViewController>& controller,
                                         QDTransitionStyle style);
void removeSubcontrollerWithTransitionStyle(UIViewController& receiver,
                                            const std::shared_ptr<UIViewController>& controller,
                                            QDTransitionStyle style);
void removeSubcontroller(UIViewController& receiver, const std::shared_ptr<UIViewController>& controller);

// The defaults: forwarded to the nearest navigation stack, nothing without one.
void forwardAddSubcontrollerWithTransitionStyle(const UIViewController& receiver,
                                                const std::shared_ptr<UIViewController>& controller,
                                                QDTransitionStyle style);
void forwardRemoveSubcontrollerWithTransitionStyle(const UIViewController& receiver,
                                                   const std::shared_ptr<UIViewController>& controller,
                                                   QDTransitionStyle style);

}  // namespace UIViewControllerQDContainer
