/*
 * Keeps the main screen in a function-local weak pointer, so storing it never extends its life.
 * Lookups hand it back only while it is still alive and of the main screen's class, and the
 * toolbar lookup builds on that same check.
 */
#include "Libraries/QDShell/QDXVozContainerHelper.h"

#include "Libraries/QDShell/QDXMainScreenAccess.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Platform/UIKit/UIViewController.h"

namespace {

std::weak_ptr<UIViewController>& storedMainViewController() {
    static std::weak_ptr<UIViewController> controller;
    return controller;
}

}  // namespace

void QDXVozContainerHelper::setMainViewController(const std::shared_ptr<UIViewController>& controller) {
    storedMainViewController() = controller;
}

std::shared_ptr<UIViewController> QDXVozContainerHelper::mainViewController() {
    auto controller = storedMainViewController().lock();
    // A released controller and a controller of another class both give null, so callers must test
    // the result.
    if (!controller || !controller->isKindOfClass(NSClassFromString(kMainViewControllerClass))) return nullptr;
    return controller;
}

std::shared_ptr<QDToolbarController> QDXVozContainerHelper::toolbarController() {
    auto main = mainViewController();
    return main ? QDXMainScreenAccess::objectNamed<QDToolbarController>(*main, "toolbarController") : nullptr;
}
