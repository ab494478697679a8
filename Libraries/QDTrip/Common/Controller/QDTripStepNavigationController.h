// The flight module's step panels: a QDStepNavigationController whose panels are
// flight screens and whose pushes and pops carry data. A push with data stores it under
// "enter" of the pushed screen; a pop with data stores it under "back" of the screen
// that becomes the top one and then sends that screen will-appear and did-appear, so
// it reads the data (the step panels alone give appearance calls only to the panel
// revealed below it). A nil data leaves "enter" and "back" as they were.
//
//   auto steps = QDTripStepNavigationController::initWithRootViewController(list);
//   steps->pushViewControllerWithDataAnimated(form, Value::dictionary({{"depart_dates", date}}), true);
//   // the form, when done, hands its result to the list below it:
//   steps->popViewControllerAnimatedWithData(true, Value::dictionary({{"passengers", chosen}}));
//
// Pushing a controller that is no flight screen stops the program. Main thread only.
#pragma once

#include <memory>

#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Platform/Runtime/Value.h"

class QDTripStepNavigationController : public QDStepNavigationController {
    QD_CLASS(QDTripStepNavigationController, QDStepNavigationController)
public:
    QDTripStepNavigationController() = default;
    static std::shared_ptr<QDTripStepNavigationController> initWithRootViewController(
        const std::shared_ptr<UIViewController>& rootViewController);

    void pushViewControllerWithDataAnimated(const std::shared_ptr<UIViewController>& viewController, const Value& data,
                                            bool animated);
    void pushViewControllerWithDataWithContentInfoAnimated(const std::shared_ptr<UIViewController>& viewController,
                                                           const Value& data,
                                                           std::shared_ptr<QDStepNavigationContentInfo> contentInfo,
                                                           bool animated);
    // The popped controller (nil, and nothing else happens, when the top is the root).
    std::shared_ptr<UIViewController> popViewControllerAnimatedWithData(bool animated, const Value& data);
};
