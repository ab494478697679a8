// Access to the main screen for every part of the application: the start-up stores it
// once, and the rest reach its methods by selector text ("gotoModulePageWithType:", ...)
// on mainViewController(). The main screen is kept without being owned.
//
// mainViewController() answers the stored controller only while it is a
// QDXMainViewController (by class name); toolbarController() answers that screen's
// "toolbarController" (a registered selector or property of the main screen).
//
// Main thread only.
#pragma once

#include <memory>

class QDToolbarController;
class UIViewController;

class QDXVozContainerHelper {
public:
    static constexpr const char* kMainViewControllerClass = "QDXMainViewController";

    static void setMainViewController(const std::shared_ptr<UIViewController>& controller);
    static std::shared_ptr<UIViewController> mainViewController();
    static std::shared_ptr<QDToolbarController> toolbarController();
};
