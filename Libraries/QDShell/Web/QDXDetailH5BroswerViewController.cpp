/*
 * An item web page whose back-to-the-app action pops the step panel that holds it.
 */
#include "Libraries/QDShell/Web/QDXDetailH5BroswerViewController.h"

#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Platform/Foundation/NSURL.h"

QD_IMPLEMENT_CLASS(QDXDetailH5BroswerViewController)

std::shared_ptr<QDXDetailH5BroswerViewController> QDXDetailH5BroswerViewController::initWithURL(const std::string& url) {
    return std::make_shared<QDXDetailH5BroswerViewController>(NSURL::URLWithString(url));
}

void QDXDetailH5BroswerViewController::goBackToQuenda() {
    // Looks the step navigation controller up on each call instead of keeping a reference to it.
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->popViewControllerAnimated(true);
}
