/*
 * Adds data passing to step-panel pushes and pops for flight screens, through the screens'
 * metadata. Both pushes first check that the controller is a QDTripViewController. Unless the data
 * is nil, they then store it under "enter" and hand over to the base push. A pop hands over to the
 * base pop first. Only when something was popped does it store non-nil data under "back" of the
 * controller vozViewController returns, then send that controller will-appear and then did-appear.
 */
#include "Libraries/QDTrip/Common/Controller/QDTripStepNavigationController.h"

#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"
#include "Libraries/QDTrip/EasyCore/EasyCoreAssert.h"

QD_IMPLEMENT_CLASS(QDTripStepNavigationController)

namespace {

// The screen a push hands its data to; anything but a flight screen stops the program.
std::shared_ptr<QDTripViewController> tripStepScreen(const std::shared_ptr<UIViewController>& controller) {
    auto screen = std::dynamic_pointer_cast<QDTripViewController>(controller);
    // The check runs before any metadata is written, so a wrong controller never gets "enter".
    EASY_CORE_ASSERT(screen != nullptr, "pushed controller is no QDTripViewController");
    return screen;
}

}  // namespace

std::shared_ptr<QDTripStepNavigationController> QDTripStepNavigationController::initWithRootViewController(
    const std::shared_ptr<UIViewController>& rootViewController) {
    auto steps = std::make_shared<QDTripStepNavigationController>();
    // The object is owned by a shared_ptr before it is set up with the root, and only then
    // returned.
    steps->setUpWithRootViewController(rootViewController);
    return steps;
}

void QDTripStepNavigationController::pushViewControllerWithDataAnimated(
    const std::shared_ptr<UIViewController>& viewController, const Value& data, bool animated) {
    auto screen = tripStepScreen(viewController);
    // Stored before the push starts, so the data is already in place while the push runs.
    if (!data.isNil()) screen->setMetadataWithkey(data, "enter");
    pushViewControllerAnimated(screen, animated);
}

void QDTripStepNavigationController::pushViewControllerWithDataWithContentInfoAnimated(
    const std::shared_ptr<UIViewController>& viewController, const Value& data,
    std::shared_ptr<QDStepNavigationContentInfo> contentInfo, bool animated) {
    auto screen = tripStepScreen(viewController);
    if (!data.isNil()) screen->setMetadataWithkey(data, "enter");
    pushViewControllerWithContentInfoAnimated(screen, std::move(contentInfo), animated);
}

std::shared_ptr<UIViewController> QDTripStepNavigationController::popViewControllerAnimatedWithData(bool animated,
                                                                                                   const Value& data) {
    auto popped = popViewControllerAnimated(animated);
    // Nothing was popped: the data is dropped and no appearance calls are sent.
    if (!popped) return nullptr;
    auto voz = vozViewController();
    // A controller that is no flight screen still gets the appearance calls below, just not the
    // data.
    if (auto screen = std::dynamic_pointer_cast<QDTripViewController>(voz); screen && !data.isNil())
        screen->setMetadataWithkey(data, "back");
    // Sent here, after "back" is stored, so the revealed screen finds the data in its will-appear
    // step.
    if (voz) {
        voz->viewWillAppear(animated);
        voz->viewDidAppear(animated);
    }
    return popped;
}
