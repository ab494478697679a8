// The application's navigator (installed with QDUINavigator::setNavigator at start-up).
//
// openURLAction, in this order:
// 1. Script actions run their selector on the container of the action's target, with the
//    argument array's element i as parameter i (the runtime's coercions: integers and
//    booleans take the value of a number or a text, "abc" is 0; a Value parameter takes
//    the JSON value; missing ones are zero; surplus ones are ignored). Only the selectors
//    a container class allows for scripts are reached (kScriptSelectors); any other selector,
//    even one the class registers for other uses, answers NO and runs nothing.
// 2. The app's own schemes run the action they stand for (QDURLAction); one for "_portal"
//    first switches the main screen to module 0 without animation.
// 3. "app" URLs open "_open_url", or else "_install_url", in the application that takes it.
// 4. Any other URL becomes a screen (NSURLQDXAdditions::toViewController), which gets the
//    action's extra information ("initialWithExtraInfo:"; for an item URL whose screen is a
//    step stack, its root does), is wrapped when its class answers the class selector
//    "wrappedViewController:", is dropped when the action skips the web and it is the in-app
//    browser, and is added to the target's container with the action's style.
// It answers NO when nothing was done: no screen, no allowed selector, no application, or a
// target that names no container (unknown names and names with nothing on the chain).
//
// Targets, as seen from the source view's controller and the chain of its super-controllers:
//   nil, "" or "_parent"  the first QDNavigationController
//   "_voz"                the last (outermost) QDNavigationController
//   "_self"               the source view's controller
//   "_tab"                the first QDToolbarController
//   "_detail", "_right"   the detail of the first QDSplitViewController
//   "_master", "_left"    the master of the first QDSplitViewController
//   "_portal"             the first QDXPortalViewController, else the main screen's portal
//   "_main"               the first QDXMainViewController, else QDXVozContainerHelper's
// The portal and the main screen are recognised by class name. Without a source view only
// "_portal" and "_main" find a container.
//
// Actions that stand for other actions are followed at most NSURLQDXAdditions::kMaxNestedURLs
// deep. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Libraries/QDShell/QDUINavigator.h"

class NSURL;
class QDNavigationController;
class QDSplitViewController;
class QDToolbarController;

class QDXNavigator : public QDUINavigator {
    QD_CLASS(QDXNavigator, QDUINavigator)
public:
    static constexpr const char* kPortalViewControllerClass = "QDXPortalViewController";
    static constexpr const char* kWebBrowserClass = "QDWebBroswerViewController";

    struct ScriptSelectors {
        const char* className;
        std::array<const char*, 5> selectors;  // unused places are nullptr
    };
    // The selectors scripts may run, per container class (and its subclasses).
    static constexpr std::array<ScriptSelectors, 2> kScriptSelectors = {{
        {"QDXMainViewController",
         {"gotoModulePageWithType:animated:", "gotoModulePageWithType:", "showAboutInfo", "showFeedback",
          "chatWithUserNick:"}},
        {"QDXPortalViewController", {"changeToCategory:", "resetPortal", "goToRechargeCenter", nullptr, nullptr}},
    }};

    // A second navigator of this class, made on first use; the application uses the
    // installed one (QDUINavigator::navigator()).
    static std::shared_ptr<QDXNavigator> navigator();

    bool openURLAction(const std::shared_ptr<QDURLAction>& action) override;
    std::shared_ptr<UIViewController> containerViewControllerForTargetInView(
        const std::optional<std::string>& target, const std::shared_ptr<UIView>& view) override;
    bool handleAppURL(const std::shared_ptr<NSURL>& url);
    // The screen of a URL text; nullptr when the text is no URL or names no screen.
    std::shared_ptr<UIViewController> viewControllerForURL(const std::string& urlText);

    // YES when the container's class (or a base) allows the selector for scripts and
    // registers it.
    static bool allowsScriptSelector(const NSObject& container, std::string_view selector);

    std::shared_ptr<QDNavigationController> firstNavigationControllerForView(const std::shared_ptr<UIView>& view);
    std::shared_ptr<UIViewController> portalViewControllerForView(const std::shared_ptr<UIView>& view);
    std::shared_ptr<UIViewController> mainViewControllerForView(const std::shared_ptr<UIView>& view);
    std::shared_ptr<QDToolbarController> tabBarControllerForView(const std::shared_ptr<UIView>& view);
    std::shared_ptr<QDNavigationController> rootNavigationControllerForView(const std::shared_ptr<UIView>& view);
    std::shared_ptr<QDSplitViewController> firstSplitViewControllerForView(const std::shared_ptr<UIView>& view);

private:
    bool openURLActionUnnested(const std::shared_ptr<QDURLAction>& action);
    bool runScriptAction(const QDURLAction& action);
};
